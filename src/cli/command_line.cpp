/*
 * Reads a subcommand's command line by its table entry: AddOptions registers -h and every option
 * with QCommandLineParser, and ParseCommandLine parses, answers --help, checks each option by its
 * value kind, counts -v, checks backup options only where the table has --backup-dir, checks the
 * number of positional arguments and finally recovers their bytes as given. Every problem goes
 * through UsageError, which prints it with the usage line and returns kExitUsage; nullopt from
 * ParseCommandLine means the command goes on to plan its work. CommandLine's accessors read the
 * parser it was made with.
 */
#include "cli/command_line.h"

#include <QFileInfo>

#include <optional>
#include <set>

#include "cli/command_help.h"
#include "cli/port_names.h"
#include "cli/subcommands.h"
#include "domain/factory_config.h"
#include "serial/line_settings.h"

namespace {

QString Name(std::string_view text) {
  // Option names are taken as Latin-1 bytes, whereas help texts are decoded as UTF-8 in
  // AddOptions.
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Dashed(const OptionEntry& option) {
  return "--" + std::string(option.longName);
}

// The bytes of each positional argument: `args` and `argBytes` are the same arguments, decoded
// and as given, and the positional ones come in their order. Nothing when an argument's text
// stands for two different byte strings on this command line (which bytes are meant is unknown).
std::optional<std::vector<std::string>> PositionalBytes(const QStringList& args,
                                                        const QStringList& positional,
                                                        const std::vector<std::string>& argBytes) {
  // Without one byte string per argument nothing can be paired.
  if (static_cast<size_t>(args.size()) != argBytes.size()) return std::nullopt;
  std::vector<std::string> exact;
  // Index 0 is the command itself.
  qsizetype next = 1;
  for (const QString& argument : positional) {
    while (next < args.size() && args[next] != argument) ++next;
    if (next == args.size()) return std::nullopt;
    const std::string& bytes = argBytes[static_cast<size_t>(next++)];
    // Any argument with the same text but other bytes makes the choice ambiguous, so no bytes are
    // returned at all.
    for (qsizetype k = 1; k < args.size(); ++k) {
      if (args[k] == argument && argBytes[static_cast<size_t>(k)] != bytes) return std::nullopt;
    }
    exact.push_back(bytes);
  }
  return exact;
}

std::string ModelNames() {
  std::string names;
  for (const ProfileModel& model : ProfileModels())
    names += (names.empty() ? "" : "|") + std::string(model.name);
  return names;
}

// Checks one option's values by its kind and reads the shared ones into `line`; empty when
// they are right, else what is wrong.
std::string CheckOption(const OptionEntry& option, const QCommandLineParser& parser,
                        CommandLine& line) {
  const QString name = Name(option.longName);
  // Switches need no check; given twice they are simply set.
  if (option.kind == ValueKind::kNone) return {};  // a switch given twice is given
  // An option not given has its default value, if any.
  const QStringList values = parser.values(name);
  // QCommandLineParser::values returns the default when an option is absent, so only options
  // without a default can come back empty, and only required ones among them are an error.
  if (values.isEmpty()) {
    if (!option.required) return {};
    return "expects " + Dashed(option) + " " + std::string(option.valueName);
  }
  // Only options marked repeatable, such as --port, may have several values.
  if (values.size() > 1 && !option.repeatable) return Dashed(option) + " is given more than once";
  for (const QString& value : values) {
    if (value.isEmpty())
      return Dashed(option) + " takes " + std::string(option.valueName) + ", not an empty text";
  }
  // Non-repeatable kinds have a single value here, so the last is the only one.
  const std::string value = values.last().toStdString();
  switch (option.kind) {
    case ValueKind::kPort: {
      // Identical texts are refused first; a non-empty answer from SamePortTwice for the whole
      // list is then the problem text.
      std::set<QString> seen;
      for (const QString& port : values) {
        if (!seen.insert(port).second) return port.toStdString() + " is given twice";
      }
      if (const std::string twice = SamePortTwice(values); !twice.empty()) return twice;
      line.ports = values;
      return {};
    }
    case ValueKind::kBaud:
      // ParseBaudRate writes straight into the line's settings.
      if (!ParseBaudRate(value, &line.settings.baud))
        return "--baud takes a baud rate, not \"" + value + "\"";
      return {};
    case ValueKind::kLine:
      if (!ParseLineCode(value, &line.settings))
        return "--line takes a line code such as 8N1, not \"" + value + "\"";
      return {};
    case ValueKind::kModel:
      if (FindProfileModel(value) == nullptr)
        return Dashed(option) + " takes " + ModelNames() + ", not \"" + value + "\"";
      return {};
    // Other kinds are accepted as given here; clock's --time, for one, is parsed by its plan.
    default:
      return {};
  }
}

// The backup options of a command that writes to devices.
std::string CheckBackup(const QCommandLineParser& parser, BackupSettings* settings) {
  const bool none = parser.isSet("no-backup");
  const bool dir = parser.isSet("backup-dir");
  if (none && dir) return "--backup-dir and --no-backup exclude each other";
  settings->enabled = !none;
  // The report names the backup by a path that works from anywhere.
  if (dir)
    settings->dir =
        QFileInfo(parser.value("backup-dir")).absoluteFilePath().toLocal8Bit().toStdString();
  return {};
}

std::string CheckArguments(const ArgumentEntry& arguments, const QStringList& given) {
  const int count = static_cast<int>(given.size());
  const std::string name(arguments.name);
  // A most of 0 refuses any argument; only a positive most caps the count, so a negative one
  // leaves it open.
  if (arguments.most == 0 && count > 0)
    return "takes no arguments, not \"" + given.first().toStdString() + "\"";
  if (count < arguments.least) {
    // A name with a blank is printed after "expects" as it stands.
    if (name.find(' ') != std::string::npos) return "expects " + name;
    // With least and most both 1 and no argument given, the message reads "expects one " and the
    // name.
    if (arguments.least == arguments.most)
      return "expects " + std::string(arguments.least == 1 ? "one " : "two ") + name;
    return "expects at least one " + name;
  }
  if (arguments.most > 0 && count > arguments.most)
    return "expects " + std::string(arguments.most == 1 ? "one " : "two ") + name + ", not " +
           std::to_string(count);
  return {};
}

}  // namespace

bool CommandLine::IsSet(std::string_view option) const {
  return parser_.isSet(Name(option));
}

QString CommandLine::Value(std::string_view option) const {
  return parser_.value(Name(option));
}

QStringList CommandLine::Values(std::string_view option) const {
  return parser_.values(Name(option));
}

std::string CommandLine::Bytes(std::string_view option) const {
  // The value's bytes in the local 8-bit encoding.
  return Value(option).toLocal8Bit().toStdString();
}

void AddOptions(const Subcommand& entry, QCommandLineParser& parser) {
  // -h and --help are added before the table's options, for every command.
  parser.addOption(QCommandLineOption({"h", "help"}, "Shows this help."));
  for (const OptionEntry& option : entry.options) {
    QStringList names;
    if (!option.shortName.empty()) names << Name(option.shortName);
    names << Name(option.longName);
    QCommandLineOption parsed(
        names, QString::fromUtf8(option.help.data(), static_cast<qsizetype>(option.help.size())));
    // Only options that take a value get a value name and default; switches get neither.
    if (!option.valueName.empty()) {
      parsed.setValueName(Name(option.valueName));
      if (!option.defaultValue.empty()) parsed.setDefaultValue(Name(option.defaultValue));
    }
    parser.addOption(parsed);
  }
}

int UsageError(const CommandLine& line, std::ostream& err, const std::string& problem) {
  err << line.command << ": " << problem << " (usage: " << UsageLine(line.entry, line.command)
      << ")\n";
  return kExitUsage;
}

std::optional<int> ParseCommandLine(const QStringList& args,
                                    const std::vector<std::string>& argBytes,
                                    QCommandLineParser& parser, CommandLine& line,
                                    std::ostream& out, std::ostream& err) {
  const Subcommand& entry = line.entry;
  AddOptions(entry, parser);
  if (!parser.parse(args)) return UsageError(line, err, parser.errorText().toStdString());
  // Help is answered before any check, so --help works even when required options are missing.
  if (parser.isSet("help")) {
    out << CommandHelp(entry, line.command);
    return kExitOk;
  }
  bool backup = false;
  for (const OptionEntry& option : entry.options) {
    // Backup options are checked only for commands whose table includes --backup-dir.
    backup = backup || option.longName == "backup-dir";
    if (const std::string problem = CheckOption(option, parser, line); !problem.empty())
      return UsageError(line, err, problem);
  }
  // optionNames lists each occurrence, so "-v -v" gives a verbosity of 2.
  for (const QString& given : parser.optionNames())
    line.verbosity += given == QLatin1String("v") || given == QLatin1String("verbose") ? 1 : 0;
  if (backup) {
    if (const std::string problem = CheckBackup(parser, &line.backup); !problem.empty())
      return UsageError(line, err, problem);
  }
  line.arguments = parser.positionalArguments();
  if (const std::string problem = CheckArguments(entry.arguments, line.arguments); !problem.empty())
    return UsageError(line, err, problem);
  // When the bytes cannot be paired, argumentBytes and argumentBytesKnown are left as they were.
  if (const auto exact = PositionalBytes(args, line.arguments, argBytes)) {
    line.argumentBytes = *exact;
    line.argumentBytesKnown = true;
  }
  // Nothing to exit with: the caller plans and runs the command.
  return std::nullopt;
}
