// "dtu-config apply FILE --port P [--port Q ...]": brings several devices to the configuration of
// a file at once, exactly: the device read and backed up, every row and sensor item in which it
// differs from the file written (rows the file's work mode hides included), then read again, and
// a success only when the device then holds what the file states.
#pragma once

#include <QStringList>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cli/subcommand.h"
#include "writing/work_job.h"

// One run of apply (or restore) once its command line is read.
struct ApplyRun {
  QStringList ports;
  std::string file;  // the file's configuration as read
  std::string text;  // the same with the --set values put in (for the form)
  // The --set values, and the labels of their rows.
  std::vector<WorkJob> setWrites;
  std::vector<std::string> given;
  // --per-device: each port's own configuration (for the form), the values its table row gives
  // and their labels.
  std::map<std::string, std::string> deviceTexts;
  std::map<std::string, std::vector<WorkJob>> deviceWrites;
  std::map<std::string, std::vector<std::string>> deviceGiven;
};

// The work that applies `run` to every port of it; `line` brings the line and backup settings,
// --dry-run, --json, --stay and -v.
void PlanApply(const CommandLine& line, ApplyRun run, std::ostream& err, PortWork* work);

// 0 when every device took the file; 1 when one failed (or the file is unusable); 2 on a wrong
// command line; 130 when interrupted.
extern const Subcommand kApplyCommand;
