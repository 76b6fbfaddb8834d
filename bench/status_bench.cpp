// "dtu-config status" of a fleet against one device: 16 simulated devices asked at once should
// take no longer than 1.2 times one (the ports run side by side; only the line time of each
// device counts). Running devices (no boot prompt to wait for), 115200 baud.
//
//   build/bin/status_bench [DEVICES]     default 16
//
// Prints the best of three runs for one device and for the fleet, and the ratio fleet / one.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim_process.h"

namespace {

// The best of three, in ms; -1 when a run failed.
double StatusMs(int devices) {
  double best = -1;
  for (int round = 0; round < 3; ++round) {
    std::vector<std::unique_ptr<SimProcess>> sims;
    QStringList args{"status"};
    for (int i = 0; i < devices; ++i) {
      auto sim = std::make_unique<SimProcess>();
      std::string error;
      if (!sim->Start({"--boot-ms", "100", "--no-reboot-on-open", "--radio", "signal 12"},
                      &error)) {
        std::fprintf(stderr, "status_bench: %s\n", error.c_str());
        return -1;
      }
      args << "--port" << QString::fromStdString(sim->PtyPath());
      sims.push_back(std::move(sim));
    }
    // Every device has long left its boot prompt: the login is the "+++" of a running one.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    QProcess status;
    QElapsedTimer timer;
    timer.start();
    status.start(QString(DTU_BIN_DIR "/dtu-config"), args);
    if (!status.waitForFinished(120000) || status.exitCode() != 0) {
      std::fprintf(stderr, "status_bench: status failed: %s\n",
                   status.readAllStandardError().constData());
      return -1;
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (best < 0 || ms < best) best = ms;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int fleet = argc > 1 ? std::atoi(argv[1]) : 16;
  const double one = StatusMs(1);
  const double many = StatusMs(fleet);
  if (one < 0 || many < 0) return 1;
  std::printf("%-12s %10s\n", "devices", "status ms");
  std::printf("%-12d %10.1f\n", 1, one);
  std::printf("%-12d %10.1f\n", fleet, many);
  std::printf("ratio %d / 1: %.3f (aim: at most 1.2)\n", fleet, many / one);
  return 0;
}
