/*
 * Draws a clickable button itself instead of through the style sheet: a picture loaded from the
 * skin folder when the background image names one that loads, otherwise an arrow whose direction
 * and colour come from words in that name. Setting the background image calls OnBkImageChanged,
 * which refills the cached pixmap that paintEvent then draws. A click, by mouse or by Enter
 * through ClickOnEnter, is reported to the form context as "click". The "changed" property set by
 * the common attributes is painted here as a frame behind the content.
 */
#include "image_button.h"

#include <QPainter>
#include <QPainterPath>

#include "enter_click.h"
#include "form_context.h"
#include "form_state/skin_files.h"

namespace {

enum class Direction { Left, Right, Up, Down };

// The first match in the order left, up, down wins, so "left_down.png" points left; a name holding
// none of these words, such as "arrow.png", points right.
Direction DirectionOf(const std::string& name) {
  if (name.find("left") != std::string::npos) return Direction::Left;
  if (name.find("up") != std::string::npos) return Direction::Up;
  if (name.find("down") != std::string::npos) return Direction::Down;
  return Direction::Right;
}

}  // namespace

ImageButtonControl::ImageButtonControl(FormContext* context, QWidget* parent)
    : QAbstractButton(parent), ControlBase(this, context, "ButtonUI") {
  setCursor(Qt::PointingHandCursor);
  // A click takes the focus, so an edit being left reports "killfocus" before the "click".
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QAbstractButton::clicked, this, [this] { Context()->Notify("click", this); });
}

std::string ImageButtonControl::Text() const {
  return text().toStdString();
}

void ImageButtonControl::SetText(const std::string& text) {
  setText(QString::fromStdString(text));
}

void ImageButtonControl::OnBkImageChanged() {
  // Cleared first, so an empty name or one that fails to load falls back to the drawn arrow
  // instead of keeping the previous picture.
  image_ = QPixmap();
  const std::string& name = BkImage();
  if (!name.empty()) {
    // Inside the skin folder only, and no larger than a skin file.
    for (const std::string& file : {name, "images/" + name}) {
      // The name is tried as given, then under "images/"; the first file that both reads and
      // decodes is kept.
      QByteArray bytes;
      if (skin::ReadSkinFile(Context()->SkinDir(), file, &bytes, nullptr) &&
          image_.loadFromData(bytes)) {
        break;
      }
    }
  }
  // Repainted in every case, since paintEvent picks between picture and arrow from the pixmap just
  // set.
  update();
}

void ImageButtonControl::keyPressEvent(QKeyEvent* event) {
  // ClickOnEnter reports whether it handled the key; any other key keeps the base button's
  // handling.
  if (!ClickOnEnter(*this, event)) QAbstractButton::keyPressEvent(event);
}

void ImageButtonControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (property("changed").toBool()) {
    // What "Write" would change: the amber of a changed field in the style sheets, drawn here
    // because the style sheet does not paint this button.
    p.setPen(QPen(QColor(0xf5, 0x9e, 0x0b), 1.5));
    p.setBrush(QColor(0xff, 0xfb, 0xeb));
    // Inset by half the 1.5 pen width so the stroke stays inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
  }
  QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
  if (!image_.isNull()) {
    // Kept in proportion and centred: an 80x80 picture in a 40x20 area becomes 20x20, drawn 10
    // pixels either side of the area's centre.
    QPixmap scaled =
        image_.scaled(area.size().toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawPixmap(QPointF(area.center().x() - scaled.width() / 2.0,
                         area.center().y() - scaled.height() / 2.0),
                 scaled);
    // A picture replaces the arrow entirely, along with its hover, disabled and focus drawing.
    return;
  }
  // The word "enable" anywhere in the image name picks the blue arrow; any other name gives grey.
  bool on = BkImage().find("enable") != std::string::npos;
  QColor colour = on ? QColor(0x1f, 0x7a, 0xe0) : QColor(0xb4, 0xbc, 0xc8);
  if (underMouse() && isEnabled()) colour = colour.darker(115);
  if (!isEnabled()) colour.setAlpha(110);

  // The arrow is laid out pointing right in a unit box, then turned.
  Direction dir = DirectionOf(BkImage());
  bool vertical = dir == Direction::Up || dir == Direction::Down;
  qreal length = vertical ? area.height() : area.width();
  qreal thickness = vertical ? area.width() : area.height();
  // For a 60x20 area pointing right: length 60, thickness 20, head min(18, 27) = 18, shaft max(2,
  // 4.4) = 4.4.
  qreal head = std::min(thickness * 0.9, length * 0.45);
  qreal shaft = std::max(2.0, thickness * 0.22);
  QPainterPath path;
  // The path is centred on the origin so the rotation below turns it about the area's centre.
  path.moveTo(-length / 2, -shaft / 2);
  path.lineTo(length / 2 - head, -shaft / 2);
  path.lineTo(length / 2 - head, -head / 2);
  path.lineTo(length / 2, 0);
  path.lineTo(length / 2 - head, head / 2);
  path.lineTo(length / 2 - head, shaft / 2);
  path.lineTo(-length / 2, shaft / 2);
  path.closeSubpath();
  p.translate(area.center());
  // With y pointing down, a positive angle turns clockwise, so 90 degrees points the arrow down.
  switch (dir) {
    case Direction::Right:
      break;
    case Direction::Left:
      p.rotate(180);
      break;
    case Direction::Down:
      p.rotate(90);
      break;
    case Direction::Up:
      p.rotate(-90);
      break;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(path);
  if (hasFocus()) {
    // The rotation is dropped so the focus rectangle follows the widget's own edges.
    p.resetTransform();
    p.setPen(QPen(colour, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
}
