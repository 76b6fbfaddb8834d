/*
 * Turns a CSV file into one planned batch of writes per device. SplitCsv cuts the bytes into
 * records of fields, handling quoted fields, doubled quotes, CRLF and line counts. ReadDeviceCsv
 * then requires a header that starts with "port" followed by parameter names, which FindSetName
 * resolves. Each later row must have as many fields as the header and a port not seen before. Each
 * of its cells becomes a write through MakeSetWrite. Errors are reported as "PATH:LINE: problem".
 */
#include "cli/device_csv.h"

#include <QStringList>

#include <map>
#include <set>

#include "cli/json_bytes.h"
#include "cli/port_names.h"
#include "cli/set_command.h"

namespace {

// A record is blank when it is a single empty field. An empty line gives this, and so does a line
// holding only an empty quoted field. A line holding only "," is not blank: it has two empty
// fields.
bool BlankRecord(const std::vector<std::string>& fields) {
  return fields.size() == 1 && fields.front().empty();
}

}  // namespace

// Each record's line is the line on which it starts. Every message begins "line N: ", which
// ReadDeviceCsv relies on.
bool SplitCsv(std::string_view bytes, std::vector<CsvRecord>* records, std::string* why) {
  records->clear();
  int line = 1;
  size_t at = 0;
  while (at < bytes.size()) {
    CsvRecord record;
    record.line = line;
    std::string field;
    bool quotedField = false;
    bool ended = false;
    while (!ended) {
      // Data that ends without a line break still ends the last record.
      if (at == bytes.size()) {
        ended = true;
        break;
      }
      const char c = bytes[at];
      // A quote opens a quoted field only as the field's first byte.
      if (c == '"' && field.empty() && !quotedField) {
        // A quoted field: everything up to the lone closing quote.
        const int opened = line;
        ++at;
        while (true) {
          if (at == bytes.size()) {
            *why = "line " + std::to_string(opened) + ": a quoted field is not closed";
            return false;
          }
          if (bytes[at] == '"') {
            // Inside quotes, a doubled quote stands for one quote, so "a""b" gives a"b.
            if (at + 1 < bytes.size() && bytes[at + 1] == '"') {
              field += '"';
              at += 2;
              continue;
            }
            ++at;
            break;
          }
          // Line breaks inside quotes are kept in the field and still counted, so later messages
          // name the right line.
          if (bytes[at] == '\n') ++line;
          field += bytes[at++];
        }
        quotedField = true;
        // After the closing quote, only a comma, LF, CRLF, a final CR or the end of the data may
        // follow.
        if (at < bytes.size() && bytes[at] != ',' && bytes[at] != '\n' &&
            !(bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') &&
            !(bytes[at] == '\r' && at + 1 == bytes.size())) {
          *why = "line " + std::to_string(line) + ": text after the closing quote of a field";
          return false;
        }
        continue;
      }
      if (c == ',') {
        record.fields.push_back(std::move(field));
        field.clear();
        quotedField = false;
        ++at;
      } else if (c == '\n' || (c == '\r' && (at + 1 == bytes.size() || bytes[at + 1] == '\n'))) {
        at += c == '\r' && at + 1 < bytes.size() ? 2 : 1;
        ++line;
        ended = true;
      } else if (c == '"' && !quotedField) {
        *why = "line " + std::to_string(line) + ": a quote inside a field that is not quoted";
        return false;
      } else {
        field += c;
        ++at;
      }
    }
    // The last field is always pushed, so every record has at least one field.
    record.fields.push_back(std::move(field));
    if (!BlankRecord(record.fields)) records->push_back(std::move(record));
  }
  return true;
}

bool ReadDeviceCsv(const std::string& path, std::string_view bytes, const ParamTable& catalogue,
                   std::vector<DeviceValues>* devices, std::string* why) {
  std::vector<CsvRecord> records;
  std::string split;
  if (!SplitCsv(bytes, &records, &split)) {
    *why = path + ":" + split.substr(5);
    return false;
  }
  auto fail = [&](int line, const std::string& text) {
    *why = path + ":" + std::to_string(line) + ": " + text;
    return false;
  };
  // An empty file, or one holding only blank lines.
  if (records.empty()) return fail(1, "the file holds no header (port,NAME,...)");
  const CsvRecord& header = records.front();
  // front() always exists, because SplitCsv gives every record at least one field.
  if (header.fields.front() != "port")
    return fail(header.line, "the first column must be \"port\", not \"" +
                                 EscapedText(header.fields.front()) + "\"");
  if (header.fields.size() < 2) return fail(header.line, "no column names a value");
  std::vector<std::string> labels;
  std::set<std::string> seen;
  for (size_t c = 1; c < header.fields.size(); ++c) {
    std::string label;
    std::string refusal;
    if (!FindSetName(catalogue, header.fields[c], &label, &refusal))
      return fail(header.line, "\"" + EscapedText(header.fields[c]) + "\": " + refusal);
    // Duplicates are caught by resolved label rather than by the text written, so two spellings
    // that FindSetName maps to one label are rejected.
    if (!seen.insert(label).second)
      return fail(header.line, "\"" + EscapedText(header.fields[c]) + "\": a second column for \"" +
                                   label + "\"");
    labels.push_back(label);
  }
  if (records.size() < 2) return fail(header.line, "no device follows the header");

  devices->clear();
  std::map<std::string, int> portLines;
  QStringList ports;
  for (size_t r = 1; r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    if (record.fields.size() != header.fields.size())
      return fail(record.line, std::to_string(record.fields.size()) + " fields; the header has " +
                                   std::to_string(header.fields.size()));
    DeviceValues device;
    device.line = record.line;
    device.port = record.fields.front();
    if (device.port.empty()) return fail(record.line, "the port is empty");
    // When the port is already present, emplace keeps the first entry, whose line the message
    // names.
    if (auto [at, fresh] = portLines.emplace(device.port, record.line); !fresh)
      return fail(record.line, device.port + " is on line " + std::to_string(at->second) + " too");
    ports << QString::fromLocal8Bit(device.port.data(), static_cast<qsizetype>(device.port.size()));
    // Each new port is checked against every port from the earlier rows; an empty result means no
    // clash.
    if (const std::string twice = SamePortTwice(ports); !twice.empty())
      return fail(record.line, twice);
    for (size_t c = 1; c < record.fields.size(); ++c) {
      WorkJob job;
      std::string refusal;
      // The cell is parsed as the argument "NAME=VALUE", with NAME spelled as in the header.
      if (!MakeSetWrite(catalogue, header.fields[c] + "=" + record.fields[c], &job, &refusal))
        return fail(record.line, header.fields[c] + " \"" + EscapedText(record.fields[c]) +
                                     "\": refused: " + refusal);
      device.writes.push_back(std::move(job));
    }
    // Every device gets the same labels, in column order, matching the order of its writes.
    device.labels = labels;
    devices->push_back(std::move(device));
  }
  return true;
}
