// "dtu-config read --port PATH -o FILE": reads devices' configurations into files, side by side.
#pragma once

#include "cli/subcommand.h"

// 0 when every device was read; 1 when one failed; 2 on a wrong command line or an output that
// cannot be written; 128 + the signal's number when interrupted.
extern const Subcommand kReadCommand;
