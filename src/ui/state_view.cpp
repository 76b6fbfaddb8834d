/*
 * Pairs each state control with the widget built from the same skin entry and keeps the two in
 * step both ways. Bind walks both trees through Pair, which fills the two lookup maps and, through
 * Connect, hooks the Qt signals that carry a user's typing and toggling into the state. The
 * applying_ counter is raised while the view changes a widget itself, so Notify and the signal
 * handlers drop the reports those changes cause. fromWidget_ names the control a user is changing,
 * so OnStateChanged does not copy that change back onto its widget. Bind needs a loaded window and
 * a loaded state, and the view becomes the state's observer only once pairing succeeds.
 */
#include "ui/state_view.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include "form_state/skin_log.h"
#include "ui/control_base.h"
#include "ui/skin_window.h"

namespace {

// Counts a change in progress for as long as it runs.
class Counting {
 public:
  // Nested scopes stack: with two live Counting objects applying_ is 2, and it falls back to 0
  // only when the outer one ends.
  explicit Counting(int& count) : count_(count) { ++count_; }
  ~Counting() { --count_; }
  Counting(const Counting&) = delete;
  Counting& operator=(const Counting&) = delete;

 private:
  int& count_;
};

// Marks the control a user is changing for as long as the change runs.
class FromWidget {
 public:
  // Keeps the slot's previous value and restores it on exit, so a nested mark hands back the outer
  // control instead of clearing the slot.
  FromWidget(const StateControl*& slot, const StateControl* control)
      : slot_(slot), previous_(slot) {
    slot_ = control;
  }
  ~FromWidget() { slot_ = previous_; }
  FromWidget(const FromWidget&) = delete;
  FromWidget& operator=(const FromWidget&) = delete;

 private:
  const StateControl*& slot_;
  const StateControl* previous_;
};

}  // namespace

StateView::StateView(FormState& state, NotifySink* sink) : state_(state), sink_(sink) {}

StateView::~StateView() {
  // Clears the observer only while it is still this view, so an observer set later is left alone.
  if (state_.Observer() == this) state_.SetObserver(nullptr);
  // After this, no state's View() points at a widget through this view, so WidgetOf returns
  // nullptr for state controls.
  for (auto& [state, widget] : widgets_) const_cast<StateControl*>(state)->SetView(nullptr);
}

bool StateView::Bind(SkinWindow& window, std::string* error) {
  window_ = &window;
  StateControl* root = state_.Root();
  ControlBase* widgets = window.Root();
  if (root == nullptr || widgets == nullptr) {
    *error = "nothing to show: the form or the window has not been built";
    return false;
  }
  // If Pair fails partway, the pairs made before the mismatch stay in the maps, but the observer
  // is never set, so no state change reaches the widgets.
  if (!Pair(*root, *widgets, error)) return false;
  state_.SetObserver(this);
  return true;
}

bool StateView::Pair(StateControl& state, Control& widget, std::string* error) {
  auto* base = dynamic_cast<ControlBase*>(&widget);
  // A pair needs a ControlBase, whose QWidget the maps and SetView use, with the same class name
  // and the same name; state Edit "port" against widget Combo "port" fails here.
  if (base == nullptr || state.ClassName() != widget.ClassName() || state.Name() != widget.Name()) {
    *error = "the form holds " + state.ClassName() + " \"" + state.Name() +
             "\" where the window shows " + widget.ClassName() + " \"" + widget.Name() + "\"";
    return false;
  }
  widgets_[&state] = base;
  states_[base] = &state;
  state.SetView(base->Widget());
  Connect(state, *base);
  // A list's rows are paired by index after their counts match exactly; a list is never treated as
  // a container here.
  if (ListControl* list = state.AsList()) {
    ListControl* rows = widget.AsList();
    if (rows == nullptr || rows->ItemCount() != list->ItemCount()) {
      *error = "the list \"" + state.Name() + "\" has other rows on the form than in the window";
      return false;
    }
    for (int i = 0; i < list->ItemCount(); ++i) {
      if (!Pair(*static_cast<StateControl*>(list->ItemAt(i)), *rows->ItemAt(i), error))
        return false;
    }
  } else if (ContainerControl* container = state.AsContainer()) {
    ContainerControl* children = widget.AsContainer();
    if (children == nullptr || children->ChildCount() != container->ChildCount()) {
      *error = "\"" + state.Name() + "\" holds other controls on the form than in the window";
      return false;
    }
    for (int i = 0; i < container->ChildCount(); ++i) {
      if (!Pair(*static_cast<StateControl*>(container->ChildAt(i)), *children->ChildAt(i), error))
        return false;
    }
  }
  return true;
}

void StateView::Unpair(StateControl& state) {
  // Children first, so a whole subtree leaves both maps; SetView(nullptr) runs even for a control
  // that was never paired.
  for (const auto& child : state.Children()) Unpair(*child);
  if (auto it = widgets_.find(&state); it != widgets_.end()) {
    states_.erase(it->second);
    widgets_.erase(it);
  }
  state.SetView(nullptr);
}

// A user's typing and choosing reach the state here; the widget's own notifications carry the
// rest (Notify).
void StateView::Connect(StateControl& state, ControlBase& widget) {
  // Only a line edit, an editable combo (through its line edit) or a button whose state is an
  // option get a handler; other widgets report through Notify alone.
  QWidget* w = widget.Widget();
  StateControl* control = &state;
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, control, edit] {
      // textEdited comes only from user edits, but toggled also fires on calls from code, so the
      // applying_ check keeps the view's own Select calls from being sent back to the state.
      if (applying_ > 0 || control->IsDetached()) return;
      FromWidget from(fromWidget_, control);
      control->SetText(edit->text().toStdString());
    });
  } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit() != nullptr) {
    QLineEdit* line = combo->lineEdit();
    QObject::connect(line, &QLineEdit::textEdited, combo, [this, control, line] {
      if (applying_ > 0 || control->IsDetached()) return;
      FromWidget from(fromWidget_, control);
      control->SetText(line->text().toStdString());
    });
  } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && state.AsOption()) {
    QObject::connect(button, &QAbstractButton::toggled, button, [this, control](bool on) {
      if (applying_ > 0 || control->IsDetached()) return;
      FromWidget from(fromWidget_, control);
      control->AsOption()->Select(on);
    });
  }
}

ControlBase* StateView::WidgetFor(const StateControl& control) const {
  auto it = widgets_.find(&control);
  return it == widgets_.end() ? nullptr : it->second;
}

StateControl* StateView::StateFor(Control* widget) const {
  auto it = states_.find(widget);
  return it == states_.end() ? nullptr : it->second;
}

void StateView::Notify(const Notification& notification) {
  if (applying_ > 0) return;
  const std::string& type = notification.type;
  if (type == "windowinit") {
    state_.DeliverWindowInit();
    return;
  }
  StateControl* control = StateFor(notification.sender);
  // Reports from widgets with no paired state, such as rows whose pairing failed, are ignored.
  if (control == nullptr) return;
  if (type == "itemselect") {
    // The user chose an item: the state's list takes it and tells the logic.
    if (ComboControl* combo = control->AsCombo()) {
      // The marked control makes OnStateChanged skip the state's kSelection report, so the widget
      // is not told to select the index it has just selected.
      FromWidget from(fromWidget_, control);
      combo->SelectItem(static_cast<int>(notification.wParam));
    }
    return;
  }
  // An option's selection reaches the state from its toggle (Connect).
  if (type == "selectchanged") return;
  if (sink_ == nullptr) return;
  Notification passed = notification;
  // The logic sees only state controls: the copy swaps the widget sender for its paired state.
  passed.sender = control;
  sink_->Notify(passed);
}

void StateView::OnMaximizedChanged(bool maximized) {
  // The state records the new maximized flag before the logic is told.
  state_.SetMaximized(maximized);
  if (sink_) sink_->OnMaximizedChanged(maximized);
}

void StateView::OnResized() {
  if (sink_) sink_->OnResized();
}

void StateView::OnWindowClosed() {
  if (sink_) sink_->OnWindowClosed();
}

void StateView::OnStateChanged(StateControl& control, const StateEvent& event) {
  if (&control == fromWidget_) return;
  ControlBase* widget = WidgetFor(control);
  if (widget == nullptr) return;
  // Raised for the whole switch, so each widget notification these calls cause is dropped in
  // Notify and in the Connect handlers.
  Counting applying(applying_);
  const std::string text(event.text);
  switch (event.change) {
    case StateChange::kText:
      widget->SetText(text);
      break;
    case StateChange::kAppend:
      // Each change is applied only when the widget has the matching kind; a text append on a
      // plain edit does nothing.
      if (RichEditControl* pane = widget->AsRichEdit()) pane->AppendText(text);
      break;
    case StateChange::kTextLimit:
      if (RichEditControl* pane = widget->AsRichEdit()) pane->SetTextLimit(event.number);
      break;
    case StateChange::kScrollToEnd:
      if (RichEditControl* pane = widget->AsRichEdit()) pane->ScrollToEnd();
      break;
    case StateChange::kVisible:
      widget->SetVisible(event.on);
      break;
    case StateChange::kEnabled:
      widget->SetEnabled(event.on);
      break;
    case StateChange::kImage:
      widget->SetBkImage(text);
      break;
    case StateChange::kAttribute:
      // A list's rows follow the state's own (OnRowAppended), never built twice.
      if (widget->AsList() && (event.name == "itemfile" || event.name == "itemcount")) break;
      widget->SetAttribute(std::string(event.name), text);
      break;
    case StateChange::kItemAdded:
      if (ComboControl* combo = widget->AsCombo()) combo->AddItem(text);
      break;
    case StateChange::kItemsCleared:
      if (ComboControl* combo = widget->AsCombo()) combo->RemoveAllItems();
      break;
    case StateChange::kSelection:
      if (ComboControl* combo = widget->AsCombo()) combo->SelectItem(event.number);
      break;
    case StateChange::kChecked:
      if (OptionControl* option = widget->AsOption()) option->Select(event.on);
      break;
    case StateChange::kPage:
      if (TabLayoutControl* pages = widget->AsTabLayout()) pages->SelectPage(event.number);
      break;
  }
}

// The widget row is built from the same file as the state row, with applying_ raised only while it
// is built; pairing it afterwards also hooks its signals.
void StateView::OnRowAppended(StateControl& list, StateControl& row, const std::string& file) {
  ControlBase* widget = WidgetFor(list);
  ListControl* rows = widget ? widget->AsList() : nullptr;
  if (rows == nullptr) return;
  Control* made = nullptr;
  {
    Counting applying(applying_);
    made = rows->AppendItemFromFile(file);
  }
  std::string error;
  // A failed build or pairing is only logged; the state row then stays without a widget, and its
  // changes are skipped in OnStateChanged.
  if (made == nullptr || !Pair(row, *made, &error))
    qCWarning(lcSkin, "list %s: the window cannot show the new row: %s", list.Name().c_str(),
              made == nullptr ? file.c_str() : error.c_str());
}

void StateView::OnChildrenRemoving(StateControl& control) {
  ControlBase* widget = WidgetFor(control);
  // Unpairing runs before the null-widget return, so the maps lose their entries even when the
  // parent has no widget.
  for (const auto& child : control.Children()) Unpair(*child);
  if (widget == nullptr) return;
  Counting applying(applying_);
  if (ListControl* rows = widget->AsList())
    rows->RemoveAllItems();
  else if (ContainerControl* children = widget->AsContainer())
    children->RemoveAllChildren();
}

// window_ is null until Bind has been called, so window commands before that are dropped.
void StateView::OnWindowCommand(WindowCommand command) {
  if (window_) window_->RunWindowCommand(command);
}

void StateView::OnWindowTitle(const std::string& title) {
  if (window_) window_->SetWindowTitle(title);
}

void StateView::OnWindowShown(bool shown) {
  if (window_ == nullptr) return;
  if (shown)
    window_->ShowWindowCentered();
  else
    window_->HideWindow();
}

int StateView::ShownWidth(const StateControl& control) {
  ControlBase* widget = WidgetFor(control);
  // Falls back to the width declared in the skin while the control has no paired widget.
  return widget ? widget->ShownWidth() : control.DeclaredWidth();
}
