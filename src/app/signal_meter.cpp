/*
 * Draws the signal meter and gives widgets an answer's look. Show stores a bar count and a look
 * and asks for a repaint, and paintEvent draws five bars from them.
 */
#include "app/signal_meter.h"

#include <QPainter>
#include <QStyle>

namespace {

// Good is green, warning amber, bad and failed red. Asking and empty fall through to grey.
QColor FillOf(AnswerLook look) {
  switch (look) {
    case AnswerLook::kGood:
      return QColor(0x16, 0xa3, 0x4a);
    case AnswerLook::kWarning:
      return QColor(0xd9, 0x77, 0x06);
    case AnswerLook::kBad:
    case AnswerLook::kFailed:
      return QColor(0xdc, 0x26, 0x26);
    case AnswerLook::kAsking:
    case AnswerLook::kEmpty:
      break;
  }
  return QColor(0x94, 0xa3, 0xb8);
}

}  // namespace

void SetAnswerLook(QWidget* widget, AnswerLook look) {
  widget->setProperty("answerLook", AnswerLookWord(look));
  // Unpolishing and polishing again makes the style sheet apply the new property value at once.
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
}

SignalMeter::SignalMeter(QWidget* parent) : QWidget(parent) {
  setObjectName("SignalMeter");
  setFixedSize(sizeHint());
}

void SignalMeter::Show(const std::optional<int>& bars, AnswerLook look) {
  bars_ = bars;
  look_ = look;
  // The count is also set as the "bars" property, -1 when unmeasured.
  setProperty("bars", bars ? *bars : -1);
  update();
}

void SignalMeter::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing, false);
  constexpr int kCount = 5;
  constexpr int kGap = 1;
  // At the fixed 26×16 size: bar width is (26 − 4) / 5 = 4, and the heights are 16·(i+1)/5
  // truncated, giving 3, 6, 9, 12 and 16.
  const int barWidth = (width() - (kCount - 1) * kGap) / kCount;
  const QColor filled = FillOf(look_);
  const QColor empty(0xcb, 0xd5, 0xe1);
  for (int i = 0; i < kCount; ++i) {
    const int h = height() * (i + 1) / kCount;
    const QRect bar(i * (barWidth + kGap), height() - h, barWidth, h);
    // Bar i is filled when i is below the count, so a count of 3 fills the three shortest bars;
    // with no count, none are filled.
    painter.fillRect(bar, bars_ && i < *bars_ ? filled : empty);
  }
}
