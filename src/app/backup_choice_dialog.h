// The question "Restore backup…" asks: which of this device's backups to put back, newest
// first, each with its date and the device type it was taken from.
#pragma once

#include <optional>
#include <string>
#include <vector>

class QWidget;

// Shows `entries` (texts to show, newest first) and waits; the index chosen, or nullopt when
// cancelled.
std::optional<size_t> AskBackup(QWidget* parent, const std::vector<std::string>& entries);
