// What the table of subcommands says to people and shells: each command's --help (which the man
// page is made of), its usage line, and the listing the bash and zsh completions read.
#pragma once

#include <string>

#include "cli/subcommand.h"

// "Usage:" lines, description, options, arguments and exit statuses; `command` is what a user
// typed ("dtu-config apply").
std::string CommandHelp(const Subcommand& entry, const std::string& command);

// The forms of the command in one line: "dtu-config show [--json] FILE".
std::string UsageLine(const Subcommand& entry, const std::string& command);

// What the completions read of one command ("dtu-config __complete COMMAND"): a line per
// option name ("--port port", "-o output",
// "--model model 3dio 5dio ...": the name, the kind of its value ("-" for a switch) and the
// values it takes when they are few) and one for the arguments ("@ file").
std::string CompletionListing(const Subcommand& entry);
