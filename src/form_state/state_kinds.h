// The kinds of controls of the form's state, one class each, with the behaviour the program's
// logic relies on (texts/form.h): a selection raises "itemselect" as a user's choice does, an
// option clears its group, an edit keeps at most its "maxchar" characters, a switcher shows one
// page, a list builds its rows from a row file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "form_state/state_control.h"

// "LabelUI" and "TextUI": a text shown with "\r\n" as one line break.
class StateLabel : public StateControl {
 public:
  StateLabel(FormState* form, std::string className) : StateControl(form, std::move(className)) {}
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override;
  bool ApplyOwnAttribute(std::string_view name, std::string_view value) override;

 private:
  std::string text_;
};

// "EditUI": a one-line field.
class StateEdit : public StateControl {
 public:
  // A field without "maxchar" keeps this many characters.
  static constexpr int kDefaultMaxChars = 32767;

  explicit StateEdit(FormState* form) : StateControl(form, "EditUI") {}
  std::string Text() const override { return text_; }
  // Cut at the field's limit, counted in UTF-16 units as a line edit counts them.
  void SetText(const std::string& text) override;
  bool ApplyOwnAttribute(std::string_view name, std::string_view value) override;
  int MaxChars() const { return maxChars_; }

 private:
  std::string text_;
  int maxChars_ = kDefaultMaxChars;
};

// "ButtonUI": a push button or an image button (the routing arrows, drawn from BkImage()).
class StateButton : public StateControl {
 public:
  StateButton(FormState* form, bool image) : StateControl(form, "ButtonUI"), image_(image) {}
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override;
  bool IsImageButton() const { return image_; }

 private:
  std::string text_;
  bool image_;
};

// "OptionUI": a radio-style option, a tab of the strip or a check box.
class StateOption : public StateControl, public OptionControl {
 public:
  enum class Look { Radio, Tab, CheckBox };
  StateOption(FormState* form, Look look) : StateControl(form, "OptionUI"), look_(look) {}

  OptionControl* AsOption() override { return this; }
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override;
  const std::string& Group() const override { return group_; }
  bool ApplyOwnAttribute(std::string_view name, std::string_view value) override;
  Look GetLook() const { return look_; }

  bool IsSelected() const override { return selected_; }
  // Selecting clears the others of the group and raises "selectchanged"; selecting the
  // selected option, or clearing, raises nothing.
  void Select(bool selected) override;
  // A user's click: "click", then the option is selected (a group's selected option stays
  // selected; an option without group toggles).
  void Click();

 private:
  std::string text_;
  std::string group_;
  bool selected_ = false;
  Look look_;
};

// "ComboUI": a drop-down list, editable or not.
class StateCombo : public StateControl, public ComboControl {
 public:
  explicit StateCombo(FormState* form) : StateControl(form, "ComboUI") {}

  ComboControl* AsCombo() override { return this; }
  // The selected item's text; an editable list's typed text.
  std::string Text() const override;
  // An editable list takes the text as typed; another selects the item of exactly that text
  // (nothing when there is none).
  void SetText(const std::string& text) override;
  bool ApplyOwnAttribute(std::string_view name, std::string_view value) override;
  void FinishBuild() override;

  int CurSel() const override { return selected_; }
  bool SelectItem(int index) override;
  int ItemCount() const override { return static_cast<int>(items_.size()); }
  std::string ItemText(int index) const override;
  void RemoveAllItems() override;
  void AddItem(const std::string& text) override;
  bool IsEditable() const { return editable_; }

 private:
  std::vector<std::string> items_;
  int selected_ = -1;
  std::string editText_;
  bool editable_ = false;
  bool built_ = false;
  std::optional<int> pendingSelection_;
};

// "RichEditUI": a read-only text pane (the log, the help pane).
class StateRichEdit : public StateControl, public RichEditControl {
 public:
  static constexpr int kDefaultLimit = 64 * 1024 * 1024;

  explicit StateRichEdit(FormState* form) : StateControl(form, "RichEditUI") {}
  RichEditControl* AsRichEdit() override { return this; }
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override;
  bool ApplyOwnAttribute(std::string_view name, std::string_view value) override;

  int TextLength() const override { return length_; }
  int TextLimit() const override { return limit_; }
  void SetTextLimit(int limit) override;
  void AppendText(const std::string& text) override;
  void ScrollToEnd() override;

 private:
  std::string text_;
  int length_ = 0;  // in UTF-16 units
  int limit_ = kDefaultLimit;
  // The last text appended ended in a carriage return: a line feed opening the next one belongs
  // to the same line end.
  bool endedWithCr_ = false;
};

// What a container lays out besides its controls: flexible or fixed space, in order.
struct LayoutSpace {
  int beforeChild = 0;  // the index of the child control the space precedes
  bool stretch = false;
  int size = 0;
};

// "VerticalLayoutUI", "HorizontalLayoutUI", a page class, or "GroupBoxUI" (whose text is its
// title).
class StateBox : public StateControl, public ContainerControl {
 public:
  StateBox(FormState* form, std::string className) : StateControl(form, std::move(className)) {}
  ContainerControl* AsContainer() override { return this; }
  std::string Text() const override;
  void SetText(const std::string& text) override;
  bool ApplyOwnAttribute(std::string_view name, std::string_view value) override;
  bool AdoptChild(std::unique_ptr<StateControl>& child) override;

  int ChildCount() const override { return static_cast<int>(Children().size()); }
  Control* ChildAt(int index) const override;
  bool AddChild(Control* child) override;
  void RemoveAllChildren() override;

  void AddSpace(bool stretch, int size);
  const std::vector<LayoutSpace>& Spaces() const { return spaces_; }

 private:
  std::string title_;
  std::vector<LayoutSpace> spaces_;
};

// "TabLayoutUI": shows one of its pages.
class StateTabs : public StateControl, public TabLayoutControl, public ContainerControl {
 public:
  explicit StateTabs(FormState* form) : StateControl(form, "TabLayoutUI") {}
  TabLayoutControl* AsTabLayout() override { return this; }
  ContainerControl* AsContainer() override { return this; }
  bool ApplyOwnAttribute(std::string_view name, std::string_view value) override;
  bool AdoptChild(std::unique_ptr<StateControl>& child) override;
  void FinishBuild() override;

  int PageCount() const override { return static_cast<int>(Children().size()); }
  int CurrentPage() const override { return current_; }
  bool SelectPage(int index) override;

  int ChildCount() const override { return PageCount(); }
  Control* ChildAt(int index) const override;
  bool AddChild(Control* child) override;
  void RemoveAllChildren() override;

 private:
  int current_ = -1;
  bool built_ = false;
  std::optional<int> pendingPage_;
};

// "ListUI": rows built from a row file.
class StateList : public StateControl, public ListControl {
 public:
  static constexpr int kMaxInitialItems = 256;

  explicit StateList(FormState* form) : StateControl(form, "ListUI") {}
  ListControl* AsList() override { return this; }
  bool ApplyOwnAttribute(std::string_view name, std::string_view value) override;
  bool AdoptChild(std::unique_ptr<StateControl>& child) override;
  void FinishBuild() override;

  int ItemCount() const override { return static_cast<int>(Children().size()); }
  Control* ItemAt(int index) const override;
  void RemoveAllItems() override;
  Control* AppendItemFromFile(const std::string& layoutFile) override;

 private:
  void BuildInitialItems();

  std::string itemFile_;
  int initialItems_ = 0;
  bool built_ = false;
};
