// The one way a plan runs on ports: every device side by side, live progress lines, one
// interrupt handling, each device's report and the exit status.
#pragma once

#include <ostream>

#include "cli/subcommand.h"

struct PortRunEnd {
  int status = 0;
  // SIGINT, SIGTERM or SIGHUP came: every device was sent back to its data mode (unless its
  // plan stays) and its report printed; `status` is 128 + the signal's number.
  bool interrupted = false;
};

PortRunEnd RunOnPorts(const PortWork& work, std::ostream& out, std::ostream& err);
