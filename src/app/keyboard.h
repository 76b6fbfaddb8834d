// The keyboard: shortcuts for the everyday commands, the Tab order, and where the focus goes
// while the command buttons are disabled. UI thread only.
#pragma once

#include <QPointer>

#include <functional>
#include <span>
#include <string>
#include <vector>

class Form;
class QWidget;
class TabTable;

struct ButtonShortcut {
  const char* button;  // the control clicked
  const char* keys;    // portable key sequence text
  const char* tipKey;  // tooltip text in section "Everyday" of the language file
};

// Read, Write, Open file and refresh ports.
std::span<const ButtonShortcut> ButtonShortcuts();

// The keys that follow the document rather than a button: Ctrl+S runs `save` (what the title
// names: the profile, or the device's configuration), Ctrl+Shift+S runs `saveAs` (the form as a
// profile into a new file). "Save device…" and "Save profile…" name them in their tooltips.
void InstallDocumentKeys(QWidget& window, Form& form, std::function<void()> save,
                         std::function<void()> saveAs);

// Puts the shortcuts on `window`: a shortcut clicks its button when that button is enabled and
// shown, exactly as the mouse does. Each button's tooltip becomes its language file text with
// the keys appended.
void InstallShortcuts(QWidget& window, Form& form);

// The Tab order runs down the connection panel (port, refresh, baud rate, line code, Open), the
// login and parameter commands, then the tab strip, the shown page and the log. The window's
// caption buttons take no keyboard focus, and the "Language" list takes it only from a click:
// the focus never lands there by itself, where an arrow key would restart the program.
void ArrangeTabOrder(Form& form);

// The tab strip is one stop of the Tab key: only the chosen page's tab takes the focus from Tab.
// On a tab, Left and Right (Up and Down too) choose the page beside it; anywhere in the window
// Ctrl+Tab and Ctrl+PgDn choose the next page, Ctrl+Shift+Tab and Ctrl+PgUp the previous one
// (wrapping round). A tab scrolled out of the strip comes into view when chosen.
void InstallTabStripKeys(QWidget& window, Form& form, const TabTable& tabs);

// Keeps the keyboard focus on something harmless while buttons are disabled. Qt moves the focus
// of a disabled control to the next one in the Tab order, which may be any list of the form,
// where an arrow key changes a setting. Before disabling, the focus goes to `parkingPlace`
// (the log pane) instead, and the button gets it back once it is enabled again, unless the
// user has put the focus somewhere else meanwhile.
class FocusParking {
 public:
  FocusParking(Form& form, std::string parkingPlace);

  void BeforeDisabling(const std::vector<const char*>& names);
  void AfterEnabling();

 private:
  Form& form_;
  std::string parkingPlace_;
  QPointer<QWidget> parked_;
};
