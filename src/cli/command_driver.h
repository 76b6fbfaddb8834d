// The one way a subcommand runs: its command line read by its table entry (command_line.h), its
// plan made, run on every port, reported, and the exit status returned.
#pragma once

#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/subcommand.h"

// `args` starts with the command as a user typed it ("dtu-config apply") followed by its
// arguments; `argBytes` holds the same arguments as the command line gave their bytes. A run
// stopped by SIGINT, SIGTERM or SIGHUP prints its reports and ends the process at once with
// 128 + the signal's number, every device sent back to its data mode first.
int RunCommand(const Subcommand& entry, const QStringList& args,
               const std::vector<std::string>& argBytes, std::ostream& out, std::ostream& err);
