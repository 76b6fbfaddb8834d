// The table of subcommands: one entry each, kept in its command's own file.
#pragma once

#include <string_view>
#include <vector>

#include "cli/subcommand.h"

// Every subcommand, in the order the help lists them.
const std::vector<const Subcommand*>& CommandTable();

// The entry named `name`, or null.
const Subcommand* FindCommand(std::string_view name);
