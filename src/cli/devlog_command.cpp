#include "cli/devlog_command.h"

#include <QCommandLineParser>

#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"
#include "cli/output_paths.h"
#include "cli/port_runs.h"
#include "cli/run_report.h"
#include "cli/subcommands.h"
#include "exchange/job_kinds.h"
#include "session/device_queries.h"
#include "texts/atomic_file.h"

namespace {

// The reply saved whole from the echo of the command on: the echo, the log lines and the final
// "OK", with the line ends the device sent (a zero byte reaches the file as a blank, as it
// reaches the log). Line breaks before the echo end whatever the device said before.
std::string SaveLog(const std::vector<QueryRecord>& queries, const std::string& file) {
  if (queries.empty()) return "the log was not asked for";
  const QueryRecord& log = queries.front();
  switch (log.outcome) {
    case JobOutcome::kCompleted:
      break;
    case JobOutcome::kFailed:
      return "the device answered at+READFILELOG with ERROR; nothing was saved";
    case JobOutcome::kTimedOut:
      return "the device did not send its log within " +
             std::to_string(JobTimeoutMs(JobKind::kReadLogFile, 1) / 1000) +
             " s; nothing was saved";
    case JobOutcome::kRestarted:
      return "the device restarted while it sent its log; nothing was saved";
  }
  const size_t echo = log.reply.find_first_not_of("\r\n");
  const std::string_view bytes =
      std::string_view(log.reply).substr(echo == std::string::npos ? log.reply.size() : echo);
  std::string error;
  if (!WriteFileAtomically(file, bytes, &error)) return "cannot write " + file + ": " + error;
  return {};
}

}  // namespace

int RunDevlogCommand(const QStringList& args, std::ostream& out, std::ostream& err) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Saves the device's own log (at+READFILELOG, what the window's log button shows) into a "
      "file exactly as it was received: the echo, the log lines and the final OK.");
  const QCommandLineOption help({"h", "help"}, "Shows this help.");
  const SerialOptions serial;
  const QCommandLineOption output({"o", "output"},
                                  "The file to write (replaced whole, or left as it was).", "FILE");
  parser.addOptions(
      {help, serial.port, serial.baud, serial.line, serial.stay, serial.verbose, output});
  const std::string command = args.isEmpty() ? "dtu-config devlog" : args.first().toStdString();
  if (!parser.parse(args)) {
    err << command << ": " << parser.errorText().toStdString() << "\n";
    return kExitUsage;
  }
  if (parser.isSet(help)) {
    out << HelpText(parser, command, kDeviceExitStatuses);
    return kExitOk;
  }
  const QStringList ports = parser.values(serial.port);
  if (ports.size() != 1 || ports.first().isEmpty() || parser.values(output).size() != 1 ||
      parser.value(output).isEmpty() || !parser.positionalArguments().isEmpty()) {
    err << command << ": usage: " << command
        << " --port PATH [--baud N] [--line 8N1] [--stay] -o FILE\n";
    return kExitUsage;
  }
  const std::string file = parser.value(output).toLocal8Bit().toStdString();
  if (const std::string why = OutputFileProblem(file); !why.empty()) {
    err << command << ": " << why << "; nothing was read\n";
    return kExitUsage;
  }
  RunPlan plan;
  if (!ReadLineSettings(parser, serial, command, err, &plan.settings)) return kExitUsage;
  plan.traffic = Verbosity(parser) > 0 ? &err : nullptr;
  plan.quit = !parser.isSet(serial.stay);
  plan.read = false;
  plan.verify = false;
  plan.queries = {QueryJob(kDeviceLogQuery)};
  plan.onQueries = [file](const std::vector<QueryRecord>& queries) {
    return SaveLog(queries, file);
  };
  UseProgramLanguage();
  const auto line = [file](const DeviceReport& report) {
    if (!report.ok) return report.port + ": FAILED: " + report.failure + LeaveTail(report) + "\n";
    return report.port + ": log saved to " + file + LeaveTail(report) + "\n";
  };
  return RunPlanOnPortsWith(ports, plan, line, out, err);
}
