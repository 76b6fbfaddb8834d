// "dtu-config status --port PATH [--port PATH ...] [--json]": asks each device what the
// Operation page's buttons ask (SIM, signal, version, network in use) and prints one line per
// device, all ports side by side.
#pragma once

#include "cli/subcommand.h"

extern const Subcommand kStatusCommand;
