#include "cli/command_driver.h"

#include <cstdio>
#include <cstdlib>

#include "cli/command_line.h"
#include "cli/port_runner.h"

int RunCommand(const Subcommand& entry, const QStringList& args,
               const std::vector<std::string>& argBytes, std::ostream& out, std::ostream& err) {
  QCommandLineParser parser;
  CommandLine line(
      entry, args.isEmpty() ? "dtu-config " + std::string(entry.name) : args.first().toStdString(),
      parser);
  if (const std::optional<int> status = ParseCommandLine(args, argBytes, parser, line, out, err))
    return *status;
  PortWork work;
  const int status = entry.plan(line, out, err, &work);
  if (status != kRunOnPorts) return status;
  const PortRunEnd end = RunOnPorts(work, out, err);
  if (end.interrupted) {
    // Every device was sent back to its data mode, every port is closed and every worker
    // stopped with the runners. The rest of the teardown (an offscreen form, Qt's font
    // machinery) takes seconds on a loaded machine, and whoever pressed Ctrl+C is waiting for
    // the prompt.
    out.flush();
    err.flush();
    std::fflush(nullptr);
    std::_Exit(end.status);
  }
  return end.status;
}
