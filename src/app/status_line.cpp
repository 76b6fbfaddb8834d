/*
 * Builds and updates the status bar: port, connection state, device type and version, signal text
 * with its meter, the current job's progress, and a Cancel button shown during write batches. Job
 * and batch reports set jobKind_, batchActive_ and the counters, and a 200 ms tick calls Refresh
 * to redraw the progress text from them. A batch keeps one clock across its writes and suppresses
 * each write's finish text until BatchEnded shows a summary. While a question is open the tick
 * stops and the job text is cleared. SetState with kClosed resets all job and batch tracking.
 */
#include "app/status_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <cstdio>

#include "app/signal_meter.h"
#include "domain/secrets.h"
#include "texts/language.h"

namespace {

constexpr const char* kSection = "LogAndStatus";

std::string Lang(const char* key) {
  return LanguageText(kSection, key, "");
}

// Formats with one decimal digit; for example, 12.34 gives "12.3".
std::string OneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Decimal kilobytes: 15360 bytes gives "15.4".
std::string Kilobytes(size_t bytes) {
  return OneDecimal(static_cast<double>(bytes) / 1000.0);
}

// Requests whose reply is the whole configuration. These show bytes received while running and are
// named as a read when they finish.
bool IsShowRequest(JobKind kind) {
  return kind == JobKind::kShow || kind == JobKind::kSaveToFile || kind == JobKind::kLoadFromFile;
}

// The command as the user would recognise it: without its line ends, a password as "****".
std::string CommandText(std::string command) {
  // Leading line ends are dropped, then the first remaining line end cuts off the rest, so
  // "\r\nAT+CSQ\r\n" shows as "AT+CSQ".
  while (!command.empty() && (command.front() == '\r' || command.front() == '\n'))
    command.erase(0, 1);
  const size_t end = command.find_first_of("\r\n");
  if (end != std::string::npos) command.resize(end);
  return MaskSecrets(command);
}

}  // namespace

// Polishing again after the property change makes the style sheet pick up the new state look.
void SetStateLook(QWidget* label, const char* look) {
  label->setProperty("deviceState", look);
  label->style()->unpolish(label);
  label->style()->polish(label);
}

// The marker starts with "\n", so a label is found only at the start of a line after the first.
// For example, "\nDevice Type: X10  \r\n" with label "Device Type" gives " X10": trailing spaces
// are trimmed and the leading space is kept. A missing label gives an empty string.
std::string ShowReplyValue(const std::string& reply, const std::string& label) {
  const std::string marker = "\n" + label + ":";
  const size_t at = reply.find(marker);
  if (at == std::string::npos) return {};
  const size_t from = at + marker.size();
  const size_t end = reply.find_first_of("\r\n", from);
  std::string value = reply.substr(from, end == std::string::npos ? end : end - from);
  while (!value.empty() && value.back() == ' ') value.pop_back();
  return value;
}

// Starts with the written-of-total sentence, then appends a "; "-separated part for each nonzero
// count. For example, refused names A and B add the refused text with count 2 and names "A, B".
std::string BatchSummaryText(const BatchSummary& s) {
  std::string text =
      FillText(Lang(s.cancelled ? "BatchCancelled" : "BatchWritten"),
               {{"written", std::to_string(s.written)}, {"total", std::to_string(s.total)}});
  if (!s.refused.empty()) {
    std::string names;
    for (const std::string& name : s.refused) names += (names.empty() ? "" : ", ") + name;
    text += "; " + FillText(Lang("BatchRefused"),
                            {{"count", std::to_string(s.refused.size())}, {"names", names}});
  }
  if (s.timedOut > 0)
    text += "; " + FillText(Lang("BatchTimedOut"), {{"count", std::to_string(s.timedOut)}});
  if (s.restarted > 0)
    text += "; " + FillText(Lang("BatchRestarted"), {{"count", std::to_string(s.restarted)}});
  if (s.notSent > 0)
    text += "; " + FillText(Lang("BatchNotSent"), {{"count", std::to_string(s.notSent)}});
  return text;
}

// Maps the connection state to the look word that SetStateLook sets; closing shows as closed.
const char* StateLook(ConnectionState state) {
  switch (state) {
    case ConnectionState::kLoggedIn:
      return "config";
    case ConnectionState::kWaitingForDevice:
      return "waiting";
    case ConnectionState::kClosed:
    case ConnectionState::kClosing:
      break;
  }
  return "closed";
}

StatusLine::StatusLine(QWidget* parent) : QFrame(parent) {
  setObjectName("StatusLine");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 3, 12, 3);
  row->setSpacing(14);
  auto label = [this, row](const char* name, int stretch) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(l, stretch);
    return l;
  };
  port_ = label("StatusPort", 0);
  state_ = label("StatusState", 0);
  device_ = label("StatusDevice", 0);
  signalBars_ = new SignalMeter(this);
  signalBars_->setObjectName("StatusSignalMeter");
  row->addWidget(signalBars_, 0, Qt::AlignVCenter);
  signal_ = label("StatusSignal", 0);
  job_ = label("StatusJob", 1);
  // The button stays hidden until a batch reports progress.
  cancel_ = new QPushButton(QString::fromStdString(Lang("Cancel")), this);
  cancel_->setObjectName("CancelBatch");
  cancel_->setToolTip(QString::fromStdString(Lang("CancelTip")));
  cancel_->setVisible(false);
  row->addWidget(cancel_);
  QObject::connect(cancel_, &QPushButton::clicked, [this] {
    if (onCancel) onCancel();
  });
  // While a job or batch runs, the tick redraws the job text; job and batch reports start and stop
  // it.
  tick_.setInterval(200);
  QObject::connect(&tick_, &QTimer::timeout, [this] { Refresh(); });
  // Starts with no port, the closed state, no device text and an empty signal.
  SetConnection("", "", "");
  SetState(ConnectionState::kClosed);
  device_->setVisible(false);
  SetSignal({});
}

void StatusLine::SetConnection(const std::string& port, const std::string& baud,
                               const std::string& code) {
  port_->setText(
      QString::fromStdString(port.empty() ? Lang("PortNone") : port + " · " + baud + " · " + code));
}

void StatusLine::SetState(ConnectionState state, bool maybeInSettingMode) {
  // Once logged in, the maybe-in-setting-mode flag is ignored. Otherwise it takes precedence over
  // waiting and closed and uses the failed look.
  const bool maybe = maybeInSettingMode && state != ConnectionState::kLoggedIn;
  const char* key = state == ConnectionState::kLoggedIn           ? "StateConfig"
                    : maybe                                       ? "StateMaybeConfig"
                    : state == ConnectionState::kWaitingForDevice ? "StateWaiting"
                                                                  : "StateClosed";
  state_->setText(QString::fromStdString(Lang(key)));
  SetStateLook(state_, maybe ? "failed" : StateLook(state));
  // Only kClosed resets job and batch tracking; kClosing leaves it running.
  if (state == ConnectionState::kClosed) {
    tick_.stop();
    jobKind_ = JobKind::kAwaitNothing;
    batchActive_ = false;
    cancel_->setVisible(false);
  }
}

void StatusLine::SetDevice(const std::string& reply) {
  // Only a reply over 1000 bytes counts as a full read and becomes the expected size in later
  // reading progress. A shorter reply keeps the previous estimate.
  if (reply.size() > 1000) expectedShowBytes_ = reply.size();
  const std::string type = ShowReplyValue(reply, "Device Type");
  // Firmware releases name the line differently.
  std::string version = ShowReplyValue(reply, "Software Version");
  // The second label is tried only when the first gives nothing.
  if (version.empty()) version = ShowReplyValue(reply, "Firmware version");
  std::string text;
  if (!type.empty()) text = type;
  // The two parts are joined with " · " only when both are found. When neither is found, the
  // device field is hidden.
  if (!version.empty()) text += (text.empty() ? "" : " · ") + version;
  device_->setText(QString::fromStdString(text));
  device_->setVisible(!text.empty());
}

void StatusLine::SetSignal(const AnswerView& signal) {
  // The text shows for any look but empty, while the meter follows `answered`, so a query being
  // asked shows text without bars.
  const bool shown = signal.look != AnswerLook::kEmpty;
  signal_->setText(QString::fromStdString(signal.text));
  SetAnswerLook(signal_, signal.look);
  signal_->setVisible(shown);
  signalBars_->Show(signal.bars, signal.look);
  signalBars_->setVisible(signal.answered);
}

void StatusLine::JobStarted(const WorkJob& job) {
  jobKind_ = job.kind;
  jobCommand_ = CommandText(job.command);
  received_ = 0;
  // Inside a batch the clock keeps running from the batch's start, while received_ still restarts
  // with each job.
  if (!batchActive_) clock_.start();
  tick_.start();
  Refresh();
}

void StatusLine::Received(size_t bytes) {
  // Bytes that arrive when no job is running are not counted.
  if (jobKind_ == JobKind::kAwaitNothing) return;
  received_ += bytes;
  // Redrawn by the tick: thousands of small chunks cost one text each 200 ms.
}

void StatusLine::JobFinished(const WorkJob& job, JobOutcome outcome) {
  if (batchActive_ && job.kind == JobKind::kWrite) return;  // the batch tells its own story
  // Show requests are named as a read; other jobs by their cleaned command.
  const std::string what = IsShowRequest(job.kind) ? Lang("JobReadName") : CommandText(job.command);
  // Any outcome other than completed or failed is reported as timed out.
  const char* key = outcome == JobOutcome::kCompleted ? "JobDone"
                    : outcome == JobOutcome::kFailed  ? "JobRefused"
                                                      : "JobTimedOut";
  std::string text = FillText(Lang(key), {{"job", what}, {"seconds", OneDecimal(Seconds())}});
  // The size is added only for a completed read.
  if (IsShowRequest(job.kind) && outcome == JobOutcome::kCompleted)
    text += " · " + Kilobytes(received_) + " KB";
  jobKind_ = JobKind::kAwaitNothing;
  // Inside a batch the tick keeps running for the batch's progress text.
  if (!batchActive_) tick_.stop();
  job_->setText(QString::fromStdString(text));
}

void StatusLine::BatchProgressed(const BatchProgress& batch) {
  // The first progress report of a batch starts its clock and tick; later reports only update the
  // counts.
  if (!batchActive_) {
    batchActive_ = true;
    clock_.start();
    tick_.start();
  }
  batchDone_ = batch.Done();
  batchTotal_ = batch.Total();
  cancel_->setVisible(true);
  // Once the batch has been cancelled, the button stays visible but disabled.
  cancel_->setEnabled(!batch.Summary().cancelled);
  Refresh();
}

void StatusLine::BatchEnded(const BatchSummary& summary) {
  batchActive_ = false;
  jobKind_ = JobKind::kAwaitNothing;
  tick_.stop();
  cancel_->setVisible(false);
  job_->setText(
      QString::fromStdString(BatchSummaryText(summary) + " · " + OneDecimal(Seconds()) + " s"));
}

// When the question opens, the tick stops and the job text clears, so progress is not drawn under
// it. When it closes, the tick resumes only if a job or batch is still running.
void StatusLine::QuestionOpen(bool open) {
  asking_ = open;
  if (open) {
    tick_.stop();
    job_->clear();
    return;
  }
  if (batchActive_ || jobKind_ != JobKind::kAwaitNothing) {
    tick_.start();
    Refresh();
  }
}

double StatusLine::Seconds() const {
  // Zero until a job or batch first starts the clock.
  return clock_.isValid() ? static_cast<double>(clock_.elapsed()) / 1000.0 : 0.0;
}

void StatusLine::Refresh() {
  // Tick calls that are still queued while a question is open change nothing.
  if (asking_) return;
  const std::string seconds = OneDecimal(Seconds());
  std::string text;
  if (batchActive_) {
    // The write being sent is counted: "1 of 12" while the first one is on the line.
    const int current = batchDone_ < batchTotal_ ? batchDone_ + 1 : batchTotal_;
    text = FillText(Lang("JobWriting"), {{"done", std::to_string(current)},
                                         {"total", std::to_string(batchTotal_)},
                                         {"seconds", seconds}});
  } else if (IsShowRequest(jobKind_)) {
    // Progress is measured against the size of the last full read seen by SetDevice.
    text = FillText(Lang("JobReading"), {{"received", Kilobytes(received_)},
                                         {"expected", Kilobytes(expectedShowBytes_)},
                                         {"seconds", seconds}});
  } else if (jobKind_ != JobKind::kAwaitNothing) {
    text = FillText(Lang("JobRunning"), {{"command", jobCommand_}, {"seconds", seconds}});
  } else {
    // With nothing running, the last finish or summary text stays as it is.
    return;
  }
  job_->setText(QString::fromStdString(text));
}

std::string StatusLine::Text() const {
  // Joins the fields with " | ". The device is included only when it has text and the signal only
  // when it is not hidden; the job field always comes last, even when empty.
  std::string text = port_->text().toStdString() + " | " + state_->text().toStdString();
  if (!device_->text().isEmpty()) text += " | " + device_->text().toStdString();
  if (!signal_->isHidden()) text += " | " + signal_->text().toStdString();
  return text + " | " + job_->text().toStdString();
}
