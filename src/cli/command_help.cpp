/*
 * Renders a subcommand's table entry as text: the --help page, a one-line usage and the listing
 * completions read. The help page puts each synopsis form under "Usage:", flattens the description
 * into one wrapped paragraph, then lists -h and every option with names on the left and help
 * wrapped from column 26, followed by the arguments if there are any and the exit statuses as
 * written. Wrapped does all line breaking at blanks within 79 columns; KindName and KindValues
 * give each option's value kind and its few values for the completion listing.
 */
#include "cli/command_help.h"

#include <algorithm>
#include <string_view>

#include "domain/factory_config.h"

namespace {

// A single word longer than the room left still stands alone on its line and goes past this width.
constexpr size_t kWidth = 79;
// Where the options' texts start.
constexpr size_t kTextColumn = 26;

// `text` wrapped at blanks into lines of at most kWidth, each after `indent` blanks; the first
// line continues `first` (which may reach the column already: then the text starts on the next
// line).
std::string Wrapped(std::string first, std::string_view text, size_t indent) {
  std::string out;
  std::string line = std::move(first);
  // A first part shorter than the indent ("  --port PATH") is padded to column 26 and the text
  // continues on it; one of 26 or more characters gets its own line and the text starts below it.
  if (!line.empty() && line.size() >= indent) {
    out += line + "\n";
    line.clear();
  }
  line.resize(indent, ' ');
  bool empty = true;
  size_t at = 0;
  while (at < text.size()) {
    // Words are split at single blanks; a run of blanks yields empty words, which are skipped
    // below.
    const size_t end = text.find(' ', at);
    const std::string_view word =
        text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    if (word.empty()) continue;
    // The first word of a line is always placed, however long it is.
    if (!empty && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line.assign(indent, ' ');
      empty = true;
    }
    line += (empty ? "" : " ") + std::string(word);
    empty = false;
  }
  return out + line + "\n";
}

std::string OptionNames(const OptionEntry& option) {
  // Four blanks stand for a missing "-x, ", so every long name starts in the same column.
  std::string names =
      option.shortName.empty() ? "    " : "-" + std::string(option.shortName) + ", ";
  names += "--" + std::string(option.longName);
  if (!option.valueName.empty()) names += " " + std::string(option.valueName);
  return names;
}

std::string_view KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::kNone:
      return "-";
    case ValueKind::kPort:
      return "port";
    case ValueKind::kFile:
      return "file";
    case ValueKind::kFolder:
      return "folder";
    case ValueKind::kOutput:
      return "output";
    case ValueKind::kModel:
      return "model";
    case ValueKind::kAssignment:
      return "assignment";
    case ValueKind::kBaud:
      return "baud";
    case ValueKind::kLine:
      return "line";
    case ValueKind::kTime:
      return "time";
    case ValueKind::kSide:
      return "side";
  }
  // Reached only by a value outside the listed enumerators.
  return "-";
}

// The values a kind takes, when they are few enough to offer.
std::string KindValues(ValueKind kind) {
  switch (kind) {
    case ValueKind::kModel: {
      std::string names;
      // Each name starts with a blank so the list follows the kind name directly, as in "model"
      // followed by the model names.
      for (const ProfileModel& model : ProfileModels()) names += " " + std::string(model.name);
      return names;
    }
    case ValueKind::kBaud:
      return " 9600 19200 38400 57600 115200";
    case ValueKind::kLine:
      return " 8N1 8E1 8O1 8N2 7E1 7O1";
    case ValueKind::kTime:
      return " now";
    // Other kinds offer no values to complete.
    default:
      return {};
  }
}

}  // namespace

std::string UsageLine(const Subcommand& entry, const std::string& command) {
  std::string line;
  // Several forms join into one line with "; or " between them.
  for (std::string_view form : entry.synopsis)
    line += (line.empty() ? "" : "; or ") + command + " " + std::string(form);
  return line;
}

std::string CommandHelp(const Subcommand& entry, const std::string& command) {
  std::string help;
  for (size_t i = 0; i < entry.synopsis.size(); ++i)
    help += std::string(i == 0 ? "Usage: " : "       ") + command + " " +
            std::string(entry.synopsis[i]) + "\n";
  // The description is one paragraph, wrapped here.
  std::string description(entry.description);
  // Newlines become blanks so the description reflows as one paragraph.
  std::replace(description.begin(), description.end(), '\n', ' ');
  help += "\n" + Wrapped({}, description, 0) + "\nOptions:\n";
  help += Wrapped("  -h, --help", "Shows this help.", kTextColumn);
  for (const OptionEntry& option : entry.options) {
    std::string text(option.help);
    // The default is appended only when the help does not already mention it: clock's --time help
    // contains "now", so no " Default: now." is added.
    if (!option.defaultValue.empty() &&
        text.find(std::string(option.defaultValue)) == std::string::npos)
      text += " Default: " + std::string(option.defaultValue) + ".";
    help += Wrapped("  " + OptionNames(option), text, kTextColumn);
  }
  // A most of 0 means the command takes no arguments, so there is no Arguments section.
  if (entry.arguments.most != 0) {
    help += "\nArguments:\n";
    help += Wrapped("  " + std::string(entry.arguments.name), entry.arguments.help, kTextColumn);
  }
  // Exit statuses are appended exactly as the table writes them, without wrapping.
  help += "\nExit status:\n" + std::string(entry.exitStatuses);
  return help;
}

std::string CompletionListing(const Subcommand& entry) {
  // -h and --help come first, with the switch kind "-".
  std::string listing = "-h -\n--help -\n";
  for (const OptionEntry& option : entry.options) {
    const std::string kind = std::string(KindName(option.kind)) + KindValues(option.kind) + "\n";
    if (!option.shortName.empty()) listing += "-" + std::string(option.shortName) + " " + kind;
    listing += "--" + std::string(option.longName) + " " + kind;
  }
  if (entry.arguments.most != 0)
    listing += "@ " + std::string(KindName(entry.arguments.kind)) + "\n";
  return listing;
}
