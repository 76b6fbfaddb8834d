/*
 * Turns the clock subcommand into work for every port: --time is parsed here unless it is now, and
 * each device is sent one clock job, made when the queries are made, with nothing read before or
 * verified after. ClockVerdict turns the first query's outcome into a failure text, empty on
 * success, and ClockReportText prints one line per port, taking the time from the job's command
 * between its quotes. ParseClockTime checks the text character by character against a pattern,
 * then refuses days the month lacks by normalising a copy.
 */
#include "cli/clock_command.h"

#include <string_view>
#include <vector>

#include "cli/cli_options.h"
#include "cli/command_line.h"
#include "cli/command_options.h"
#include "cli/run_report.h"
#include "cli/subcommands.h"
#include "exchange/job_kinds.h"
#include "session/device_queries.h"

namespace {

// The time between the quotes of AT+EXCCLK="2024/03/05,08:07:06",5.
std::string ClockText(const WorkJob& job) {
  // An unquoted command gives empty text; for the example, open is the quote before 2024 and close
  // the one after 06, so the substring is the close - open - 1 characters between them.
  const size_t open = job.command.find('"');
  const size_t close = job.command.find('"', open + 1);
  if (open == std::string::npos || close == std::string::npos) return {};
  return job.command.substr(open + 1, close - open - 1);
}

std::string ClockVerdict(const std::vector<QueryRecord>& queries) {
  if (queries.empty()) return "the clock was not sent";
  // Only the first query is judged, since makeQueries below yields a single clock job.
  switch (queries.front().outcome) {
    case JobOutcome::kCompleted:
      return {};
    case JobOutcome::kFailed:
      return "the device refused the time " + ClockText(queries.front().job) +
             " (AT+EXCCLK answered ERROR)";
    // The seconds shown are the write timeout for one job, in whole seconds: integer division
    // drops any rest.
    case JobOutcome::kTimedOut:
      return "the device did not answer AT+EXCCLK within " +
             std::to_string(JobTimeoutMs(JobKind::kWrite, 1) / 1000) + " s";
    // A restart leaves the switch and takes the final return, as would any outcome not listed.
    case JobOutcome::kRestarted:
      break;
  }
  return "the device restarted while it was given the time";
}

std::string ClockReportText(const DeviceReport& report) {
  if (!report.ok) return report.port + ": FAILED: " + report.failure + LeaveTail(report) + "\n";
  // A successful report without a query prints an empty time.
  const std::string time = report.queries.empty() ? "" : ClockText(report.queries.front().job);
  return report.port + ": clock set to " + time + LeaveTail(report) + "\n";
}

}  // namespace

std::optional<std::tm> ParseClockTime(const std::string& text) {
  // Digits where the pattern has 'd', the separators as they stand; 'T' may be a blank.
  constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:dd";
  // Accepts 19 characters with seconds or 16 without; "2024-03-05 08:07" is 16 long and checked
  // only against the pattern's first 16 characters.
  if (text.size() != kPattern.size() && text.size() != kPattern.size() - 3) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const char want = kPattern[i];
    const char have = text[i];
    const bool fits = want == 'd'   ? (have >= '0' && have <= '9')
                      : want == 'T' ? (have == 'T' || have == ' ')
                                    : have == want;
    if (!fits) return std::nullopt;
  }
  // Every digit position was checked above, so stoi only ever sees digits here.
  auto number = [&text](size_t at, size_t count) { return std::stoi(text.substr(at, count)); };
  std::tm time{};
  // tm counts years from 1900 and months from 0: "2024-03-05" gives tm_year 124 and tm_mon 2.
  time.tm_year = number(0, 4) - 1900;
  time.tm_mon = number(5, 2) - 1;
  time.tm_mday = number(8, 2);
  time.tm_hour = number(11, 2);
  time.tm_min = number(14, 2);
  time.tm_sec = text.size() == kPattern.size() ? number(17, 2) : 0;
  // Month 00 becomes -1 and day 00 stays 0, so both are refused; the year is not limited.
  if (time.tm_mon < 0 || time.tm_mon > 11 || time.tm_mday < 1 || time.tm_hour > 23 ||
      time.tm_min > 59 || time.tm_sec > 59)
    return std::nullopt;
  // A day the month lacks moves on to the next month when normalised: such a date is refused.
  std::tm normalised = time;
  // timegm normalises the copy: 2024-02-30 becomes 2024-03-01, so the day 1 differs from 30 and
  // the text is refused, while 2024-02-29 comes back unchanged.
  timegm(&normalised);
  if (normalised.tm_mday != time.tm_mday || normalised.tm_mon != time.tm_mon) return std::nullopt;
  return time;
}

namespace {

int PlanClock(const CommandLine& line, std::ostream& /*out*/, std::ostream& err, PortWork* work) {
  const std::string timeText = line.Value("time").toStdString();
  std::optional<std::tm> fixed;
  // For now nothing is parsed: the time is read only when the queries are made.
  if (timeText != "now") {
    fixed = ParseClockTime(timeText);
    if (!fixed) {
      return UsageError(line, err,
                        "--time takes now or the device's local time as YYYY-MM-DDTHH:MM[:SS] "
                        "(no zone), not \"" +
                            EscapedText(timeText) + "\"");
    }
  }
  RunPlan& plan = work->plan;
  plan.settings = line.settings;
  // Traffic is echoed to err only with -v.
  plan.traffic = line.verbosity > 0 ? &err : nullptr;
  plan.quit = !line.IsSet("stay");
  // The clock is only sent: nothing is read before it or verified after it.
  plan.read = false;
  plan.verify = false;
  // fixed is captured by value; without it, the local time is taken each time this runs, so it is
  // the time at the moment the job is made.
  plan.makeQueries = [fixed] {
    std::tm local{};
    if (fixed) {
      local = *fixed;
    } else {
      const std::time_t now = std::time(nullptr);
      // localtime_r fills the caller's tm rather than a shared static one.
      localtime_r(&now, &local);
    }
    return std::vector<WorkJob>{ClockJob(local)};
  };
  plan.onQueries = ClockVerdict;
  // Called for its side effect of setting the language file; the paths it returns are not needed.
  UseProgramLanguage();
  work->ports = line.ports;
  // One line per device, from the runner's report.
  work->report = [](const DeviceRunner& runner, size_t, std::ostream& out, std::ostream&) {
    out << ClockReportText(runner.Report());
  };
  return kRunOnPorts;
}

}  // namespace

// The --time option defaults to now, and its time kind makes the completions offer now.
const Subcommand kClockCommand{
    .name = "clock",
    .synopsis = {"--port PATH... [--time TIME] [options]"},
    .description =
        "Sets each device's clock as the window's clock button does (AT+EXCCLK with the local\n"
        "time). The device has no query for its clock: the line says which time it accepted.",
    .options = {Required(option::kPort),
                option::kBaud,
                option::kLine,
                option::kStay,
                option::kVerbose,
                {"", "time", "TIME", ValueKind::kTime,
                 "The time to set: now (the default: this computer's local time when the command "
                 "is sent) or the device's local time as YYYY-MM-DDTHH:MM[:SS], without a zone.",
                 "now"}},
    .exitStatuses = kDeviceExitStatuses,
    .plan = PlanClock,
};
