// "dtu-config devlog --port PATH -o FILE": saves the device's own log, exactly as received.
#pragma once

#include "cli/subcommand.h"

extern const Subcommand kDevlogCommand;
