// "dtu-config devlog --port PATH -o FILE": saves the device's own log (the reply the window's
// log button shows) exactly as it was received, for a support case.
#pragma once

#include <QStringList>

#include <ostream>

// Returns 0 when the file was written, 1 when the device failed or the file could not be
// written (one line on `err` says why), 2 on a wrong command line.
int RunDevlogCommand(const QStringList& args, std::ostream& out, std::ostream& err);
