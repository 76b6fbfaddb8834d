/*
 * Drives the device card: opening and closing the port through the session, explaining a failed
 * opening, switching button sets on session events, and showing the device state and the last
 * batch's line. The constructor gives PortPanel hooks that log through this panel's hooks and
 * report the session's open path. Install adds the batch label, lets the state row grow and starts
 * the port list. Most texts come from the language file, with the key chosen from the session's
 * state.
 */
#include "app/device_panel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSizePolicy>

#include "app/busy_port.h"
#include "app/button_sets.h"
#include "app/elided_label.h"
#include "app/keyboard.h"
#include "app/status_line.h"
#include "serial/connection_request.h"
#include "serial/port_error.h"
#include "serial/port_permission.h"
#include "session/device_session.h"
#include "texts/language.h"
#include "ui/state_view.h"

namespace {

// The cause of a failed opening, in the user's language where the language file has it.
// The permission hint names the group that may use the port, or says that none may.
std::string PermissionHint(const std::string& path) {
  // The remedy chooses the key. When the language file lacks that key, DescribePortPermission's
  // own text is used; otherwise {group} in the text is filled with the port's group.
  const PortPermission permission = PortPermissionOf(path);
  const char* key = permission.remedy == PortPermission::Remedy::kJoinGroup ? "PermissionHint"
                    : permission.remedy == PortPermission::Remedy::kLogInAgain
                        ? "PermissionRelogin"
                        : "PermissionNoGroup";
  std::string text = LanguageText("OnStartCom", key, "");
  if (text.empty()) return DescribePortPermission(permission, path);
  return FillText(text, {{"group", permission.group}});
}

// Precedence: a busy port gives the "Busy" text with the path, followed by the lines about its
// holders, or the holders' lines alone when the text is missing. A permission failure gives
// PermissionHint with the path appended, and a missing port gives "NoPorts". Anything else,
// including a busy port with nothing to say, falls back to OpenErrorHint on the raw error.
std::string OpenFailureHint(const OpenResult& result, const std::string& path) {
  const char* key = result.failure == OpenFailure::kBusy ? "Busy" : nullptr;
  std::string text = key ? LanguageText("OnStartCom", key, "") : std::string();
  if (result.failure == OpenFailure::kPermission) text = PermissionHint(path);
  // Who holds it, where /proc shows it, and ModemManager's part.
  if (result.failure == OpenFailure::kBusy) {
    std::string lines = BusyPortLines(path);
    if (!lines.empty()) lines.erase(lines.size() - 2);  // the caller ends the line
    // The path is appended before the holders' lines, and the early return keeps the shared ending
    // below from appending it a second time.
    if (!text.empty()) text += " (" + path + ")";
    if (!lines.empty()) text += (text.empty() ? "" : "\r\n") + lines;
    if (!text.empty()) return text;
  }
  if (!text.empty()) return text + " (" + path + ")";
  if (result.failure == OpenFailure::kNoPort) return LanguageText("OnStartCom", "NoPorts", "");
  return OpenErrorHint(result.error, path);
}

// Both lambdas hold references, so the hooks and session they capture must outlive the PortPanel.
PortPanel::Hooks PortHooks(DevicePanel::Hooks& hooks, DeviceSession& session) {
  PortPanel::Hooks portHooks;
  portHooks.log = [&hooks](const std::string& text) {
    if (hooks.log) hooks.log(text, LogKind::kProgram);
  };
  // An empty path tells the port list that no port is open.
  portHooks.openPath = [&session] { return session.IsOpen() ? session.PortPath() : std::string(); };
  return portHooks;
}
}  // namespace

// Members are initialized in declaration order, hooks_ before ports_, so PortHooks captures the
// filled member rather than the moved-from parameter.
DevicePanel::DevicePanel(Form& form, DeviceSession& session, std::string configPath, Hooks hooks)
    : form_(form),
      session_(session),
      hooks_(std::move(hooks)),
      ports_(form, std::move(configPath), PortHooks(hooks_, session)) {}

DevicePanel::~DevicePanel() = default;

void DevicePanel::Install() {
  // When the skin lacks the group box or its box layout, batchResult_ stays null and every batch
  // method does nothing.
  if (QWidget* group = WidgetOf(form_, "DeviceGroupBox")) {
    auto* column = qobject_cast<QBoxLayout*>(group->layout());
    if (column) {
      // One line under the buttons whose room is kept while it is empty: a batch's line
      // appearing or growing moves no button.
      batchResult_ = new ElidedLabel(group);
      batchResult_->setObjectName("BatchResult");
      QSizePolicy keep = batchResult_->sizePolicy();
      keep.setRetainSizeWhenHidden(true);
      batchResult_->setSizePolicy(keep);
      batchResult_->setVisible(false);
      column->addWidget(batchResult_);
    }
  }
  // The longest state, that the device may still be in configuration mode, takes two lines in
  // the narrow card rather than being cut: the state's row grows with it.
  if (auto* label = WidgetOf(form_, "DeviceState")) {
    if (auto* text = qobject_cast<QLabel*>(label)) text->setWordWrap(true);
    if (QWidget* row = WidgetOf(form_, "StateRow")) {
      // The row's current height becomes its floor when it had none, and the raised ceiling lets
      // the wrapped text grow it.
      row->setMinimumHeight(row->minimumHeight() > 0 ? row->minimumHeight() : row->height());
      row->setMaximumHeight(QWIDGETSIZE_MAX);
    }
  }
  ShowLook(false);
  ports_.Start();
  // FocusParking is created last; SetButtons checks for it, so button changes made before Install
  // skip the focus handling.
  focusParking_ = std::make_unique<FocusParking>(form_, "richedit");
}

void DevicePanel::Log(const std::string& text, LogKind kind) {
  if (hooks_.log) hooks_.log(text, kind);
}

void DevicePanel::SetOpenText(const char* key) {
  if (Control* open = form_.Find("Open")) open->SetText(LanguageText("OnStartCom", key, ""));
}

// When the port is closed, reads the three combo texts and stops with a log line on the first
// parse error or a failed opening. On success it reports the settings to the hook, relabels the
// button "Close" and lets the port list record them. It does nothing when any combo is missing.
void DevicePanel::ToggleConnection() {
  if (session_.IsOpen()) {
    // The device is sent back to its work before the port closes.
    session_.LeaveAndClose();
    SetOpenText("Open");
    Log(LanguageText("OnStartCom", "CloseNotice", "\r\n"));
    return;
  }
  Control* portCombo = form_.Find("SerialPort");
  Control* baudCombo = form_.Find("BaudRate1");
  Control* codeCombo = form_.Find("Checkcode");
  if (!portCombo || !baudCombo || !codeCombo) return;
  ConnectionRequest request;
  const ConnectionTextError textError =
      ParseConnectionTexts(portCombo->Text(), baudCombo->Text(), codeCombo->Text(), &request);
  switch (textError) {
    case ConnectionTextError::kNone:
      break;
    case ConnectionTextError::kBadBaudRate:
      Log(LanguageText("OnStartCom", "BadBaudRate", "") + " \"" + baudCombo->Text() + "\"\r\n");
      return;
    case ConnectionTextError::kBadLineCode:
      Log(LanguageText("OnStartCom", "BadLineCode", "") + " \"" + codeCombo->Text() + "\"\r\n");
      return;
    case ConnectionTextError::kNoPort:
      Log(LanguageText("OnStartCom", "OpenError", "\r\n"));
      Log(LanguageText("OnStartCom", "NoPorts", "\r\n"));
      return;
  }
  const OpenResult result = session_.Open(request.path, request.settings, LoginStart::kBootStream);
  if (!result.ok()) {
    Log(LanguageText("OnStartCom", "OpenError", "\r\n"));
    Log(OpenFailureHint(result, request.path) + "\r\n");
    return;
  }
  Log(LanguageText("OnStartCom", "OpenNotice", "\r\n"));
  // The baud rate and line code passed on are the combos' raw texts, not the parsed settings.
  if (hooks_.connected) hooks_.connected(request.path, baudCombo->Text(), codeCombo->Text());
  SetOpenText("Close");
  ports_.OnOpened(request.path, baudCombo->Text(), codeCombo->Text());
}

void DevicePanel::Reopen() {
  // TakeReopen is asked first, so it runs even when the session is already open and nothing is
  // opened.
  if (ports_.TakeReopen() && !session_.IsOpen()) ToggleConnection();
}

void DevicePanel::RefreshPorts() {
  ports_.Refresh();
  ComboControl* list = form_.FindCombo("SerialPort");
  const int count = list ? list->ItemCount() : 0;
  // With no ports only "NoPorts" is logged; otherwise {count} in the text is filled, for example
  // with "3" for three ports.
  if (count == 0) return Log(LanguageText("OnStartCom", "NoPorts", "\r\n"));
  Log(FillText(LanguageText("RefreshPorts", "Text", ""), {{"count", std::to_string(count)}}) +
      "\r\n");
}

// Only the button text, the log and the port list change here; the session is not touched.
void DevicePanel::ConnectionLost(const std::string& path) {
  SetOpenText("Open");
  Log(LanguageText("OnStartCom", "Disconnected", "") + " " + path + "\r\n");
  ports_.OnConnectionLost(path);
}

void DevicePanel::SetControlEnabled(const std::string& name, bool enabled) {
  if (Control* control = form_.Find(name)) control->SetEnabled(enabled);
}

// An unknown set number does nothing. Focus is parked away from the controls about to be disabled
// (opposeEnable when enabling, followEnable when disabling) before any change, and restored
// afterwards. A set that updates the device state shows `enable` as the login; any other set
// passes the session's own login to the hook.
void DevicePanel::SetButtons(bool enable, long set) {
  const ButtonSet* buttons = FindButtonSet(set);
  if (!buttons) return;
  if (focusParking_)
    focusParking_->BeforeDisabling(enable ? buttons->opposeEnable : buttons->followEnable);
  for (const char* name : buttons->followEnable) SetControlEnabled(name, enable);
  for (const char* name : buttons->opposeEnable) SetControlEnabled(name, !enable);
  if (focusParking_) focusParking_->AfterEnabling();
  if (buttons->updatesDeviceState)
    SetDeviceState(enable);
  else if (hooks_.stateChanged)
    hooks_.stateChanged(session_.LoggedIn());
}

void DevicePanel::SetDeviceState(bool loggedIn) {
  Control* state = form_.Find("DeviceState");
  if (!state) return;
  // Logged in beats the doubt about setting mode, which beats plain logged out.
  const char* key = loggedIn                        ? "szLoginOn"
                    : session_.MayBeInSettingMode() ? "szMaybeConfig"
                                                    : "szLoginOff";
  state->SetText(LanguageText("SetDeviceState", key, ""));
  if (hooks_.stateChanged) hooks_.stateChanged(loggedIn);
  // The help box is only ever hidden here, on login.
  if (loggedIn) {
    if (Control* help = form_.Find("helpGroupBox")) help->SetVisible(false);
  }
}

void DevicePanel::ShowLook(bool loggedIn) {
  // Precedence: logged in gives "config", possibly still in setting mode gives "failed", an open
  // port gives "waiting", and anything else gives "closed".
  const char* look = loggedIn                        ? "config"
                     : session_.MayBeInSettingMode() ? "failed"
                     : session_.IsOpen()             ? "waiting"
                                                     : "closed";
  if (QWidget* state = WidgetOf(form_, "DeviceState")) SetStateLook(state, look);
}

void DevicePanel::ShowBatchProgress(const BatchProgress& batch) {
  if (!batchResult_) return;
  // The count includes the item in progress: with 2 of 5 done it shows 3 of 5, and once done
  // reaches the total it stays at 5 of 5.
  const int current = batch.Done() < batch.Total() ? batch.Done() + 1 : batch.Total();
  batchResult_->SetFullText(QString::fromStdString(
      FillText(LanguageText("LogAndStatus", "BatchShort", ""),
               {{"done", std::to_string(current)}, {"total", std::to_string(batch.Total())}})));
  SetStateLook(batchResult_, "waiting");
  batchResult_->setVisible(true);
}

void DevicePanel::ShowBatchEnded(const std::string& summary, bool clean) {
  if (!batchResult_) return;
  batchResult_->SetFullText(QString::fromStdString(summary));
  // A clean batch takes the configuring look, one with failures takes the failed look.
  SetStateLook(batchResult_, clean ? "config" : "failed");
  batchResult_->setVisible(true);
}

void DevicePanel::ClearBatchResult() {
  if (!batchResult_) return;
  // The label is hidden but, by the size policy set in Install, keeps its room.
  batchResult_->SetFullText({});
  batchResult_->setVisible(false);
}

void DevicePanel::OnSessionEvent(SessionEvent event) {
  const ButtonSetSwitch change = ButtonSetFor(event);
  SetButtons(change.enable, change.set);
  // Leaving the device or losing the port ends the login the batch line belongs to, so the line is
  // cleared and the state is redrawn from the session.
  if (event == SessionEvent::kLoggedOut || event == SessionEvent::kPortClosed) {
    ClearBatchResult();
    SetDeviceState(session_.LoggedIn());
  }
}

void DevicePanel::OnJobFinished(const WorkJob& job) {
  // Only the quit-setting job changes the shown state, since afterwards the session may report the
  // device as possibly still in setting mode.
  if (job.kind == JobKind::kQuitSetting) SetDeviceState(session_.LoggedIn());
}
