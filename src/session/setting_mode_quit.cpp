// Sending the device back from its setting mode to its data mode: queued by the quit button and
// the headless commands, written straight to the port when the window closes the connection or
// itself.
#include <chrono>
#include <future>
#include <string_view>

#include "exchange/worker.h"
#include "session/device_session.h"
#include "session/event_wait.h"

namespace {
// The device's command for leaving its setting mode; it answers "OK" and goes back to its work.
constexpr std::string_view kQuitCommand = "at+quit\r\n";
}  // namespace

EnqueueResult DeviceSession::QuitSettingMode() {
  // A batch still under way would go on writing after the device left: it ends here.
  CancelBatch();
  DropQueuedJobs();
  // Counted out at once, behind whatever is posted now and ahead of the quit's own start: the
  // commands have no use any more, and a device that refuses the quit or says nothing is in no
  // state to take them either.
  PostForEpoch(epoch_.load(), [this] { LeaveSettingMode(); });
  return Queue(JobKind::kQuitSetting, kQuitCommand);
}

bool DeviceSession::QuitBeforeClosing(int boundMs) {
  if (!IsOpen() || !LoggedIn()) return false;
  // The writer waits up to a second for room in a full output buffer; the user does not.
  std::future<size_t> written = std::async(
      std::launch::async, [this] { return WriteToPort(kQuitCommand.data(), kQuitCommand.size()); });
  if (written.wait_for(std::chrono::milliseconds(boundMs)) != std::future_status::ready)
    Close();  // wakes the writer
  if (written.get() != kQuitCommand.size()) return false;
  // The device has been told: it counts as logged out, and a second close sends nothing.
  LeaveSettingMode();
  // Logged at once: the program ends before anything posted now would arrive.
  listener_.OnSessionLog(SendLogLine(kQuitCommand));
  return true;
}

bool DeviceSession::LeaveAndClose(int writeBoundMs, int graceMs, int answerMs) {
  if (leaving_) return false;
  if (!IsOpen()) {
    Close();
    return !mayBeInSettingMode_;
  }
  leaving_ = true;
  CancelBatch();
  DropQueuedJobs();
  bool left = true;
  if (LoggedIn()) {
    // The job on the line (the write of a cancelled batch) has its answer first, so that the
    // device takes "at+quit" as a command of its own; one that takes too long is given up on.
    const auto lineFree = [this] {
      return !state_.Inspect([](const ReplyCollection& c) { return c.jobRunning; });
    };
    if (!RunEventLoopUntil(lineFree, graceMs)) AbandonRunningJob();
    quitAnswer_.clear();
    watchingQuit_ = true;
    left = QuitBeforeClosing(writeBoundMs) &&
           RunEventLoopUntil(
               [this] {
                 return quitAnswer_.find("OK") != std::string::npos ||
                        quitAnswer_.find("ERROR") != std::string::npos || !IsOpen();
               },
               answerMs) &&
           quitAnswer_.find("OK") != std::string::npos;
    watchingQuit_ = false;
  }
  Close();
  mayBeInSettingMode_ = !left;
  leaving_ = false;
  return left;
}
