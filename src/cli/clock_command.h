// "dtu-config clock --port PATH [--port PATH ...] [--time now|ISO-8601]": sets each device's
// clock as the window's clock button does (AT+EXCCLK with the local time), all ports side by side.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "cli/subcommand.h"

// "2024-03-05T08:07:06" (or with a blank for the T, or without the seconds) as the device's local
// time; nothing for anything else, a time zone included (the device keeps no zone) and a date
// that does not exist (2024-02-30).
std::optional<std::tm> ParseClockTime(const std::string& text);

extern const Subcommand kClockCommand;
