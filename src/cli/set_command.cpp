/*
 * Turns a "set" command line into one of three things: a list of settable names, an in-place edit
 * of a configuration file, or a plan of checked writes run on each port. MakeSetWrite splits one
 * NAME=VALUE, resolves NAME through the catalogue and refuses a read-only or command-less
 * parameter, a value with a line break, and a value outside the parameter's domain. PlanSet runs
 * it over the raw bytes of every argument and sends nothing if any is refused. SettableNames
 * repeats the lookup and writability test for every known row name, and FindSetName repeats only
 * the lookup.
 */
#include "cli/set_command.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/row_names.h"
#include "cli/cli_options.h"
#include "cli/command_line.h"
#include "cli/command_options.h"
#include "cli/device_runner.h"
#include "cli/json_schemas.h"
#include "cli/run_report.h"
#include "cli/set_file.h"
#include "cli/subcommands.h"
#include "domain/device_params.h"

bool MakeSetWrite(const ParamTable& catalogue, const std::string& assignment, WorkJob* job,
                  std::string* why) {
  // Only the first '=' splits, so the value may hold more: "APN=a=b" gives name "APN" and value
  // "a=b". An empty value ("APN=") is not refused here; whether it passes is left to AcceptsValue.
  const size_t equals = assignment.find('=');
  // Position 0 means an empty name ("=x"), which is refused the same way as a missing '='.
  if (equals == std::string::npos || equals == 0) {
    *why = "expects NAME=VALUE";
    return false;
  }
  const std::string name = assignment.substr(0, equals);
  const std::string value = assignment.substr(equals + 1);
  const NameLookup row = LookUpRowName(catalogue, name);
  if (!row.found) {
    *why = LookupRefusal(row);
    return false;
  }
  const std::string& command = row.command;
  // A row without an AT command has nothing to send, so it is refused with the same reason as a
  // read-only parameter.
  const DeviceParam* param = command.empty() ? nullptr : FindParamByCommand(command);
  if (param == nullptr || param->domain->kind == DomainKind::kReadOnly) {
    *why = "the device only reports it; it cannot be written";
    return false;
  }
  // Checked before the domain, so a value with a line break always gets this reason, whatever the
  // domain would say.
  if (HoldsLineBreak(value)) {
    *why = "the value holds a line break";
    return false;
  }
  if (!AcceptsValue(*param->domain, value)) {
    *why = "not a value the device takes; it takes " + DescribeDomain(*param->domain);
    return false;
  }
  *job = MakeParamWrite(row.row, command, value);
  return true;
}

std::vector<std::string> SettableNames(const ParamTable& catalogue) {
  std::vector<std::string> names;
  // Each distinct text is looked up only once, even when several rows carry it (a shared caption).
  // If LookUpRowName does not resolve such a text, it is left out.
  std::vector<std::string> tried;
  for (const RowNames& row : RowNameTable()) {
    for (const std::string* name : {&row.label, &row.english, &row.chinese}) {
      if (name->empty() || std::find(tried.begin(), tried.end(), *name) != tried.end()) continue;
      tried.push_back(*name);
      const NameLookup lookup = LookUpRowName(catalogue, *name);
      // The same tests as MakeSetWrite: found, has a command, and not read-only.
      const DeviceParam* param =
          lookup.found && !lookup.command.empty() ? FindParamByCommand(lookup.command) : nullptr;
      if (param != nullptr && param->domain->kind != DomainKind::kReadOnly) names.push_back(*name);
    }
  }
  return names;
}

bool FindSetName(const ParamTable& catalogue, const std::string& name, std::string* label,
                 std::string* why) {
  const NameLookup row = LookUpRowName(catalogue, name);
  if (!row.found) {
    *why = LookupRefusal(row);
    return false;
  }
  // Writability is not checked here, so a read-only name is still found. The label falls back to
  // the row's name when no parameter has the command.
  const DeviceParam* param = row.command.empty() ? nullptr : FindParamByCommand(row.command);
  *label = param ? ShownLabel(param->label) : row.row;
  return true;
}

namespace {

int PlanSet(const CommandLine& line, std::ostream& out, std::ostream& err, PortWork* work) {
  const std::string& command = line.command;
  // Handled first, so --list-names needs no port and ignores any other arguments.
  if (line.IsSet("list-names")) {
    ParamTable catalogue;
    ListParamTable lists;
    BuildParamTable(catalogue, lists, std::nullopt);
    for (const std::string& name : SettableNames(catalogue)) out << name << "\n";
    return kExitOk;
  }
  const QStringList& assignments = line.arguments;
  if (line.IsSet("file")) {
    if (!line.ports.isEmpty() || line.IsSet("json"))
      return UsageError(line, err, "--file edits a file: --port and --json do not go with it");
    if (assignments.isEmpty()) return UsageError(line, err, "expects at least one NAME=VALUE");
    // Refused before any file access; RunSetOnFile gets the byte strings, not the decoded
    // arguments.
    if (!line.argumentBytesKnown) {
      err << command << ": two arguments differ only in bytes that are not UTF-8; which is meant "
          << "is unknown: the file was not changed\n";
      return kExitUsage;
    }
    return RunSetOnFile(command, line.Bytes("file"), line.argumentBytes, out, err);
  }
  if (line.ports.isEmpty()) return UsageError(line, err, "expects --port PATH or --file FILE");
  if (assignments.isEmpty()) return UsageError(line, err, "expects at least one NAME=VALUE");

  // This table serves only to check the values here; each device session builds its own in
  // `prepare`.
  ParamTable catalogue;
  ListParamTable lists;
  BuildParamTable(catalogue, lists, std::nullopt);
  // The values go to the device as the command line gave their bytes: decoding them would send
  // U+FFFD for every byte that is not UTF-8 (a GB 18030 APN).
  if (!line.argumentBytesKnown) {
    err << command << ": two arguments differ only in bytes that are not UTF-8; which is meant "
        << "is unknown: nothing was sent\n";
    return kExitUsage;
  }
  std::vector<WorkJob> writes;
  bool refused = false;
  // Every argument is checked before deciding, so all refused assignments are reported in one run,
  // not just the first.
  for (const std::string& text : line.argumentBytes) {
    WorkJob job;
    std::string why;
    if (MakeSetWrite(catalogue, text, &job, &why)) {
      writes.push_back(job);
    } else {
      err << command << ": " << EscapedText(text) << ": refused: " << why << "\n";
      refused = true;
    }
  }
  if (refused) {
    err << command << ": nothing was sent\n";
    return kExitUsage;
  }

  UseProgramLanguage();
  RunPlan& plan = work->plan;
  plan.settings = line.settings;
  plan.backup = line.backup;
  // One -v copies the device traffic to err; two also show secrets in it.
  plan.traffic = line.verbosity > 0 ? &err : nullptr;
  plan.showSecrets = line.verbosity > 1;
  // The device is sent back to its data mode unless --stay was given.
  plan.quit = !line.IsSet("stay");
  plan.prepare = [](DeviceSession& session) {
    BuildParamTable(session.Params(), session.ListParams(), std::nullopt);
  };
  // The writes are captured by value, so the plan keeps its own copy after PlanSet returns. Every
  // device gets the same writes, whatever its session holds.
  plan.compose = [writes](DeviceSession&, DeviceReport&) { return ComposedWrites{writes, {}}; };
  work->ports = line.ports;
  // `true` lists every write in the text report, not only those that did not succeed.
  work->report = RunReporter(line.IsSet("json"), true, kSetJsonSchema);
  return kRunOnPorts;
}

}  // namespace

// The argument entry allows zero assignments so that --list-names parses. The device and --file
// forms check for at least one themselves.
const Subcommand kSetCommand{
    .name = "set",
    .synopsis = {"--port PATH... [options] NAME=VALUE...", "--file FILE NAME=VALUE...",
                 "--list-names"},
    .description =
        "Writes single parameters to each device, named by the label the device shows\n"
        "(\"Access Point Name\"), AT command (AT+APN), control name or form caption (\"APN\").\n"
        "Every value is checked before anything is sent; the device's configuration is kept as\n"
        "a backup before the first write; each write is read back. With --file, edits a\n"
        "configuration file (a profile) in place instead of a device.",
    .options = {option::kPort,
                option::kBaud,
                option::kLine,
                option::kStay,
                option::kVerbose,
                option::kJsonLines,
                {"", "file", "FILE", ValueKind::kFile,
                 "Edits the configuration file FILE in place instead of a device: checked as on a "
                 "device, put through the form as \"Open file\" does, replaced atomically."},
                {"", "list-names", "", ValueKind::kNone,
                 "Prints the names NAME may be (each writable parameter's label and its form "
                 "captions in English and Chinese, those that name one parameter), one a line, "
                 "and exits."},
                option::kBackupDir,
                option::kNoBackup},
    .arguments = {"NAME=VALUE", ValueKind::kAssignment, "What to write.", 0, -1},
    .exitStatuses =
        "  0    every device succeeded\n"
        "  1    at least one device failed (the report says which and why)\n"
        "  2    the command line was wrong, or a value was refused before sending\n"
        "       (nothing was sent then)\n"
        "  129, 130, 143\n"
        "       interrupted by SIGHUP, SIGINT (Ctrl+C) or SIGTERM: nothing more was sent\n"
        "       but at+quit\n",
    .plan = PlanSet,
};
