// One control of the form as data: what the skin declares for it and what the program and the
// user have made of it since (text, visibility, enabled state, image reference, attributes).
// The kinds that hold more (items, a selection, children, pages, list rows) derive from it.
// No toolkit: a form built of these is the same form whether a window shows it or not.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "texts/form.h"

class FormState;
class QObject;
struct StateEvent;

class StateControl : public Control {
 public:
  StateControl(FormState* form, std::string className);
  ~StateControl() override;
  StateControl(const StateControl&) = delete;
  StateControl& operator=(const StateControl&) = delete;

  FormState* Owner() const { return form_; }
  std::uint64_t Serial() const { return serial_; }
  bool IsDetached() const { return detached_; }
  StateControl* Parent() const { return parent_; }
  // The controls inside this one, in document order (a container's children, a switcher's
  // pages, a list's rows).
  const std::vector<std::unique_ptr<StateControl>>& Children() const { return children_; }

  std::string Name() const override { return name_; }
  std::string ClassName() const override { return className_; }
  std::string Text() const override { return {}; }
  void SetText(const std::string&) override {}
  bool IsVisible() const override { return visible_; }
  void SetVisible(bool visible) override;
  bool IsEnabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override;
  std::string BkImage() const override { return bkImage_; }
  void SetBkImage(const std::string& image) override;
  bool SetAttribute(const std::string& name, const std::string& value) override;
  int DeclaredWidth() const override { return declaredWidth_; }
  // On screen, what the view measures; without a view, the declared width.
  int ShownWidth() const override;
  Control* FindChild(const std::string& name) override;

  void SetName(const std::string& name);
  void SetDeclaredWidth(int width) { declaredWidth_ = width; }
  // The option group ("group" attribute); empty for everything but options.
  virtual const std::string& Group() const;

  // Kind-specific attributes; false when the kind does not know `name`.
  virtual bool ApplyOwnAttribute(std::string_view name, std::string_view value);
  // Takes a built child into this control; false when the kind holds no children.
  virtual bool AdoptChild(std::unique_ptr<StateControl>& child);
  // Called by the builder after the element's children have been read.
  virtual void FinishBuild() {}

  // The last value of each attribute set that no field above holds (tooltip, sizes, fonts,
  // marks such as "changed", notes): what a view needs to show the control as the skin and the
  // program describe it.
  const std::map<std::string, std::string, std::less<>>& Attributes() const { return attributes_; }
  void KeepAttribute(std::string_view name, std::string_view value);

  // Takes this control and everything inside it out of the name index and marks it removed;
  // used when a control is taken out of the tree.
  void DetachSubtree();
  // Takes `child` out of this control's children (it is no longer in the tree, still
  // registered); nullptr when it is not a child of this one.
  std::unique_ptr<StateControl> ReleaseChild(StateControl* child);
  bool IsAncestorOf(const StateControl* other) const;

  // The widget that shows this control, when a view shows the form.
  QObject* View() const { return view_; }
  void SetView(QObject* view) { view_ = view; }

 protected:
  // Tells the form's view (if any) what changed.
  void Tell(const StateEvent& event);
  // Appends a child; the caller has checked it may be taken.
  void AppendChild(std::unique_ptr<StateControl> child);
  // Takes every child out of the tree; they live on, removed, until the form collects them.
  void RemoveChildren(size_t from = 0);

 private:
  FormState* form_;
  std::string className_;
  std::string name_;
  std::string bkImage_;
  int declaredWidth_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  std::uint64_t serial_ = 0;
  bool detached_ = false;
  StateControl* parent_ = nullptr;
  QObject* view_ = nullptr;
  std::vector<std::unique_ptr<StateControl>> children_;
  std::map<std::string, std::string, std::less<>> attributes_;
};

// Applies one skin attribute to a control of the form's state; false when neither the control's
// kind nor the common attributes know `name` or its value cannot be read. Used for every
// attribute a skin file carries and by Control::SetAttribute, so both behave identically.
bool ApplyStateAttribute(StateControl& control, std::string_view name, std::string_view value);

// "\r\n" and lone "\r" become line breaks (what a label shows and gives back).
std::string LineBreaksShown(std::string_view text);
