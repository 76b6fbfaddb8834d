/*
 * Sets up the window's keyboard use: chords that click buttons and extend their tooltips, arrow
 * keys and Ctrl+Tab keys that step through the tab strip, the side panel's Tab order, and the save
 * keys. FocusParking keeps the focus from being lost while a job disables the focused button.
 * BeforeDisabling moves the focus to a parking widget, and AfterEnabling brings it back, so the
 * two are called around the same change. Widgets are found by name in the form and skipped when
 * absent.
 */
#include "app/keyboard.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "form/tab_strip.h"
#include "form/tab_table.h"
#include "texts/language.h"
#include "ui/state_view.h"

namespace {

// Writing changes the device, so it takes a deliberate chord.
constexpr ButtonShortcut kShortcuts[] = {
    {"Load", "Ctrl+R", "LoadTip"},
    {"Save", "Ctrl+Shift+W", "SaveTip"},
    {"LoadFromFile", "Ctrl+O", "LoadFromFileTip"},
    {"RefreshPorts", "F5", "RefreshPortsTip"},
};

// Top to bottom through the side panel, then the tab strip; the pages and the log follow in the
// order the skin lays them out.
constexpr const char* kPanelOrder[] = {
    "SerialPort", "RefreshPorts", "BaudRate1", "Checkcode",    "Open",       "Login",
    "quit",       "Load",         "Save",      "LoadFromFile", "SaveToFile", "RestoreFactory",
};

// These take no focus at all, so Tab never lands on the caption buttons.
constexpr const char* kCaptionButtons[] = {"minbtn", "maxbtn", "restorebtn", "closebtn"};

// Null when the tab has no control or its control is not an option; callers skip such tabs.
QAbstractButton* TabButton(Form& form, const TabTable& tabs, int index) {
  Control* option = form.Find(TabTable::OptionName(tabs[index].name));
  return option && option->AsOption() ? WidgetOf<QAbstractButton>(option) : nullptr;
}

// Chooses the shown tab `step` places from the chosen one (wrapping round when `wrap`), as a
// click on it would, and gives it the focus when `focus`.
void StepTab(Form& form, const TabTable& tabs, int step, bool wrap, bool focus) {
  // The chosen tab is the last checked button; with none checked nothing moves. The search walks
  // away from it one step at a time, skipping hidden tabs and tabs without a button. Without wrap
  // it stops at either end: with 5 tabs, current 1 and step -1 it tries 0, and then -1 ends the
  // search. With wrap, a negative index is brought back into range: (-1 % 5 + 5) % 5 = 4.
  const int count = tabs.size();
  int current = -1;
  for (int i = 0; i < count; ++i) {
    QAbstractButton* button = TabButton(form, tabs, i);
    if (button && button->isChecked()) current = i;
  }
  if (current < 0) return;
  for (int n = 1; n < count; ++n) {
    int next = current + step * n;
    if (wrap) next = (next % count + count) % count;
    if (next < 0 || next >= count) return;
    QAbstractButton* button = tabs[next].shown ? TabButton(form, tabs, next) : nullptr;
    if (!button) continue;
    // Scrolled out of the strip: the strip scrolls towards it first.
    Control* tab = form.Find(tabs[next].name);
    const TabStripMode towards =
        next < current ? TabStripMode::ScrollLeft : TabStripMode::ScrollRight;
    // The strip is scrolled at most count times, so a tab that never becomes visible cannot loop
    // forever.
    for (int guard = 0; tab && !tab->IsVisible() && guard < count; ++guard)
      UpdateTabStrip(form, tabs, towards);
    KeepTabInView(form, tabs, next);
    button->click();
    if (focus) button->setFocus(Qt::TabFocusReason);
    return;
  }
}

// Left and Right on a focused tab.
class TabArrows : public QObject {
 public:
  TabArrows(QObject* parent, Form& form, const TabTable& tabs)
      : QObject(parent), form_(form), tabs_(tabs) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Any modifier other than the keypad's lets the key through, leaving Ctrl and Shift chords to
    // the shortcuts.
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) return false;
    switch (key->key()) {
      case Qt::Key_Left:
      case Qt::Key_Up:
        StepTab(form_, tabs_, -1, false, true);
        // Up and Down act as Left and Right. Arrows never wrap, and the key is consumed even at
        // either end.
        return true;
      case Qt::Key_Right:
      case Qt::Key_Down:
        StepTab(form_, tabs_, 1, false, true);
        return true;
      default:
        return false;
    }
  }

 private:
  Form& form_;
  const TabTable& tabs_;
};

}  // namespace

void InstallTabStripKeys(QWidget& window, Form& form, const TabTable& tabs) {
  // The filter is parented to the window, which deletes it; `form` and `tabs` are held by
  // reference and must outlive it.
  auto* arrows = new TabArrows(&window, form, tabs);
  for (int i = 0; i < tabs.size(); ++i) {
    QAbstractButton* button = TabButton(form, tabs, i);
    if (!button) continue;
    button->installEventFilter(arrows);
    // Only the chosen tab is a Tab stop; the others take the focus from a click.
    button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    // The focus policy follows the checked state, so the single Tab stop moves with the chosen
    // tab.
    QObject::connect(button, &QAbstractButton::toggled, button, [button](bool on) {
      button->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    });
  }
  const struct {
    const char* keys;
    int step;
  } kPageKeys[] = {{"Ctrl+Tab", 1}, {"Ctrl+PgDown", 1}, {"Ctrl+Shift+Tab", -1}, {"Ctrl+PgUp", -1}};
  for (const auto& entry : kPageKeys) {
    auto* shortcut = new QShortcut(
        QKeySequence(QString::fromLatin1(entry.keys), QKeySequence::PortableText), &window);
    const int step = entry.step;
    // Page keys wrap round and leave the focus where it is, unlike the arrow keys.
    QObject::connect(shortcut, &QShortcut::activated, &window,
                     [&form, &tabs, step] { StepTab(form, tabs, step, true, false); });
  }
}

std::span<const ButtonShortcut> ButtonShortcuts() {
  return kShortcuts;
}

void InstallShortcuts(QWidget& window, Form& form) {
  for (const ButtonShortcut& entry : kShortcuts) {
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(form, entry.button));
    if (!button) continue;
    const QKeySequence keys(QString::fromLatin1(entry.keys), QKeySequence::PortableText);
    auto* shortcut = new QShortcut(keys, &window);
    // A chord on a disabled or hidden button does nothing, so it does only what a click could.
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
      if (button->isEnabled() && button->isVisible()) button->click();
    });
    const std::string tip = LanguageText("Everyday", entry.tipKey, "");
    const QString keyText = keys.toString(QKeySequence::NativeText);
    // The tooltip reads "tip (keys)" with the keys in the platform's notation, or the keys alone
    // when the language file has no tip.
    button->setToolTip(tip.empty() ? keyText
                                   : QString::fromStdString(tip) + QStringLiteral(" (") + keyText +
                                         QStringLiteral(")"));
  }
}

void InstallDocumentKeys(QWidget& window, Form& form, std::function<void()> save,
                         std::function<void()> saveAs) {
  const QKeySequence saveKeys(QKeySequence::Save);
  const QKeySequence saveAsKeys(QStringLiteral("Ctrl+Shift+S"), QKeySequence::PortableText);
  // The shortcuts are parented to the window, and their lambdas own the moved callbacks.
  QObject::connect(new QShortcut(saveKeys, &window), &QShortcut::activated, &window,
                   [save = std::move(save)] { save(); });
  QObject::connect(new QShortcut(saveAsKeys, &window), &QShortcut::activated, &window,
                   [saveAs = std::move(saveAs)] { saveAs(); });
  const auto name = [](const QKeySequence& keys) {
    return keys.toString(QKeySequence::NativeText);
  };
  // SaveToFile's tooltip is replaced by the language tip and the key, while SaveProfile keeps its
  // existing tooltip and gains both keys.
  if (QWidget* device = WidgetOf(form, "SaveToFile")) {
    const std::string tip = LanguageText("Everyday", "SaveToFileTip", "");
    device->setToolTip(QString::fromStdString(tip) + " (" + name(saveKeys) + ")");
  }
  if (QWidget* profile = WidgetOf(form, "SaveProfile"))
    profile->setToolTip(profile->toolTip() + " (" + name(saveKeys) + ", " + name(saveAsKeys) + ")");
}

void ArrangeTabOrder(Form& form) {
  for (const char* name : kCaptionButtons) {
    if (QWidget* button = WidgetOf(form, name)) button->setFocusPolicy(Qt::NoFocus);
  }
  // Click focus keeps the language list out of the Tab order.
  if (QWidget* language = WidgetOf(form, "Language")) language->setFocusPolicy(Qt::ClickFocus);
  QWidget* previous = nullptr;
  for (const char* name : kPanelOrder) {
    QWidget* widget = WidgetOf(form, name);
    if (!widget) continue;
    // Each present widget is chained after the previous present one, so a missing name does not
    // break the chain.
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

FocusParking::FocusParking(Form& form, std::string parkingPlace)
    : form_(form), parkingPlace_(std::move(parkingPlace)) {}

// Only the first focused widget among `names` is recorded. The focus goes to the parking place, or
// is cleared when the form has none.
void FocusParking::BeforeDisabling(const std::vector<const char*>& names) {
  for (const char* name : names) {
    QWidget* widget = WidgetOf(form_, name);
    if (!widget || !widget->hasFocus()) continue;
    parked_ = widget;
    if (QWidget* place = WidgetOf(form_, parkingPlace_)) {
      place->setFocus(Qt::OtherFocusReason);
    } else {
      widget->clearFocus();
    }
    return;
  }
}

void FocusParking::AfterEnabling() {
  // Nothing is restored while the parked widget is missing, disabled or hidden; parked_ is then
  // kept, so a later call may still restore it.
  if (!parked_ || !parked_->isEnabled() || !parked_->isVisible()) return;
  QWidget* focus = parked_->window()->focusWidget();
  QWidget* place = WidgetOf(form_, parkingPlace_);
  // The user moved on while the job ran: the focus stays where they put it.
  if (focus && focus != place && focus != parked_) {
    parked_.clear();
    return;
  }
  parked_->setFocus(Qt::OtherFocusReason);
  parked_.clear();
}
