// The Operation page's answers and the status line's signal with the real program and the real
// skin against the simulated device on a pty: each query's answer beside its button, a new query
// replacing the last one, a refused or unanswered query saying so. Set DTU_SCREENSHOT_DIR to
// keep the pictures of the page (docs/images/operation-answers-*.png).
#include <gtest/gtest.h>

#include <QLabel>

#include <cstdlib>

#include "app/signal_meter.h"
#include "app/status_line.h"
#include "event_loop.h"
#include "form/tab_table.h"
#include "pane_text.h"
#include "sim_process.h"
#include "temp_dir.h"
#include "test_program.h"
#include "ui/skin_window.h"

namespace {

class OperationAnswersFlowTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* keep = std::getenv("DTU_SCREENSHOT_DIR");
    shots_ = keep ? std::string(keep) + "/" : dir_.Path();
  }

  void OpenAndLogIn(int language) {
    std::string error;
    ASSERT_TRUE(sim_.Start({"--boot-ms", "1500"}, &error)) << error;
    window_ = MakeTestWindow(dir_.Path(), language, &error);
    ASSERT_TRUE(window_) << error;
    ASSERT_TRUE(window_->StartWorker());
    window_->hooks().jobFinished = [this](JobKind, JobOutcome) { ++finished_; };
    window_->device().ports().Preselect(sim_.PtyPath());
    window_->Notify({"click", window_->form().Find("Open"), 0, 0});
    ASSERT_TRUE(window_->session().IsOpen()) << Log();
    ASSERT_TRUE(PumpUntil([&] { return window_->session().LoggedIn(); }, 15000)) << Log();
    ASSERT_TRUE(PumpUntil([&] { return window_->form().Find("CSQ")->IsEnabled(); }));
  }

  // Clicks the button and waits until `jobs` jobs ended (a refused signal query is asked twice).
  void Ask(const char* button, int jobs = 1) {
    const int until = finished_ + jobs;
    window_->Notify({"click", window_->form().Find(button), 0, 0});
    ASSERT_TRUE(PumpUntil([&] { return finished_ >= until; }, 15000)) << button << "\n" << Log();
    PumpFor(20);
  }

  std::string Log() { return PaneText(window_->form().Find("richedit")); }
  std::string Status() { return window_->logStatus().statusLine()->Text(); }
  QLabel* Answer(QueryPart part) { return window_->operation().AnswerLabel(part); }
  std::string AnswerText(QueryPart part) { return Answer(part)->text().toStdString(); }
  bool AnswerShown(QueryPart part) { return !Answer(part)->parentWidget()->isHidden(); }
  QWidget* Hint(const char* button) {
    // The row's hint: the label after the button's answer line.
    QWidget* row = WidgetOf<QWidget>(window_->form().Find(button))->parentWidget();
    for (QLabel* label : row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      if (label->property("skinClass").toString() == "hint") return label;
    return nullptr;
  }
  SignalMeter* PageBars() { return window_->operation().PageSignalMeter(); }
  SignalMeter* StatusBars() {
    return window_->logStatus().statusLine()->findChild<SignalMeter*>("StatusSignalMeter");
  }

  void ShowOperationPage() {
    const TabTable& tabs = window_->parameters().tabs();
    window_->form().FindOption(TabTable::OptionName(tabs[kOperationTab].name))->Select(true);
    PumpFor(50);
  }
  void Shoot(const std::string& name, int width, int height) {
    SkinWindow* window = window_->window();
    window->resize(width, height);
    window->SaveScreenshot(shots_ + name);  // lays the window out at its new size
    PumpFor(50);
    EXPECT_TRUE(window->SaveScreenshot(shots_ + name)) << name;
  }

  TempDir dir_;
  std::string shots_;
  SimProcess sim_;
  std::unique_ptr<CZR350FrameWnd> window_;
  int finished_ = 0;
};

TEST_F(OperationAnswersFlowTest, EachQueryReplacesItsAnswerAndAFailedOneLeavesNoOldValue) {
  ASSERT_NO_FATAL_FAILURE(OpenAndLogIn(0));
  // Nothing asked yet: the hints explain the buttons, the status line shows no signal.
  EXPECT_FALSE(AnswerShown(QueryPart::kSignal));
  ASSERT_NE(Hint("CSQ"), nullptr);
  EXPECT_FALSE(Hint("CSQ")->isHidden());
  EXPECT_EQ(Status().find("Signal"), std::string::npos) << Status();

  ASSERT_TRUE(sim_.SendControl("signal 12"));
  ASSERT_TRUE(sim_.SendControl("sim ready"));
  ASSERT_TRUE(sim_.SendControl("net LTE"));
  ASSERT_NO_FATAL_FAILURE(Ask("CPIN"));
  ASSERT_NO_FATAL_FAILURE(Ask("CSQ"));
  ASSERT_NO_FATAL_FAILURE(Ask("GetVer"));
  ASSERT_NO_FATAL_FAILURE(Ask("AT+FINDNETMODE"));
  EXPECT_EQ(AnswerText(QueryPart::kSim), "SIM card: ready");
  EXPECT_EQ(AnswerText(QueryPart::kSignal), "-89 dBm · fair (12)");
  EXPECT_EQ(PageBars()->Bars(), 3);
  EXPECT_FALSE(PageBars()->isHidden());
  EXPECT_EQ(AnswerText(QueryPart::kNetwork), "LTE");
  EXPECT_EQ(AnswerText(QueryPart::kFirmware).rfind("Zr350", 0), 0u)
      << AnswerText(QueryPart::kFirmware);
  EXPECT_TRUE(AnswerShown(QueryPart::kSignal));
  EXPECT_TRUE(Hint("CSQ")->isHidden()) << "the answer stands in the hint's place";
  EXPECT_NE(Status().find(" | Signal 3/5 · -89 dBm | "), std::string::npos) << Status();
  EXPECT_EQ(StatusBars()->Bars(), 3);
  // The log keeps the raw answers and the line read from them.
  EXPECT_NE(Log().find("+CSQ: 12,99"), std::string::npos);

  // New values replace the old ones.
  ASSERT_TRUE(sim_.SendControl("signal 99"));
  ASSERT_TRUE(sim_.SendControl("sim absent"));
  ASSERT_NO_FATAL_FAILURE(Ask("CSQ"));
  ASSERT_NO_FATAL_FAILURE(Ask("CPIN"));
  EXPECT_EQ(AnswerText(QueryPart::kSignal), "Not measured (99)");
  EXPECT_EQ(PageBars()->Bars(), std::nullopt);
  EXPECT_EQ(AnswerText(QueryPart::kSim), "SIM card: not inserted");
  EXPECT_EQ(Answer(QueryPart::kSim)->property("answerLook").toString(), "bad");
  EXPECT_NE(Status().find(" | Signal not measured | "), std::string::npos) << Status();
  EXPECT_EQ(StatusBars()->Bars(), std::nullopt);

  // One ERROR: the retry answers, and the line says it took two questions.
  ASSERT_TRUE(sim_.SendControl("signal 12"));
  ASSERT_TRUE(sim_.SendControl("signal busy"));
  ASSERT_NO_FATAL_FAILURE(Ask("CSQ", 2));
  EXPECT_EQ(AnswerText(QueryPart::kSignal), "-89 dBm · fair (12) · after one retry");
  EXPECT_EQ(PageBars()->Bars(), 3);

  // ERROR to both: the bars of the last answer are gone, the line and the status line say why.
  ASSERT_TRUE(sim_.SendControl("signal busy"));
  ASSERT_TRUE(sim_.SendControl("signal busy"));
  ASSERT_NO_FATAL_FAILURE(Ask("CSQ", 2));
  EXPECT_EQ(AnswerText(QueryPart::kSignal), "Refused (ERROR): no value");
  EXPECT_EQ(Answer(QueryPart::kSignal)->property("answerLook").toString(), "failed");
  EXPECT_TRUE(PageBars()->isHidden());
  EXPECT_NE(Status().find(" | Signal: Refused (ERROR): no value | "), std::string::npos)
      << Status();
  EXPECT_TRUE(StatusBars()->isHidden());
  EXPECT_EQ(Status().find("3/5"), std::string::npos) << Status();

  // Closing the port: the answers were that connection's.
  window_->Notify({"click", window_->form().Find("Open"), 0, 0});
  ASSERT_TRUE(PumpUntil([&] { return !window_->session().IsOpen(); }));
  PumpFor(20);
  EXPECT_FALSE(AnswerShown(QueryPart::kSignal));
  EXPECT_FALSE(AnswerShown(QueryPart::kSim));
  EXPECT_FALSE(Hint("CSQ")->isHidden());
  EXPECT_EQ(Status().find("Signal"), std::string::npos) << Status();
}

// The pictures of the page after the queries, in both languages; nothing clipped: every answer
// line is as wide as its text needs.
class OperationAnswersPictures : public OperationAnswersFlowTest,
                                 public testing::WithParamInterface<int> {};

TEST_P(OperationAnswersPictures, ThePageAfterTheQueries) {
  const int language = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenAndLogIn(language));
  ASSERT_TRUE(sim_.SendControl("signal 12"));
  ASSERT_TRUE(sim_.SendControl("sim ready"));
  ASSERT_TRUE(sim_.SendControl("net LTE"));
  // As a technician would: the device read first (its model decides the tabs offered).
  const std::string lang = language == 0 ? "en" : "zh";
  ASSERT_NO_FATAL_FAILURE(Ask("Load"));
  // The README's first picture: the window connected to the simulated device, after a read.
  Shoot("main-window-" + lang + ".png", 1400, 800);
  for (const char* button : {"CPIN", "CSQ", "GetVer", "AT+FINDNETMODE"})
    ASSERT_NO_FATAL_FAILURE(Ask(button));
  ShowOperationPage();
  for (const auto& [width, height] : {std::pair{1100, 680}, std::pair{1920, 1080}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    Shoot("operation-answers-" + lang + "-" + size + ".png", width, height);
    for (QueryPart part : kQueryParts) {
      QLabel* label = Answer(part);
      EXPECT_GE(label->width(), label->sizeHint().width())
          << size << " " << label->objectName().toStdString() << " is cut";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, OperationAnswersPictures, testing::Values(0, 1));

}  // namespace
