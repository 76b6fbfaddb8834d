// A subcommand's command line read by its table entry: parsed, --help answered, every option
// and argument checked by its kind, the shared ones read.
#pragma once

#include <QCommandLineParser>
#include <QStringList>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/subcommand.h"

// Fills `line` (built on `parser`) from `args`, which start with the command as a user typed
// it; `argBytes` holds the same arguments as the command line gave their bytes. Nothing when
// the plan is to be made; otherwise the exit status: 0 after --help, 2 after a usage message.
std::optional<int> ParseCommandLine(const QStringList& args,
                                    const std::vector<std::string>& argBytes,
                                    QCommandLineParser& parser, CommandLine& line,
                                    std::ostream& out, std::ostream& err);

// A command line the plan finds wrong: "COMMAND: PROBLEM (usage: ...)" on `err`, one line.
// Returns the usage status (2).
int UsageError(const CommandLine& line, std::ostream& err, const std::string& problem);

// The options of a command, as the parser takes them.
void AddOptions(const Subcommand& entry, QCommandLineParser& parser);
