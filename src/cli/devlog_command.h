// "dtu-config devlog --port PATH -o FILE": saves the device's own log, exactly as received.
#pragma once

#include "cli/command_spec.h"

extern const CommandSpec kDevlogCommand;
