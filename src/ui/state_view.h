// The window's widgets as the view of the form's state. The state and the widgets are built from
// the same skin files, so their trees match control for control; the view pairs them by name
// and kind, then keeps them equal both ways:
// - a change of the state (by the program's logic) is repeated on its widget, with the same call,
//   so the widget looks exactly as if the logic had changed it;
// - a user's change of a widget (typing, choosing an item, clicking an option) is made on the
//   state, which raises the notification the logic receives; clicks and focus changes are passed
//   on with the state's control as their sender.
// The logic only ever sees the state. UI thread only.
#pragma once

#include <QObject>
#include <string>
#include <unordered_map>

#include "form_state/form_state.h"
#include "form_state/state_control.h"
#include "texts/form.h"

class ControlBase;
class QWidget;
class SkinWindow;

class StateView : public NotifySink, public StateObserver {
 public:
  // `sink` receives the notifications of the form (the logic), as the state raises them.
  StateView(FormState& state, NotifySink* sink);
  ~StateView() override;
  StateView(const StateView&) = delete;
  StateView& operator=(const StateView&) = delete;

  // Pairs the loaded state with the loaded widgets of `window` (whose sink is this view); false
  // with the first mismatch when their trees differ.
  bool Bind(SkinWindow& window, std::string* error);

  // NotifySink: what the widgets report.
  void Notify(const Notification& notification) override;
  void OnMaximizedChanged(bool maximized) override;
  void OnResized() override;
  void OnWindowClosed() override;

  // StateObserver: what the state reports.
  void OnStateChanged(StateControl& control, const StateEvent& event) override;
  void OnRowAppended(StateControl& list, StateControl& row, const std::string& file) override;
  void OnChildrenRemoving(StateControl& control) override;
  void OnWindowCommand(WindowCommand command) override;
  void OnWindowTitle(const std::string& title) override;
  void OnWindowShown(bool shown) override;
  int ShownWidth(const StateControl& control) override;

 private:
  bool Pair(StateControl& state, Control& widget, std::string* error);
  void Unpair(StateControl& state);
  void Connect(StateControl& state, ControlBase& widget);
  ControlBase* WidgetFor(const StateControl& control) const;
  StateControl* StateFor(Control* widget) const;

  FormState& state_;
  NotifySink* sink_;
  SkinWindow* window_ = nullptr;
  std::unordered_map<const StateControl*, ControlBase*> widgets_;
  std::unordered_map<const Control*, StateControl*> states_;
  // A change the view is making on a widget itself: the widget's own reports of it are no
  // user's.
  int applying_ = 0;
  // The control whose widget a user is changing: the state's report of it is not repeated back.
  const StateControl* fromWidget_ = nullptr;
};

// The widget that shows `control`: the bound widget of a control of the state, or the control
// itself when it is a widget; nullptr otherwise.
template <class Widget>
Widget* WidgetOf(Control* control) {
  if (auto* state = dynamic_cast<StateControl*>(control))
    return dynamic_cast<Widget*>(state->View());
  return dynamic_cast<Widget*>(control);
}

// The widget that shows the control `name` of `form`; nullptr when there is none.
template <class Widget = QWidget>
Widget* WidgetOf(Form& form, const std::string& name) {
  return WidgetOf<Widget>(form.Find(name));
}
