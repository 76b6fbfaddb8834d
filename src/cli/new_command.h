// "dtu-config new --model MODEL -o FILE": writes the factory profile of a model.
#pragma once

#include "cli/subcommand.h"

extern const Subcommand kNewCommand;
