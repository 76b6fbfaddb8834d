// "dtu-config show FILE [--json]": prints what a configuration file holds, as the program reads it.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/param_table.h"
#include "cli/subcommand.h"

// 0 when the file was printed, 1 when it is unreadable or refused, 2 on a wrong command line.
extern const Subcommand kShowCommand;

// Fills fresh tables from the decoded text of a configuration file, with every sensor item
// number up to the highest the text holds (at least `minItems`). Returns the highest count used.
int32_t ParseConfigText(std::string_view text, ParamTable& params, ListParamTable& lists,
                        bool& fiveDioModel, int32_t minItems = 0);

// What `show` prints for the decoded text of a configuration file read from `source`: the text
// report, or JSON when `json` is set.
std::string FormatConfigReport(std::string_view text, const std::string& source, bool json);
