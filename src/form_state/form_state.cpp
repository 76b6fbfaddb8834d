/*
 * Holds a widget-free tree of skin controls and its bookkeeping. Load builds the main file and
 * swaps the tree in. BuildParked and CreateContainer make controls that wait in parked_, and Take,
 * Bury and CollectRemoved move controls out and free them later. Controls call Register, Rename
 * and Unregister so that live_ and byName_ follow which controls exist and what they are called,
 * with each name's list ordered by serial. Notifications go to the sink except while building_ is
 * above zero, and window commands go to the observer when one is set.
 */
#include "form_state/form_state.h"

#include <algorithm>

#include "form_state/skin_log.h"
#include "form_state/state_builder.h"
#include "form_state/state_kinds.h"

FormState::FormState(std::string skinDir, BuilderCallback* callback, NotifySink* sink)
    : skinDir_(std::move(skinDir)), callback_(callback), sink_(sink) {}

FormState::~FormState() {
  // The sink is cleared first, so any Notify reached while controls are freed below sends nothing.
  sink_ = nullptr;
  root_.reset();
  parked_.clear();
  removed_.clear();
}

bool FormState::Load(const std::string& fileName) {
  loadError_.clear();
  // Unlike BuildParked, this build passes true to the builder and collects the window attributes.
  StateBuilder builder(*this, true);
  StateBuilder::Attributes window;
  std::unique_ptr<StateControl> root = builder.Build(fileName, &window);
  // A failed build leaves the current tree, window attributes and title as they were.
  if (!root) {
    loadError_ = builder.Error();
    return false;
  }
  if (root_) {
    // The old tree is detached and buried rather than freed at once; it is freed by
    // CollectRemoved.
    root_->DetachSubtree();
    Bury(std::move(root_));
  }
  root_ = std::move(root);
  windowAttributes_ = std::move(window);
  // Each title attribute sets title_, so with several the last one wins; without one, the previous
  // title stays.
  for (const auto& [name, value] : windowAttributes_) {
    if (name == "title") title_ = value;
  }
  return true;
}

void FormState::DeliverWindowInit() {
  // Delivered at most once and only once a tree exists; with no sink, that single delivery is
  // still used up.
  if (windowInitDelivered_ || !root_) return;
  windowInitDelivered_ = true;
  if (sink_ == nullptr) return;
  Notification n;
  n.type = "windowinit";
  n.sender = root_.get();
  sink_->Notify(n);
}

Control* FormState::Find(const std::string& name) {
  auto it = byName_.find(name);
  // The first entry has the lowest serial, because Rename keeps each list sorted.
  if (it == byName_.end() || it->second.empty()) return nullptr;
  return it->second.front();
}

void FormState::SetWindowTitle(const std::string& title) {
  title_ = title;
  if (observer_) observer_->OnWindowTitle(title);
}

void FormState::ShowWindowCentered() {
  shown_ = true;
  if (observer_) observer_->OnWindowShown(true);
}

void FormState::HideWindow() {
  shown_ = false;
  if (observer_) observer_->OnWindowShown(false);
}

void FormState::RunWindowCommand(WindowCommand command) {
  // A window on screen carries the command out and reports what became of it.
  if (observer_) {
    observer_->OnWindowCommand(command);
    return;
  }
  // Without an observer the state applies the command itself: Minimize changes nothing, and Close
  // only hides the window.
  bool maximized = maximized_;
  switch (command) {
    case WindowCommand::Minimize:
      break;
    case WindowCommand::Maximize:
      maximized = true;
      break;
    case WindowCommand::Restore:
      maximized = false;
      break;
    case WindowCommand::Close:
      shown_ = false;
      break;
  }
  // The sink hears of maximizing only when the flag actually changes.
  if (maximized == maximized_) return;
  maximized_ = maximized;
  if (sink_ != nullptr) sink_->OnMaximizedChanged(maximized_);
}

Control* FormState::CreateContainer(const std::string& className) {
  auto box = std::make_unique<StateBox>(this, className);
  StateBox* made = box.get();
  // The container stays owned by the form in parked_ until Take hands it out.
  Park(std::move(box));
  return made;
}

Control* FormState::BuildFile(const std::string& fileName) {
  std::string error;
  StateControl* root = BuildParked(fileName, &error);
  // A failure is logged under the skin category and returned as null.
  if (root == nullptr) qCDebug(lcSkin, "%s", error.c_str());
  return root;
}

StateControl* FormState::BuildParked(const std::string& fileName, std::string* error) {
  StateBuilder builder(*this, false);
  std::unique_ptr<StateControl> root = builder.Build(fileName, nullptr);
  if (!root) {
    if (error != nullptr) *error = builder.Error();
    return nullptr;
  }
  StateControl* built = root.get();
  Park(std::move(root));
  return built;
}

void FormState::CollectRemoved() {
  // A control freed here may have been the last holder of others: collect until none is left.
  while (!removed_.empty()) {
    std::vector<std::unique_ptr<StateControl>> gone = std::move(removed_);
    // A moved-from vector has no guaranteed contents, so it is cleared explicitly.
    removed_.clear();
  }
}

std::uint64_t FormState::Register(StateControl* control) {
  // Serials start at 1 and rise with each registration; registering adds no name entry, since
  // byName_ is filled only by Rename.
  live_.emplace(control, true);
  return nextSerial_++;
}

void FormState::Unregister(StateControl* control) {
  // A control that is not registered, or already unregistered, is ignored.
  if (live_.erase(control) == 0) return;
  auto it = byName_.find(control->Name());
  if (it == byName_.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), control), list.end());
  if (list.empty()) byName_.erase(it);
}

void FormState::Rename(StateControl* control, const std::string& oldName,
                       const std::string& newName) {
  // Renames of controls that are not live are ignored; an empty new name leaves the control out of
  // byName_.
  if (!live_.count(control)) return;
  if (auto it = byName_.find(oldName); it != byName_.end()) {
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), control), list.end());
    if (list.empty()) byName_.erase(it);
  }
  if (newName.empty()) return;
  auto& list = byName_[newName];
  // upper_bound by serial keeps the list ordered: with serials 3 and 9 in a list, a control of
  // serial 5 goes between them.
  auto pos = std::upper_bound(
      list.begin(), list.end(), control,
      [](const StateControl* a, const StateControl* b) { return a->Serial() < b->Serial(); });
  list.insert(pos, control);
}

bool FormState::Owns(const Control* control) const {
  // Only a StateControl that is still registered counts as owned.
  auto* state = dynamic_cast<const StateControl*>(control);
  return state != nullptr && live_.count(const_cast<StateControl*>(state)) != 0;
}

void FormState::Notify(const char* type, StateControl* sender, long wParam, long lParam) {
  // Nothing is sent while a build is in progress or when there is no sink.
  if (building_ > 0 || sink_ == nullptr) return;
  Notification n;
  n.type = type;
  n.sender = sender;
  n.wParam = wParam;
  n.lParam = lParam;
  sink_->Notify(n);
}

void FormState::ClearGroupExcept(const std::string& group, StateControl* keep) {
  if (group.empty()) return;
  // Copy first: deselecting may run code that creates or removes controls.
  std::vector<StateControl*> members;
  for (const auto& [control, alive] : live_) {
    if (control != keep && control->Group() == group) members.push_back(control);
  }
  std::sort(members.begin(), members.end(),
            [](const StateControl* a, const StateControl* b) { return a->Serial() < b->Serial(); });
  for (StateControl* member : members) {
    // A member freed by an earlier deselection is skipped.
    if (!live_.count(member)) continue;
    if (OptionControl* option = member->AsOption(); option && option->IsSelected()) {
      option->Select(false);
    }
  }
}

std::unique_ptr<StateControl> FormState::Take(StateControl* control) {
  // The root cannot be taken; a control with a parent is released by that parent, otherwise it
  // must be in parked_.
  if (control == nullptr || !live_.count(control) || control == root_.get()) return nullptr;
  if (StateControl* parent = control->Parent()) return parent->ReleaseChild(control);
  auto it = std::find_if(parked_.begin(), parked_.end(),
                         [control](const auto& owned) { return owned.get() == control; });
  // A live control with neither a parent nor a place in parked_ gives null.
  if (it == parked_.end()) return nullptr;
  std::unique_ptr<StateControl> taken = std::move(*it);
  parked_.erase(it);
  return taken;
}

void FormState::Park(std::unique_ptr<StateControl> control) {
  // Null pointers are ignored, here and in Bury.
  if (control) parked_.push_back(std::move(control));
}

void FormState::Bury(std::unique_ptr<StateControl> control) {
  if (control) removed_.push_back(std::move(control));
}
