// What a subcommand is, as data: its synopsis, description, options (with the kind of value each
// takes), arguments and exit statuses, and the function that turns a checked command line into
// a plan. The help, the usage messages, the man page and the shell completions are made from
// these entries, and the one driver (command_driver.h) parses every command line by them.
#pragma once

#include <QCommandLineParser>
#include <QStringList>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/device_runner.h"
#include "serial/line_settings.h"
#include "writing/write_backup.h"

// The kind of value an option or an argument takes: how the shell completes it and what the
// driver checks before the command's plan is made.
enum class ValueKind {
  kNone,        // a switch
  kPort,        // a serial device: each once, never two names of one device
  kFile,        // a file (read or written)
  kFolder,      // a folder
  kOutput,      // a file, or with several ports a folder (DIR/)
  kModel,       // a profile model ("3dio")
  kAssignment,  // NAME=VALUE: NAME completed from the parameter names
  kBaud,        // a baud rate
  kLine,        // a line code ("8N1")
  kTime,        // "now" or a local time
  kSide,        // a file or port:PATH
};

struct OptionEntry {
  std::string_view shortName;  // "o", or empty
  std::string_view longName;   // "output"
  std::string_view valueName;  // "FILE"; empty for a switch
  ValueKind kind = ValueKind::kNone;
  std::string_view help;
  std::string_view defaultValue = {};
  bool repeatable = false;  // a value option that may be given more than once
  bool counted = false;     // a switch that may be given more than once (-vv)
  bool required = false;    // the command line must give it
};

// The same option, required by the command that lists it.
constexpr OptionEntry Required(OptionEntry option) {
  option.required = true;
  return option;
}

struct ArgumentEntry {
  std::string_view name;  // "FILE", "NAME=VALUE"
  ValueKind kind = ValueKind::kFile;
  std::string_view help;
  int least = 0;  // how many the command takes
  int most = 0;   // -1: no limit
};

struct Subcommand;

// A command line the driver has parsed and checked: the shared options already read.
class CommandLine {
 public:
  CommandLine(const Subcommand& of, std::string typed, const QCommandLineParser& parser)
      : entry(of), command(std::move(typed)), parser_(parser) {}
  bool IsSet(std::string_view option) const;
  QString Value(std::string_view option) const;
  QStringList Values(std::string_view option) const;
  // The value's bytes as given (a path that is not UTF-8 stays as it is).
  std::string Bytes(std::string_view option) const;

  const Subcommand& entry;
  std::string command;  // "dtu-config apply", for messages
  QStringList ports;    // --port, each once
  LineSettings settings;
  BackupSettings backup;
  int verbosity = 0;  // how often -v was given
  QStringList arguments;
  // The arguments' bytes as the command line gave them, when each is known for sure; empty
  // when an argument's decoded text stands for two byte strings (set sends values byte for
  // byte).
  std::vector<std::string> argumentBytes;
  bool argumentBytesKnown = false;

 private:
  const QCommandLineParser& parser_;
};

// What a plan hands to the port runner: the ports, the plan each gets, and how each device and
// the whole run are reported.
struct PortWork {
  QStringList ports;
  RunPlan plan;
  // A port's own plan, when they differ (read: each device its own file).
  std::function<RunPlan(size_t index)> planFor;
  // What one device's run prints once every device ended.
  std::function<void(const DeviceRunner& runner, size_t index, std::ostream& out,
                     std::ostream& err)>
      report;
  // Whether the live progress lines are drawn: on a terminal, and for several devices on any
  // stream; never for a command whose answer is not per device (diff).
  enum class Progress { kAlways, kTerminalOrSeveral, kNever } progress = Progress::kAlways;
  // The exit status once every device ended, not interrupted: 0 when each succeeded, else 1,
  // unless the command decides otherwise (diff compares what it read).
  std::function<int(const std::vector<DeviceRunner*>& runners, std::ostream& out,
                    std::ostream& err)>
      finish;
};

// What a plan returns to have the driver run its PortWork; any other value is the exit status.
inline constexpr int kRunOnPorts = -1;

struct Subcommand {
  std::string_view name;
  // The usage lines after "dtu-config NAME " (one per form of the command).
  std::vector<std::string_view> synopsis = {};
  std::string_view description = {};
  std::vector<OptionEntry> options = {};
  ArgumentEntry arguments = {};
  // "  0    ...\n" lines.
  std::string_view exitStatuses = {};
  // Makes the plan from a checked command line: kRunOnPorts with `work` filled, or an exit
  // status (a command without devices runs here).
  std::function<int(const CommandLine& line, std::ostream& out, std::ostream& err, PortWork* work)>
      plan;
};
