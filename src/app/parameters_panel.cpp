/*
 * Wires the parameter pages together. The constructor builds a FormController whose hooks lead to
 * this panel's Hooks, the device session and a FormDocument, and most notification handlers just
 * forward to that controller. The FormDocument records the state a read gave (Given) and the state
 * clean writes kept (Kept), and each change to it is reported through documentChanged. Change
 * marks are recomputed from a 100 ms single-shot timer, so a burst of rule runs or reads costs one
 * refresh. Opening a file spans two calls: the chooseFileWrites hook stores the user's choice in
 * fileChoice_, and FinishFileLoad checks it afterwards.
 */
#include "app/parameters_panel.h"

#include <QCoreApplication>

#include "app/dispatcher.h"
#include "form/tab_strip.h"
#include "session/device_session.h"
#include "texts/language.h"
#include "ui/skin_window.h"

namespace {

// The fields whose text is checked for spaces when they lose focus; OnFocusLost ignores any other
// name.
constexpr const char* kServerAddressFields[] = {
    "Server's Ip",  "Secondary Server's Ip", "Server2's Ip",
    "Server3's Ip", "Server4's Ip",          "Server5's Ip",
};

// Each search resumes after the inserted text, so text just put in is not matched again. For
// example, replacing "enable" with "disable" in "enable.png" gives "disable.png" in one step.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

// Tests "disable" first because "disable" contains "enable". "arrow_disable.png" becomes
// "arrow_enable.png", "arrow_enable.png" becomes "arrow_disable.png", and an image with neither
// word comes back unchanged.
std::string ToggledChannelImage(const std::string& image) {
  if (image.find("disable") != std::string::npos) return ReplaceAll(image, "disable", "enable");
  return ReplaceAll(image, "enable", "disable");
}

ParametersPanel::ParametersPanel(Form& window, QWidget* dialogParent, DeviceSession& session,
                                 int languageValue, Hooks hooks)
    : window_(window),
      dialogParent_(dialogParent),
      session_(session),
      languageValue_(languageValue),
      hooks_(std::move(hooks)) {
  FormController::Hooks logicHooks;
  // Each controller hook wraps a panel hook, so a Hooks entry left empty does nothing instead of
  // calling an empty std::function.
  logicHooks.postRule = [this](int rule, int argument) {
    if (hooks_.postRule) hooks_.postRule(rule, argument);
  };
  logicHooks.messageBox = [this](const std::string& text) {
    if (hooks_.messageBox) hooks_.messageBox(text);
  };
  logicHooks.log = [this](const std::string& text) { Log(text); };
  // The choice is kept in fileChoice_ as well as returned, so that after the controller's call
  // FinishFileLoad can see whether the user cancelled. With no chooser set, the answer is cancel.
  logicHooks.chooseFileWrites = [this](const std::vector<std::string>& lines) {
    fileChoice_ =
        hooks_.chooseFileWrites ? hooks_.chooseFileWrites(lines) : FileWritesChoice::kCancel;
    return fileChoice_;
  };
  // A job counts as queued unless the session refuses it outright.
  logicHooks.queue = [this](const WorkJob& job) {
    return session_.Queue(job) != EnqueueResult::kRefused;
  };
  logicHooks.valuesSettled = [this] {
    // What the form shows now is what it was given: the document's kept state.
    if (document_) document_->Settled();
    DocumentChanged();
  };
  logicHooks.beforeWrites = [this](size_t writes) {
    return session_.Backup().BeforeWrites(writes);
  };
  // tabs_ is declared before logic_, so it is built before the controller that receives it and
  // destroyed after it.
  logic_ = std::make_unique<FormController>(window_, session_.Params(), session_.ListParams(),
                                            session_.Facts(), tabs_, std::move(logicHooks));
  // Any nonzero language value selects Chinese captions; zero selects English.
  logic_->SetCaptionLanguage(languageValue != 0 ? CaptionLanguage::kChinese
                                                : CaptionLanguage::kEnglish);
  document_ = std::make_unique<FormDocument>(*logic_);
  // Single-shot, so each restart in ScheduleChangeMarks pushes the refresh back. Several changes
  // within 100 ms lead to one RefreshChangeMarks call.
  changeMarkTimer_.setSingleShot(true);
  QObject::connect(&changeMarkTimer_, &QTimer::timeout, [this] {
    logic_->RefreshChangeMarks();
    DocumentChanged();
  });
}

ParametersPanel::~ParametersPanel() {
  changeMarkTimer_.stop();
}

void ParametersPanel::Log(const std::string& text) {
  if (hooks_.log) hooks_.log(text);
}

void ParametersPanel::OnWindowInit() {
  logic_->BuildCatalogue();
}

void ParametersPanel::OnItemSelect(const std::string& name) {
  logic_->OnItemSelect(name);
}

void ParametersPanel::OnOptionSelected(const std::string& name) {
  SelectPageForOption(window_, tabs_, name);
}

void ParametersPanel::OnFocusLost(const std::string& name) {
  // Only the six server address fields are checked; for any other name the loop ends without
  // effect. A space in the text raises the notice, provided messageBox is set.
  for (const char* field : kServerAddressFields) {
    if (name != field) continue;
    Control* control = window_.Find(name);
    if (control && control->Text().find(' ') != std::string::npos && hooks_.messageBox)
      hooks_.messageBox(LanguageText("Notify", "IpNotice", ""));
    return;
  }
}

void ParametersPanel::ScrollTabs(bool toTheLeft) {
  UpdateTabStrip(window_, tabs_, toTheLeft ? TabStripMode::ScrollLeft : TabStripMode::ScrollRight);
}

void ParametersPanel::ToggleChannel(const std::string& name) {
  if (Control* arrow = window_.Find(name)) arrow->SetBkImage(ToggledChannelImage(arrow->BkImage()));
}

void ParametersPanel::FitTabs() {
  if (TabLayoutControl* pages = window_.FindTabLayout("switch"))
    FitTabStrip(window_, tabs_, pages->CurrentPage());
}

void ParametersPanel::WriteChanges() {
  logic_->WriteChanges();
}

void ParametersPanel::RunRule(int rule, int argument) {
  logic_->RunRule(rule, argument);
  ScheduleChangeMarks();
}

void ParametersPanel::ScheduleChangeMarks() {
  // Without a QCoreApplication there is no event loop to fire the timer, so no marks are
  // scheduled.
  if (QCoreApplication::instance()) changeMarkTimer_.start(100);
}

void ParametersPanel::ShowValues(const std::string& reply) {
  // The values go on the form before the reply is checked and recorded as given. documentChanged
  // fires now, while the marks wait for the timer.
  logic_->ShowValues();
  // The read after a file's writes proves them.
  logic_->CheckReadBack(reply);
  document_->Given(reply, "", false);
  ScheduleChangeMarks();
  DocumentChanged();
}

void ParametersPanel::WritesEnded(bool clean) {
  // Only a batch the device fully took becomes the document's kept state; otherwise that state
  // stays as it was.
  if (clean) document_->Kept();
  DocumentChanged();
  // The writes of a file (or a backup) end with a read that shows whether the device holds
  // what the file states.
  if (logic_->ReadBackDue() &&
      session_.Queue(MakeJob(JobKind::kShow, kFileShowCommand)) == EnqueueResult::kRefused)
    logic_->ForgetReadBack();
}

void ParametersPanel::DocumentChanged() {
  if (hooks_.documentChanged) hooks_.documentChanged();
}

void ParametersPanel::FinishFileLoad(const std::string& reply) {
  // The tables now hold the device's values; the form still shows the file.
  fileChoice_ = FileWritesChoice::kFormOnly;
  logic_->FinishFileLoad(loadedText_, reply);
  // Cancelled, the form shows the device's values again: the document is what it was before the
  // file, and nothing on the form is an edit.
  if (fileChoice_ == FileWritesChoice::kCancel) {
    // Puts the document back at the beforeFile_ mark.
    document_->Return(beforeFile_);
    DocumentChanged();
  }
}

void ParametersPanel::WriteAccepted(const WorkJob& job) {
  logic_->WriteAccepted(job);
}

void ParametersPanel::ShowNetMode(const std::string& mode) {
  // When the skin has no FINDNETMODE control, the mode is not shown.
  if (Control* control = window_.Find("FINDNETMODE")) control->SetText(mode);
}
