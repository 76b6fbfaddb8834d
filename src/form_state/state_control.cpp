#include "form_state/state_control.h"

#include <algorithm>

#include "form_state/form_state.h"

StateControl::StateControl(FormState* form, std::string className)
    : form_(form), className_(std::move(className)) {
  serial_ = form_->Register(this);
}

StateControl::~StateControl() {
  // Children first, while this one is still whole.
  children_.clear();
  form_->Unregister(this);
}

void StateControl::SetName(const std::string& name) {
  if (name == name_) return;
  const std::string old = name_;
  name_ = name;
  if (!detached_) form_->Rename(this, old, name_);
}

const std::string& StateControl::Group() const {
  static const std::string kNone;
  return kNone;
}

void StateControl::SetVisible(bool visible) {
  visible_ = visible;
  Tell({StateChange::kVisible, {}, {}, 0, visible});
}

void StateControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Tell({StateChange::kEnabled, {}, {}, 0, enabled});
}

void StateControl::SetBkImage(const std::string& image) {
  bkImage_ = image;
  Tell({StateChange::kImage, {}, image});
}

bool StateControl::SetAttribute(const std::string& name, const std::string& value) {
  if (!ApplyStateAttribute(*this, name, value)) return false;
  Tell({StateChange::kAttribute, name, value});
  return true;
}

int StateControl::ShownWidth() const {
  if (StateObserver* observer = form_->Observer(); observer && view_ != nullptr)
    return observer->ShownWidth(*this);
  return DeclaredWidth();
}

void StateControl::Tell(const StateEvent& event) {
  if (detached_) return;
  if (StateObserver* observer = form_->Observer()) observer->OnStateChanged(*this, event);
}

bool StateControl::ApplyOwnAttribute(std::string_view, std::string_view) {
  return false;
}

bool StateControl::AdoptChild(std::unique_ptr<StateControl>&) {
  return false;
}

void StateControl::KeepAttribute(std::string_view name, std::string_view value) {
  auto it = attributes_.find(name);
  if (it == attributes_.end())
    attributes_.emplace(std::string(name), std::string(value));
  else
    it->second.assign(value);
}

namespace {

// Depth first in document order.
StateControl* FindIn(const StateControl& control, const std::string& name) {
  for (const auto& child : control.Children()) {
    if (child->IsDetached()) continue;
    if (child->Name() == name) return child.get();
    if (StateControl* found = FindIn(*child, name)) return found;
  }
  return nullptr;
}

}  // namespace

Control* StateControl::FindChild(const std::string& name) {
  if (detached_ || name.empty()) return nullptr;
  if (name_ == name) return this;
  return FindIn(*this, name);
}

void StateControl::DetachSubtree() {
  if (detached_) return;
  detached_ = true;
  form_->Unregister(this);
  for (const auto& child : children_) child->DetachSubtree();
}

void StateControl::AppendChild(std::unique_ptr<StateControl> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void StateControl::RemoveChildren(size_t from) {
  if (children_.size() <= from) return;
  if (StateObserver* observer = form_->Observer(); observer && !detached_)
    observer->OnChildrenRemoving(*this);
  while (children_.size() > from) {
    std::unique_ptr<StateControl> child = std::move(children_.back());
    children_.pop_back();
    child->parent_ = nullptr;
    child->DetachSubtree();
    form_->Bury(std::move(child));
  }
}

bool StateControl::IsAncestorOf(const StateControl* other) const {
  for (const StateControl* c = other; c != nullptr; c = c->parent_) {
    if (c == this) return true;
  }
  return false;
}

std::unique_ptr<StateControl> StateControl::ReleaseChild(StateControl* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& owned) { return owned.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<StateControl> taken = std::move(*it);
  children_.erase(it);
  taken->parent_ = nullptr;
  return taken;
}

std::string LineBreaksShown(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}
