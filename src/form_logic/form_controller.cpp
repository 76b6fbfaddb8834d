/*
 * Drives the form between the device's tables and the writes. A read or a loaded file fills the
 * tables, and ShowValues puts them on the form, which posts rules; every post passes through the
 * wrapper set up in the constructor, which counts it, and RunRule counts it down, so the applied
 * values are taken only after the last posted rule has run. Writes are composed from the form
 * against the tables, any refused value stops the whole batch, and QueueBatch asks the backup hook
 * before queuing. A loaded file meets a fresh read in FinishFileLoad, and the read after its
 * writes is checked through ExactFileLoad.
 */
#include "form_logic/form_controller.h"

#include "catalogue/show_reply_parser.h"
#include "form/apply_values.h"
#include "form/form_rules.h"
#include "form/rule_posts.h"
#include "form/sensor_list.h"
#include "form_logic/domain_hint.h"
#include "form_logic/exact_file_load.h"
#include "texts/byte_text.h"
#include "texts/language.h"
#include "writing/config_file.h"

namespace {
// `text` with its "%1" replaced by `one` and its "%2" by `two`.
std::string FilledIn(std::string text, const std::string& one, const std::string& two = {}) {
  // Only the first "%1" and the first "%2" are replaced; a text lacking one keeps the rest as it
  // is.
  if (const size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, one);
  if (const size_t at = text.find("%2"); at != std::string::npos) text.replace(at, 2, two);
  return text;
}

// Why the backup failed, in the user's language; the system's reason as the system gives it.
std::string BackupFaultText(const BackupStep& step) {
  struct Text {
    const char* key;
    const char* fallback;
  };
  // Any fault other than kNoFolder and kFolder takes the file text; the kNoFolder text has no
  // placeholders, so `where` and `cause` are dropped.
  const Text text = step.fault == BackupFault::kNoFolder
                        ? Text{"NoFolder", "no folder is set for them (XDG_STATE_HOME, HOME)"}
                    : step.fault == BackupFault::kFolder
                        ? Text{"FolderFailed", "the folder %1 cannot be created: %2"}
                        : Text{"FileFailed", "%1 cannot be written: %2"};
  // An empty translation falls back to the English pattern.
  std::string pattern = LanguageText("Backup", text.key, "");
  if (pattern.empty()) pattern = text.fallback;
  return FilledIn(pattern, step.where, step.cause);
}
}  // namespace

FormController::FormController(Form& form, ParamTable& params, ListParamTable& lists,
                               DeviceFacts& facts, TabTable& tabs, Hooks hooks)
    : form_(form),
      params_(params),
      lists_(lists),
      facts_(facts),
      tabs_(tabs),
      hooks_(std::move(hooks)) {
  // Every rule goes through here, so that the form knows when the rules a fill set off have run.
  hooks_.postRule = [this, post = std::move(hooks_.postRule)](int rule, int argument) {
    // Counted before the post is passed on, so a rule that runs before the post returns still
    // finds itself counted; with no hook given, the post is only counted.
    ++pendingRules_;
    if (post) post(rule, argument);
  };
}

void FormController::BuildCatalogue() {
  // Items are numbered before the table is built from the form, and the active flags are matched
  // last, once the rows exist.
  NumberSensorList(form_);
  BuildParamTable(params_, lists_, form_);
  ShowSensorColumnTips(form_);
  FormRuleContext context{form_,           params_,           tabs_,       facts_,
                          hooks_.postRule, hooks_.messageBox, &shownBytes_};
  MatchActiveFlagsToRows(context);
}

void FormController::OnItemSelect(const std::string& name) {
  if (name == kSensorFields[0]) rowNotes_.SwitchChosen(form_);
  ComboControl* combo = form_.FindCombo(name);
  // A name that is no combo passes -1 as the selection.
  for (const RulePost& post : RulesForItemSelect(name, combo ? combo->CurSel() : -1))
    hooks_.postRule(post.rule, post.argument);
}

void FormController::RunRule(int rule, int argument) {
  FormRuleContext context{form_,           params_,           tabs_,       facts_,
                          hooks_.postRule, hooks_.messageBox, &shownBytes_};
  ApplyFormRule(context, rule, argument);
  // Floored at zero: a rule run without a counted post leaves the count at zero.
  if (pendingRules_ > 0) --pendingRules_;
  // The fill's values are taken when its last pending rule has run; rules with no fill waiting
  // only count down.
  if (pendingRules_ == 0 && appliedDue_) RulesSettled();
}

void FormController::RulesSettled() {
  // Called straight away (the headless form), it drops whatever count remains.
  pendingRules_ = 0;
  if (!appliedDue_) return;
  // Cleared before Take, so a fill is taken once and valuesSettled fires once per fill.
  appliedDue_ = false;
  applied_.Take(form_, params_, lists_, facts_.fiveDioModel);
  if (hooks_.valuesSettled) hooks_.valuesSettled();
}

void FormController::ShowValues() {
  // Until the rules have run, the form does not show what it will show.
  applied_.Clear();
  // Cleared and marked due before the fill, since the fill posts the rules whose end decides when
  // the values are taken.
  appliedDue_ = true;
  ApplyValuesToForm(form_, params_, lists_, tabs_, facts_, hooks_.postRule, &sensorDefaults_,
                    &shownBytes_);
  rowNotes_.Show(form_, params_, lists_);
}

void FormController::WriteAccepted(const WorkJob& job) {
  applied_.Accepted(form_, params_, job);
}

bool FormController::LoadText(const std::string& text, std::string* reason) {
  // Nothing of a text that is not a whole configuration reaches the form: its empty or cut
  // values would be written to the device.
  const ConfigVerdict verdict = JudgeConfigText(text);
  // A refused text leaves the tables and the form untouched; `reason` may be null.
  if (!verdict.accepted()) {
    if (reason) *reason = ConfigRefusalText(verdict);
    return false;
  }
  ParseShowReply(text.data(), text.size(), params_, lists_, facts_.fiveDioModel);
  ShowValues();
  return true;
}

ComposedWrites FormController::Compose() {
  return ComposeWrites(form_, params_, lists_, tabs_, &applied_, &shownBytes_);
}

ComposedWrites FormController::ComposeFor(const ParamTable& params, const ListParamTable& lists) {
  return ComposeWrites(form_, params, lists, tabs_, &applied_, &shownBytes_);
}

ProfileResult FormController::Profile(const ConfigValues* base) {
  return ProfileText(form_, params_, lists_, tabs_, facts_.fiveDioModel, &applied_, &shownBytes_,
                     base);
}

void FormController::RefreshChangeMarks() {
  ShowChangeMarks(form_, MarksFromWrites(Compose(), params_), changeMarks_);
}

size_t FormController::WriteChanges() {
  const ComposedWrites composed = Compose();
  for (const Refusal& refusal : composed.refused) hooks_.log(RefusalLine(refusal, params_));
  // Every refusal is logged first; one refusal then stops the whole batch and 0 is returned.
  if (!composed.refused.empty()) {
    // A batch without one of its values is not what the form shows: nothing goes until every
    // value can be sent.
    std::string text = LanguageText("Save", "NothingSent", "\r\n");
    // A translation of just "\r\n", the default, is length 2 and counts as none, so the English
    // line is logged instead.
    hooks_.log(text.size() > 2 ? text : "Nothing was written: change the values named above\r\n");
    return 0;
  }
  if (composed.writes.empty()) {
    std::string text = LanguageText("Save", "NothingChanged", "\r\n");
    hooks_.log(text.size() > 2 ? text
                               : "Nothing to write: the form shows what the device holds\r\n");
    return 0;
  }
  return QueueBatch(composed.writes);
}

size_t FormController::QueueBatch(const std::vector<WorkJob>& writes) {
  // With no beforeWrites hook the batch is queued with no backup.
  if (hooks_.beforeWrites) {
    const BackupStep step = hooks_.beforeWrites(writes.size());
    if (!step.proceed) {
      const std::string text = BackupStoppedText(step);
      hooks_.log(text + "\r\n");
      if (hooks_.messageBox) hooks_.messageBox(text);
      return 0;
    }
    // The backup file is logged only when one was made; a step may proceed without one.
    if (step.made) {
      std::string text = LanguageText("Backup", "Saved", "");
      if (text.empty()) text = "The device's configuration was backed up to %1";
      hooks_.log(FilledIn(text, step.path) + "\r\n");
    }
  }
  size_t queued = 0;
  // Counts only the jobs the queue hook accepts; a refused job does not stop the rest, so the
  // result may be below writes.size().
  for (const WorkJob& write : writes) queued += hooks_.queue(write) ? 1 : 0;
  return queued;
}

std::string BackupStoppedText(const BackupStep& step) {
  // Only kNothingRead has its own text; any other refusal reads as a failed backup with the
  // fault's reason.
  if (step.refusal == BackupRefusal::kNothingRead) {
    const std::string text = LanguageText("Backup", "NothingRead", "");
    return text.empty() ? "Nothing was written: read the device first, so that its configuration "
                          "can be backed up"
                        : text;
  }
  std::string text = LanguageText("Backup", "Failed", "");
  if (text.empty())
    text = "Nothing was written: the device's configuration could not be backed up (%1)";
  return FilledIn(text, BackupFaultText(step));
}

size_t FormController::FinishFileLoad(const std::string& fileText, const std::string& deviceReply) {
  // The file goes to the device exactly: every value it states, whatever its work mode hides.
  const ExactConfig device = ReadExactConfig(deviceReply);
  // File and device reply are read the same way and compared, so the writes hold every value that
  // differs, rows the file's work mode hides included.
  const ExactWrites exact = ComposeExactWrites(ReadExactConfig(fileText), device);
  const std::vector<std::string> notes = exactLoad_.Notes(exact);
  for (const std::string& note : notes) hooks_.log(note + "\r\n");
  // The form's own Write now compares with the device: a row the device does not print is
  // disabled whatever the file holds.
  rowNotes_.ShowRows(form_, params_);
  // With nothing to write or refuse there is no question; only the change marks are refreshed.
  if (exact.writes.empty() && exact.refused.empty()) {
    std::string text = LanguageText("Save", "NothingChanged", "\r\n");
    hooks_.log(text.size() > 2 ? text
                               : "Nothing to write: the form shows what the device holds\r\n");
    RefreshChangeMarks();
    return 0;
  }
  // The question names what the file leaves alone too.
  std::vector<std::string> lines = exactLoad_.Describe(exact, device, params_, tabs_);
  lines.insert(lines.end(), notes.begin(), notes.end());
  // With no chooser hook nothing is asked and the file stays on the form only.
  const FileWritesChoice choice =
      hooks_.chooseFileWrites ? hooks_.chooseFileWrites(lines) : FileWritesChoice::kFormOnly;
  switch (choice) {
    case FileWritesChoice::kWrite: {
      for (const Refusal& refusal : exact.refused) hooks_.log(RefusalLine(refusal, params_));
      // Refusals are checked only once the user chose to write; one refusal stops every write.
      if (!exact.refused.empty()) {
        std::string text = LanguageText("Save", "NothingSent", "\r\n");
        hooks_.log(text.size() > 2 ? text
                                   : "Nothing was written: change the values named above\r\n");
        return 0;
      }
      const size_t queued = QueueBatch(exact.writes);
      // A read-back is expected only when a job was queued; a batch the backup stopped, or every
      // job refused, expects none.
      if (queued > 0) exactLoad_.Expect(fileText);
      return queued;
    }
    case FileWritesChoice::kFormOnly:
      hooks_.log(LanguageText("onLoadFrommFile", "FormOnly", "\r\n"));
      RefreshChangeMarks();
      return 0;
    case FileWritesChoice::kCancel:
      hooks_.log(LanguageText("onLoadFrommFile", "Cancelled", "\r\n"));
      // The form is shown again from the tables, replacing the file's values.
      ShowValues();
      return 0;
  }
  // Reached only for a value outside the enum.
  return 0;
}

std::string ConfigRefusalText(const ConfigVerdict& verdict) {
  const char* key = "";
  switch (verdict.problem) {
    case ConfigProblem::kNone:
      return {};
    case ConfigProblem::kEmpty:
      key = "Empty";
      break;
    case ConfigProblem::kNotAConfiguration:
      key = "Foreign";
      break;
    case ConfigProblem::kIncomplete:
      key = "Incomplete";
      break;
    case ConfigProblem::kZeroByte:
      key = "ZeroByte";
      break;
    case ConfigProblem::kOverlongRow:
      key = "OverlongRow";
      break;
    case ConfigProblem::kOverlongItem:
      key = "OverlongItem";
      break;
    case ConfigProblem::kTooLong:
      key = "TooLong";
      break;
    case ConfigProblem::kGarbled:
      key = "Garbled";
      break;
  }
  std::string text = LanguageText("onLoadFrommFile", key, "");
  // With no translation the English description of the verdict stands whole; otherwise the
  // details, when any, follow a colon.
  if (text.empty()) return DescribeConfigVerdict(verdict);
  const std::string details = ConfigProblemDetails(verdict);
  return details.empty() ? text : text + ": " + details;
}

std::string RefusalLine(const Refusal& refusal, const ParamTable& params) {
  // Name "N", subkey "2" and field "F" give "N 2 (F)".
  std::string what = refusal.name;
  if (!refusal.subkey.empty()) what += " " + refusal.subkey;
  if (!refusal.field.empty()) what += " (" + refusal.field + ")";
  // CommaInItemField keeps this default key.
  const char* key = "RefusedComma";
  switch (refusal.reason) {
    case RefusalReason::LineBreak:
      key = "RefusedLineBreak";
      break;
    case RefusalReason::TooLong:
      key = "RefusedTooLong";
      break;
    case RefusalReason::NotTaken:
      key = "RefusedNotTaken";
      break;
    case RefusalReason::CommaInItemField:
      break;
  }
  std::string text = LanguageText("Save", key, "");
  if (text.empty()) text = std::string("Not written, ") + RefusalReasonText(refusal.reason);
  text += ": " + what;
  // Only a value the device does not take adds the row's domain hint, when the row has one.
  if (refusal.reason == RefusalReason::NotTaken) {
    const std::string hint = DomainHintOfRow(params, refusal.name);
    if (!hint.empty()) text += " (" + hint + ")";
  }
  return text + "\r\n";
}

bool FormController::ReadBackDue() const {
  return exactLoad_.Due();
}

void FormController::ForgetReadBack() {
  exactLoad_.Forget();
}

bool FormController::CheckReadBack(const std::string& deviceReply) {
  // With no file expected nothing is logged and the read counts as confirmed.
  if (!exactLoad_.Due()) return true;
  bool ok = false;
  const std::string line = exactLoad_.Check(deviceReply, &ok);
  hooks_.log(line + "\r\n");
  // A mismatch is also shown in a message box when the hook is set.
  if (!ok && hooks_.messageBox) hooks_.messageBox(line);
  return ok;
}
