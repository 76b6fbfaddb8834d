// The options and exit statuses several subcommands share, each written once.
#pragma once

#include "cli/subcommand.h"

namespace option {

// Set true in its seventh field, which kOnePort leaves out; the help text calls this form
// repeatable.
inline constexpr OptionEntry kPort{
    "",
    "port",
    "PATH",
    ValueKind::kPort,
    "A serial device, e.g. /dev/ttyUSB0 (repeatable: the devices are worked side by side).",
    {},
    true};
inline constexpr OptionEntry kOnePort{"", "port", "PATH", ValueKind::kPort,
                                      "The serial device, e.g. /dev/ttyUSB0."};
// The sixth field holds the default as text, the same value the help names in parentheses; kLine
// does the same with "8N1".
inline constexpr OptionEntry kBaud{"",      "baud", "N", ValueKind::kBaud, "Baud rate (115200).",
                                   "115200"};
inline constexpr OptionEntry kLine{
    "", "line", "CODE", ValueKind::kLine, "Line code: data bits, parity, stop bits (8N1).", "8N1"};
// An empty value name and ValueKind::kNone make it a flag with no value, as with kNoBackup,
// kDryRun and kJsonLines.
inline constexpr OptionEntry kStay{
    "", "stay", "", ValueKind::kNone,
    "Leaves each device in its setting mode (else it ends with at+quit)."};
// The only entry here with a short name, and the only one with its ninth field set; the help gives
// "-vv" as the doubled flag.
inline constexpr OptionEntry kVerbose{
    "v",
    "verbose",
    "",
    ValueKind::kNone,
    "Shows the traffic with each device on stderr, passwords masked; -vv shows the passwords "
    "too.",
    {},
    false,
    true};
// No default is set in the entry; only the help text names the fallback folders.
inline constexpr OptionEntry kBackupDir{
    "", "backup-dir", "DIR", ValueKind::kFolder,
    "Keeps each device's configuration, read before the first write, in DIR (default: "
    "$XDG_STATE_HOME/dtu-config/backups, else ~/.local/state/dtu-config/backups)."};
inline constexpr OptionEntry kNoBackup{"", "no-backup", "", ValueKind::kNone,
                                       "Writes without keeping the devices' configurations first."};
inline constexpr OptionEntry kDryRun{
    "", "dry-run", "", ValueKind::kNone,
    "Logs in and reads each device, prints what would be written and sends nothing else."};
inline constexpr OptionEntry kJsonLines{"", "json", "", ValueKind::kNone,
                                        "Prints one JSON object per device and line."};

}  // namespace option

// The exit statuses every device command shares.
inline constexpr std::string_view kDeviceExitStatuses =
    "  0    every device succeeded\n"
    "  1    at least one device failed (the report says which and why)\n"
    "  2    the command line was wrong\n"
    "  129, 130, 143\n"
    "       interrupted by SIGHUP, SIGINT (Ctrl+C) or SIGTERM: nothing more was sent\n"
    "       but at+quit\n";
