/*
 * Implements the main window. The constructor picks default hooks. Create loads "skin.xml" twice,
 * once as form data (FormState) and once as widgets (SkinWindow), ties them together with a
 * StateView, then builds the panels. Each panel gets lambdas that call back into the window.
 * Posted messages wait in messages_ until HandleMessage runs them, and session callbacks fan out
 * to the panels. Most members dereference the panel pointers, which stay null until Create
 * succeeds, so Create must come before StartWorker and any session traffic.
 */
#include "app/main_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

#include "app/backup_choice_dialog.h"
#include "app/button_sets.h"
#include "app/confirmations.h"
#include "app/file_writes_dialog.h"
#include "app/keyboard.h"
#include "app/profile_model_dialog.h"
#include "app/status_line.h"
#include "app/title_texts.h"
#include "exchange/worker.h"
#include "form/tab_strip.h"
#include "form_state/form_state.h"
#include "texts/language.h"
#include "ui/skin_window.h"
#include "ui/state_view.h"

// The session is built with a reference to this window, after messages_ and the form pointers it
// follows in declaration order.
CZR350FrameWnd::CZR350FrameWnd(ProgramPaths programPaths, int language)
    : paths_(std::move(programPaths)), languageValue_(language), session_(*this) {
  // Without a QCoreApplication (a test without an application object, for instance) the window
  // counts as headless, so message boxes and questions go to stderr instead of dialogs.
  hooks_.quit = [] { QCoreApplication::exit(0); };
  if (!QCoreApplication::instance()) hooks_.headless = true;
}

// Shutting the queue down first matters because every queued task captures `this` and would
// otherwise run on a destroyed window.
CZR350FrameWnd::~CZR350FrameWnd() {
  // Messages still queued are dropped.
  messages_.Shutdown();
}

bool CZR350FrameWnd::Create(std::string* error) {
  // If the data side fails to load, nothing else is built and every panel pointer stays null.
  state_ = std::make_unique<FormState>(paths_.skinDir, &builderCallback_, this);
  if (!state_->Load("skin.xml")) {
    if (error) *error = state_->LoadError();
    return false;
  }
  // Both sides read the same "skin.xml". A Bind failure gets a prefix so it can be told apart from
  // a load error.
  view_ = std::make_unique<StateView>(*state_, this);
  window_ = std::make_unique<SkinWindow>(paths_.skinDir, &builderCallback_, view_.get());
  std::string why;
  if (!window_->Load("skin.xml")) {
    why = window_->LoadError();
  } else if (!view_->Bind(*window_, &why)) {
    why = "the window cannot show the form: " + why;
  }
  if (!why.empty()) {
    if (error) *error = why;
    return false;
  }
  Form& f = *state_;
  f.SetWindowTitle(kProgramName);

  // The log pane is built before the device panel because the device panel's "connected" hook
  // calls logStatus_. Until then, Log falls back to hooks_.log.
  LogAndStatus::Hooks logHooks;
  logHooks.observe = [this](const std::string& text) {
    if (hooks_.log) hooks_.log(text);
  };
  logHooks.messageBox = [this](const std::string& text) { ShowMessageBox(text); };
  logHooks.cancelBatch = [this] { session_.CancelBatch(); };
  logStatus_ = std::make_unique<LogAndStatus>(f, std::move(logHooks), paths_.configPath);

  DevicePanel::Hooks deviceHooks;
  deviceHooks.log = [this](const std::string& text, LogKind kind) { Log(text, kind); };
  deviceHooks.stateChanged = [this](bool loggedIn) { ShowConnectionState(loggedIn); };
  deviceHooks.connected = [this](const std::string& path, const std::string& baud,
                                 const std::string& code) {
    logStatus_->ShowConnection(path, baud, code);
  };
  device_ = std::make_unique<DevicePanel>(f, session_, paths_.configPath, std::move(deviceHooks));

  ParametersPanel::Hooks parameterHooks;
  // Rules are posted, not run directly, so they run later from the queue as WM_FORM_RULE, and
  // HandleMessage casts the two values back to int.
  parameterHooks.postRule = [this](int rule, int argument) {
    PostMessage(WM_FORM_RULE, static_cast<WParam>(rule), argument);
  };
  parameterHooks.log = [this](const std::string& text) { Log(text); };
  parameterHooks.messageBox = [this](const std::string& text) { ShowMessageBox(text); };
  parameterHooks.chooseFileWrites = [this](const std::vector<std::string>& lines) {
    return ChooseFileWrites(lines);
  };
  parameterHooks.confirm = [this](const std::string& text) { return Confirm(text); };
  parameterHooks.askUnsaved = [this](const std::string& text) { return AskUnsavedEdits(text); };
  // Every question follows the same order: the test hook first, then nullopt when no one can see a
  // dialog, then the real dialog.
  parameterHooks.chooseProfileModel = [this]() -> std::optional<std::string> {
    if (hooks_.chooseProfileModel) return hooks_.chooseProfileModel();
    if (NoOneToAsk()) return std::nullopt;
    return AskProfileModel(window_.get());
  };
  parameterHooks.chooseBackup =
      [this](const std::vector<std::string>& entries) -> std::optional<size_t> {
    if (hooks_.chooseBackup) return hooks_.chooseBackup(entries);
    if (NoOneToAsk()) return std::nullopt;
    return AskBackup(window_.get(), entries);
  };
  parameterHooks.documentChanged = [this] { ShowTitle(); };
  parameterHooks.profileStarted = [this](const std::string& text) { logStatus_->ShowDevice(text); };
  parameterHooks.headless = [this] { return hooks_.headless; };
  // The empty string means "cancelled", as the hook's contract says. nullopt is returned only when
  // a visible dialog could be shown.
  parameterHooks.chooseFilePath =
      [this](bool forSaving, const std::string& suggested) -> std::optional<std::string> {
    if (hooks_.chooseFilePath) return hooks_.chooseFilePath(forSaving, suggested);
    // Offscreen no one sees a dialog: it would wait for ever.
    if (NoOneToAsk()) return std::string();
    return std::nullopt;
  };
  parameters_ = std::make_unique<ParametersPanel>(f, window_.get(), session_, languageValue_,
                                                  std::move(parameterHooks));

  LanguageSettings::Hooks languageHooks;
  languageHooks.confirm = [this](const std::string& text) { return Confirm(text); };
  languageHooks.mayReplaceForm = [this] {
    return parameters_->MayReplaceForm(LanguageText("Profile", "SwitchQuestion", ""));
  };
  languageHooks.messageBox = [this](const std::string& text) { ShowMessageBox(text); };
  // With no restart hook set, the restart counts as successful.
  languageHooks.restart = [this] { return !hooks_.restart || hooks_.restart(); };
  // The window hides at once, but the quit is posted, so it runs after the current handler
  // returns.
  languageHooks.closeForRestart = [this] {
    form().HideWindow();
    PostQuit();
  };
  language_ = std::make_unique<LanguageSettings>(f, session_, paths_, languageValue_,
                                                 std::move(languageHooks));

  // A skin may lack these buttons. Find then yields null, and OnMaximizedChanged checks for that.
  closeButton_ = f.Find("closebtn");
  maxButton_ = f.Find("maxbtn");
  restoreButton_ = f.Find("restorebtn");
  minButton_ = f.Find("minbtn");
  logStatus_->Install();
  device_->Install();
  operation_ = std::make_unique<OperationView>(f, logStatus_->statusLine());
  operation_->Install();
  // This runs after the device panel and operation view are installed, because it reads from the
  // device panel and the log and status line.
  ShowConnectionState(false);
  language_->Install();
  ArrangeTabOrder(f);
  InstallShortcuts(*window_, f);
  InstallDocumentKeys(
      *window_, f, [this] { parameters_->SaveDocument(); },
      [this] { parameters_->SaveDocumentAs(); });
  parameters_->tabs().Reset();
  InstallTabStripKeys(*window_, f, parameters_->tabs());
  // The first button state is posted rather than set, so it is applied once the queue runs. wParam
  // 0 becomes `false` in SetButtons.
  PostMessage(WM_SET_BUTTONS, 0, kSetPort);
  UpdateTabStrip(f, parameters_->tabs(), TabStripMode::Rebuild);
  return true;
}

Form& CZR350FrameWnd::form() {
  return *state_;
}

void CZR350FrameWnd::PostMessage(MessageId msg, WParam wParam, LParam lParam) {
  // The lambda copies the message id and both values, so callers need keep nothing alive except
  // the window.
  messages_.Post([this, msg, wParam, lParam] { HandleMessage(msg, wParam, lParam); });
}

void CZR350FrameWnd::PostQuit() {
  PostMessage(WM_QUIT_PROGRAM);
}

// Only WM_SET_BUTTONS returns 1. Unknown ids are ignored and return 0.
MessageResult CZR350FrameWnd::HandleMessage(MessageId msg, WParam wParam, LParam lParam) {
  switch (msg) {
    case WM_SAVE_TO_FILE:
      parameters_->SaveToFile();
      return 0;
    case WM_LOAD_FROM_FILE:
      parameters_->LoadFromFile();
      return 0;
    case WM_FORM_RULE:
      parameters_->RunRule(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case WM_SET_BUTTONS:
      device_->SetButtons(wParam == 1, lParam);
      return 1;
    case WM_SWITCH_LANGUAGE:
      language_->SwitchLanguage();
      return 0;
    case WM_QUIT_PROGRAM:
      // The device is left before the quit hook ends the loop, so "at+quit" is attempted while the
      // session still runs.
      session_.LeaveAndClose();
      if (hooks_.quit) hooks_.quit();
      return 0;
    default:
      return 0;
  }
}

void CZR350FrameWnd::OnMaximizedChanged(bool maximized) {
  if (maxButton_) maxButton_->SetVisible(!maximized);
  if (restoreButton_) restoreButton_->SetVisible(maximized);
}

// A resize can arrive before Create has built the parameters panel, hence the null check.
void CZR350FrameWnd::OnResized() {
  if (parameters_) parameters_->FitTabs();
}

void CZR350FrameWnd::OnWindowClosed() {
  RequestClose();
}

// If Create never built the parameters panel, nothing can be unsaved and the window quits without
// asking.
void CZR350FrameWnd::RequestClose() {
  // Edits neither written nor saved are lost only when the user says so.
  if (parameters_ && !parameters_->MayReplaceForm(LanguageText("Profile", "CloseQuestion", "")))
    return;
  PostQuit();
}

void CZR350FrameWnd::ShowConnectionState(bool loggedIn) {
  device_->ShowLook(loggedIn);
  ShowTitle();
  logStatus_->ShowState(session_.State(), session_.IsOpen(), session_.MayBeInSettingMode());
}

void CZR350FrameWnd::ShowTitle() {
  // Before Create succeeds there is neither window nor panel to read, so nothing is shown.
  if (!window_ || !parameters_) return;
  const bool unsaved = parameters_->HasUnsavedEdits();
  std::string document = DocumentName(parameters_->DocumentPath());
  // A profile not saved in a file yet has a name all the same.
  if (document.empty() && parameters_->ShowsProfile())
    document = LanguageText("Profile", "UntitledName", "");
  state_->SetWindowTitle(WindowTitleText(session_.Facts().deviceTypeText,
                                         session_.IsOpen() ? session_.PortPath() : "", document,
                                         unsaved));
  // The caption uses the plain file name, without the "untitled" fallback the desktop title gets.
  // It shows when a profile is on the form or edits are pending.
  if (Control* caption = form().Find("ProfileName")) {
    caption->SetText(DocumentCaptionText(DocumentName(parameters_->DocumentPath()), unsaved));
    caption->SetVisible(parameters_->ShowsProfile() || unsaved);
  }
}

bool CZR350FrameWnd::StartWorker(WorkerOptions options) {
  // On failure the reason goes to the log pane, or to hooks_.log while no pane exists.
  if (session_.StartWorker(options)) return true;
  Log(LanguageText("WinMain", "WorkThread", "\r\n"));
  return false;
}

// Lines logged before the log pane exists reach only hooks_.log. With neither present, they are
// dropped.
void CZR350FrameWnd::Log(const std::string& text, LogKind kind) {
  if (logStatus_) {
    logStatus_->Append(text, kind);
  } else if (hooks_.log) {
    hooks_.log(text);
  }
}

void CZR350FrameWnd::OnSessionLog(const std::string& text) {
  Log(text);
}

void CZR350FrameWnd::OnSessionLogOfKind(const std::string& text, LogKind kind) {
  // Device traffic has no fallback: before the pane exists it is not shown anywhere.
  if (logStatus_) logStatus_->Traffic(text, kind);
}

void CZR350FrameWnd::OnJobStarted(const WorkJob& job) {
  logStatus_->JobStarted(job);
  operation_->JobStarted(job);
}

void CZR350FrameWnd::OnJobReply(const WorkJob& job, const std::string& reply) {
  operation_->JobReplied(job, reply);
}

void CZR350FrameWnd::OnJobsDropped(const std::vector<WorkJob>& jobs) {
  operation_->JobsDropped(jobs);
}

void CZR350FrameWnd::OnBatchProgress(const BatchProgress& batch) {
  logStatus_->BatchProgressed(batch);
  device_->ShowBatchProgress(batch);
}

void CZR350FrameWnd::OnBatchEnded(const BatchSummary& summary) {
  // One verdict from the log decides both the device panel's end message and whether the
  // parameters panel treats the writes as finished cleanly.
  const bool clean = logStatus_->BatchEnded(summary);
  device_->ShowBatchEnded(BatchSummaryText(summary), clean);
  parameters_->WritesEnded(clean);
}

void CZR350FrameWnd::OnSessionEvent(SessionEvent event) {
  device_->OnSessionEvent(event);
  if (event == SessionEvent::kPortClosed) operation_->PortClosed();
}

void CZR350FrameWnd::OnShowParsed(const std::string& reply, const ShowReplyResult& /*result*/) {
  parameters_->ShowValues(reply);
  logStatus_->ShowDevice(reply);
  ShowConnectionState(session_.LoggedIn());
  if (hooks_.showApplied) hooks_.showApplied();
}

void CZR350FrameWnd::OnLoadReadBack(const std::string& reply) {
  parameters_->FinishFileLoad(reply);
}

void CZR350FrameWnd::OnNetMode(const std::string& mode) {
  parameters_->ShowNetMode(mode);
}

void CZR350FrameWnd::OnJobFinished(const WorkJob& job, JobOutcome outcome) {
  // WriteAccepted clears marks only for completed writes, while change marks are rescheduled after
  // every write whatever its outcome. The test hook runs last, after all panels have seen the job.
  logStatus_->JobFinished(job, outcome);
  // A confirmed write is in the tables now: its mark goes.
  if (job.kind == JobKind::kWrite && outcome == JobOutcome::kCompleted)
    parameters_->WriteAccepted(job);
  if (job.kind == JobKind::kWrite) parameters_->ScheduleChangeMarks();
  device_->OnJobFinished(job);
  operation_->JobFinished(job, outcome);
  if (hooks_.jobFinished) hooks_.jobFinished(job.kind, outcome);
}

void CZR350FrameWnd::OnConnectionLost(const std::string& path, int /*error*/) {
  device_->ConnectionLost(path);
}

void CZR350FrameWnd::OnMessageBox(const std::string& text) {
  ShowMessageBox(text);
}

bool CZR350FrameWnd::NoOneToAsk() const {
  // The offscreen platform counts too: a --screenshot run has a QApplication but no visible
  // screen.
  return hooks_.headless || QGuiApplication::platformName() == "offscreen";
}

bool CZR350FrameWnd::Confirm(const std::string& text) {
  // The question scope lasts for the whole call, covering the hook as well. With no one to answer,
  // the safe defaults are "no", "cancel" and "form only".
  const LogAndStatus::QuestionScope asking(logStatus_.get());
  if (hooks_.confirm) return hooks_.confirm(text);
  if (NoOneToAsk()) {
    std::fprintf(stderr, "%s: %s (no one to answer: no)\n", kProgramName, text.c_str());
    return false;
  }
  return AskQuestion(window_.get(), text);
}

UnsavedChoice CZR350FrameWnd::AskUnsavedEdits(const std::string& text) {
  const LogAndStatus::QuestionScope asking(logStatus_.get());
  if (hooks_.askUnsaved) return hooks_.askUnsaved(text);
  if (NoOneToAsk()) {
    std::fprintf(stderr, "%s: %s (no one to answer: cancel)\n", kProgramName, text.c_str());
    return UnsavedChoice::kCancel;
  }
  return AskUnsaved(window_.get(), text);
}

FileWritesChoice CZR350FrameWnd::ChooseFileWrites(const std::vector<std::string>& lines) {
  const LogAndStatus::QuestionScope asking(logStatus_.get());
  if (hooks_.chooseFileWrites) return hooks_.chooseFileWrites(lines);
  if (NoOneToAsk()) {
    std::fprintf(stderr, "%s: a file would write %zu values (no one to answer: form only)\n",
                 kProgramName, lines.size());
    return FileWritesChoice::kFormOnly;
  }
  return AskFileWrites(window_.get(), lines);
}

void CZR350FrameWnd::ShowMessageBox(const std::string& text) {
  // A hook replaces the box completely; `return` of the void call just ends the function.
  if (hooks_.messageBox) return hooks_.messageBox(text);
  if (NoOneToAsk()) {
    std::fprintf(stderr, "%s: %s\n", kProgramName, text.c_str());
    return;
  }
  QMessageBox::information(window_.get(), kProgramName, QString::fromStdString(text));
}
