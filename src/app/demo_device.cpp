/*
 * Runs a simulated device as a child process for the demo, and builds the reply a demo model gives
 * to AT+SHOW. Start checks that the simulator is executable and launches it. It then reads the
 * simulator's first output line to learn the port path it serves. The destructor ends the process,
 * first with SIGTERM and then by force.
 */
#include "app/demo_device.h"

#include <sys/prctl.h>

#include <QFileInfo>

#include <csignal>

#include "catalogue/device_config.h"
#include "catalogue/device_models.h"

bool IsDemoModel(const std::string& name) {
  return FindDeviceModel(name) != nullptr;
}

// Pages 7, 8 and 9 map in order to the three module models, so page 8 with no model gives zr350-z.
// A model name found in the catalogue beats the page, and an unknown name falls through to the
// page or to the default model.
std::string DemoShowReply(int page, const std::string& model) {
  const char* const modulePages[] = {"zr350-l", "zr350-z", "zr750"};
  const DeviceModel* chosen = nullptr;
  if (!model.empty()) chosen = FindDeviceModel(model);
  if (!chosen && page >= 7 && page <= 9) chosen = FindDeviceModel(modulePages[page - 7]);
  const DeviceConfig device(chosen ? *chosen : DefaultDeviceModel());
  return "AT+SHOW\r\n" + device.ShowText() + "\r\nOK\r\n";
}

// The simulator gets 2 s to exit on SIGTERM before it is killed; the last wait lets the killed
// process be reaped.
DemoDevice::~DemoDevice() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(2000)) process_.kill();
  process_.waitForFinished(1000);
}

bool DemoDevice::Start(const std::string& simPath, std::string* error) {
  if (!QFileInfo(QString::fromStdString(simPath)).isExecutable()) {
    *error = "the simulated device " + simPath + " is missing";
    return false;
  }
  // The simulator's stdin is closed: it takes no control commands in the demo.
  process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // Should the program end without its destructors (SIGKILL, a crash), the simulator goes too.
  process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  process_.start(QString::fromStdString(simPath), {"--no-stdin-control"});
  // Every wait is bounded at 5 s, so a hung simulator fails Start with a message in *error instead
  // of blocking.
  if (!process_.waitForStarted(5000)) {
    *error = "cannot start " + simPath + ": " + process_.errorString().toStdString();
    return false;
  }
  // The first line is "PTY <path>".
  while (!process_.canReadLine()) {
    if (!process_.waitForReadyRead(5000)) {
      *error = simPath + " did not announce its port";
      return false;
    }
  }
  // trimmed drops the line end, so mid(4) leaves only the path after "PTY ".
  const QString line = QString::fromUtf8(process_.readLine()).trimmed();
  if (!line.startsWith("PTY ")) {
    *error = simPath + " announced \"" + line.toStdString() + "\" instead of its port";
    return false;
  }
  portPath_ = line.mid(4).toStdString();
  return true;
}
