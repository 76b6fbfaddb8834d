/*
 * Exercises the real main window on the English skin, built in a temporary program folder that is
 * also the working directory for the whole test. Each test drives the window as the user or the
 * program would: HandleMessage, Notify, control selections, resizes or posts from another thread.
 * It then checks control states and texts, the log pane, config.ini, and the counters that stand
 * in for quitting and restarting. Much of the window's work is posted or timer-driven, so checks
 * follow PumpFor or PumpUntil rather than running straight after the action.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <thread>

#include "event_loop.h"
#include "pane_text.h"
#include "temp_dir.h"
#include "test_program.h"
#include "texts/language.h"
#include "ui/skin_window.h"

namespace {

// Everything that needs a device in its setting mode, the free commands of the operation page
// included.
const char* const kCommands[] = {"Save",    "Load",    "RestoreFactory", "SaveToFile",
                                 "SetTime", "GetVer",  "READFILELOG",    "CPIN",
                                 "CSQ",     "AT+LIST", "AT+FINDNETMODE", "quit"};
// Unlike kCommands, these stay enabled only while no port is open; the first test checks both
// sides of that.
const char* const kPortSettings[] = {"Checkcode", "BaudRate1", "SerialPort"};

// The real main window on the real English skin, in a program folder of its own (its
// config.ini is the test's).
class MainWindowTest : public testing::Test {
 protected:
  // The CustomVer value "-Field" turns up later as the suffix of the Ver caption. The working
  // directory moves to the temporary folder, so relative reads such as Help.txt find the test's
  // files.
  void SetUp() override {
    dir_.Write("config.ini", "[Set]\r\nLanguage=0\r\n[CustomVer]\r\nCustomVer=-Field\r\n");
    previousDir_ = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(dir_.Path()));
    window_ = MakeWindow(0);
  }
  // The window is destroyed before the old working directory comes back, so anything it does on
  // teardown still happens inside the temporary folder.
  void TearDown() override {
    window_.reset();
    QDir::setCurrent(previousDir_);
  }

  // A failed build is reported with EXPECT and returns null, so the test fails without aborting
  // here. Quit and restart become counters the tests read. The restart hook answers with
  // restartWorks_, which lets a test decide whether a restart reports success.
  std::unique_ptr<CZR350FrameWnd> MakeWindow(int language) {
    std::string error;
    auto window = MakeTestWindow(dir_.Path(), language, &error);
    EXPECT_TRUE(window) << error;
    if (!window) return window;
    window->hooks().quit = [this] { ++quits_; };
    window->hooks().restart = [this] {
      ++restarts_;
      return restartWorks_;
    };
    return window;
  }

  // Both helpers dereference Find's result without a check, so every name passed must exist in the
  // skin.
  bool Enabled(const char* name) { return window_->form().Find(name)->IsEnabled(); }
  std::string Text(const char* name) { return window_->form().Find(name)->Text(); }

  TempDir dir_;
  QString previousDir_;
  std::unique_ptr<CZR350FrameWnd> window_;
  int quits_ = 0;
  int restarts_ = 0;
  bool restartWorks_ = true;
};

}  // namespace

// The sequence runs from port closed, to opened, to logged in, to running a job, and then to an
// unknown set. Each step is checked against the previous one.
TEST_F(MainWindowTest, ButtonSetsFollowTheConnectionState) {
  PumpFor(50);  // Init posts the closed-port set
  for (const char* name : kCommands) EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_FALSE(Enabled("Login"));
  for (const char* name : kPortSettings) EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_EQ(Text("DeviceState"), "Not logged in");
  // Files and profiles need no device.
  for (const char* name : {"LoadFromFile", "NewProfile", "SaveProfile"})
    EXPECT_TRUE(Enabled(name)) << name;

  window_->HandleMessage(WM_SET_BUTTONS, 1, 3);  // port opened
  EXPECT_TRUE(Enabled("Login"));
  EXPECT_FALSE(Enabled("NewProfile")) << "a new profile would replace what the device showed";
  for (const char* name : kPortSettings) EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_FALSE(Enabled("Load"));

  window_->HandleMessage(WM_SET_BUTTONS, 1, 0);  // logged in
  for (const char* name : kCommands) EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_FALSE(Enabled("Login"));
  EXPECT_EQ(Text("DeviceState"), "Configuration mode");
  EXPECT_FALSE(window_->form().Find("helpGroupBox")->IsVisible());

  window_->HandleMessage(WM_SET_BUTTONS, 0, 2);  // a job runs
  EXPECT_FALSE(Enabled("Load"));
  EXPECT_EQ(Text("DeviceState"), "Configuration mode") << "set 2 leaves the login state alone";

  // A set above 3 changes nothing at all.
  std::vector<bool> before;
  for (const char* name : kCommands) before.push_back(Enabled(name));
  // An out-of-range set is still answered with 1, and the enabled state of every command must be
  // identical before and after it.
  EXPECT_EQ(window_->HandleMessage(WM_SET_BUTTONS, 1, 7), 1);
  std::vector<bool> after;
  for (const char* name : kCommands) after.push_back(Enabled(name));
  EXPECT_EQ(before, after);
}

TEST_F(MainWindowTest, CaptionTextsAndHelpFillInOnce) {
  // Help.txt is written before the window is rebuilt because the text is read when the title timer
  // fires, not at construction.
  dir_.Write("Help.txt", "Help from the working directory\r\n");
  // A fresh window reads Help.txt from the working directory when its title timer fires.
  window_ = MakeWindow(0);
  RichEditControl* help = window_->form().FindRichEdit("HelpRichEdit");
  // The help text arrives through a timer, so the test polls until the rich edit holds something.
  ASSERT_TRUE(PumpUntil([&] { return help->TextLength() > 0; }));
  EXPECT_NE(window_->form().Find("HelpRichEdit")->Text().find("Help from the working directory"),
            std::string::npos);
  // The "-Field" suffix comes from CustomVer in the config.ini written by SetUp.
  EXPECT_EQ(Text("Ver"), "DTUConfigureTool V1.9.2-Field");
  EXPECT_EQ(Text("VerDown"), "2021/03/26 V1.9.2");
  EXPECT_FALSE(window_->form().Find("Logo_Container")->IsVisible());
}

TEST_F(MainWindowTest, MissingHelpFileShowsTheLanguageFileText) {
  // A portable copy whose skin lost its Help.txt, with none beside the program either.
  TempDir portable;
  ASSERT_TRUE(CopySkinsWithout(portable.Path(), "Help.txt"));
  std::string error;
  // Built with MakeTestWindow directly, so the quit and restart hooks are not replaced by counters
  // here. The fixture's window is destroyed by this assignment.
  window_ = MakeTestWindow(portable.Path(), 0, &error);
  ASSERT_TRUE(window_) << error;
  RichEditControl* help = window_->form().FindRichEdit("HelpRichEdit");
  ASSERT_TRUE(PumpUntil([&] { return help->TextLength() > 0; }));
  EXPECT_NE(window_->form().Find("HelpRichEdit")->Text().find("Help.txt was not found"),
            std::string::npos);
}

TEST_F(MainWindowTest, ChineseCaptionTexts) {
  // Language 1 yields the Chinese captions, filled in by the same timer, hence the wait on
  // VerDown.
  window_ = MakeWindow(1);
  ASSERT_TRUE(PumpUntil([&] { return Text("VerDown") == "2021年03月26日 V1.9.2"; }));
  EXPECT_EQ(Text("Ver"), "DTU配置工具 V1.9.2-Field");
}

TEST_F(MainWindowTest, LogPaneClearsWhenALineWouldReachItsLimit) {
  // After these two appends the pane holds more than kLogTextLimit - 20 characters, as the next
  // check confirms. So 20 more characters would reach the limit, and the pane must clear and keep
  // only the new line.
  window_->logStatus().Append(std::string(LogAndStatus::kLogTextLimit - 20, 'a'));
  window_->logStatus().Append("short line\r\n");
  EXPECT_GT(PaneText(window_->form().Find("richedit")).size(),
            static_cast<size_t>(LogAndStatus::kLogTextLimit - 20));
  window_->logStatus().Append(std::string(20, 'b'));  // length + 20 reaches 299999
  EXPECT_EQ(PaneText(window_->form().Find("richedit")), std::string(20, 'b'));
}

TEST_F(MainWindowTest, LogLinesPostedFromAnotherThreadArriveInOrder) {
  // The worker is joined before any pumping, so all 200 posts are queued before the event loop
  // handles one.
  std::thread worker([this] {
    for (int i = 0; i < 200; ++i) window_->session().PostLog("line " + std::to_string(i) + "\r\n");
  });
  worker.join();
  ASSERT_TRUE(PumpUntil([&] {
    return PaneText(window_->form().Find("richedit")).find("line 199") != std::string::npos;
  }));
  const std::string text = PaneText(window_->form().Find("richedit"));
  size_t at = 0;
  // Each line is searched for from the position of the one before it, so a line that arrived out
  // of order is not found and fails with its index.
  for (int i = 0; i < 200; ++i) {
    size_t next = text.find("line " + std::to_string(i), at);
    ASSERT_NE(next, std::string::npos) << i;
    at = next;
  }
}

TEST_F(MainWindowTest, MaximiseAndRestoreSwapTheirButtons) {
  window_->OnMaximizedChanged(true);
  EXPECT_FALSE(window_->form().Find("maxbtn")->IsVisible());
  EXPECT_TRUE(window_->form().Find("restorebtn")->IsVisible());
  window_->OnMaximizedChanged(false);
  EXPECT_TRUE(window_->form().Find("maxbtn")->IsVisible());
  EXPECT_FALSE(window_->form().Find("restorebtn")->IsVisible());
}

TEST_F(MainWindowTest, CloseButtonAndForeignCloseBothEndTheProgram) {
  // The click and the foreign close each call the quit hook once. The calls come through the event
  // loop, which is why each is awaited.
  window_->Notify({"click", window_->form().Find("closebtn"), 0, 0});
  ASSERT_TRUE(PumpUntil([&] { return quits_ == 1; }));
  window_->OnWindowClosed();
  ASSERT_TRUE(PumpUntil([&] { return quits_ == 2; }));
}

TEST_F(MainWindowTest, LanguageSwitchWritesTheSettingAndRestartsOnlyOnAChange) {
  ComboControl* language = window_->form().FindCombo("Language");
  ASSERT_EQ(language->CurSel(), 0);
  // The active language again: nothing.
  window_->language().SwitchLanguage();
  PumpFor(50);
  EXPECT_EQ(restarts_, 0);
  EXPECT_EQ(ReadLanguageValue(dir_.Path() + "config.ini"), 0);

  language->SelectItem(1);  // raises "itemselect", which posts the switch
  // A real change restarts and then quits. Once quit has been counted, the restart and the new
  // Language value are already in place.
  ASSERT_TRUE(PumpUntil([&] { return quits_ == 1; }));
  EXPECT_EQ(restarts_, 1);
  EXPECT_EQ(ReadIniString(dir_.Path() + "config.ini", "Set", "Language", "", 20), "1");
  // The rewrite touches only Language; the CustomVer section survives.
  EXPECT_EQ(ReadIniString(dir_.Path() + "config.ini", "CustomVer", "CustomVer", "", 260), "-Field");
}

TEST_F(MainWindowTest, ALanguageValueOfTwoIsChineseAndChoosingChineseKeepsIt) {
  dir_.Write("config.ini", "[Set]\r\nLanguage=2\r\n");
  // A stored value of 2 selects the Chinese skin folder and combo index 1. Re-selecting Chinese
  // keeps the 2 rather than rewriting it as 1.
  window_ = MakeWindow(ReadLanguageValue(dir_.Path() + "config.ini"));
  EXPECT_EQ(window_->paths().skinDir, dir_.Path() + "skin/ConifgRes");
  ComboControl* language = window_->form().FindCombo("Language");
  EXPECT_EQ(language->CurSel(), 1);
  window_->language().SwitchLanguage();  // index 1 under a value of 2: the same language
  PumpFor(50);
  EXPECT_EQ(restarts_, 0);
  EXPECT_EQ(ReadLanguageValue(dir_.Path() + "config.ini"), 2);
  language->SelectItem(0);
  ASSERT_TRUE(PumpUntil([&] { return restarts_ == 1; }));
  EXPECT_EQ(ReadLanguageValue(dir_.Path() + "config.ini"), 0);
}

namespace {

// Wholly on screen: nothing of the tab is cut off by the strip or the window.
bool WhollyShown(Form& form, const std::string& name) {
  // A tab that exists and is visible but clipped to less than its declared width does not count.
  Control* tab = form.Find(name);
  return tab && tab->IsVisible() && tab->ShownWidth() == tab->DeclaredWidth();
}

}  // namespace

// The last tab chosen in a wide window stays in view when the window narrows, and the tabs that
// scrolled away come back when it widens again.
TEST_F(MainWindowTest, TheTabStripFollowsTheWindowSize) {
  SkinWindow* window = window_->window();
  window->resize(1920, 1080);
  window->show();
  PumpFor(100);
  const TabTable& tabs = window_->parameters().tabs();
  // Finds the index of the last tab marked shown. It must be above 0 so that there is an earlier
  // tab the strip can scroll past.
  int last = -1;
  for (int i = 0; i < tabs.size(); ++i)
    if (tabs[i].shown) last = i;
  ASSERT_GT(last, 0);
  const std::string option = TabTable::OptionName(tabs[last].name);
  window_->form().FindOption(option)->Select(true);
  PumpFor(50);
  ASSERT_TRUE(WhollyShown(window_->form(), tabs[last].name));

  // After narrowing, the chosen tab must still be wholly shown, and the first shown tab must have
  // scrolled out of view.
  window->resize(1100, 680);
  ASSERT_TRUE(PumpUntil([&] { return WhollyShown(window_->form(), tabs[last].name); }))
      << "the chosen tab went out of view";
  int first = 0;
  while (first < tabs.size() && !tabs[first].shown) ++first;
  EXPECT_FALSE(window_->form().Find(tabs[first].name)->IsVisible()) << "the strip scrolled";

  // Widening again must bring every shown tab fully back into view.
  window->resize(1920, 1080);
  ASSERT_TRUE(PumpUntil([&] {
    for (int i = 0; i < tabs.size(); ++i)
      if (tabs[i].shown && !WhollyShown(window_->form(), tabs[i].name)) return false;
    return true;
  })) << "a wide window shows every tab again";
}
