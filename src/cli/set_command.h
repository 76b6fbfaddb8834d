// "dtu-config set --port P NAME=VALUE ...": writes single parameters, named by device label, AT
// command, control name or form caption. Every value is checked against what the device accepts for
// it before anything is sent; each write is then read back.
#pragma once

#include <string>
#include <vector>

#include "catalogue/param_table.h"
#include "cli/subcommand.h"
#include "writing/work_job.h"

// 0 when every device took every value; 1 when a device failed or refused one; 2 on a wrong
// command line or a value refused before sending (nothing is sent then); 130 when interrupted.
// The values are taken from the bytes the command line gave and sent byte for byte, whatever
// their character set.
extern const Subcommand kSetCommand;

// The write of one "NAME=VALUE": NAME is any name of a row, as LookUpRowName takes it (the label
// the device and a file show, the AT command, the control name or a form caption).
// The value is checked for line breaks and against the parameter's domain. False with the
// reason in `*why`, which says what the device takes.
bool MakeSetWrite(const ParamTable& catalogue, const std::string& assignment, WorkJob* job,
                  std::string* why);

// The names a NAME=VALUE may give that name one writable parameter: each row's label as the
// device shows it and its form captions in English and Chinese, in catalogue order, each once
// ("Server's Ip", "Main server", "主服务器", ...). A caption that fits two parameters ("Port") is
// left out. What shell completion offers.
std::vector<std::string> SettableNames(const ParamTable& catalogue);

// Whether NAME names a parameter as MakeSetWrite reads it; `label` gets the label the device and
// a file show for it ("Server1's Ip"). False with the reason (ambiguous, or unknown with the
// closest names) in `*why`.
bool FindSetName(const ParamTable& catalogue, const std::string& name, std::string* label,
                 std::string* why);
