#include "cli/read_command.h"

#include <QFileInfo>

#include <unistd.h>

#include <string>
#include <vector>

#include "catalogue/config_acceptance.h"
#include "catalogue/param_table.h"
#include "cli/cli_options.h"
#include "cli/command_line.h"
#include "cli/command_options.h"
#include "cli/device_runner.h"
#include "cli/output_paths.h"
#include "cli/read_report.h"
#include "cli/run_report.h"
#include "cli/subcommands.h"
#include "exchange/completions.h"
#include "serial/line_settings.h"
#include "writing/config_file.h"

namespace {

// Every device into its own file, side by side; one device is the same run with one runner.
// Without files (`--json` alone) the devices are only read and reported.
int PlanRead(const CommandLine& line, std::ostream& /*out*/, std::ostream& err, PortWork* work) {
  const bool json = line.IsSet("json");
  const bool toFiles = line.IsSet("output") || !json;
  if (toFiles && !line.IsSet("output"))
    return UsageError(line, err, "expects -o FILE or -o DIR/ (optional with --json)");
  std::string outputPath = line.Bytes("output");
  const bool toFolder =
      toFiles && (outputPath.back() == '/' || QFileInfo(line.Value("output")).isDir());
  if (toFiles && line.ports.size() > 1 && !toFolder)
    return UsageError(line, err, "with several ports -o names a folder (DIR/)");

  // Every file is named and checked before any port opens: a device is never read for a file
  // that cannot take it, nor two devices into one file.
  std::vector<std::string> portPaths;
  for (const QString& p : line.ports) portPaths.push_back(p.toLocal8Bit().toStdString());
  std::vector<std::string> files;
  if (toFolder) {
    if (outputPath.back() != '/') outputPath += '/';
    std::string why = OutputFolderProblem(outputPath);
    if (!why.empty() || !FilesForPorts(portPaths, outputPath, &files, &why)) {
      err << line.command << ": " << why << "; nothing was read\n";
      return kExitUsage;
    }
  } else if (toFiles) {
    files.push_back(outputPath);
  }
  for (const std::string& file : files) {
    if (const std::string why = OutputFileProblem(file); !why.empty()) {
      err << line.command << ": " << why << "; nothing was read\n";
      return kExitUsage;
    }
  }
  UseProgramLanguage();

  RunPlan& plan = work->plan;
  plan.settings = line.settings;
  plan.traffic = line.verbosity > 0 ? &err : nullptr;
  plan.showSecrets = line.verbosity > 1;
  plan.verify = false;
  plan.quit = !line.IsSet("stay");
  // The rows are counted from the reply's labels; the sensor list is not needed for that.
  plan.prepare = [](DeviceSession& session) {
    BuildParamTable(session.Params(), session.ListParams(), std::nullopt);
  };
  work->ports = line.ports;
  work->planFor = [plan, files](size_t index) {
    RunPlan own = plan;
    own.onRead = [file = files.empty() ? std::string() : files[index]](const std::string& reply) {
      if (!ReplyLoadsBack(reply)) {
        // Saved as a file, the reply would not load back whole: say why.
        return "the reply to AT+SHOW cannot be saved whole: " +
               DescribeConfigVerdict(JudgeConfigText(DecodeConfigFile(EncodeConfigFile(reply))));
      }
      if (file.empty()) return std::string();
      std::string error;
      if (WriteConfigFileTo(file, reply, &error)) return std::string();
      return "cannot write " + file + ": " + error;
    };
    return own;
  };
  // One device says nothing while it works unless someone watches; several have a line each.
  work->progress = PortWork::Progress::kTerminalOrSeveral;
  const size_t devices = portPaths.size();
  work->report = [files, json, devices, command = line.command](const DeviceRunner& runner,
                                                                size_t index, std::ostream& toOut,
                                                                std::ostream& toErr) {
    const DeviceReport& report = runner.Report();
    const std::string file = files.empty() ? std::string() : files[index];
    if (json) {
      toOut << FormatReadJson(report, file, runner.FirstReply());
    } else {
      toOut << report.port << ": "
            << (report.ok ? "read into " + file : "FAILED: " + report.failure) << LeaveTail(report)
            << "\n";
    }
    // A script reading one device finds why it failed on stderr, in one line; on a terminal
    // the report above says it already.
    if (devices == 1 && !report.ok && isatty(STDOUT_FILENO) != 1)
      toErr << command << ": " << report.failure << LeaveTail(report) << "\n";
  };
  return kRunOnPorts;
}

}  // namespace

const Subcommand kReadCommand{
    .name = "read",
    .synopsis = {"--port PATH... -o FILE|DIR/ [options]",
                 "--port PATH... --json [-o FILE|DIR/] [options]"},
    .description = "Reads each device's configuration into a configuration file.",
    .options = {Required(option::kPort),
                option::kBaud,
                option::kLine,
                option::kStay,
                option::kVerbose,
                {"o", "output", "FILE", ValueKind::kOutput,
                 "The configuration file to write; with several ports a folder (DIR/), where each "
                 "device's file is named after its port (/dev/ttyUSB0 -> ttyUSB0.cfg; ports whose "
                 "names meet are numbered: x_l1_x-1.cfg, x_l1_x-2.cfg). Checked before any port "
                 "opens."},
                {"", "json", "", ValueKind::kNone,
                 "Prints one JSON object per device and line, with the configuration it "
                 "reported; -o is then optional."}},
    .exitStatuses =
        "  0    every device was read (into its file)\n"
        "  1    at least one device failed (the report says which and why)\n"
        "  2    the command line was wrong, or an output file or folder cannot be written\n"
        "       (checked before any port opens: nothing was read then)\n"
        "  129, 130, 143\n"
        "       interrupted by SIGHUP, SIGINT (Ctrl+C) or SIGTERM: nothing more was sent\n"
        "       but at+quit\n",
    .plan = PlanRead,
};
