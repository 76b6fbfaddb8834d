// Five bars of rising height, as many filled as the signal has (0 to 5), coloured by how the
// answer looks; none filled and dimmed when the modem did not measure the signal. Drawn, so it
// needs no glyph of the font.
#pragma once

#include <QWidget>

#include <optional>

#include "session/operation_answers.h"

// Gives `widget` an answer's look: its "answerLook" property, which the style sheet colours.
void SetAnswerLook(QWidget* widget, AnswerLook look);

class SignalMeter : public QWidget {
 public:
  explicit SignalMeter(QWidget* parent);

  void Show(const std::optional<int>& bars, AnswerLook look);
  // The bars shown, nothing when the signal was not measured.
  std::optional<int> Bars() const { return bars_; }

  QSize sizeHint() const override { return {26, 16}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<int> bars_;
  AnswerLook look_ = AnswerLook::kEmpty;
};
