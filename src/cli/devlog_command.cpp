/*
 * Plans the devlog command as a run on the given port that logs in, skips the configuration read
 * and the verifying read, and sends the single device-log query. PlanDevlog checks the output path
 * before any port is opened, fills the shared RunPlan and installs a report line for the device.
 * SaveLog is the plan's `onQueries` hook: a non-empty return becomes the device's failure reason,
 * and an empty one lets the run go on to its quit.
 */
#include "cli/devlog_command.h"

#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_options.h"
#include "cli/command_options.h"
#include "cli/output_paths.h"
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
  // The plan queues exactly one query, so only the front record is looked at.
  if (queries.empty()) return "the log was not asked for";
  const QueryRecord& log = queries.front();
  // Any outcome but kCompleted returns a reason and writes nothing; the time-out text takes the
  // job's time-out at factor 1 and rounds it down to whole seconds.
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
  // Only leading CR and LF bytes are skipped. A reply that is empty or holds nothing but line
  // breaks gives npos, so the view is empty and an empty file is written.
  const size_t echo = log.reply.find_first_not_of("\r\n");
  const std::string_view bytes =
      std::string_view(log.reply).substr(echo == std::string::npos ? log.reply.size() : echo);
  std::string error;
  if (!WriteFileAtomically(file, bytes, &error)) return "cannot write " + file + ": " + error;
  return {};
}

// Nothing goes to `out` here; a bad output path is reported on `err`.
int PlanDevlog(const CommandLine& line, std::ostream& /*out*/, std::ostream& err, PortWork* work) {
  const std::string file = line.Bytes("output");
  // A bad path ends the command with the usage status before any device is touched.
  if (const std::string why = OutputFileProblem(file); !why.empty()) {
    err << line.command << ": " << why << "; nothing was read\n";
    return kExitUsage;
  }
  RunPlan& plan = work->plan;
  plan.settings = line.settings;
  plan.traffic = line.verbosity > 0 ? &err : nullptr;
  plan.quit = !line.IsSet("stay");
  // No AT+SHOW is sent; the log query follows the login directly.
  plan.read = false;
  plan.verify = false;
  plan.queries = {QueryJob(kDeviceLogQuery)};
  // `file` is captured by value because the hook runs after this function has returned.
  plan.onQueries = [file](const std::vector<QueryRecord>& queries) {
    return SaveLog(queries, file);
  };
  UseProgramLanguage();
  work->ports = line.ports;
  // Prints one line per device; LeaveTail adds how the device was left, even on failure.
  work->report = [file](const DeviceRunner& runner, size_t, std::ostream& out, std::ostream&) {
    const DeviceReport& report = runner.Report();
    if (!report.ok) {
      out << report.port << ": FAILED: " << report.failure << LeaveTail(report) << "\n";
    } else {
      out << report.port << ": log saved to " << file << LeaveTail(report) << "\n";
    }
  };
  return kRunOnPorts;
}

}  // namespace

const Subcommand kDevlogCommand{
    .name = "devlog",
    .synopsis = {"--port PATH -o FILE [options]"},
    .description =
        "Saves the device's own log (at+READFILELOG, what the window's log button shows) into a\n"
        "file exactly as it was received: the echo, the log lines and the final OK.",
    .options = {Required(option::kOnePort), option::kBaud, option::kLine, option::kStay,
                option::kVerbose,
                Required({"o", "output", "FILE", ValueKind::kFile,
                          "The file to write (replaced whole, or left as it was)."})},
    .exitStatuses = kDeviceExitStatuses,
    .plan = PlanDevlog,
};
