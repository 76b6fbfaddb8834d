/*
 * Reads a saved configuration file and prints it. The parameter tables are sized by the highest
 * sensor item number the text holds. SensorItemsInText scans for "GENSENSORINFO N:" entries.
 * ParseConfigText and FormatConfigReport then build tables of that size (ParseConfigText at least
 * `minItems`) before ParseShowReply fills them from the same text. PlanShow reads the single FILE
 * argument and prints the text or JSON report; no port is used.
 */
#include "cli/show_command.h"
#include "cli/config_input.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "catalogue/param_table.h"
#include "catalogue/show_reply_parser.h"
#include "cli/show_report.h"
#include "cli/subcommands.h"
#include "writing/config_file.h"

namespace {

constexpr std::string_view kItemPrefix = "GENSENSORINFO ";
// More items than any sensor list holds; bounds the work a forged file can cause.
constexpr int32_t kMaxSensorItems = 256;

// Without a form there is no sensor list to size the items by, so the file decides: every item
// number up to the highest one it holds is read (missing ones come out empty).
int32_t SensorItemsInText(std::string_view text) {
  int32_t count = 0;
  // The search resumes one byte past each match, so every occurrence is examined, including one
  // that starts inside the previous match.
  for (size_t at = text.find(kItemPrefix); at != std::string_view::npos;
       at = text.find(kItemPrefix, at + 1)) {
    const char* first = text.data() + at + kItemPrefix.size();
    const char* end = text.data() + text.size();
    int32_t number = 0;
    // The number must follow the prefix directly and be followed by ':'. For "GENSENSORINFO 7:x",
    // number is 7 and count becomes at least 8. "GENSENSORINFO 7" at the end of the text, a number
    // too large for int32_t, or no digits are all skipped.
    auto [next, ec] = std::from_chars(first, end, number);
    if (ec != std::errc() || next == end || *next != ':' || number < 0) continue;
    // Numbers of 256 or more are ignored rather than clamped, so the count never exceeds 256.
    if (number < kMaxSensorItems) count = std::max(count, number + 1);
  }
  return count;
}

}  // namespace

namespace {

int PlanShow(const CommandLine& line, std::ostream& out, std::ostream& err, PortWork*) {
  // The argument entry takes exactly one FILE, so first() always exists. The path is converted to
  // the local 8-bit encoding for the file read.
  const std::string path = line.arguments.first().toLocal8Bit().toStdString();
  std::string text;
  // A file that cannot be read, or is refused, ends the command with status 1.
  if (!ReadWholeConfigFile(line.command, path, "", err, &text)) return kExitFailure;
  out << FormatConfigReport(text, path, line.IsSet("json"));
  return kExitOk;
}

}  // namespace

const Subcommand kShowCommand{
    .name = "show",
    .synopsis = {"[--json] FILE"},
    .description =
        "Prints every parameter of a saved device configuration (.cfg) in control-name order,\n"
        "the sensor items, and whether the device is a five-DIO model.",
    .options = {{"", "json", "", ValueKind::kNone, "Prints JSON instead of text."}},
    .arguments = {"FILE", ValueKind::kFile, "The configuration file.", 1, 1},
    .exitStatuses =
        "  0    the file was printed\n"
        "  1    the file cannot be read, or it is not a whole configuration (the message\n"
        "       names the row at fault)\n"
        "  2    the command line was wrong\n",
    .plan = PlanShow,
};

int32_t ParseConfigText(std::string_view text, ParamTable& params, ListParamTable& lists,
                        bool& fiveDioModel, int32_t minItems) {
  // The larger of the caller's minimum and the file's own count wins: minItems 10 with a file
  // reaching item 3 gives 10.
  const int32_t items = std::max(minItems, SensorItemsInText(text));
  BuildParamTable(params, lists, items);
  ParseShowReply(text.data(), text.size(), params, lists, fiveDioModel);
  return items;
}

std::string FormatConfigReport(std::string_view text, const std::string& source, bool json) {
  ParamTable params;
  ListParamTable lists;
  // No caller minimum here, so the file alone decides how many sensor items are shown.
  BuildParamTable(params, lists, SensorItemsInText(text));
  bool fiveDioModel = false;
  ParseShowReply(text.data(), text.size(), params, lists, fiveDioModel);

  const ShowReport report{source, fiveDioModel, &params, &lists};
  return json ? FormatShowJson(report) : FormatShowText(report);
}
