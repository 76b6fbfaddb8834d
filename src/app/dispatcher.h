// Small pieces of the dispatcher that are worth testing on their own.
#pragma once

#include <ctime>
#include <string>

// The clock command (ClockCommand) and the queries live with the session: the headless
// commands send them too.
#include "session/device_queries.h"

// A routing arrow's image after a click: "disable" becomes "enable" everywhere, or else
// "enable" becomes "disable".
std::string ToggledChannelImage(const std::string& image);
