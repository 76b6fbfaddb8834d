// "dtu-config status --port PATH [--port PATH ...] [--json]": asks each device what the
// Operation page's buttons ask (SIM, signal, version, network in use) and prints one line per
// device, all ports side by side.
#pragma once

#include <QStringList>

#include <ostream>

// Returns 0 when every device answered, 1 when one failed (its line says why), 2 on a wrong
// command line.
int RunStatusCommand(const QStringList& args, std::ostream& out, std::ostream& err);
