#include "catalogue/config_acceptance.h"

#include <algorithm>
#include <optional>

#include "catalogue/param_table.h"
#include "catalogue/show_reply_parser.h"
#include "domain/device_params.h"

namespace {

constexpr std::string_view kFinalLine = "OK";
// What the device's sensor list can carry: the list's label format and the widest list a
// device has.
constexpr int32_t kMostSensorItems = 256;

void SetReason(std::string* reason, std::string text) {
  if (reason != nullptr) *reason = std::move(text);
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\n') {
      quoted += "\\n";
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// The label of the line that holds byte `at`, for a message.
std::string LineLabelAt(std::string_view text, size_t at) {
  size_t start = text.rfind('\n', at);
  start = start == std::string_view::npos ? 0 : start + 1;
  const size_t colon = text.find(':', start);
  const size_t end = text.find_first_of(std::string_view("\r\n\0", 3), start);
  if (colon == std::string_view::npos || (end != std::string_view::npos && colon > end))
    return Quoted(text.substr(start, std::min<size_t>(end - start, 40)));
  return Quoted(text.substr(start, colon + 1 - start));
}

// The first line of the parameter section that starts with no label a device prints, quoted
// (cut to 40 bytes); nothing when every line is known.
std::optional<std::string> UnknownLine(std::string_view text, const ParamTable& params) {
  const std::string_view window = ShowReplyWindow(text.data(), text.size());
  auto known = [&params](std::string_view line) {
    if (line.empty() || line == kFinalLine) return true;
    for (const auto& [name, row] : params) {
      std::string_view label = row.label;
      if (label.starts_with("\r\n")) label.remove_prefix(2);
      if (!label.empty() && line.starts_with(label)) return true;
    }
    for (const DeviceParam& param : DeviceParams()) {
      if (line.starts_with(param.label)) return true;
    }
    constexpr std::string_view kItem = "GENSENSORINFO ";
    if (!line.starts_with(kItem)) return false;
    const size_t digits = line.find_first_not_of("0123456789", kItem.size());
    return digits != kItem.size() && digits != std::string_view::npos && line[digits] == ':';
  };
  for (size_t start = 0; start < window.size();) {
    size_t end = window.find('\n', start);
    if (end == std::string_view::npos) end = window.size();
    std::string_view line = window.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (!known(line)) return Quoted(line.substr(0, 40));
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

bool CheckConfigText(std::string_view text, std::string* reason) {
  if (text.find(kShowMarker) != std::string_view::npos) return true;
  SetReason(reason, text.empty() ? "the file is empty"
                                 : "not a saved device configuration (no \"Access Point Name:\")");
  return false;
}

bool ConfigTextIsComplete(std::string_view text) {
  // Line ends, blanks and a cut-off line end after the final line do not count.
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == ' ')) --end;
  const size_t lineStart = text.find_last_of('\n', end == 0 ? 0 : end - 1);
  if (lineStart == std::string_view::npos || end == 0) return false;
  return text.substr(lineStart + 1, end - lineStart - 1) == kFinalLine;
}

ConfigVerdict JudgeConfigText(std::string_view text) {
  ConfigVerdict verdict;
  if (text.empty()) {
    verdict.problem = ConfigProblem::kEmpty;
    return verdict;
  }
  const size_t marker = text.find(kShowMarker);
  if (marker == std::string_view::npos) {
    verdict.problem = ConfigProblem::kNotAConfiguration;
    return verdict;
  }
  if (!ConfigTextIsComplete(text)) {
    verdict.problem = ConfigProblem::kIncomplete;
    return verdict;
  }
  if (const size_t zero = text.find('\0', marker); zero != std::string_view::npos) {
    verdict.problem = ConfigProblem::kZeroByte;
    verdict.where = LineLabelAt(text, zero);
    return verdict;
  }

  ParamTable params;
  ListParamTable lists;
  BuildParamTable(params, lists, kMostSensorItems);
  bool fiveDio = false;
  const ShowReplyResult result = ParseShowReply(text.data(), text.size(), params, lists, fiveDio);
  // The row without a label of its own reads the window's first line (the APN's): a fault of
  // that line is named by the row that owns it.
  auto named = [&params](const std::vector<std::string>& rows) -> std::string {
    for (const std::string& name : rows) {
      if (!params.at(name).label.empty()) return name;
    }
    return rows.empty() ? std::string() : rows.front();
  };
  // A row the text does not print is absent (another firmware prints other rows), which is no
  // fault. But a line the parse window ends inside, or rows the window cannot reach, mean a text
  // longer than any device's reply: its values cannot be read whole.
  if (!result.cutRows.empty() || !result.overlongRows.empty()) {
    verdict.problem = ConfigProblem::kOverlongRow;
    verdict.where = named(result.cutRows.empty() ? result.overlongRows : result.cutRows);
    verdict.count = kMaxValueLength - 1;
    return verdict;
  }
  // Line noise breaks labels: the row is missing and its line names nothing a device prints. A
  // firmware without a row only leaves its line out, one with another row only adds a line.
  bool rowMissing = false;
  for (const std::string& name : result.missingRows) rowMissing |= !params.at(name).label.empty();
  if (rowMissing) {
    if (const std::optional<std::string> strange = UnknownLine(text, params); strange) {
      verdict.problem = ConfigProblem::kGarbled;
      verdict.where = *strange;
      return verdict;
    }
  }
  if (!result.missingRows.empty() &&
      ShowReplyWindow(text.data(), text.size()).size() >= kParseWindowSize - 1) {
    verdict.problem = ConfigProblem::kTooLong;
    verdict.count = kParseWindowSize - 1;
    return verdict;
  }
  if (!result.overlongItems.empty()) {
    verdict.problem = ConfigProblem::kOverlongItem;
    verdict.where = result.overlongItems.front();
    verdict.count = kMaxItemValueLength;
    return verdict;
  }
  // A sensor item that is not ten fields is kept as the device printed it: it loads, diffs and
  // goes back to a device verbatim.
  return verdict;
}

std::string ConfigProblemDetails(const ConfigVerdict& verdict) {
  switch (verdict.problem) {
    case ConfigProblem::kNone:
    case ConfigProblem::kEmpty:
    case ConfigProblem::kNotAConfiguration:
    case ConfigProblem::kIncomplete:
      return {};
    case ConfigProblem::kZeroByte:
      return verdict.where;
    case ConfigProblem::kOverlongRow:
    case ConfigProblem::kOverlongItem:
      return Quoted(verdict.where) + ", at most " + std::to_string(verdict.count) + " bytes";
    case ConfigProblem::kTooLong:
      return "at most " + std::to_string(verdict.count) + " bytes";
    case ConfigProblem::kGarbled:
      return verdict.where;
  }
  return {};
}

std::string DescribeConfigVerdict(const ConfigVerdict& verdict) {
  const char* what = "";
  switch (verdict.problem) {
    case ConfigProblem::kNone:
      return {};
    case ConfigProblem::kEmpty:
      return "the file is empty";
    case ConfigProblem::kNotAConfiguration:
      return "not a saved device configuration (no \"Access Point Name:\")";
    case ConfigProblem::kIncomplete:
      return "the file is incomplete (it ends before the final \"OK\" line)";
    case ConfigProblem::kZeroByte:
      what = "a zero byte stands in the line";
      break;
    case ConfigProblem::kOverlongRow:
      what = "a value is longer than the device's field";
      break;
    case ConfigProblem::kOverlongItem:
      what = "a sensor item is longer than the device's field";
      break;
    case ConfigProblem::kTooLong:
      what = "the parameters are longer than a device's reply can be";
      break;
    case ConfigProblem::kGarbled:
      what = "garbled (line noise?): a row is missing and a line names nothing a device prints";
      break;
  }
  return std::string(what) + ": " + ConfigProblemDetails(verdict);
}

bool AcceptConfigText(std::string_view text, std::string* reason) {
  const ConfigVerdict verdict = JudgeConfigText(text);
  if (verdict.accepted()) return true;
  SetReason(reason, DescribeConfigVerdict(verdict));
  return false;
}
