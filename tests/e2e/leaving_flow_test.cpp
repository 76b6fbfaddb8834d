// Every way the window leaves a device (Close, switching ports, "Log out", closing the window, a
// signal) against the simulated device on a pty: what the device received last (its --record)
// and the mode it is in, against what the window says.
#include <signal.h>

#include <gtest/gtest.h>

#include <QLabel>

#include <cstdlib>
#include <functional>

#include "app/quit_signals.h"
#include "app/status_line.h"
#include "event_loop.h"
#include "pane_text.h"
#include "sim_faults.h"
#include "sim_process.h"
#include "temp_dir.h"
#include "test_program.h"
#include "ui/skin_window.h"

namespace {

constexpr char kNotLoggedIn[] = "Not logged in";
constexpr char kMaybe[] = "The device may still be in configuration mode";

class LeavingFlowTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = MakeTestWindow(dir_.Path(), 0, &error);
    ASSERT_TRUE(window_) << error;
    window_->hooks().quit = [this] { ++quits_; };
    window_->hooks().showApplied = [this] { ++shows_; };
    window_->hooks().messageBox = [](const std::string&) {};
    ASSERT_TRUE(window_->StartWorker());
    PumpFor(20);
  }

  // The device boots as the port opens; the "s" stream takes it into its menu.
  void OpenAndLogIn(SimProcess& sim, std::vector<std::string> args = {}) {
    args.insert(args.end(), {"--boot-ms", "1000"});
    std::string error;
    ASSERT_TRUE(sim.Start(args, &error)) << error;
    window_->device().ports().Preselect(sim.PtyPath());
    Click("Open");
    ASSERT_TRUE(window_->session().IsOpen()) << Log();
    ASSERT_TRUE(PumpUntil([&] { return window_->session().LoggedIn(); }, 15000)) << Log();
    ASSERT_TRUE(PumpUntil([&] { return window_->form().Find("Load")->IsEnabled(); }));
    // A version query runs to its end first: on a busy machine the login's stream may put one
    // "s" more on the line, which spoils the command after it (the device answers "ERROR").
    Click("GetVer");
    ASSERT_TRUE(PumpUntil([&] {
      return window_->session().QueuedJobs() == 0 && window_->form().Find("Load")->IsEnabled() &&
             sim.Recording().find("At+VER\r\n") != std::string::npos;
    }));
    PumpFor(100);
  }
  void Read() {
    const int before = shows_;
    Click("Load");
    ASSERT_TRUE(PumpUntil([&] { return shows_ > before; }, 30000)) << Log();
    ASSERT_TRUE(PumpUntil([&] { return window_->form().Find("Load")->IsEnabled(); }));
  }
  void Click(const char* name) {
    Control* control = window_->form().Find(name);
    ASSERT_NE(control, nullptr) << name;
    window_->Notify({"click", control, 0, 0});
  }
  std::string Log() { return PaneText(window_->form().Find("richedit")); }
  std::string State() { return window_->form().Find("DeviceState")->Text(); }
  std::string Status() { return window_->logStatus().statusLine()->Text(); }
  static std::string Mode(SimProcess& sim) {
    const std::string status = sim.Status();
    const size_t at = status.find("mode=");
    return at == std::string::npos ? status : status.substr(at + 5, status.find(' ', at) - at - 5);
  }
  // The device went back to its work and the window says it is out of its setting mode.
  void ExpectLeft(SimProcess& sim) {
    EXPECT_TRUE(sim.Recording().ends_with("at+quit\r\n")) << sim.Recording();
    ASSERT_TRUE(PumpUntil([&] { return Mode(sim) == "data"; })) << Mode(sim);
    EXPECT_EQ(State(), kNotLoggedIn);
    EXPECT_EQ(Status().find(kMaybe), std::string::npos) << Status();
  }
  void QueueWrite(const std::string& name, const std::string& command, const std::string& value) {
    WorkJob job = MakeJob(JobKind::kWrite, command + "=" + value + "\r\n");
    job.name = name;
    job.value = value;
    window_->session().Queue(job);
  }

  TempDir dir_;
  SimProcess sim_;
  std::unique_ptr<CZR350FrameWnd> window_;
  int quits_ = 0;
  int shows_ = 0;
};

}  // namespace

TEST_F(LeavingFlowTest, CloseAfterAReadSendsTheDeviceBackToItsWork) {
  ASSERT_NO_FATAL_FAILURE(OpenAndLogIn(sim_));
  ASSERT_NO_FATAL_FAILURE(Read());
  Click("Open");
  EXPECT_FALSE(window_->session().IsOpen());
  ASSERT_NO_FATAL_FAILURE(ExpectLeft(sim_));
  ASSERT_TRUE(PumpUntil([&] { return Status().find("| Port closed") != std::string::npos; }))
      << Status();
  EXPECT_NE(Log().find("send:at+quit"), std::string::npos) << Log();
}

TEST_F(LeavingFlowTest, CloseDuringABatchCancelsItsWritesThenQuits) {
  ASSERT_NO_FATAL_FAILURE(OpenAndLogIn(sim_, {"--latency-ms", "150"}));
  QueueWrite("Server's Port", "AT+PORT", "8000");
  QueueWrite("Access Point Name", "AT+APN", "internet");
  QueueWrite("Listen on port", "AT+LPORT", "6000");
  ASSERT_TRUE(PumpUntil([&] { return sim_.Recording().ends_with("AT+PORT=8000\r\n"); }))
      << sim_.Recording();
  Click("Open");
  ASSERT_NO_FATAL_FAILURE(ExpectLeft(sim_));
  const std::string received = sim_.Recording();
  EXPECT_EQ(received.substr(received.find("AT+PORT")), "AT+PORT=8000\r\nat+quit\r\n")
      << "the writes still waiting were not sent";
}

TEST_F(LeavingFlowTest, SwitchingPortsLeavesTheFirstDeviceFirst) {
  ASSERT_NO_FATAL_FAILURE(OpenAndLogIn(sim_));
  SimProcess other;
  Click("Open");  // closes: the port list is free again
  ASSERT_NO_FATAL_FAILURE(ExpectLeft(sim_));
  ASSERT_NO_FATAL_FAILURE(OpenAndLogIn(other));
  EXPECT_EQ(window_->session().PortPath(), other.PtyPath());
  Click("Open");
  ASSERT_NO_FATAL_FAILURE(ExpectLeft(other));
  EXPECT_EQ(Mode(sim_), "data") << "the first device was left at work";
}

TEST_F(LeavingFlowTest, LogOutSendsQuitAndTheStateSaysSo) {
  ASSERT_NO_FATAL_FAILURE(OpenAndLogIn(sim_));
  Click("quit");
  ASSERT_TRUE(PumpUntil([&] { return sim_.Recording().ends_with("at+quit\r\n"); }));
  ASSERT_TRUE(PumpUntil([&] { return window_->form().Find("Login")->IsEnabled(); }));
  PumpFor(200);  // the quit's answer
  ASSERT_NO_FATAL_FAILURE(ExpectLeft(sim_));
  EXPECT_NE(Status().find("| Waiting for the device"), std::string::npos) << Status();
}

TEST_F(LeavingFlowTest, ClosingTheWindowAndASignalLeaveTheDevice) {
  struct Case {
    const char* name;
    std::function<void(CZR350FrameWnd&)> close;
  };
  const Case cases[] = {
      {"close button", [](CZR350FrameWnd& w) { w.OnWindowClosed(); }},
      {"SIGTERM",
       [](CZR350FrameWnd& w) {
         // Wired as the program wires it.
         const QuitSignals quitSignals([&w](int) { w.RequestClose(); });
         raise(SIGTERM);
         PumpUntil([&] { return quitSignals.Raised() == SIGTERM; });
         EXPECT_EQ(quitSignals.Raised(), SIGTERM);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimProcess sim;
    ASSERT_NO_FATAL_FAILURE(OpenAndLogIn(sim));
    const int quits = quits_;
    c.close(*window_);
    ASSERT_TRUE(PumpUntil([&] { return quits_ == quits + 1; }));
    EXPECT_FALSE(window_->session().IsOpen());
    ASSERT_NO_FATAL_FAILURE(ExpectLeft(sim));
  }
}

TEST_F(LeavingFlowTest, AQuitWithoutAnswerOrAnUnplugNamesThePossibility) {
  // "at+quit" goes unanswered: the device stays in its setting mode and the window says it may.
  ASSERT_NO_FATAL_FAILURE(OpenAndLogIn(sim_));
  ASSERT_TRUE(sim_.SendControl(sim_fault::Silent("at+quit")));
  Click("Open");
  EXPECT_TRUE(sim_.Recording().ends_with("at+quit\r\n")) << sim_.Recording();
  EXPECT_EQ(Mode(sim_), "setting");
  ASSERT_TRUE(PumpUntil([&] { return State() == kMaybe; })) << State();
  EXPECT_NE(Status().find(kMaybe), std::string::npos) << Status();
  auto* state = WidgetOf<QWidget>(window_->form().Find("DeviceState"));
  EXPECT_EQ(state->property("deviceState").toString(), "failed");
  // DTU_SCREENSHOT_DIR=docs/images keeps the picture of this state for the docs.
  if (const char* shots = std::getenv("DTU_SCREENSHOT_DIR")) {
    const std::string file = std::string(shots) + "/device-may-still-be-in-configuration-mode.png";
    window_->window()->resize(1100, 680);
    window_->window()->SaveScreenshot(file);  // lays the window out at its new size
    PumpFor(50);
    EXPECT_TRUE(window_->window()->SaveScreenshot(file));
  }

  // The next login tells the truth again; then the device is pulled out while logged in.
  ASSERT_TRUE(sim_.SendControl(sim_fault::kClear));
  ASSERT_TRUE(sim_.SendControl("reboot"));
  Click("Open");
  ASSERT_TRUE(PumpUntil([&] { return window_->session().LoggedIn(); }, 15000)) << Log();
  EXPECT_EQ(State(), "Configuration mode");
  ASSERT_TRUE(sim_.SendControl("unplug"));
  ASSERT_TRUE(PumpUntil([&] { return !window_->session().IsOpen(); })) << Log();
  ASSERT_TRUE(PumpUntil([&] { return State() == kMaybe; })) << State();
  EXPECT_NE(Status().find(kMaybe), std::string::npos) << Status();
}
