/*
 * Runs one PortWork on all of its ports. It makes one DeviceRunner per port, each with its own
 * plan when planFor is set, and RunAll drives them all together while an InterruptFlag is held.
 * Progress lines go to err according to work.progress and are cleared on a terminal, then each
 * device is reported in port order. The status is taken from the signal when the run was
 * interrupted, otherwise from work.finish, otherwise 1 if any device failed.
 */
#include "cli/port_runner.h"

#include <unistd.h>

#include <memory>
#include <vector>

#include "cli/parallel_run.h"
#include "cli/run_report.h"
#include "cli/subcommands.h"

PortRunEnd RunOnPorts(const PortWork& work, std::ostream& out, std::ostream& err) {
  // owned keeps the runners alive until return; runners is the raw view that RunAll, ProgressLines
  // and the callbacks take.
  std::vector<std::unique_ptr<DeviceRunner>> owned;
  std::vector<DeviceRunner*> runners;
  for (qsizetype i = 0; i < work.ports.size(); ++i) {
    const RunPlan plan = work.planFor ? work.planFor(static_cast<size_t>(i)) : work.plan;
    owned.push_back(
        std::make_unique<DeviceRunner>(work.ports[i].toLocal8Bit().toStdString(), plan));
    runners.push_back(owned.back().get());
  }
  const InterruptFlag interruptFlag;
  // Traffic lines (-v) would be drawn over by redrawn progress lines.
  const bool terminal = isatty(STDERR_FILENO) == 1 && work.plan.traffic == nullptr;
  // Example: with kTerminalOrSeveral, one port and stderr piped, nothing is drawn; with two ports,
  // plain lines are printed, since terminal is false.
  const bool drawn =
      work.progress == PortWork::Progress::kAlways ||
      (work.progress == PortWork::Progress::kTerminalOrSeveral && (terminal || runners.size() > 1));
  std::unique_ptr<ProgressLines> progress;
  if (drawn) progress = std::make_unique<ProgressLines>(err, terminal, runners);
  const bool finished = RunAll(runners, [&] {
    if (progress) progress->Update();
  });
  // On a terminal the reports take the place of the live lines: each device's end is said once.
  if (progress && terminal && isatty(STDOUT_FILENO) == 1) progress->Clear();

  for (size_t i = 0; i < runners.size(); ++i) {
    if (work.report) work.report(*runners[i], i, out, err);
  }
  out.flush();
  // After an interrupt the reports above are still printed, but work.finish is skipped.
  if (!finished) return {ExitStatusForSignal(InterruptFlag::Signal()), true};
  if (work.finish) return {work.finish(runners, out, err), false};
  for (const DeviceRunner* runner : runners) {
    if (!runner->Report().ok) return {kExitFailure, false};
  }
  return {kExitOk, false};
}
