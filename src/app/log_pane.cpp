/*
 * Turns the skin's plain text pane into a coloured log that can be searched and saved. Append
 * records each piece as an Entry and Show draws it: secrets masked (received chunks through the
 * streaming masker, program lines whole), time stamp and line flow added by LogDisplayPiece, then
 * one insertion at the end. Switching time stamps or "Show secrets" replays every kept Entry
 * through Redraw, so earlier lines change too. Find and SaveTo read the drawn text, so they see
 * exactly what is shown. InstallTools and InstallSplitter only rearrange widgets around the pane.
 */
#include "app/log_pane.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "app/file_dialog.h"
#include "texts/atomic_file.h"
#include "texts/language.h"

namespace {

constexpr const char* kSection = "LogAndStatus";

QString Text(const char* key) {
  return QString::fromStdString(LanguageText(kSection, key, ""));
}

struct KindLook {
  LogKind kind;
  const char* colour;
  bool bold;
  bool italic;
};

// Device bytes in the pane's own text colour; what the program did around them stands out.
constexpr KindLook kLooks[] = {
    {LogKind::kProgram, "#475569", false, true},   {LogKind::kSent, "#1d4ed8", false, false},
    {LogKind::kReceived, "#0f172a", false, false}, {LogKind::kVerdict, "#15803d", true, false},
    {LogKind::kError, "#b91c1c", true, false},
};

// Finds the kind in kLooks; a kind missing from the table gets a default format.
QTextCharFormat MakeFormat(LogKind kind) {
  QTextCharFormat format;
  for (const KindLook& look : kLooks) {
    if (look.kind != kind) continue;
    format.setForeground(QColor(look.colour));
    format.setFontWeight(look.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(look.italic);
  }
  return format;
}

const QTextCharFormat& FormatOf(LogKind kind) {
  static const QTextCharFormat formats[] = {
      MakeFormat(LogKind::kProgram), MakeFormat(LogKind::kSent), MakeFormat(LogKind::kReceived),
      MakeFormat(LogKind::kVerdict), MakeFormat(LogKind::kError)};
  // Indexed by the enum's value, so this array's order must follow LogKind's numbering.
  return formats[static_cast<int>(kind)];
}

}  // namespace

LogPane::LogPane(QPlainTextEdit* edit, int limit) : edit_(edit), limit_(limit) {
  // Without undo, inserted log text builds no undo history.
  edit_->setUndoRedoEnabled(false);
  follow_.setSingleShot(true);
  // Zero delay fires once the event loop comes round, so many appends in one pass scroll the view
  // only once.
  follow_.setInterval(0);
  QObject::connect(&follow_, &QTimer::timeout, [this] {
    QScrollBar* bar = edit_->verticalScrollBar();
    bar->setValue(bar->maximum());
  });
}

void LogPane::Append(const std::string& text, LogKind kind) {
  if (text.empty()) return;
  const int now = QTime::currentTime().msecsSinceStartOfDay();
  // A full pane is cleared rather than trimmed: the log starts again with this text.
  if (shownLength_ + static_cast<long long>(text.size()) >= limit_ - 1) Clear();
  entries_.push_back({kind, now, text});
  Show(entries_.back());
}

void LogPane::Show(const Entry& entry) {
  // The entry's own time is used, so a redraw keeps the times the lines first had.
  const std::string stamp = timestamps_ ? LogStamp(entry.msecsOfDay) : std::string();
  // The device's bytes come in chunks that may cut a password's line anywhere; the program's own
  // lines are whole.
  const std::string text = revealSecrets_                     ? entry.text
                           : entry.kind == LogKind::kReceived ? deviceSecrets_.Feed(entry.text)
                                                              : MaskSecrets(entry.text);
  QString shown = QString::fromStdString(LogDisplayPiece(text, entry.kind, flow_, stamp));
  const qsizetype room = static_cast<qsizetype>(limit_) - shownLength_;
  if (room <= 0 || shown.isEmpty()) return;
  // Truncation keeps shownLength_ from passing limit_; once room is gone, later entries draw
  // nothing until a clear.
  if (shown.size() > room) shown.truncate(room);
  // The view follows new lines unless the user scrolled up to read; it moves once for a burst of
  // appends, when the event loop comes round.
  if (!follow_.isActive()) {
    const QScrollBar* bar = edit_->verticalScrollBar();
    // Checked before inserting: the view follows only when it was within two steps of the bottom.
    if (bar->value() >= bar->maximum() - 2) follow_.start();
  }
  QTextCursor cursor(edit_->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(shown, FormatOf(entry.kind));
  // Counted in QString units, the same units as room above.
  shownLength_ += static_cast<int>(shown.size());
}

void LogPane::Clear() {
  entries_.clear();
  // Resetting the flow and the secret stream keeps a piece cut at the clear from being joined to
  // what came before.
  flow_ = {};
  deviceSecrets_.Reset();
  shownLength_ = 0;
  edit_->clear();
}

void LogPane::SetTimestamps(bool on) {
  if (on == timestamps_) return;
  timestamps_ = on;
  // Keeps the box in step when called from code; its toggled signal comes back here and stops at
  // the equality test.
  if (timestampBox_ && timestampBox_->isChecked() != on) timestampBox_->setChecked(on);
  Redraw();
}

void LogPane::SetRevealSecrets(bool on) {
  if (on == revealSecrets_) return;
  revealSecrets_ = on;
  if (secretsBox_ && secretsBox_->isChecked() != on) secretsBox_->setChecked(on);
  Redraw();
}

void LogPane::Redraw() {
  // Moved out first because Clear empties entries_; replaying from a reset secret stream masks the
  // received chunks as they were joined the first time.
  const std::vector<Entry> entries = std::move(entries_);
  Clear();
  entries_ = entries;
  for (const Entry& entry : entries_) Show(entry);
}

bool LogPane::Find(const QString& text, bool backward) {
  if (text.isEmpty()) return false;
  const QTextDocument::FindFlags flags =
      backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
  QTextDocument* doc = edit_->document();
  // Searches from the current cursor; failing that, again from the start (or the end when
  // backward), which gives the wrap-around.
  QTextCursor found = doc->find(text, edit_->textCursor(), flags);
  if (found.isNull()) {
    QTextCursor from(doc);
    if (backward) from.movePosition(QTextCursor::End);
    found = doc->find(text, from, flags);
  }
  if (found.isNull()) {
    QTextCursor cursor = edit_->textCursor();
    cursor.clearSelection();
    edit_->setTextCursor(cursor);
    return false;
  }
  edit_->setTextCursor(found);
  edit_->ensureCursorVisible();
  return true;
}

bool LogPane::SaveTo(const std::string& path, std::string* error) const {
  // The drawn text, so masked secrets stay masked in the file unless shown.
  const std::string bytes = edit_->toPlainText().toStdString() + "\n";
  return WriteFileAtomically(path, bytes, error);
}

std::string LogPane::AskSavePath() const {
  if (askSavePath) return askSavePath();
  // The default name sits in the home directory and carries the current date and time.
  const QString name = QDir::home().filePath(
      "dtu-log-" + QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss") + ".txt");
  return AskFilePath(edit_->window(), Text("SaveLogTitle"), name, Text("SaveLogFilter"), true)
      .toStdString();
}

void LogPane::OnSaveClicked() {
  const std::string path = AskSavePath();
  if (path.empty()) return;
  std::string error;
  if (SaveTo(path, &error)) {
    if (savedNotice) savedNotice(path);
  } else if (saveFailed) {
    // The report is the path, then the error text when there is one.
    saveFailed(path + (error.empty() ? "" : ": " + error));
  }
}

void LogPane::InstallTools(QBoxLayout* tools) {
  QWidget* toolRow = tools->parentWidget();
  // How the log is shown (time stamps, secrets, find) takes a row of its own above the tools
  // that act on it, so that neither is cut short in the smallest window.
  QBoxLayout* viewRow = tools;
  QWidget* viewParent = toolRow;
  QWidget* group = toolRow ? toolRow->parentWidget() : nullptr;
  // A separate row above is made only when the tool row sits in a box layout of its parent;
  // otherwise all four controls go in front of the tools in one row.
  if (auto* column = group ? qobject_cast<QBoxLayout*>(group->layout()) : nullptr;
      column && column->indexOf(toolRow) >= 0) {
    viewParent = new QWidget(group);
    viewParent->setObjectName("LogViewTools");
    auto* row = new QHBoxLayout(viewParent);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(tools->spacing());
    // Inserted at the tool row's index, so it comes just above it.
    column->insertWidget(column->indexOf(toolRow), viewParent);
    viewRow = row;
  }

  timestampBox_ = new QCheckBox(Text("Timestamps"), viewParent);
  timestampBox_->setObjectName("LogTimestamps");
  timestampBox_->setToolTip(Text("TimestampsTip"));
  QObject::connect(timestampBox_, &QCheckBox::toggled, [this](bool on) { SetTimestamps(on); });

  secretsBox_ = new QCheckBox(Text("ShowSecrets"), viewParent);
  secretsBox_->setObjectName("LogShowSecrets");
  secretsBox_->setToolTip(Text("ShowSecretsTip"));
  QObject::connect(secretsBox_, &QCheckBox::toggled, [this](bool on) { SetRevealSecrets(on); });

  findBox_ = new QLineEdit(viewParent);
  findBox_->setObjectName("LogFind");
  findBox_->setPlaceholderText(Text("FindPlaceholder"));
  findBox_->setClearButtonEnabled(true);
  findBox_->setMaximumWidth(260);
  auto markFound = [this](bool found) {
    // Red only when there is text that was not found; an empty box shows normally.
    findBox_->setStyleSheet(found || findBox_->text().isEmpty() ? QString()
                                                                : "background: #fee2e2;");
  };
  QObject::connect(findBox_, &QLineEdit::textEdited, [this, markFound](const QString& text) {
    // Typing searches again from the start of the current match.
    QTextCursor cursor = edit_->textCursor();
    // Collapsing the selection to its start lets a longer search text match at the same place
    // instead of skipping past it.
    cursor.setPosition(cursor.selectionStart());
    edit_->setTextCursor(cursor);
    markFound(Find(text));
  });
  QObject::connect(findBox_, &QLineEdit::returnPressed,
                   [this, markFound] { markFound(Find(findBox_->text())); });

  saveButton_ = new QPushButton(Text("SaveLog"), toolRow);
  saveButton_->setObjectName("SaveLog");
  saveButton_->setToolTip(Text("SaveLogTip"));
  QObject::connect(saveButton_, &QPushButton::clicked, [this] { OnSaveClicked(); });

  if (viewRow == tools) {
    tools->insertWidget(0, timestampBox_);
    tools->insertWidget(1, secretsBox_);
    tools->insertWidget(2, findBox_, 1);
    tools->insertWidget(3, saveButton_);
  } else {
    viewRow->addWidget(timestampBox_);
    viewRow->addWidget(secretsBox_);
    viewRow->addStretch(1);
    viewRow->addWidget(findBox_, 1);
    tools->insertWidget(0, saveButton_);
  }
  // Tab follows the rows as they read: the log, its view, then the tools left to right (the
  // skin's "Clear log" was made first and would come first).
  QWidget* previous = edit_;
  for (QWidget* next : {static_cast<QWidget*>(timestampBox_), static_cast<QWidget*>(secretsBox_),
                        static_cast<QWidget*>(findBox_), static_cast<QWidget*>(saveButton_)}) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  }
  // The skin's "Clear" button, when found, comes after "Save log…".
  if (QWidget* clear = toolRow ? toolRow->findChild<QWidget*>("Clear") : nullptr)
    QWidget::setTabOrder(previous, clear);
}

QSplitter* LogPane::InstallSplitter(QWidget* upper, QWidget* lower) {
  QWidget* parent = upper ? upper->parentWidget() : nullptr;
  auto* layout = parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr;
  if (!layout || !lower || lower->parentWidget() != parent) return nullptr;
  const int at = layout->indexOf(upper);
  const int lowerAt = layout->indexOf(lower);
  if (at < 0 || lowerAt <= at) return nullptr;
  // A lower widget not yet laid out has height 0, so its maximum height stands in.
  const int lowerHeight = lower->height() > 0 ? lower->height() : lower->maximumHeight();
  // The spacing between the two goes; the splitter's handle takes its place.
  for (int i = lowerAt - 1; i > at; --i) {
    QLayoutItem* item = layout->itemAt(i);
    // takeAt removes the spacer from the layout and delete frees it.
    if (item && item->spacerItem()) delete layout->takeAt(i);
  }
  auto* splitter = new QSplitter(Qt::Vertical, parent);
  splitter->setObjectName("LogSplitter");
  splitter->setChildrenCollapsible(false);
  splitter->setHandleWidth(12);
  // The splitter takes upper's place with stretch 1; adding the two widgets to it moves them out
  // of the layout.
  layout->insertWidget(at, splitter, 1);
  splitter->addWidget(upper);
  splitter->addWidget(lower);
  lower->setMinimumHeight(90);
  // The lower widget's height cap is lifted so the handle can give it more room.
  lower->setMaximumHeight(QWIDGETSIZE_MAX);
  upper->setMinimumHeight(120);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  // Page gets 1000 and the log its height when between 1 and 1999, else 200; the splitter scales
  // these proportions to its real height.
  splitter->setSizes({1000, lowerHeight > 0 && lowerHeight < 2000 ? lowerHeight : 200});
  return splitter;
}
