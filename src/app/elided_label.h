// A one-line label whose text, when longer than the label is wide, ends in "…" with the whole
// text in its tooltip. Its height never changes with its text, so what is shown below it never
// moves when a text appears or grows.
#pragma once

#include <QLabel>
#include <QString>

class ElidedLabel : public QLabel {
 public:
  explicit ElidedLabel(QWidget* parent);

  void SetFullText(const QString& text);
  const QString& FullText() const { return full_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();

  QString full_;
};
