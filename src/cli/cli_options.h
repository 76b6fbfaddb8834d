// What the device commands share beside their options: the program's language and skin.
#pragma once

#include "texts/settings.h"

// The program's paths with the language config.ini chooses; the language file is set for the
// texts the composition compares with.
ProgramPaths UseProgramLanguage();
