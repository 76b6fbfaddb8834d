// The form as data: every control the skin's files declare, built from them without any
// widget, with the behaviour the program's logic relies on (texts/form.h). The headless
// commands work on it alone; a window shows it.
//
// Controls find each other by name (the first in document order); notifications go to the sink
// and are held back while a file is built (its initial selections are no user's choice).
// Controls taken out of the tree (a list's rows, a switcher's pages) stay valid, removed, until
// CollectRemoved() is called at a moment when nobody holds them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "texts/form.h"

class StateControl;

// What changed in a control of the state. `text` carries the argument of the change as it was
// given (a text set or appended, an item added, an attribute's name and value), so that a view
// repeats the very same call on its widget.
enum class StateChange {
  kText,       // SetText(text)
  kAppend,     // AppendText(text) of a text pane
  kTextLimit,  // SetTextLimit(number)
  kScrollToEnd,
  kVisible,
  kEnabled,
  kImage,      // SetBkImage(text)
  kAttribute,  // SetAttribute(name, text) that the control took
  kItemAdded,  // AddItem(text)
  kItemsCleared,
  kSelection,  // SelectItem(number)
  kChecked,
  kPage,  // SelectPage(number)
};

struct StateEvent {
  StateChange change;
  std::string_view name;  // kAttribute
  std::string_view text;
  int number = 0;
  bool on = false;  // kVisible, kEnabled, kChecked
};

// Follows the state: a view that shows it. Called after the state has changed.
class StateObserver {
 public:
  virtual ~StateObserver() = default;
  virtual void OnStateChanged(StateControl& control, const StateEvent& event) = 0;
  // A row built from `file` was appended to the list.
  virtual void OnRowAppended(StateControl& list, StateControl& row, const std::string& file) = 0;
  // Every child (row, page) of the control is being taken out; called before.
  virtual void OnChildrenRemoving(StateControl& control) = 0;
  virtual void OnWindowCommand(WindowCommand command) = 0;
  virtual void OnWindowTitle(const std::string& title) = 0;
  virtual void OnWindowShown(bool shown) = 0;
  // The width a control has on screen once laid out.
  virtual int ShownWidth(const StateControl& control) = 0;
};

class FormState : public Form, public ControlFactory {
 public:
  // `callback` is asked for the tags of the main skin file the toolkit does not know (the
  // pages); `sink` receives the notifications. Both may be null and must outlive the form.
  FormState(std::string skinDir, BuilderCallback* callback, NotifySink* sink);
  ~FormState() override;
  FormState(const FormState&) = delete;
  FormState& operator=(const FormState&) = delete;

  // Builds skinDir/fileName; false (and LoadError() says why: file missing, XML error with
  // line and column, files that name each other) when it cannot.
  bool Load(const std::string& fileName = "skin.xml");
  const std::string& LoadError() const { return loadError_; }
  // Tells the sink that the form is built ("windowinit"), once after the first load.
  void DeliverWindowInit();

  StateControl* Root() const { return root_.get(); }
  // The attributes of the main file's <Window> element, in file order.
  const std::vector<std::pair<std::string, std::string>>& WindowAttributes() const {
    return windowAttributes_;
  }
  const std::string& SkinDir() const { return skinDir_; }
  const std::string& Title() const { return title_; }

  // Form
  Control* Find(const std::string& name) override;
  void RunWindowCommand(WindowCommand command) override;
  bool IsMaximized() const override { return maximized_; }
  void SetWindowTitle(const std::string& title) override;
  void ShowWindowCentered() override;
  void HideWindow() override;

  // A view that follows every change from now on (nullptr: none). The view reports the window's
  // own changes of state with SetMaximized.
  void SetObserver(StateObserver* observer) { observer_ = observer; }
  StateObserver* Observer() const { return building_ > 0 ? nullptr : observer_; }
  void SetMaximized(bool maximized) { maximized_ = maximized; }
  NotifySink* Sink() const { return sink_; }

  // ControlFactory: what the page callback makes, parked until it is placed.
  Control* CreateContainer(const std::string& className) override;
  Control* BuildFile(const std::string& fileName) override;

  // Frees the controls taken out of the tree since the last call.
  void CollectRemoved();

  // For the controls and the builder.
  std::uint64_t Register(StateControl* control);
  void Unregister(StateControl* control);
  void Rename(StateControl* control, const std::string& oldName, const std::string& newName);
  bool Owns(const Control* control) const;
  void Notify(const char* type, StateControl* sender, long wParam = 0, long lParam = 0);
  void ClearGroupExcept(const std::string& group, StateControl* keep);
  // A control taken out of wherever it is (a parent, the parking); nullptr when it is not this
  // form's.
  std::unique_ptr<StateControl> Take(StateControl* control);
  void Park(std::unique_ptr<StateControl> control);
  void Bury(std::unique_ptr<StateControl> control);
  // Builds a file of the skin directory without builder callback (lists, pages); parked.
  StateControl* BuildParked(const std::string& fileName, std::string* error);

  // What the builds in progress have in common, across the files that name each other (pages,
  // list rows): the files open now, outermost first; the element depth over all of them; how
  // many files the outermost build has built; and the first refusal of a nested file, which
  // makes the outermost build fail.
  struct Nesting {
    std::vector<std::string> files;
    int depth = 0;
    int filesBuilt = 0;
    std::string error;
  };
  Nesting& BuildNesting() { return nesting_; }
  int& Building() { return building_; }
  BuilderCallback* Callback() const { return callback_; }

 private:
  std::string skinDir_;
  BuilderCallback* callback_;
  NotifySink* sink_;
  StateObserver* observer_ = nullptr;
  std::unique_ptr<StateControl> root_;
  std::vector<std::unique_ptr<StateControl>> parked_;
  std::vector<std::unique_ptr<StateControl>> removed_;
  std::vector<std::pair<std::string, std::string>> windowAttributes_;
  std::unordered_map<std::string, std::vector<StateControl*>> byName_;
  std::unordered_map<StateControl*, bool> live_;
  std::uint64_t nextSerial_ = 1;
  int building_ = 0;
  Nesting nesting_;
  std::string loadError_;
  std::string title_;
  bool windowInitDelivered_ = false;
  bool maximized_ = false;
  bool shown_ = false;
};
