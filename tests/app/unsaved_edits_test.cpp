// Edits on the real window that an action would replace (Open file, New profile, the language
// switch, closing; Read against the simulated device): the Save / Discard / Cancel question,
// Cancel leaving the form, its title and its caption as they were, Discard going on, Save saving
// into the profile's file first.
#include <gtest/gtest.h>

#include <functional>

#include "catalogue/config_text.h"
#include "domain/factory_config.h"
#include "event_loop.h"
#include "sim_process.h"
#include "temp_dir.h"
#include "test_program.h"
#include "ui/skin_window.h"
#include "writing/config_file.h"

namespace {

// The control the tests edit. kEdited is the value typed into it; the file checks search the
// profile's text for it to tell whether Save wrote the edits.
constexpr char kField[] = "Server's Ip";
constexpr char kEdited[] = "10.20.30.40";

// Each test builds its window through MakeWindow. Every dialog there is a hook that only counts or
// records its calls, and answer_ and other_ decide what the unsaved-edits question and the file
// dialog return.
class UnsavedEditsTest : public testing::Test {
  // Public: the table of actions below reaches in through a reference.
 public:
  // Language=0 starts the window in the first language, so selecting item 1 is a real switch, and
  // after Cancel the combo must still read 0.
  void SetUp() override { dir_.Write("config.ini", "[Set]\r\nLanguage=0\r\n"); }

  // The ASSERTs here and in the helpers below return only from the helper itself, so tests wrap
  // these calls in ASSERT_NO_FATAL_FAILURE to stop the test too.
  void MakeWindow() {
    std::string error;
    window_ = MakeTestWindow(dir_.Path(), 0, &error);
    ASSERT_TRUE(window_) << error;
    // Quit and restart are only counted here; the "close" and "language switch" cases judge by
    // these counts whether the action went on.
    window_->hooks().quit = [this] { ++quits_; };
    window_->hooks().restart = [this] {
      ++restarts_;
      return true;
    };
    window_->hooks().showApplied = [this] { ++shows_; };
    // Confirmation always says yes and message boxes stay silent, so the askUnsaved question is
    // the only one a test sees.
    window_->hooks().confirm = [](const std::string&) { return true; };
    window_->hooks().messageBox = [](const std::string&) {};
    // Records every unsaved-edits question and gives the answer the test set before acting.
    window_->hooks().askUnsaved = [this](const std::string& text) {
      questions_.push_back(text);
      return answer_;
    };
    window_->hooks().chooseProfileModel = [] { return std::optional<std::string>("3dio"); };
    // Counts file dialogs and returns other_. An empty other_ acts as a cancelled dialog.
    window_->hooks().chooseFilePath = [this](bool, const std::string&) {
      ++dialogs_;
      return other_;
    };
    window_->hooks().chooseFileWrites = [](const std::vector<std::string>&) {
      return FileWritesChoice::kFormOnly;
    };
    PumpFor(50);
  }
  // A profile saved in its file, then one field edited.
  void EditASavedProfile() {
    // Saving into fleet.cfg gives the form a document path, so the title names that file; the edit
    // after it makes the title end in "fleet.cfg*".
    ASSERT_TRUE(window_->parameters().StartProfile("5dio"));
    PumpFor(250);
    ASSERT_TRUE(window_->parameters().SaveProfileTo(profile_));
    Type(kField, kEdited);
    ASSERT_TRUE(window_->parameters().HasUnsavedEdits());
  }
  void Type(const char* name, const char* text) {
    Control* field = window_->form().Find(name);
    ASSERT_TRUE(field) << name;
    field->SetText(text);
    // After SetText, the test sends a killfocus notification for the field, as leaving the field
    // would, then pumps so the edit is handled.
    window_->Notify({"killfocus", field, 0, 0});
    PumpFor(250);
  }
  void Click(const char* name) {
    window_->Notify({"click", window_->form().Find(name), 0, 0});
    PumpFor(250);
  }
  std::string Value() { return window_->form().Find(kField)->Text(); }
  std::string Caption() { return window_->form().Find("ProfileName")->Text(); }
  std::string Title() { return window_->window()->windowTitle().toStdString(); }
  static std::string FileText(const std::string& path) {
    std::string text;
    ReadConfigFileFrom(path, &text, nullptr);
    return text;
  }

  // dir_ is declared before profile_ and other_, so it is constructed first and its path exists
  // when they are built.
  TempDir dir_;
  std::unique_ptr<CZR350FrameWnd> window_;
  std::vector<std::string> questions_;
  UnsavedChoice answer_ = UnsavedChoice::kCancel;
  int quits_ = 0;
  int restarts_ = 0;
  int shows_ = 0;
  int dialogs_ = 0;
  std::string profile_ = dir_.Path() + "fleet.cfg";
  std::string other_ = dir_.Path() + "other.cfg";
};

}  // namespace

TEST_F(UnsavedEditsTest, EveryActionThatReplacesTheFormAsksAndKeepsTheEditsOnCancel) {
  // Another configuration to open: a three-line model's factory values.
  ASSERT_TRUE(WriteConfigFileTo(other_, ComposeConfigText(FactoryConfig(*FindProfileModel("3dio"))),
                                nullptr));
  struct Case {
    const char* name;
    std::function<void(UnsavedEditsTest&)> act;
    // The action went on.
    std::function<bool(UnsavedEditsTest&)> happened;
  };
  // What "went on" means for each action: Open file leaves other_ as the document; New profile
  // leaves no document path; the language switch asks for one restart; closing asks for one quit.
  const Case cases[] = {
      {"Open file", [](UnsavedEditsTest& t) { t.Click("LoadFromFile"); },
       [](UnsavedEditsTest& t) { return t.window_->parameters().DocumentPath() == t.other_; }},
      {"New profile", [](UnsavedEditsTest& t) { t.Click("NewProfile"); },
       [](UnsavedEditsTest& t) { return t.window_->parameters().DocumentPath().empty(); }},
      {"language switch",
       [](UnsavedEditsTest& t) {
         // Choosing the other language posts the switch.
         t.window_->form().FindCombo("Language")->SelectItem(1);
       },
       [](UnsavedEditsTest& t) { return t.restarts_ == 1; }},
      {"close", [](UnsavedEditsTest& t) { t.window_->OnWindowClosed(); },
       [](UnsavedEditsTest& t) {
         // Pumps first so the quit hook has run before the count is checked.
         PumpFor(50);
         return t.quits_ == 1;
       }},
  };
  for (const Case& c : cases) {
    // Each of the four actions meets each of three answers, giving twelve runs, each on a fresh
    // window with a freshly saved and edited profile.
    for (const UnsavedChoice answer :
         {UnsavedChoice::kCancel, UnsavedChoice::kDiscard, UnsavedChoice::kSave}) {
      SCOPED_TRACE(std::string(c.name) + " answered " + std::to_string(static_cast<int>(answer)));
      ASSERT_NO_FATAL_FAILURE(MakeWindow());
      ASSERT_NO_FATAL_FAILURE(EditASavedProfile());
      const std::string title = Title();
      const std::string caption = Caption();
      EXPECT_NE(title.find("fleet.cfg*"), std::string::npos) << title;
      answer_ = answer;
      c.act(*this);
      PumpFor(250);
      // Exactly one question per action, whatever the answer.
      ASSERT_EQ(questions_.size(), 1u);
      EXPECT_NE(questions_[0].find("neither written"), std::string::npos) << questions_[0];
      if (answer == UnsavedChoice::kCancel) {
        EXPECT_FALSE(c.happened(*this));
        EXPECT_EQ(Value(), kEdited);
        EXPECT_EQ(Title(), title);
        EXPECT_EQ(Caption(), caption);
        EXPECT_TRUE(window_->parameters().HasUnsavedEdits());
        EXPECT_EQ(window_->form().FindCombo("Language")->CurSel(), 0);
        // Cancel must stop the action before any file dialog opens, including the one Open file
        // would show.
        EXPECT_EQ(dialogs_, 0) << "no file dialog after Cancel";
        EXPECT_EQ(FileText(profile_).find(kEdited), std::string::npos) << "nothing saved";
      } else {
        EXPECT_TRUE(c.happened(*this));
        // Discard also lets the action go on, so only the profile file's text tells Save from
        // Discard.
        const bool saved = FileText(profile_).find(kEdited) != std::string::npos;
        EXPECT_EQ(saved, answer == UnsavedChoice::kSave) << "Save saves first, Discard does not";
      }
      // Clears the records and destroys the window so the next run starts from nothing. shows_ is
      // not reset because no action here shows applied values.
      questions_.clear();
      quits_ = restarts_ = dialogs_ = 0;
      window_.reset();
    }
  }
}

TEST_F(UnsavedEditsTest, CancellingTheFileDialogAfterDiscardLeavesTheEditsAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(MakeWindow());
  ASSERT_NO_FATAL_FAILURE(EditASavedProfile());
  const std::string title = Title();
  // With other_ empty, the file dialog returns no path, as if cancelled.
  other_.clear();  // the file dialog is cancelled
  answer_ = UnsavedChoice::kDiscard;
  Click("LoadFromFile");
  // Discard did lead to the file dialog, yet cancelling that dialog keeps the edited value, the
  // title and the unsaved state.
  EXPECT_EQ(dialogs_, 1);
  EXPECT_EQ(Value(), kEdited);
  EXPECT_EQ(Title(), title);
  EXPECT_TRUE(window_->parameters().HasUnsavedEdits());
}

TEST_F(UnsavedEditsTest, ReadAsksBeforeTheDevicesValuesReplaceTheEdits) {
  SimProcess sim;
  std::string error;
  // The simulated device boots in 1000 ms. Login may take up to 15 s and each read up to 30 s.
  ASSERT_TRUE(sim.Start({"--boot-ms", "1000"}, &error)) << error;
  ASSERT_NO_FATAL_FAILURE(MakeWindow());
  ASSERT_TRUE(window_->StartWorker());
  window_->device().ports().Preselect(sim.PtyPath());
  Click("Open");
  ASSERT_TRUE(PumpUntil([&] { return window_->session().LoggedIn(); }, 15000));
  ASSERT_TRUE(PumpUntil([&] { return window_->form().Find("Load")->IsEnabled(); }));
  Click("Load");
  // shows_ counts finished reads through the showApplied hook.
  ASSERT_TRUE(PumpUntil([&] { return shows_ == 1; }, 30000));
  PumpFor(250);
  const std::string device = Value();
  ASSERT_NE(device, kEdited);
  // The form holds no edits yet, so the first read asks nothing.
  EXPECT_TRUE(questions_.empty()) << "nothing to lose at the first read";
  ASSERT_TRUE(PumpUntil([&] { return window_->form().Find("Load")->IsEnabled(); }));
  Type(kField, kEdited);
  const std::string title = Title();
  EXPECT_NE(title.find('*'), std::string::npos) << title;

  answer_ = UnsavedChoice::kCancel;
  Click("Load");
  ASSERT_EQ(questions_.size(), 1u);
  // Cancel queues no job for the device.
  EXPECT_EQ(window_->session().QueuedJobs(), 0u);
  EXPECT_EQ(Value(), kEdited);
  EXPECT_EQ(Title(), title);

  // Save: the form goes into a profile of the user's choosing, then the device is read.
  answer_ = UnsavedChoice::kSave;
  other_ = dir_.Path() + "edits.cfg";
  Click("Load");
  ASSERT_EQ(questions_.size(), 2u);
  // Checked before pumping: the profile is written before the read starts.
  EXPECT_NE(FileText(other_).find(kEdited), std::string::npos) << "saved first";
  ASSERT_TRUE(PumpUntil([&] { return shows_ == 2; }, 30000));
  PumpFor(250);
  EXPECT_EQ(Value(), device);

  // Discard: read at once.
  Type(kField, kEdited);
  answer_ = UnsavedChoice::kDiscard;
  // Waits for Load to be enabled again; clicking it earlier would not start a read.
  ASSERT_TRUE(PumpUntil([&] { return window_->form().Find("Load")->IsEnabled(); }));
  Click("Load");
  ASSERT_EQ(questions_.size(), 3u);
  ASSERT_TRUE(PumpUntil([&] { return shows_ == 3; }, 30000));
  PumpFor(250);
  EXPECT_EQ(Value(), device);
  // After Discard and the read, the form holds the device's values and nothing is left unsaved.
  EXPECT_FALSE(window_->parameters().HasUnsavedEdits());
}
