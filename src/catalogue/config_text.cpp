/*
 * Writes a configuration as the device's reply to "AT+SHOW" and reads such a text back into
 * values. ComposeShowSection prints the firmware line, then each present parameter as its label
 * and value in DeviceParams() order, then the stated sensor items, each line ended by CR LF.
 * ComposeConfigText appends the final "OK". ReadConfigValues runs JudgeConfigText first, parses
 * with ParseShowReply into the catalogue's tables, and refuses a text that lacks a labelled row.
 * It then picks the firmware and lets ConfigValuesOf map table rows onto DeviceParams() by command
 * name, using values read directly at their labels for parameters no row holds.
 */
#include "catalogue/config_text.h"

#include <cctype>
#include <map>

#include "catalogue/config_acceptance.h"
#include "catalogue/show_reply_parser.h"
#include "domain/device_params.h"
#include "domain/sensor_items.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kFirmwareLabel = "Firmware version:";
constexpr std::string_view kSensorListName = "CustomList";

// Parameters marked kAll belong to every model; any other parameter exists only on a five-DIO
// model.
bool Present(const DeviceParam& param, bool fiveDio) {
  return param.presence == Presence::kAll || fiveDio;
}

// The command's name after "AT+": the device reads the "AT" in any letter case.
std::string_view CommandName(std::string_view command) {
  // Drops the three bytes of "AT+", so "AT+APN" and "at+APN" give the same key "APN".
  return IsAtPrefix(command) ? command.substr(3) : std::string_view();
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // Each byte is cast to unsigned char before std::tolower, because a negative char is outside
    // tolower's allowed input.
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  }
  return true;
}

}  // namespace

std::string ComposeShowSection(const ConfigValues& config) {
  std::string text(kFirmwareLabel);
  text += config.firmware;
  text += kLineEnd;
  const auto params = DeviceParams();
  bool first = true;
  for (size_t i = 0; i < params.size(); ++i) {
    if (!Present(params[i], config.fiveDio)) continue;
    // An `absent` shorter than the parameter list counts every later index as present, so an empty
    // `absent` prints every present parameter.
    if (i < config.absent.size() && config.absent[i]) continue;
    // The first parameter follows the firmware line's line end; every other starts its own.
    if (!first) text += kLineEnd;
    first = false;
    text += params[i].label;
    // A `values` shorter than the parameter list prints the label with nothing after it.
    if (i < config.values.size()) text += config.values[i];
  }
  for (size_t i = 0; i < config.items.size(); ++i) {
    // An item left as nullopt gets no line, and a stated item is printed at the label for its own
    // index, so the gaps stay gaps.
    if (!config.items[i]) continue;
    text += kLineEnd;
    text += SensorItemLabel(static_cast<int>(i));
    text += *config.items[i];
  }
  // Closes the last line, so the section always ends in CR LF.
  text += kLineEnd;
  return text;
}

std::string ComposeConfigText(const ConfigValues& config) {
  // The section already ends in CR LF, so the text ends "...\r\n\r\nOK\r\n", with an empty line
  // before "OK".
  return ComposeShowSection(config) + "\r\nOK\r\n";
}

ConfigValues ConfigValuesOf(const ParamTable& params, const ListParamTable& lists, bool fiveDio,
                            std::string firmware, const ConfigValues* base,
                            std::vector<size_t>* notHeld) {
  // One row per command: rows that write the same command hold the same value after a parse.
  std::map<std::string_view, const ParamInfo*> byCommand;
  const ParamInfo* deviceType = nullptr;
  for (const auto& [name, row] : params) {
    if (row.atCommand.empty()) {
      // Of the rows without a command, only the one whose shown label matches the device type's is
      // kept; parameters without a command read it.
      if (ShownLabel(row.label) == ShownLabel(kDeviceTypeLabel)) deviceType = &row;
      continue;
    }
    // try_emplace keeps the first row the table yields for a command and skips the rest; after a
    // parse they hold the same value.
    byCommand.try_emplace(CommandName(row.atCommand), &row);
  }
  ConfigValues config;
  config.fiveDio = fiveDio;
  config.firmware = std::move(firmware);
  const auto all = DeviceParams();
  for (size_t i = 0; i < all.size(); ++i) {
    const DeviceParam& param = all[i];
    const ParamInfo* row = nullptr;
    if (param.command.empty()) {
      row = deviceType;
    } else if (auto at = byCommand.find(CommandName(param.command)); at != byCommand.end()) {
      row = at->second;
    }
    if (row) {
      config.values.push_back(row->value);
      // A row the source did not print stays unstated.
      if (!row->present) {
        // `absent` is sized only once some row is missing, so it stays empty when the parse found
        // every row.
        config.absent.resize(all.size());
        config.absent[i] = true;
      }
      continue;
    }
    // Only parameters this model has are reported, so a five-DIO parameter on a three-line model
    // never reaches `notHeld`.
    if (notHeld && Present(param, fiveDio)) notHeld->push_back(i);
    // Fallback order: the base value at the same index, then the parameter's factory value.
    config.values.push_back(base && i < base->values.size() ? base->values[i] : param.factoryValue);
  }
  config.items.resize(kSensorItemCount);
  if (auto list = lists.find(kSensorListName); list != lists.end()) {
    for (int i = 0; i < kSensorItemCount; ++i) {
      // Each item is looked up by the label the list's own format gives for index i; an index the
      // list lacks stays nullopt.
      auto item = list->second.items.find(ListItemLabel(list->second.labelFormat, i));
      if (item != list->second.items.end()) config.items[static_cast<size_t>(i)] = item->second;
    }
  }
  return config;
}

std::string FirmwareOf(std::string_view text) {
  for (size_t start = 0; start < text.size();) {
    // Walks the text one '\n'-ended line at a time; the last line may lack its '\n'.
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    for (std::string_view label : {"firmware version:", "software version:"}) {
      // The first line matching either label, in any letter case, wins. E.g. "Firmware version:
      // Zr350V1.8.6\r" gives "Zr350V1.8.6" after the label and the blanks and CR around the
      // version are cut.
      if (!StartsWithNoCase(line, label)) continue;
      line.remove_prefix(label.size());
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
      return std::string(line);
    }
    start = end + 1;
  }
  return {};
}

std::string DefaultFirmware(bool fiveDio) {
  for (const ProfileModel& model : ProfileModels()) {
    // The first profile model of the asked kind gives the version; empty when no profile model
    // matches.
    if (model.fiveDio == fiveDio) return model.firmware;
  }
  return {};
}

bool ReadConfigValues(std::string_view text, ConfigValues* config, std::string* why) {
  if (const ConfigVerdict verdict = JudgeConfigText(text); !verdict.accepted()) {
    if (why) *why = DescribeConfigVerdict(verdict);
    return false;
  }
  ParamTable params;
  ListParamTable lists;
  // The tables hold kSensorItemCount items, so no list item beyond that count is kept.
  BuildParamTable(params, lists, kSensorItemCount);
  bool fiveDio = false;
  const ShowReplyResult result = ParseShowReply(text.data(), text.size(), params, lists, fiveDio);
  // A profile states every row: a text another firmware printed without one cannot become one
  // without inventing a value for it.
  for (const std::string& name : result.missingRows) {
    // A row without a label reads the window's first line and never counts as missing here.
    if (params.at(name).label.empty()) continue;
    if (why) *why = "a row is missing: \"" + ShownLabel(params.at(name).label) + "\"";
    return false;
  }
  std::string firmware = FirmwareOf(text);
  // A text whose model is told by a variant elsewhere keeps being read as that model.
  if (firmware.empty() || FiveDioModelOf(std::string(kFirmwareLabel) + firmware) != fiveDio)
    firmware = DefaultFirmware(fiveDio);
  // Parameters the catalogue has no row for are read at their own label.
  ConfigValues own;
  own.values.resize(DeviceParams().size());
  // The leading CR LF lets the first line match too, and searching "\r\n" + label only finds
  // labels at a line start, never inside a value.
  const std::string window = "\r\n" + std::string(ShowReplyWindow(text.data(), text.size()));
  for (size_t i = 0; i < DeviceParams().size(); ++i) {
    const std::string label = "\r\n" + DeviceParams()[i].label;
    const size_t at = window.find(label);
    if (at == std::string::npos) continue;
    const size_t start = at + label.size();
    const size_t end = window.find(kLineEnd, start);
    // A label whose line end is missing leaves its value empty.
    if (end == std::string::npos) continue;
    std::string_view value(window.data() + start, end - start);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.remove_suffix(1);
    own.values[i] = value;
  }
  *config = ConfigValuesOf(params, lists, fiveDio, std::move(firmware), &own);
  return true;
}
