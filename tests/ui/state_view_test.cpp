// The form as data (what the headless commands use) and the form as widgets (what the window
// shows) are one form: the real skins built both ways, wired to the rules as the window wires
// them, put through the same loads and the same user's changes, hold the same controls in the
// same state and save the same profile.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "catalogue/device_config.h"
#include "catalogue/device_models.h"
#include "form/pages.h"
#include "form/tab_strip.h"
#include "form/tab_table.h"
#include "form_logic/form_controller.h"
#include "form_logic/form_document.h"
#include "form_state/form_state.h"
#include "random_device.h"
#include "texts/language.h"
#include "ui/skin_window.h"
#include "ui/state_view.h"
#include "ui_test_support.h"

namespace {

// The rules wired to a form the way the window wires them: "windowinit" builds the catalogue,
// a selection runs its rule, posted rules run until none is left.
class RulesOn : public NotifySink {
 public:
  // Builds the controller on the given form with this sink's own tables, then rebuilds the tab
  // strip from a freshly reset tab table, so both forms start from the same strip. Until this
  // runs, Notify ignores everything, so Attach has to come before the form delivers its
  // "windowinit".
  void Attach(Form& form) {
    FormController::Hooks hooks;
    // Posted rules are not run at once: they wait in posted_ in the order posted and run only when
    // Settle is called, so a test decides when the rules take effect.
    hooks.postRule = [this](int rule, int argument) { posted_.emplace_back(rule, argument); };
    hooks.messageBox = [](const std::string&) {};
    hooks.log = [](const std::string&) {};
    // The remaining hooks show nothing and log nothing, and the queue hook answers false for every
    // job, so the rules run without dialogs or device work.
    hooks.queue = [](const WorkJob&) { return false; };
    controller_ =
        std::make_unique<FormController>(form, params_, lists_, facts_, tabs_, std::move(hooks));
    document_ = std::make_unique<FormDocument>(*controller_);
    tabs_.Reset();
    UpdateTabStrip(form, tabs_, TabStripMode::Rebuild);
  }

  void Notify(const Notification& n) override {
    // A notification that arrives before Attach has no controller to reach and is dropped;
    // "initialised" then stays false, which SetUp's assertion or WaitFor catches.
    if (!controller_) return;
    if (n.type == "windowinit") {
      controller_->BuildCatalogue();
      initialised = true;
    } else if (n.type == "itemselect" && n.sender != nullptr) {
      controller_->OnItemSelect(n.sender->Name());
    }
  }

  void Settle() {
    // Rules run first in, first out, and a rule that posts more appends to the back, so chains are
    // followed to their end. The 100000 cap bounds a chain that keeps posting; RulesSettled is
    // called after the loop whether or not the queue was emptied.
    for (int n = 0; n < 100000 && !posted_.empty(); ++n) {
      const auto [rule, argument] = posted_.front();
      posted_.pop_front();
      controller_->RunRule(rule, argument);
    }
    controller_->RulesSettled();
  }

  // On a failed load the reason is dropped and false is returned before the document or the rules
  // are touched, so the form is left as it was.
  bool Load(const std::string& text) {
    std::string reason;
    if (!controller_->LoadText(text, &reason)) return false;
    document_->Given(text, "", true);
    Settle();
    return true;
  }

  std::string Profile() { return document_->Profile().text; }

  bool initialised = false;

 private:
  ParamTable params_;
  ListParamTable lists_;
  DeviceFacts facts_;
  TabTable tabs_;
  std::unique_ptr<FormController> controller_;
  std::unique_ptr<FormDocument> document_;
  std::deque<std::pair<int, int>> posted_;
};

// Everything the logic can see of a control and the controls inside it, one line each.
void Dump(Control& control, int depth, std::string& out) {
  // One line per control, indented two spaces per level (depth 2 gives four spaces). The hidden,
  // disabled, image, width, combo, checked and page parts appear only when they differ from the
  // plain case, so a visible, enabled field with no width prints just its class, name and text.
  out += std::string(static_cast<size_t>(depth) * 2, ' ') + control.ClassName() + " \"" +
         control.Name() + "\" text=\"" + control.Text() + "\"" +
         (control.IsVisible() ? "" : " hidden") + (control.IsEnabled() ? "" : " disabled");
  if (!control.BkImage().empty()) out += " image=" + control.BkImage();
  if (control.DeclaredWidth() != 0) out += " width=" + std::to_string(control.DeclaredWidth());
  if (ComboControl* combo = control.AsCombo()) {
    out += " selected=" + std::to_string(combo->CurSel()) + " items=[";
    // Items are joined with '|' and no leading separator, e.g. three items give "[a|b|c]".
    for (int i = 0; i < combo->ItemCount(); ++i) out += (i ? "|" : "") + combo->ItemText(i);
    out += "]";
  }
  if (OptionControl* option = control.AsOption(); option && option->IsSelected()) out += " checked";
  if (TabLayoutControl* tabs = control.AsTabLayout())
    out += " page=" + std::to_string(tabs->CurrentPage());
  out += "\n";
  // A list is walked through its items and anything else through its children; the else makes sure
  // no control is walked both ways.
  if (ListControl* list = control.AsList()) {
    for (int i = 0; i < list->ItemCount(); ++i) Dump(*list->ItemAt(i), depth + 1, out);
  } else if (ContainerControl* container = control.AsContainer()) {
    for (int i = 0; i < container->ChildCount(); ++i) Dump(*container->ChildAt(i), depth + 1, out);
  }
}

std::string DumpOf(Form& form) {
  std::string out;
  // Gives an empty string when the form has no "WindowRoot"; ExpectSame asserts a non-empty dump,
  // so a missing root fails there rather than comparing two empty dumps as equal.
  if (Control* root = form.Find("WindowRoot")) Dump(*root, 0, out);
  return out;
}

// The first line in which two dumps differ, with its neighbours, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t line = 0;
  size_t i = 0;
  for (; i < a.size() && i < b.size() && a[i] == b[i]; ++i) line += a[i] == '\n';
  auto lineAt = [line](const std::string& text) {
    size_t start = 0;
    // Skips `line` newline-terminated lines, then takes the text up to the next newline, or to the
    // end if there is none.
    for (size_t n = 0; n < line && start != std::string::npos; ++n)
      start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) - start);
  };
  return "line " + std::to_string(line + 1) + "\n  state:   " + lineAt(a) +
         "\n  widgets: " + lineAt(b);
}

class StateAndView : public testing::TestWithParam<const char*> {
 protected:
  // The language file is set before either form is built, so both take their texts from this skin.
  // The state gets its rules attached after Load and its "windowinit" delivered after Attach, then
  // its rules settle and removed controls are collected before the window is built.
  void SetUp() override {
    const std::string skin = std::string(DTU_SKIN_ROOT) + "/" + GetParam();
    SetLanguageFile(skin + "/Language.ini");
    state_ = std::make_unique<FormState>(skin, &statePages_, &stateRules_);
    ASSERT_TRUE(state_->Load()) << state_->LoadError();
    stateRules_.Attach(*state_);
    state_->DeliverWindowInit();
    ASSERT_TRUE(stateRules_.initialised);
    stateRules_.Settle();
    state_->CollectRemoved();

    window_ = std::make_unique<SkinWindow>(skin, &windowPages_, &windowRules_);
    window_->SkipStyleSheet();
    ASSERT_TRUE(window_->Load()) << window_->LoadError();
    // Shown, as the program shows it, but not on a screen.
    window_->setAttribute(Qt::WA_DontShowOnScreen, true);
    window_->show();
    windowRules_.Attach(*window_);
    // The window delivers its own "windowinit" once shown; Attach comes before the wait so the
    // notification reaches a controller, and WaitFor gives the window time to deliver it.
    ASSERT_TRUE(WaitFor([this] { return windowRules_.initialised; }));
    SettleWindow();
  }

  void SettleWindow() {
    windowRules_.Settle();
    // Sending posted deferred deletes now removes the widgets the rules dropped before the next
    // dump, as CollectRemoved does for the state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void ExpectSame(const std::string& when) {
    const std::string a = DumpOf(*state_);
    const std::string b = DumpOf(*window_);
    ASSERT_FALSE(a.empty());
    // Compared with == rather than EXPECT_EQ, so a failure prints only the first differing line
    // instead of both whole dumps.
    EXPECT_TRUE(a == b) << when << ": " << FirstDifference(a, b);
    EXPECT_EQ(stateRules_.Profile(), windowRules_.Profile()) << when;
  }

  // Both forms are loaded even when the first load fails, each collects its removed controls right
  // after, and only a pair of successes counts; a mismatch between the two results is reported on
  // its own.
  bool LoadBoth(const std::string& text) {
    const bool a = stateRules_.Load(text);
    state_->CollectRemoved();
    const bool b = windowRules_.Load(text);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(a, b);
    return a && b;
  }

  // Each form has its own page callback and rule sink, so nothing is shared between them except
  // the skin they are built from.
  CDialogBuilderCallbackEx statePages_;
  CDialogBuilderCallbackEx windowPages_;
  RulesOn stateRules_;
  RulesOn windowRules_;
  std::unique_ptr<FormState> state_;
  std::unique_ptr<SkinWindow> window_;
};

// The names of the fields a user changes (drop-down lists, fields, options), each the first of
// its name.
std::vector<std::string> FieldNames(Form& form, const std::string& rootName = "WindowRoot") {
  std::vector<std::string> names;
  std::function<void(Control&)> walk = [&](Control& control) {
    const std::string name = control.Name();
    const std::string kind = control.ClassName();
    // Find returns only the first control of a name, so a name used twice is collected once, at
    // the control Find gives back; controls without a name are skipped.
    if (!name.empty() && form.Find(name) == &control &&
        (kind == "ComboUI" || kind == "EditUI" || kind == "OptionUI"))
      names.push_back(name);
    if (ListControl* list = control.AsList()) {
      for (int i = 0; i < list->ItemCount(); ++i) walk(*list->ItemAt(i));
    } else if (ContainerControl* container = control.AsContainer()) {
      for (int i = 0; i < container->ChildCount(); ++i) walk(*container->ChildAt(i));
    }
  };
  if (Control* root = form.Find(rootName)) walk(*root);
  return names;
}

TEST_P(StateAndView, BuiltFromTheSkinTheyHoldTheSameControls) {
  ExpectSame("built");
}

TEST_P(StateAndView, RandomConfigurationsOfBothModelsLeaveThemAlike) {
  // A fixed seed makes the random configurations the same on every run, so a failure can be
  // reproduced.
  std::mt19937 random(2026u);
  for (const DeviceModel& model : DeviceModels()) {
    for (int n = 0; n < 6; ++n) {
      const std::string when = std::string(model.name) + " configuration " + std::to_string(n);
      ASSERT_TRUE(LoadBoth(Reply(RandomDevice(model, random)))) << when;
      ExpectSame(when);
      // Stops at the first differing configuration, since the ones after it would mostly report
      // the same difference.
      if (HasFailure()) return;
    }
  }
}

TEST_P(StateAndView, AUsersChangesLeaveThemAlike) {
  ASSERT_TRUE(LoadBoth(Reply(DeviceConfig(DefaultDeviceModel()))));
  const std::vector<std::string> names = FieldNames(*state_);
  // Guards that the walk found the skin's fields at all before 400 random steps are spent on them.
  ASSERT_GT(names.size(), 50u);
  const std::vector<std::string> texts = {
      "", "12", "apn.example", "a\r\nb", std::string(300, 'x'), "\xe4\xb8\xad\xff"};
  std::mt19937 random(7u);
  for (int step = 0; step < 400; ++step) {
    const std::string& name = names[random() % names.size()];
    Control* a = state_->Find(name);
    Control* b = window_->Find(name);
    ASSERT_TRUE(a && b) << name;
    std::string what;
    if (ComboControl* combo = a->AsCombo()) {
      // Indexes run from -1 to ItemCount: with 5 items, random() % 7 - 1 gives -1 to 5, so both an
      // index of no item and one past the end are tried, and both forms must answer alike.
      const int index = static_cast<int>(random() % (combo->ItemCount() + 2)) - 1;
      what = "select " + std::to_string(index);
      EXPECT_EQ(combo->SelectItem(index), b->AsCombo()->SelectItem(index)) << name;
    } else if (OptionControl* option = a->AsOption()) {
      // Options are selected about two steps in three and cleared in the other.
      const bool on = random() % 3 != 0;
      what = on ? "select" : "clear";
      option->Select(on);
      b->AsOption()->Select(on);
    } else {
      const std::string& text = texts[random() % texts.size()];
      // Only the first 20 characters go into the label, so the 300-character text does not flood
      // the failure message.
      what = "text " + text.substr(0, 20);
      a->SetText(text);
      b->SetText(text);
    }
    // Each side runs its rules and clears what they removed before the dumps and profiles are
    // compared, in the same order SetUp uses.
    stateRules_.Settle();
    state_->CollectRemoved();
    SettleWindow();
    ExpectSame("step " + std::to_string(step) + ": " + name + " " + what);
    if (HasFailure()) return;
  }
}

// The toolkit's own small skin holds every kind and attribute (limits, editable lists, groups
// spread over containers, lists of rows): the same changes give the same controls and the same
// notifications, in the same order.
TEST(StateAndViewOfEveryKind, TheSameChangesGiveTheSameControlsAndNotifications) {
  RecordingSink stateSink;
  RecordingSink windowSink;
  PageCallback statePages;
  PageCallback windowPages;
  FormState state(FixtureSkinDir(), &statePages, &stateSink);
  ASSERT_TRUE(state.Load()) << state.LoadError();
  state.DeliverWindowInit();
  SkinWindow window(FixtureSkinDir(), &windowPages, &windowSink);
  ASSERT_TRUE(window.Load()) << window.LoadError();
  window.setAttribute(Qt::WA_DontShowOnScreen, true);
  window.show();
  DrainEvents();
  auto dump = [](Form& form) {
    std::string out;
    if (Control* root = form.Find("root")) Dump(*root, 0, out);
    return out;
  };
  auto events = [](const RecordingSink& sink) {
    std::string out;
    for (const RecordedNotification& e : sink.events) {
      if (e.type == "setfocus" || e.type == "killfocus") continue;
      out += e.type + " " + e.sender + " " + std::to_string(e.wParam) + " " +
             std::to_string(e.lParam) + "\n";
    }
    return out;
  };
  // Both forms must agree before any change, so that a later difference can be put down to the
  // change made at that step.
  ASSERT_EQ(dump(state), dump(window));
  ASSERT_EQ(events(stateSink), events(windowSink));

  // A field with a limit: longer texts are cut, counted as the field counts characters.
  ASSERT_TRUE(state.Find("Debugging  port")->SetAttribute("maxchar", "8"));
  ASSERT_TRUE(window.Find("Debugging  port")->SetAttribute("maxchar", "8"));
  const std::vector<std::string> names = FieldNames(state, "root");
  ASSERT_GE(names.size(), 8u);
  const std::vector<std::string> texts = {"",
                                          "1234567890123456789",
                                          "a\r\nb",
                                          "\xe4\xb8\xad\xff",
                                          "/dev/ttyS0",
                                          "115200",
                                          "\xe4\xb8\xad\xe4\xb8\xad"
                                          "1234567"};
  std::mt19937 random(11u);
  for (int step = 0; step < 300; ++step) {
    const std::string& name = names[random() % names.size()];
    Control* a = state.Find(name);
    Control* b = window.Find(name);
    ASSERT_TRUE(a && b) << name;
    // For a combo the chances are 1/4 to clear its items, 3/4 · 1/3 = 1/4 to add an item, and the
    // remaining 1/2 to select an index from -1 to ItemCount.
    if (ComboControl* combo = a->AsCombo(); combo && random() % 4 == 0) {
      combo->RemoveAllItems();
      b->AsCombo()->RemoveAllItems();
    } else if (combo && random() % 3 == 0) {
      const std::string& text = texts[random() % texts.size()];
      combo->AddItem(text);
      b->AsCombo()->AddItem(text);
    } else if (combo) {
      const int index = static_cast<int>(random() % (combo->ItemCount() + 2)) - 1;
      EXPECT_EQ(combo->SelectItem(index), b->AsCombo()->SelectItem(index)) << name;
    } else if (OptionControl* option = a->AsOption()) {
      const bool on = random() % 3 != 0;
      option->Select(on);
      b->AsOption()->Select(on);
    } else {
      const std::string& text = texts[random() % texts.size()];
      a->SetText(text);
      b->SetText(text);
    }
    // About one step in ten also shows or hides some other field, and both forms must accept or
    // refuse the attribute alike.
    if (random() % 10 == 0) {
      const std::string& other = names[random() % names.size()];
      const std::string visible = random() % 2 ? "true" : "false";
      EXPECT_EQ(state.Find(other)->SetAttribute("visible", visible),
                window.Find(other)->SetAttribute("visible", visible));
    }
    DrainEvents();
    state.CollectRemoved();
    // Assertions stop the run at the first mismatch, since the two forms could not be compared
    // meaningfully after it.
    ASSERT_EQ(dump(state), dump(window)) << "step " << step << ": " << name;
    ASSERT_EQ(events(stateSink), events(windowSink)) << "step " << step << ": " << name;
  }
}

// The window as the program builds it: the widgets bound to the state, the rules on the state.
class BoundView : public testing::TestWithParam<const char*> {
 protected:
  // One state and one rule sink: the window notifies the view, which is built with the rule sink,
  // and the view is bound to the window before it is shown. The rules are attached to the state
  // only, so whatever the widgets do reaches the rules through the state.
  void SetUp() override {
    const std::string skin = std::string(DTU_SKIN_ROOT) + "/" + GetParam();
    SetLanguageFile(skin + "/Language.ini");
    state_ = std::make_unique<FormState>(skin, &pages_, &rules_);
    ASSERT_TRUE(state_->Load()) << state_->LoadError();
    view_ = std::make_unique<StateView>(*state_, &rules_);
    window_ = std::make_unique<SkinWindow>(skin, &pages_, view_.get());
    window_->SkipStyleSheet();
    ASSERT_TRUE(window_->Load()) << window_->LoadError();
    std::string error;
    ASSERT_TRUE(view_->Bind(*window_, &error)) << error;
    window_->setAttribute(Qt::WA_DontShowOnScreen, true);
    window_->show();
    rules_.Attach(*state_);
    ASSERT_TRUE(WaitFor([this] { return rules_.initialised; }));
    Settle();
  }

  // Rules first, then the state's removed controls, then the widgets' deferred deletes, so the
  // dump sees neither a dropped control nor its widget.
  void Settle() {
    rules_.Settle();
    state_->CollectRemoved();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The widgets show what the state holds.
  void ExpectShown(const std::string& when) {
    // Only the dumps are compared; with a single state there is no second profile to compare.
    const std::string a = DumpOf(*state_);
    const std::string b = DumpOf(*window_);
    EXPECT_TRUE(a == b) << when << ": " << FirstDifference(a, b);
  }

  CDialogBuilderCallbackEx pages_;
  RulesOn rules_;
  std::unique_ptr<FormState> state_;
  std::unique_ptr<StateView> view_;
  std::unique_ptr<SkinWindow> window_;
};

TEST_P(BoundView, WhatTheLogicPutsOnTheStateTheWidgetsShow) {
  // One generator feeds both the configurations and the steps, so the steps follow the
  // configurations deterministically.
  std::mt19937 random(31u);
  for (const DeviceModel& model : DeviceModels()) {
    for (int n = 0; n < 3; ++n) {
      // The load goes to the state alone; the widgets have to follow through the binding.
      ASSERT_TRUE(rules_.Load(Reply(RandomDevice(model, random))));
      Settle();
      ExpectShown(std::string(model.name) + " configuration " + std::to_string(n));
      if (HasFailure()) return;
    }
  }
  // Fields, lists and options changed by the logic, the rules run after each.
  const std::vector<std::string> names = FieldNames(*state_);
  for (int step = 0; step < 150; ++step) {
    Control* control = state_->Find(names[random() % names.size()]);
    if (ComboControl* combo = control->AsCombo())
      combo->SelectItem(static_cast<int>(random() % (combo->ItemCount() + 1)));
    else if (OptionControl* option = control->AsOption())
      option->Select(true);
    else
      control->SetText("v" + std::to_string(step));
    Settle();
    ExpectShown("step " + std::to_string(step) + ": " + control->Name());
    if (HasFailure()) return;
  }
}

TEST_P(BoundView, AUsersTypingChoosingAndClickingReachTheStateAndItsRules) {
  ASSERT_TRUE(rules_.Load(Reply(DeviceConfig(DefaultDeviceModel()))));
  Settle();
  // Typing into a field.
  auto* apn = WidgetOf<QLineEdit>(state_->Find("Access Point Name"));
  ASSERT_NE(apn, nullptr);
  apn->setFocus();
  // Selecting all before typing makes the typed text replace the loaded value rather than add to
  // it.
  apn->selectAll();
  QTest::keyClicks(apn, "typed.apn");
  // Checked before any Settle: the typed text reaches the state directly from the widget.
  EXPECT_EQ(state_->Find("Access Point Name")->Text(), "typed.apn");
  EXPECT_EQ(apn->text(), QStringLiteral("typed.apn"));
  // Choosing another work mode in the list runs the work mode's rules on the state, and the
  // widgets show the rows the rules chose.
  auto* workMode = WidgetOf<QComboBox>(state_->Find("Protocolmodel"));
  ASSERT_NE(workMode, nullptr);
  const int before = state_->FindCombo("Protocolmodel")->CurSel();
  // The next work mode, wrapping around: with 10 items, index 9 becomes 0.
  const int chosen = (before + 1) % workMode->count();
  workMode->setCurrentIndex(chosen);
  Settle();
  EXPECT_EQ(state_->FindCombo("Protocolmodel")->CurSel(), chosen);
  ExpectShown("after a user's choice of work mode");
  // Clicking a tab selects its option on the state and clears the others of its group.
  Control* tab = state_->Find("Serial");
  ASSERT_NE(tab, nullptr);
  ASSERT_NE(tab->AsOption(), nullptr);
  auto* button = WidgetOf<QAbstractButton>(tab);
  ASSERT_NE(button, nullptr);
  // A real mouse click on the tab's button; the state has to record the selection and clear
  // "WorkMode", which is in the same group.
  QTest::mouseClick(button, Qt::LeftButton);
  Settle();
  EXPECT_TRUE(tab->AsOption()->IsSelected());
  EXPECT_FALSE(state_->FindOption("WorkMode")->IsSelected());
  ExpectShown("after a click on a tab");
}

// Both shipped skins are run through each suite.
INSTANTIATE_TEST_SUITE_P(Skins, BoundView, testing::Values("ConifgENRes", "ConifgRes"));

INSTANTIATE_TEST_SUITE_P(Skins, StateAndView, testing::Values("ConifgENRes", "ConifgRes"));

}  // namespace
