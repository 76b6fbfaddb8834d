/*
 * SamePortTwice resolves each port name to its canonical device path and reports the first two
 * differently spelled names that reach one device.
 */
#include "cli/port_names.h"

#include <QFileInfo>

#include <map>

std::string SamePortTwice(const QStringList& ports) {
  std::map<QString, QString> seen;
  for (const QString& port : ports) {
    const QString device = QFileInfo(port).canonicalFilePath();
    if (device.isEmpty()) continue;  // not there: its opening fails on its own
    auto [at, fresh] = seen.emplace(device, port);
    // A name given twice with the same spelling is not reported here.
    if (!fresh && at->second != port)
      return (at->second + " and " + port + " are one device (" + device + ")").toStdString();
  }
  return {};
}
