/*
 * Composes the warning texts for a factory reset and a language switch, and shows them in modal
 * boxes titled with the program name. The texts' \r\n breaks become plain newlines for display.
 * The yes/no box and the save/discard/cancel box both default to their declining button (No or
 * Cancel), so Enter or Escape never confirms. The Make functions return the box without showing
 * it. The Ask functions run the box and map the button pressed to a bool or an UnsavedChoice.
 */
#include "app/confirmations.h"

#include <QPushButton>

#include "app/title_texts.h"
#include "texts/language.h"

namespace {

// Each detail starts on a line of its own after the question text.
std::string Line(const char* key, const std::string& value) {
  return "\r\n" + LanguageText("Everyday", key, ": ") + value;
}

}  // namespace

std::string FactoryResetQuestion(const std::string& deviceType, const std::string& port) {
  // A device that has not been read (empty type) is named by a stock text rather than left blank.
  // An empty port adds no Port line at all.
  const std::string type =
      deviceType.empty() ? LanguageText("Everyday", "DeviceNotRead", "") : deviceType;
  return LanguageText("Everyday", "FactoryAsk", "\r\n") + Line("Device", type) +
         (port.empty() ? std::string() : Line("Port", port));
}

std::string LanguageSwitchQuestion(const std::string& port) {
  return LanguageText("Everyday", "SwitchAsk", "\r\n") +
         (port.empty() ? std::string() : Line("Port", port));
}

std::unique_ptr<QMessageBox> MakeQuestionBox(QWidget* parent, const std::string& text) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setIcon(QMessageBox::Warning);
  box->setWindowTitle(QString::fromLatin1(kProgramName));
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  box->setText(shown);
  box->addButton(QString::fromStdString(LanguageText("Everyday", "Yes", "")), QMessageBox::YesRole);
  QPushButton* no = box->addButton(QString::fromStdString(LanguageText("Everyday", "No", "")),
                                   QMessageBox::NoRole);
  box->setDefaultButton(no);
  box->setEscapeButton(no);
  return box;
}

bool AskQuestion(QWidget* parent, const std::string& text) {
  std::unique_ptr<QMessageBox> box = MakeQuestionBox(parent, text);
  box->exec();
  // No is also the escape button, so Escape or closing the box clicks No. Anything but the Yes
  // button therefore returns false.
  return box->buttonRole(box->clickedButton()) == QMessageBox::YesRole;
}

std::unique_ptr<QMessageBox> MakeUnsavedBox(QWidget* parent, const std::string& text) {
  auto box = std::make_unique<QMessageBox>(parent);
  box->setIcon(QMessageBox::Warning);
  box->setWindowTitle(QString::fromLatin1(kProgramName));
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  box->setText(shown);
  box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  const struct {
    QMessageBox::StandardButton button;
    const char* key;
  } kWords[] = {{QMessageBox::Save, "SaveButton"},
                {QMessageBox::Discard, "DiscardButton"},
                {QMessageBox::Cancel, "Cancel"}};
  for (const auto& word : kWords) {
    const std::string label = LanguageText("Profile", word.key, "");
    // A label missing from the language texts keeps Qt's own label instead of leaving an empty
    // button.
    if (QAbstractButton* button = box->button(word.button); button && !label.empty())
      button->setText(QString::fromStdString(label));
  }
  box->setDefaultButton(QMessageBox::Cancel);
  box->setEscapeButton(QMessageBox::Cancel);
  return box;
}

UnsavedChoice AskUnsaved(QWidget* parent, const std::string& text) {
  std::unique_ptr<QMessageBox> box = MakeUnsavedBox(parent, text);
  switch (box->exec()) {
    case QMessageBox::Save:
      return UnsavedChoice::kSave;
    case QMessageBox::Discard:
      return UnsavedChoice::kDiscard;
    // Escape and closing the box both give Cancel, and any other result is also mapped to kCancel.
    default:
      return UnsavedChoice::kCancel;
  }
}
