// What a text pane of the window (the log, the help) shows: its widget's text. The log pane is
// written by the window itself, not through the form.
#pragma once

#include <QPlainTextEdit>

#include <string>

#include "ui/state_view.h"

inline std::string PaneText(Control* pane) {
  auto* edit = WidgetOf<QPlainTextEdit>(pane);
  return edit ? edit->toPlainText().toStdString() : std::string();
}
