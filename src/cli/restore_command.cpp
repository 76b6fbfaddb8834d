/*
 * Implements "restore". PlanRestore reads the whole BACKUP file named by the one argument, puts
 * that text and the ports into an ApplyRun and leaves the rest of the planning to PlanApply. A
 * restore therefore runs as an apply whose target is the file's content. A file that cannot be
 * read ends the command with exit 1 before any port opens, and the message says nothing was sent.
 */
#include "cli/restore_command.h"

#include <string>

#include "cli/apply_command.h"
#include "cli/command_options.h"
#include "cli/config_input.h"
#include "cli/subcommands.h"

namespace {

int PlanRestore(const CommandLine& line, std::ostream& /*out*/, std::ostream& err, PortWork* work) {
  const std::string path = line.arguments.first().toLocal8Bit().toStdString();
  ApplyRun run;
  run.ports = line.ports;
  if (!ReadWholeConfigFile(line.command, path, "; nothing was sent", err, &run.text))
    return kExitFailure;
  // The file's text is stored both as run.text and as run.file.
  run.file = run.text;
  PlanApply(line, std::move(run), err, work);
  // Returning kRunOnPorts hands the PortWork that PlanApply filled to the shared port runner.
  return kRunOnPorts;
}

}  // namespace

const Subcommand kRestoreCommand{
    .name = "restore",
    .synopsis = {"BACKUP --port PATH... [options]"},
    .description =
        "Gives each device exactly the configuration of a backup (or of any configuration file a\n"
        "device's reply was saved to): logs in, reads the device, keeps its configuration as a\n"
        "new backup, writes every row and sensor item in which it differs from the file, whatever\n"
        "the work mode hides, with the values as the file holds them, reads the device again, and\n"
        "succeeds only when the device then holds what the file states. Ends with at+quit.",
    .options = {Required(option::kPort), option::kBaud, option::kLine, option::kStay,
                option::kVerbose, option::kDryRun, option::kJsonLines, option::kBackupDir,
                option::kNoBackup},
    .arguments = {"BACKUP", ValueKind::kFile, "The backup or configuration file to restore.", 1, 1},
    .exitStatuses = kDeviceExitStatuses,
    .plan = PlanRestore,
};
