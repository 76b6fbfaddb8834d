// "dtu-config restore BACKUP --port P [--port Q ...]": gives each device exactly the
// configuration of a backup (or any saved device file): every row and sensor item in which the
// device differs is written as the file states it, values the device once printed accepted as
// they stand, then the device is read back and the run succeeds only when it equals the file.
#pragma once

#include "cli/subcommand.h"

// 0 when every device equals the file afterwards; 1 when one does not (or the file is
// unusable); 2 on a wrong command line; 130 when interrupted.
extern const Subcommand kRestoreCommand;
