#include "form_state/state_kinds.h"

#include <QString>

#include "form_state/form_state.h"
#include "form_state/skin_log.h"
#include "form_state/skin_values.h"

namespace {

QString Utf16(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A text as a control holds it: UTF-8, with a byte that is no part of a character replaced,
// as any field on screen holds it.
std::string Held(std::string_view text) {
  return Utf16(text).toStdString();
}

bool KeepFlag(StateControl& control, std::string_view name, std::string_view value) {
  if (!skin::ParseBool(value)) return false;
  control.KeepAttribute(name, value);
  return true;
}

bool KeepAlignment(StateControl& control, std::string_view value) {
  if (value != "left" && value != "center" && value != "right") return false;
  control.KeepAttribute("align", value);
  return true;
}

bool KeepSpacing(StateControl& control, std::string_view name, std::string_view value) {
  if (name != "spacing" && name != "childpadding") return false;
  std::optional<int> n = skin::ParseInt(value);
  if (!n || *n < 0) return false;
  control.KeepAttribute(name, value);
  return true;
}

}  // namespace

void StateLabel::SetText(const std::string& text) {
  text_ = Held(LineBreaksShown(text));
  Tell({StateChange::kText, {}, text});
}

bool StateLabel::ApplyOwnAttribute(std::string_view name, std::string_view value) {
  if (name == "align") return KeepAlignment(*this, value);
  if (name == "wordwrap") return KeepFlag(*this, name, value);
  return false;
}

void StateEdit::SetText(const std::string& text) {
  QString shown = Utf16(text);
  if (shown.size() > maxChars_) shown.truncate(maxChars_);
  text_ = shown.toStdString();
  Tell({StateChange::kText, {}, text});
}

bool StateEdit::ApplyOwnAttribute(std::string_view name, std::string_view value) {
  if (name == "readonly" || name == "password") return KeepFlag(*this, name, value);
  if (name == "maxchar") {
    std::optional<int> n = skin::ParseInt(value);
    if (!n || *n <= 0) return false;
    maxChars_ = *n;
    SetText(text_);
    KeepAttribute(name, value);
    return true;
  }
  if (name == "placeholder") {
    KeepAttribute(name, value);
    return true;
  }
  if (name == "align") return KeepAlignment(*this, value);
  return false;
}

void StateButton::SetText(const std::string& text) {
  text_ = Held(text);
  Tell({StateChange::kText, {}, text});
}

void StateOption::SetText(const std::string& text) {
  text_ = Held(text);
  Tell({StateChange::kText, {}, text});
}

bool StateOption::ApplyOwnAttribute(std::string_view name, std::string_view value) {
  if (name == "group") {
    group_ = std::string(value);
    return true;
  }
  if (name == "selected") {
    std::optional<bool> on = skin::ParseBool(value);
    if (on) Select(*on);
    return on.has_value();
  }
  return false;
}

void StateOption::Select(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  Tell({StateChange::kChecked, {}, {}, 0, selected});
  if (!selected) return;
  Owner()->ClearGroupExcept(group_, this);
  Owner()->Notify("selectchanged", this);
}

void StateOption::Click() {
  Owner()->Notify("click", this);
  if (IsDetached()) return;
  Select(group_.empty() ? !selected_ : true);
}

std::string StateCombo::Text() const {
  if (editable_) return editText_;
  return selected_ >= 0 ? items_[static_cast<size_t>(selected_)] : std::string();
}

void StateCombo::SetText(const std::string& text) {
  const std::string held = Held(text);
  if (editable_) {
    editText_ = held;
    Tell({StateChange::kText, {}, text});
    return;
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == held) {
      SelectItem(static_cast<int>(i));
      return;
    }
  }
}

bool StateCombo::SelectItem(int index) {
  const int n = ItemCount();
  if (n == 0) return false;
  if (index >= n) index = n - 1;
  if (index < 0) index = -1;
  if (index == selected_) return false;
  const int old = selected_;
  selected_ = index;
  if (editable_) editText_ = ItemText(index);
  Tell({StateChange::kSelection, {}, {}, index});
  Owner()->Notify("itemselect", this, index, old);
  return true;
}

std::string StateCombo::ItemText(int index) const {
  if (index < 0 || index >= ItemCount()) return {};
  return items_[static_cast<size_t>(index)];
}

void StateCombo::RemoveAllItems() {
  // Emptying the list is not a choice of the user: no "itemselect".
  items_.clear();
  selected_ = -1;
  if (editable_) editText_.clear();
  Tell({StateChange::kItemsCleared, {}, {}});
}

void StateCombo::AddItem(const std::string& text) {
  // The list keeps its selection (none stays none).
  items_.push_back(Held(text));
  Tell({StateChange::kItemAdded, {}, text});
}

bool StateCombo::ApplyOwnAttribute(std::string_view name, std::string_view value) {
  if (name == "selected" || name == "cursel") {
    std::optional<int> n = skin::ParseInt(value);
    if (!n) return false;
    if (built_)
      SelectItem(*n);
    else
      pendingSelection_ = *n;
    return true;
  }
  if (name == "editable") {
    std::optional<bool> on = skin::ParseBool(value);
    if (!on) return false;
    if (*on && !editable_) editText_ = Text();
    editable_ = *on;
    return true;
  }
  if (name == "placeholder") {
    KeepAttribute(name, value);
    return true;
  }
  if (name == "dropheight") {
    std::optional<int> n = skin::ParseInt(value);
    if (!n || *n <= 0) return false;
    KeepAttribute(name, value);
    return true;
  }
  return false;
}

void StateCombo::FinishBuild() {
  built_ = true;
  if (pendingSelection_) SelectItem(*pendingSelection_);
  pendingSelection_.reset();
}

void StateRichEdit::SetText(const std::string& text) {
  endedWithCr_ = !text.empty() && text.back() == '\r';
  QString shown = Utf16(LineBreaksShown(text));
  if (shown.size() > limit_) shown.truncate(limit_);
  text_ = shown.toStdString();
  length_ = static_cast<int>(shown.size());
  Tell({StateChange::kText, {}, text});
}

void StateRichEdit::AppendText(const std::string& text) {
  const bool splitLineEnd = endedWithCr_ && !text.empty() && text.front() == '\n';
  if (!text.empty()) endedWithCr_ = text.back() == '\r';
  QString shown = Utf16(LineBreaksShown(splitLineEnd ? std::string_view(text).substr(1) : text));
  Tell({StateChange::kAppend, {}, text});
  const qsizetype room = static_cast<qsizetype>(limit_) - length_;
  if (room <= 0) return;
  if (shown.size() > room) shown.truncate(room);
  text_ += shown.toStdString();
  length_ += static_cast<int>(shown.size());
}

void StateRichEdit::SetTextLimit(int limit) {
  limit_ = limit > 0 ? limit : kDefaultLimit;
  Tell({StateChange::kTextLimit, {}, {}, limit});
}

void StateRichEdit::ScrollToEnd() {
  Tell({StateChange::kScrollToEnd, {}, {}});
}

bool StateRichEdit::ApplyOwnAttribute(std::string_view name, std::string_view value) {
  if (name == "readonly" || name == "wordwrap") return KeepFlag(*this, name, value);
  if (name == "limit" || name == "maxchar") {
    std::optional<int> n = skin::ParseInt(value);
    if (!n || *n <= 0) return false;
    SetTextLimit(*n);
    return true;
  }
  return false;
}

std::string StateBox::Text() const {
  return title_;
}

void StateBox::SetText(const std::string& text) {
  // Only a group box shows a text: its title.
  if (ClassName() == "GroupBoxUI") title_ = Held(text);
  Tell({StateChange::kText, {}, text});
}

bool StateBox::ApplyOwnAttribute(std::string_view name, std::string_view value) {
  if (name == "sidebysidefrom" && ClassName() != "GroupBoxUI") {
    std::optional<int> n = skin::ParseInt(value);
    if (!n || *n < 0) return false;
    KeepAttribute(name, value);
    return true;
  }
  return KeepSpacing(*this, name, value);
}

namespace {

// Whether `child` may go into `owner`: a control of the same form that is neither the owner
// nor holds it.
bool MayHold(const StateControl& owner, const StateControl* child) {
  return child != nullptr && child != &owner && child->Owner() == owner.Owner() &&
         !child->IsAncestorOf(&owner);
}

// A control the logic hands over (from the factory, or from elsewhere in the tree) taken into
// `owner` as its last child.
bool AddFromLogic(StateControl& owner, Control* child) {
  FormState* form = owner.Owner();
  if (!form->Owns(child)) return false;
  auto* state = static_cast<StateControl*>(child);
  if (!MayHold(owner, state)) return false;
  std::unique_ptr<StateControl> taken = form->Take(state);
  if (!taken) return false;
  if (owner.AdoptChild(taken)) return true;
  form->Park(std::move(taken));
  return false;
}

}  // namespace

bool StateBox::AdoptChild(std::unique_ptr<StateControl>& child) {
  if (!MayHold(*this, child.get())) return false;
  AppendChild(std::move(child));
  return true;
}

Control* StateBox::ChildAt(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return Children()[static_cast<size_t>(index)].get();
}

bool StateBox::AddChild(Control* child) {
  return AddFromLogic(*this, child);
}

void StateBox::RemoveAllChildren() {
  RemoveChildren();
}

void StateBox::AddSpace(bool stretch, int size) {
  spaces_.push_back({ChildCount(), stretch, size});
}

bool StateTabs::ApplyOwnAttribute(std::string_view name, std::string_view value) {
  if (name != "selectedid" && name != "selected") return false;
  std::optional<int> n = skin::ParseInt(value);
  if (!n) return false;
  if (built_)
    SelectPage(*n);
  else
    pendingPage_ = *n;
  return true;
}

bool StateTabs::AdoptChild(std::unique_ptr<StateControl>& child) {
  if (!MayHold(*this, child.get())) return false;
  AppendChild(std::move(child));
  // The first page is shown as soon as there is one.
  if (current_ < 0) current_ = 0;
  return true;
}

void StateTabs::FinishBuild() {
  built_ = true;
  if (pendingPage_) SelectPage(*pendingPage_);
  pendingPage_.reset();
}

bool StateTabs::SelectPage(int index) {
  if (index < 0 || index >= PageCount()) return false;
  current_ = index;
  Tell({StateChange::kPage, {}, {}, index});
  return true;
}

Control* StateTabs::ChildAt(int index) const {
  if (index < 0 || index >= PageCount()) return nullptr;
  return Children()[static_cast<size_t>(index)].get();
}

bool StateTabs::AddChild(Control* child) {
  return AddFromLogic(*this, child);
}

void StateTabs::RemoveAllChildren() {
  RemoveChildren();
  current_ = -1;
}

bool StateList::ApplyOwnAttribute(std::string_view name, std::string_view value) {
  if (name == "itemfile") {
    itemFile_ = std::string(value);
    if (built_) BuildInitialItems();
    return true;
  }
  if (name == "itemcount") {
    std::optional<int> n = skin::ParseInt(value);
    if (!n || *n < 0 || *n > kMaxInitialItems) return false;
    initialItems_ = *n;
    if (built_) BuildInitialItems();
    return true;
  }
  return KeepSpacing(*this, name, value);
}

bool StateList::AdoptChild(std::unique_ptr<StateControl>& child) {
  if (!MayHold(*this, child.get())) return false;
  AppendChild(std::move(child));
  return true;
}

void StateList::FinishBuild() {
  built_ = true;
  BuildInitialItems();
}

// Replaces the rows by the skin's initial ones (none without a row file).
void StateList::BuildInitialItems() {
  if (itemFile_.empty()) return;
  RemoveAllItems();
  for (int i = 0; i < initialItems_; ++i) {
    if (AppendItemFromFile(itemFile_) == nullptr) break;
  }
}

Control* StateList::ItemAt(int index) const {
  if (index < 0 || index >= ItemCount()) return nullptr;
  return Children()[static_cast<size_t>(index)].get();
}

void StateList::RemoveAllItems() {
  RemoveChildren();
}

Control* StateList::AppendItemFromFile(const std::string& layoutFile) {
  FormState* form = Owner();
  std::string error;
  StateControl* item = form->BuildParked(layoutFile, &error);
  if (item == nullptr) {
    qCWarning(lcSkin, "list %s: %s", Name().c_str(), error.c_str());
    return nullptr;
  }
  std::unique_ptr<StateControl> taken = form->Take(item);
  if (!AdoptChild(taken)) {
    if (taken) form->Bury(std::move(taken));
    return nullptr;
  }
  if (StateObserver* observer = form->Observer()) observer->OnRowAppended(*this, *item, layoutFile);
  return item;
}
