// "dtu-config new --model MODEL -o FILE": writes the factory profile of a model.
#pragma once

#include "cli/command_spec.h"

extern const CommandSpec kNewCommand;
