/*
 * Gathers the subcommand entries, each defined in its own command's file, into one table and finds
 * an entry by its name.
 */
#include "cli/command_table.h"

#include "cli/apply_command.h"
#include "cli/clock_command.h"
#include "cli/devlog_command.h"
#include "cli/diff_command.h"
#include "cli/new_command.h"
#include "cli/read_command.h"
#include "cli/restore_command.h"
#include "cli/set_command.h"
#include "cli/show_command.h"
#include "cli/status_command.h"

const std::vector<const Subcommand*>& CommandTable() {
  // A function-local static: built once, on the first call, and shared by every later call.
  static const std::vector<const Subcommand*> table{
      &kReadCommand, &kApplyCommand, &kRestoreCommand, &kDiffCommand,  &kSetCommand,
      &kShowCommand, &kNewCommand,   &kStatusCommand,  &kClockCommand, &kDevlogCommand};
  return table;
}

const Subcommand* FindCommand(std::string_view name) {
  for (const Subcommand* entry : CommandTable()) {
    // Exact, case-sensitive match; the first entry with that name wins.
    if (entry->name == name) return entry;
  }
  return nullptr;
}
