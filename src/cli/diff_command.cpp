/*
 * Compares two configurations, each taken from a .cfg file or from a device named "port:PATH".
 * DiffConfigTexts parses both texts over the same item numbers and lists the rows and sensor items
 * that differ. PrintDifferences prints them as text or JSON and turns equality into the exit
 * status. PlanDiff reads the file sides at once and compares them directly when no port is given.
 * With ports it sets up a read-only run, and its finish callback copies each device's first reply
 * into that side's text before comparing. The sides are held in a shared vector so that both
 * callbacks can reach them after PlanDiff returns.
 */
#include "cli/diff_command.h"
#include "cli/config_input.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <optional>

#include "catalogue/param_table.h"
#include "catalogue/row_names.h"
#include "cli/cli_options.h"
#include "cli/command_line.h"
#include "cli/command_options.h"
#include "cli/device_runner.h"
#include "cli/json_bytes.h"
#include "cli/json_schemas.h"
#include "cli/port_names.h"
#include "cli/run_report.h"
#include "cli/show_command.h"
#include "cli/subcommands.h"
#include "writing/config_file.h"

namespace {

// It counts only at the very start of an argument; see the rfind test in PlanDiff.
constexpr std::string_view kPortPrefix = "port:";

// Items in number order (the map would put "GENSENSORINFO 10:" before "2:").
// An item the text does not list is absent (nullopt).
std::vector<std::pair<std::string, std::optional<std::string>>> ItemsInOrder(
    const ListParamTable& lists) {
  // Lists follow the map's order, and within a list the labels come from labelFormat for 0 up to
  // itemCount-1, so an index with no stored item still takes its place.
  std::vector<std::pair<std::string, std::optional<std::string>>> items;
  for (const auto& [name, list] : lists) {
    for (int32_t i = 0; i < list.itemCount; ++i) {
      std::string label = ListItemLabel(list.labelFormat, i);
      auto it = list.items.find(label);
      items.emplace_back(label, it != list.items.end() ? std::optional(it->second) : std::nullopt);
    }
  }
  return items;
}

// Printed in place of a quoted value for a side that lacks the row or item.
constexpr char kAbsent[] = "absent";

struct Source {
  std::string name;  // as given
  std::string port;  // empty for a file
  std::string text;
};

}  // namespace

std::vector<ConfigDifference> DiffConfigTexts(const std::string& a, const std::string& b) {
  // Both sides over the same item numbers, so that an item only one side holds shows.
  int32_t items = 0;
  {
    // This throwaway parse of `a` only yields an item count. That count goes into the parse of
    // `b`, and b's result goes into the real parse of `a`.
    ParamTable params;
    ListParamTable lists;
    bool five = false;
    items = ParseConfigText(a, params, lists, five);
  }
  ParamTable paramsA, paramsB;
  ListParamTable listsA, listsB;
  bool fiveA = false, fiveB = false;
  items = ParseConfigText(b, paramsB, listsB, fiveB, items);
  ParseConfigText(a, paramsA, listsA, fiveA, items);

  std::vector<ConfigDifference> differences;
  // A row with no counterpart in paramsB counts as absent on side B.
  for (const auto& [name, row] : paramsA) {
    // A row without a label is the form's own (a selector); the device reports nothing for it.
    if (row.label.empty()) continue;
    auto other = paramsB.find(name);
    const bool presentB = other != paramsB.end() && other->second.present;
    const std::string valueB = presentB ? other->second.value : std::string();
    const std::string valueA = row.present ? row.value : std::string();
    // A present empty value and an absent row both give an empty string, so the `present` flags
    // are compared as well.
    if (row.present != presentB || valueA != valueB)
      differences.push_back({name, false, ShownLabel(row.label), row.atCommand, valueA, valueB,
                             !row.present, !presentB});
  }
  const auto itemsA = ItemsInOrder(listsA);
  const auto itemsB = ItemsInOrder(listsB);
  // Since both sides were parsed over the same item numbers, position i names the same item on
  // both; the loop stops at the shorter list.
  for (size_t i = 0; i < itemsA.size() && i < itemsB.size(); ++i) {
    const auto& [label, itemA] = itemsA[i];
    const auto& itemB = itemsB[i].second;
    // The optionals are compared whole, so an absent item and one listed with an empty value
    // differ.
    if (itemA != itemB)
      differences.push_back(
          {label, true, {}, {}, itemA.value_or(""), itemB.value_or(""), !itemA, !itemB});
  }
  return differences;
}

namespace {

// Which of the sides the `index`th device read is.
size_t PortSide(const std::vector<Source>& sources, size_t index) {
  // Only sides with a port are counted. With sides {file, port}, device index 0 maps to side 1;
  // with {port, port}, index 1 maps to side 1.
  for (size_t i = 0; i < sources.size(); ++i) {
    if (sources[i].port.empty()) continue;
    if (index-- == 0) return i;
  }
  return 0;
}

// The differences of the two sides, printed; 0 when they are equal, 1 when they differ.
int PrintDifferences(const std::vector<Source>& sources, bool json, std::ostream& out) {
  const std::vector<ConfigDifference> differences =
      DiffConfigTexts(sources[0].text, sources[1].text);
  if (json) {
    QJsonArray parameters;
    QJsonArray items;
    for (const ConfigDifference& d : differences) {
      // A sensor item's name goes under "label"; a parameter keeps "name" and adds its label,
      // English caption and command.
      QJsonObject entry{{d.sensorItem ? "label" : "name", Utf8(d.name)}};
      if (!d.sensorItem) {
        entry["label"] = Utf8(d.label);
        entry["caption"] = Utf8(CaptionOfControl(d.name, CaptionLanguage::kEnglish));
        entry["atCommand"] = Utf8(d.atCommand);
      }
      PutBytes(entry, "a", d.a);
      PutBytes(entry, "b", d.b);
      if (d.aAbsent) entry["aAbsent"] = true;
      if (d.bAbsent) entry["bAbsent"] = true;
      (d.sensorItem ? items : parameters).append(entry);
    }
    // "equal" is true exactly when the list of differences is empty.
    const QJsonObject root{{"schema", kDiffJsonSchema},  {"a", Utf8(sources[0].name)},
                           {"b", Utf8(sources[1].name)}, {"equal", differences.empty()},
                           {"parameters", parameters},   {"sensorItems", items}};
    out << QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
  } else {
    for (const ConfigDifference& d : differences) {
      // A parameter goes by the label the file and the device show; an item's label ends with
      // its own colon already ("GENSENSORINFO 2:").
      const std::string& shown = d.sensorItem || d.label.empty() ? d.name : d.label;
      // A side without the row says so instead of showing an empty value.
      auto side = [](const std::string& value, bool absent) {
        return absent ? std::string(kAbsent) : "\"" + EscapedText(value) + "\"";
      };
      out << EscapedText(shown) << (d.sensorItem ? " " : ": ") << side(d.a, d.aAbsent) << " | "
          << side(d.b, d.bAbsent) << "\n";
    }
  }
  return differences.empty() ? kExitOk : kExitFailure;
}

int PlanDiff(const CommandLine& line, std::ostream& out, std::ostream& err, PortWork* work) {
  const std::string& command = line.command;
  // Shared, because the report and finish callbacks outlive this function and fill in the device
  // sides' texts.
  auto sources = std::make_shared<std::vector<Source>>(2);
  for (int i = 0; i < 2; ++i) {
    Source& source = (*sources)[i];
    source.name = line.arguments[i].toLocal8Bit().toStdString();
    // rfind from position 0 matches only when the argument begins with the prefix.
    if (source.name.rfind(kPortPrefix, 0) == 0) {
      source.port = source.name.substr(kPortPrefix.size());
      if (source.port.empty()) return UsageError(line, err, source.name + " names no port");
      // Ports are added in side order, which PortSide relies on to map a device index back to its
      // side.
      work->ports << QString::fromLocal8Bit(source.port.c_str());
      continue;
    }
    // A file that cannot be read ends the command with the usage status before any device is
    // opened.
    if (!ReadWholeConfigFile(command, source.name, "", err, &source.text)) return kExitUsage;
  }
  const bool json = line.IsSet("json");
  // Two file sides are compared at once, without a device run.
  if (work->ports.isEmpty()) {
    return PrintDifferences(*sources, json, out);
  }
  if (work->ports.size() == 2) {
    std::string twice = SamePortTwice(work->ports);
    // An exact repeat of the same path replaces whatever SamePortTwice found with its own message.
    if ((*sources)[0].port == (*sources)[1].port) twice = (*sources)[0].port + " is given twice";
    if (!twice.empty()) return UsageError(line, err, twice);
  }
  UseProgramLanguage();
  RunPlan& plan = work->plan;
  plan.settings = line.settings;
  // Neither `compose` nor queries are set, so each device only gets its first read and then its
  // quit.
  plan.verify = false;
  plan.quit = !line.IsSet("stay");
  // The catalogue tables are built fresh in each session before its port opens.
  plan.prepare = [](DeviceSession& session) {
    BuildParamTable(session.Params(), session.ListParams(), std::nullopt);
  };
  // The answer is the comparison, not each device's progress.
  work->progress = PortWork::Progress::kNever;
  // A side that cannot be read says why, interrupted or not.
  work->report = [sources, command](const DeviceRunner& runner, size_t index, std::ostream&,
                                    std::ostream& toErr) {
    const Source& source = (*sources)[PortSide(*sources, index)];
    const DeviceReport& report = runner.Report();
    if (!report.ok)
      toErr << command << ": " << source.name << ": " << report.failure << LeaveTail(report)
            << "\n";
  };
  work->finish = [sources, json](const std::vector<DeviceRunner*>& runners, std::ostream& toOut,
                                 std::ostream&) {
    for (size_t i = 0; i < runners.size(); ++i) {
      // A side that failed ends the command with the usage status and nothing is compared; the
      // report callback has already said why.
      if (!runners[i]->Report().ok) return kExitUsage;
      (*sources)[PortSide(*sources, i)].text = runners[i]->FirstReply();
    }
    return PrintDifferences(*sources, json, toOut);
  };
  return kRunOnPorts;
}

}  // namespace

const Subcommand kDiffCommand{
    .name = "diff",
    .synopsis = {"A B [--json] [options]"},
    .description =
        "Lists the parameters and sensor items in which two configurations differ, by the label\n"
        "the file and the device show, with both values. Each side is a .cfg file or port:PATH,\n"
        "a device read now.",
    .options = {{"", "json", "", ValueKind::kNone, "Prints JSON instead of text."},
                option::kBaud,
                option::kLine,
                option::kStay},
    .arguments = {"A B", ValueKind::kSide, "Each a .cfg file or port:PATH.", 2, 2},
    .exitStatuses =
        "  0    the two are equal\n"
        "  1    they differ\n"
        "  2    the command line was wrong, or a side could not be read\n"
        "  129, 130, 143\n"
        "       interrupted by SIGHUP, SIGINT (Ctrl+C) or SIGTERM (after at+quit)\n",
    .plan = PlanDiff,
};
