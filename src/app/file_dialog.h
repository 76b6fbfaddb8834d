// The file dialogs of the window ("Open file", "Save device…", "Save profile…", "Save log…"):
// one dialog, sized so that its columns (name, size, type, date) show whole.
#pragma once

#include <QString>

class QWidget;

// Asks for a file to open (an existing one) or to save to; `start` is the folder, or a file in
// it to preselect. Empty when cancelled.
QString AskFilePath(QWidget* parent, const QString& title, const QString& start,
                    const QString& filter, bool forSaving);
