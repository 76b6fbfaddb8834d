/*
 * Builds a modal dialog on the stack that lists the entries in the order given, with the first row
 * already selected, and returns the chosen row as an index into that same vector. The list, label
 * and buttons are owned by the dialog and go with it when the function returns.
 */
#include "app/backup_choice_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "texts/language.h"

std::optional<size_t> AskBackup(QWidget* parent, const std::vector<std::string>& entries) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QString::fromStdString(LanguageText("Backup", "RestoreTitle", "")));
  auto* column = new QVBoxLayout(&dialog);
  auto* prompt =
      new QLabel(QString::fromStdString(LanguageText("Backup", "RestorePrompt", "")), &dialog);
  prompt->setWordWrap(true);
  column->addWidget(prompt);
  auto* list = new QListWidget(&dialog);
  list->setObjectName("Backups");
  for (const std::string& entry : entries) list->addItem(QString::fromStdString(entry));
  // Preselecting row 0 lets OK pick the first entry without a click. With no entries the current
  // row stays -1, so the return below gives nullopt even on OK.
  list->setCurrentRow(0);
  list->setMinimumWidth(420);
  column->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)
      ->setText(QString::fromStdString(LanguageText("Backup", "RestoreButton", "")));
  buttons->button(QDialogButtonBox::Cancel)
      ->setText(QString::fromStdString(LanguageText("Profile", "Cancel", "")));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // A double-click makes the clicked row current before accepting, so it returns that row just as
  // OK would.
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  column->addWidget(buttons);
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
  return static_cast<size_t>(list->currentRow());
}
