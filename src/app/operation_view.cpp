/*
 * Puts OperationAnswers on the Operation page's widgets. Install finds or builds one label for
 * each of the four query parts. Each job report from the session goes to answers_, and the page is
 * redrawn only when answers_ reports a change. Each Slot holds pointers into the Qt parent tree,
 * and nothing here deletes them. Refresh walks every part and skips parts that have no label. It
 * also hands the signal's view to the status line.
 */
#include "app/operation_view.h"

#include <QBoxLayout>
#include <QLabel>

#include "app/signal_meter.h"
#include "app/status_line.h"
#include "ui/state_view.h"

namespace {

// The hint that follows `button` in its row.
QWidget* HintAfter(QBoxLayout* row, QWidget* button) {
  // Scans only the items to the right of the button. Items without a widget, such as spacers or
  // nested layouts, give null and are passed over.
  for (int i = row->indexOf(button) + 1; i < row->count(); ++i) {
    QWidget* widget = row->itemAt(i)->widget();
    if (widget && widget->property("skinClass").toString() == "hint") return widget;
  }
  return nullptr;
}

}  // namespace

OperationView::OperationView(Form& form, StatusLine* statusLine)
    : form_(form), statusLine_(statusLine) {
  answers_.Clear();
}

void OperationView::Install() {
  // These four calls fill every entry of slots_, one per QueryPart. The second argument is the
  // button's control name; the third is the skin's place name, which is also the added label's
  // object name.
  InstallSlot(QueryPart::kSim, "CPIN", "SimAnswer");
  InstallSlot(QueryPart::kSignal, "CSQ", "SignalAnswer");
  InstallSlot(QueryPart::kFirmware, "GetVer", "FirmwareAnswer");
  InstallSlot(QueryPart::kNetwork, "AT+FINDNETMODE", "NetworkAnswer");
  // Runs once so that each added line starts in the answers' current state (hidden while empty,
  // with the hint showing) and the status line gets its signal.
  Refresh();
}

void OperationView::InstallSlot(QueryPart part, const char* button, const char* place) {
  Slot& slot = slots_[Index(part)];
  // A label given by the skin fills the slot by itself, with no cell, bars or hint, so Refresh
  // only sets its text and look.
  if (auto* own = WidgetOf<QLabel>(form_.Find(place))) {
    slot.label = own;
    return;
  }
  QWidget* buttonWidget = WidgetOf(form_, button);
  QWidget* row = buttonWidget ? buttonWidget->parentWidget() : nullptr;
  auto* rowLayout = row ? qobject_cast<QBoxLayout*>(row->layout()) : nullptr;
  // Leaves the slot empty when the button is missing, its parent has no box layout, or the button
  // is not directly in that row. Refresh then skips the part.
  if (!rowLayout || rowLayout->indexOf(buttonWidget) < 0) return;
  slot.cell = new QWidget(row);
  slot.cell->setObjectName(QString(place) + "Line");
  auto* line = new QHBoxLayout(slot.cell);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  // Only the signal part gets a meter, placed to the left of its label.
  if (part == QueryPart::kSignal) {
    slot.bars = new SignalMeter(slot.cell);
    line->addWidget(slot.bars, 0, Qt::AlignVCenter);
  }
  slot.label = new QLabel(slot.cell);
  slot.label->setObjectName(place);
  slot.label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  line->addWidget(slot.label, 1);
  slot.hint = HintAfter(rowLayout, buttonWidget);
  // The hint's text becomes the cell's tooltip, because Refresh hides the hint whenever the answer
  // line is showing.
  if (auto* hint = qobject_cast<QLabel*>(slot.hint)) slot.cell->setToolTip(hint->text());
  // Placed right after the button, ahead of the hint, and hidden until there is something to show.
  rowLayout->insertWidget(rowLayout->indexOf(buttonWidget) + 1, slot.cell);
  slot.cell->setVisible(false);
}

void OperationView::JobStarted(const WorkJob& job) {
  // Each report redraws only when answers_ returns true, so a report that changes nothing costs no
  // repaint.
  if (answers_.Started(job)) Refresh();
}

void OperationView::JobReplied(const WorkJob& job, const std::string& reply) {
  if (answers_.Replied(job, reply)) Refresh();
}

void OperationView::JobFinished(const WorkJob& job, JobOutcome outcome) {
  if (answers_.Finished(job, outcome)) Refresh();
}

void OperationView::JobsDropped(const std::vector<WorkJob>& jobs) {
  if (answers_.Dropped(jobs)) Refresh();
}

void OperationView::PortClosed() {
  // Clears and redraws unconditionally, so the last connection's answers leave the page and the
  // status line at once.
  answers_.Clear();
  Refresh();
}

void OperationView::Refresh() {
  for (QueryPart part : kQueryParts) {
    const Slot& slot = slots_[Index(part)];
    if (!slot.label) continue;
    const AnswerView view = answers_.View(part);
    // Any look other than empty counts as shown, so a query still being asked already replaces the
    // hint with its line.
    const bool shown = view.look != AnswerLook::kEmpty;
    slot.label->setText(QString::fromStdString(view.text));
    SetAnswerLook(slot.label, view.look);
    if (slot.bars) {
      slot.bars->Show(view.bars, view.look);
      // Bars for an answer only; a signal not measured has them all empty.
      slot.bars->setVisible(view.answered);
    }
    // A label given by the skin has no cell or hint, so for it only the text and look change.
    if (slot.cell) slot.cell->setVisible(shown);
    if (slot.hint) slot.hint->setVisible(!shown);
  }
  // The status line is optional; when it is null, the page alone shows the signal.
  if (statusLine_) statusLine_->SetSignal(answers_.StatusSignal());
}
