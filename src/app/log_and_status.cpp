/*
 * Builds the log pane and the status line into the form, then passes log text, traffic,
 * connection, device, job and batch events on to them. Install must run first: until then pane_
 * and statusLine_ are null, so every method skips them and only the observe hook still sees
 * appended text. Append feeds observe before the pane, so observers see each line even when the
 * form has no log pane. QuestionScope marks the status line as waiting on a question for as long
 * as it lives.
 */
#include "app/log_and_status.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QSplitter>

#include "app/help_toggle.h"
#include "app/log_pane.h"
#include "app/log_splitter.h"
#include "app/status_line.h"
#include "texts/language.h"
#include "ui/state_view.h"

LogAndStatus::LogAndStatus(Form& form, Hooks hooks, std::string configPath)
    : form_(form), hooks_(std::move(hooks)), configPath_(std::move(configPath)) {}

LogAndStatus::~LogAndStatus() = default;

void LogAndStatus::Install() {
  // Everything about the log (tools, help toggle, splitter, save reports) hangs on the form having
  // a "richedit" that is a QPlainTextEdit.
  if (auto* edit = WidgetOf<QPlainTextEdit>(form_.Find("richedit"))) {
    pane_ = std::make_unique<LogPane>(edit, kLogTextLimit);
    if (QWidget* tools = WidgetOf(form_, "LogTools")) {
      if (auto* row = qobject_cast<QBoxLayout*>(tools->layout())) {
        pane_->InstallTools(row);
        if (QWidget* help = WidgetOf(form_, "helpGroupBox")) new HelpToggle(help, row);
      }
    }
    // The splitter exists only when "switch" and "BottomPanel" share one box layout; the
    // LogSplitter is parented to it, so it lives as long as the splitter.
    if (QSplitter* splitter =
            LogPane::InstallSplitter(WidgetOf(form_, "switch"), WidgetOf(form_, "BottomPanel")))
      new LogSplitter(splitter, configPath_);
    pane_->savedNotice = [this](const std::string& path) {
      Append(LanguageText("LogAndStatus", "LogSaved", "") + " " + path + "\r\n");
    };
    pane_->saveFailed = [this](const std::string& why) {
      const std::string text = LanguageText("LogAndStatus", "SaveLogFailed", "") + "\n" + why;
      Append(text + "\r\n", LogKind::kError);
      if (hooks_.messageBox) hooks_.messageBox(text);
    };
  }
  // Added last to the root layout, so the status line sits below everything else.
  if (QWidget* root = WidgetOf(form_, "WindowRoot"); root && root->layout()) {
    statusLine_ = new StatusLine(root);
    root->layout()->addWidget(statusLine_);
    statusLine_->onCancel = [this] {
      if (hooks_.cancelBatch) hooks_.cancelBatch();
    };
  }
}

void LogAndStatus::Append(const std::string& text, LogKind kind) {
  if (hooks_.observe) hooks_.observe(text);
  if (pane_) pane_->Append(text, kind);
}

void LogAndStatus::Clear() {
  if (pane_) pane_->Clear();
}

void LogAndStatus::Traffic(const std::string& text, LogKind kind) {
  Append(text, kind);
  // Only received pieces are counted, by their byte length; sent and program lines are logged but
  // not counted.
  if (kind == LogKind::kReceived && statusLine_) statusLine_->Received(text.size());
}

void LogAndStatus::ShowState(ConnectionState state, bool portOpen, bool maybeInSettingMode) {
  if (!statusLine_) return;
  statusLine_->SetState(state, maybeInSettingMode);
  // With the port closed, the path, baud rate and line code fields are emptied.
  if (!portOpen) statusLine_->SetConnection("", "", "");
}

void LogAndStatus::ShowConnection(const std::string& path, const std::string& baud,
                                  const std::string& code) {
  if (statusLine_) statusLine_->SetConnection(path, baud, code);
}

void LogAndStatus::ShowDevice(const std::string& reply) {
  if (statusLine_) statusLine_->SetDevice(reply);
}

void LogAndStatus::JobStarted(const WorkJob& job) {
  if (statusLine_) statusLine_->JobStarted(job);
}

void LogAndStatus::JobFinished(const WorkJob& job, JobOutcome outcome) {
  if (statusLine_) statusLine_->JobFinished(job, outcome);
}

void LogAndStatus::BatchProgressed(const BatchProgress& batch) {
  if (statusLine_) statusLine_->BatchProgressed(batch);
}

bool LogAndStatus::BatchEnded(const BatchSummary& summary) {
  // Any refusal, timeout, restart or unsent write makes the batch unclean: for example one timeout
  // logs the summary in the error colour and returns false.
  const bool clean = summary.refused.empty() && summary.timedOut == 0 && summary.restarted == 0 &&
                     summary.notSent == 0;
  Append(BatchSummaryText(summary) + "\r\n", clean ? LogKind::kVerdict : LogKind::kError);
  if (statusLine_) statusLine_->BatchEnded(summary);
  return clean;
}

// A null owner or one without a status line gives a scope that does nothing.
LogAndStatus::QuestionScope::QuestionScope(LogAndStatus* logStatus)
    : line_(logStatus ? logStatus->statusLine() : nullptr) {
  if (line_) line_->QuestionOpen(true);
}

LogAndStatus::QuestionScope::~QuestionScope() {
  if (line_) line_->QuestionOpen(false);
}
