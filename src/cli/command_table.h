// The table of subcommands: one entry each, kept in its command's own file.
#pragma once

#include <string_view>
#include <vector>

#include "cli/command_spec.h"

// Every subcommand, in the order the help lists them.
const std::vector<const CommandSpec*>& CommandTable();

// The entry named `name`, or null.
const CommandSpec* FindCommand(std::string_view name);
