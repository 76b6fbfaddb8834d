#include "cli/restore_command.h"

#include <set>
#include <string>

#include "cli/apply_command.h"
#include "cli/cli_options.h"
#include "cli/config_input.h"
#include "cli/json_schemas.h"
#include "cli/port_runs.h"
#include "cli/subcommands.h"

int RunRestoreCommand(const QStringList& args, std::ostream& out, std::ostream& err) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Gives each device exactly the configuration of a backup (or of any configuration file a\n"
      "device's reply was saved to): logs in, reads the device, keeps its configuration as a\n"
      "new backup, writes every row and sensor item in which it differs from the file, whatever\n"
      "the work mode hides, with the values as the file holds them, reads the device again, and\n"
      "succeeds only when the device then holds what the file states. Ends with at+quit.");
  const QCommandLineOption help({"h", "help"}, "Shows this help.");
  const SerialOptions serial;
  const QCommandLineOption dryRun(
      "dry-run",
      "Logs in and reads each device, prints what would be written and sends nothing else.");
  const QCommandLineOption json("json", "Prints one JSON object per device and line.");
  const BackupOptions backup;
  parser.addOption(help);
  serial.AddTo(parser);
  parser.addOptions({dryRun, json});
  backup.AddTo(parser);
  parser.addPositionalArgument("backup", "The backup or configuration file to restore.", "BACKUP");
  const std::string command = args.isEmpty() ? "dtu-config restore" : args.first().toStdString();
  if (!parser.parse(args)) {
    err << command << ": " << parser.errorText().toStdString() << "\n";
    return kExitUsage;
  }
  if (parser.isSet(help)) {
    out << HelpText(parser, command, kDeviceExitStatuses);
    return kExitOk;
  }
  const QStringList ports = parser.values(serial.port);
  const QStringList files = parser.positionalArguments();
  const std::set<QString> distinct(ports.begin(), ports.end());
  if (files.size() != 1 || ports.isEmpty() || distinct.count(QString()) > 0 ||
      distinct.size() != static_cast<size_t>(ports.size())) {
    err << command << ": usage: " << command
        << " BACKUP --port PATH [--port PATH ...] [--baud N] [--line 8N1] [--dry-run] [--json] "
           "[--stay] [--backup-dir DIR | --no-backup]\n(each port once)\n";
    return kExitUsage;
  }
  if (const std::string twice = SamePortTwice(ports); !twice.empty()) {
    err << command << ": " << twice << "\n";
    return kExitUsage;
  }
  RunPlan plan;
  if (!ReadLineSettings(parser, serial, command, err, &plan.settings)) return kExitUsage;
  if (!ReadBackupSettings(parser, backup, command, err, &plan.backup)) return kExitUsage;
  const std::string path = files.first().toLocal8Bit().toStdString();
  ApplyRun run;
  run.command = command;
  if (!ReadWholeConfigFile(command, path, "; nothing was sent", err, &run.text))
    return kExitFailure;
  run.file = run.text;
  run.json = parser.isSet(json);
  run.dryRun = parser.isSet(dryRun);
  run.stay = parser.isSet(serial.stay);
  run.verbosity = Verbosity(parser);
  return RunApply(ports, plan, run, out, err);
}
