#include "app/file_dialog.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

namespace {
// Wide enough for a long file name beside its size, type and date.
constexpr QSize kDialogSize(900, 540);
}  // namespace

QString AskFilePath(QWidget* parent, const QString& title, const QString& start,
                    const QString& filter, bool forSaving) {
  QFileDialog dialog(parent, title, start, filter);
  dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The desktop's own dialog where there is one; Qt's own (an X server without a desktop's
  // theme) gets the room its detail columns need, the name column taking what is left.
  QSize size = kDialogSize;
  if (const QScreen* screen = parent ? parent->screen() : nullptr)
    size = size.boundedTo(screen->availableSize() * 9 / 10);
  dialog.resize(size);
  if (auto* details = dialog.findChild<QTreeView*>("treeView")) {
    details->header()->setStretchLastSection(false);
    details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < details->header()->count(); ++column)
      details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}
