#include "cli/clock_command.h"

#include <QCommandLineParser>

#include <string_view>
#include <vector>

#include "cli/cli_options.h"
#include "cli/port_runs.h"
#include "cli/run_report.h"
#include "cli/subcommands.h"
#include "exchange/job_kinds.h"
#include "session/device_queries.h"

namespace {

// The time between the quotes of AT+EXCCLK="2024/03/05,08:07:06",5.
std::string ClockText(const WorkJob& job) {
  const size_t open = job.command.find('"');
  const size_t close = job.command.find('"', open + 1);
  if (open == std::string::npos || close == std::string::npos) return {};
  return job.command.substr(open + 1, close - open - 1);
}

std::string ClockVerdict(const std::vector<QueryRecord>& queries) {
  if (queries.empty()) return "the clock was not sent";
  switch (queries.front().outcome) {
    case JobOutcome::kCompleted:
      return {};
    case JobOutcome::kFailed:
      return "the device refused the time " + ClockText(queries.front().job) +
             " (AT+EXCCLK answered ERROR)";
    case JobOutcome::kTimedOut:
      return "the device did not answer AT+EXCCLK within " +
             std::to_string(JobTimeoutMs(JobKind::kWrite, 1) / 1000) + " s";
    case JobOutcome::kRestarted:
      break;
  }
  return "the device restarted while it was given the time";
}

std::string ClockReportText(const DeviceReport& report) {
  if (!report.ok) return report.port + ": FAILED: " + report.failure + LeaveTail(report) + "\n";
  const std::string time = report.queries.empty() ? "" : ClockText(report.queries.front().job);
  return report.port + ": clock set to " + time + LeaveTail(report) + "\n";
}

}  // namespace

std::optional<std::tm> ParseClockTime(const std::string& text) {
  // Digits where the pattern has 'd', the separators as they stand; 'T' may be a blank.
  constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:dd";
  if (text.size() != kPattern.size() && text.size() != kPattern.size() - 3) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    const char want = kPattern[i];
    const char have = text[i];
    const bool fits = want == 'd'   ? (have >= '0' && have <= '9')
                      : want == 'T' ? (have == 'T' || have == ' ')
                                    : have == want;
    if (!fits) return std::nullopt;
  }
  auto number = [&text](size_t at, size_t count) { return std::stoi(text.substr(at, count)); };
  std::tm time{};
  time.tm_year = number(0, 4) - 1900;
  time.tm_mon = number(5, 2) - 1;
  time.tm_mday = number(8, 2);
  time.tm_hour = number(11, 2);
  time.tm_min = number(14, 2);
  time.tm_sec = text.size() == kPattern.size() ? number(17, 2) : 0;
  if (time.tm_mon < 0 || time.tm_mon > 11 || time.tm_mday < 1 || time.tm_hour > 23 ||
      time.tm_min > 59 || time.tm_sec > 59)
    return std::nullopt;
  // A day the month lacks moves on to the next month when normalised: such a date is refused.
  std::tm normalised = time;
  timegm(&normalised);
  if (normalised.tm_mday != time.tm_mday || normalised.tm_mon != time.tm_mon) return std::nullopt;
  return time;
}

int RunClockCommand(const QStringList& args, std::ostream& out, std::ostream& err) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Sets each device's clock as the window's clock button does (AT+EXCCLK with the local "
      "time). The device has no query for its clock: the line says which time it accepted.");
  const QCommandLineOption help({"h", "help"}, "Shows this help.");
  const SerialOptions serial;
  const QCommandLineOption time(
      "time",
      "The time to set: now (the default: this computer's local time when the command is "
      "sent) or the device's local time as YYYY-MM-DDTHH:MM[:SS], without a zone.",
      "TIME", "now");
  parser.addOptions(
      {help, serial.port, serial.baud, serial.line, serial.stay, serial.verbose, time});
  const std::string command = args.isEmpty() ? "dtu-config clock" : args.first().toStdString();
  if (!parser.parse(args)) {
    err << command << ": " << parser.errorText().toStdString() << "\n";
    return kExitUsage;
  }
  if (parser.isSet(help)) {
    out << HelpText(parser, command, kDeviceExitStatuses);
    return kExitOk;
  }
  QStringList ports = parser.values(serial.port);
  if (ports.isEmpty() || ports.contains(QString()) || ports.removeDuplicates() > 0 ||
      !parser.positionalArguments().isEmpty() || parser.values(time).size() > 1) {
    err << command << ": usage: " << command
        << " --port PATH [--port PATH ...] [--baud N] [--line 8N1] [--stay] "
           "[--time now|YYYY-MM-DDTHH:MM[:SS]]\n(each port once)\n";
    return kExitUsage;
  }
  const std::string timeText = parser.value(time).toStdString();
  std::optional<std::tm> fixed;
  if (timeText != "now") {
    fixed = ParseClockTime(timeText);
    if (!fixed) {
      err << command << ": --time takes now or the device's local time as "
          << "YYYY-MM-DDTHH:MM[:SS] (no zone), not \"" << EscapedText(timeText) << "\"\n";
      return kExitUsage;
    }
  }
  if (const std::string twice = SamePortTwice(ports); !twice.empty()) {
    err << command << ": " << twice << "\n";
    return kExitUsage;
  }
  RunPlan plan;
  if (!ReadLineSettings(parser, serial, command, err, &plan.settings)) return kExitUsage;
  plan.traffic = Verbosity(parser) > 0 ? &err : nullptr;
  plan.quit = !parser.isSet(serial.stay);
  plan.read = false;
  plan.verify = false;
  plan.makeQueries = [fixed] {
    std::tm local{};
    if (fixed) {
      local = *fixed;
    } else {
      const std::time_t now = std::time(nullptr);
      localtime_r(&now, &local);
    }
    return std::vector<WorkJob>{ClockJob(local)};
  };
  plan.onQueries = ClockVerdict;
  UseProgramLanguage();
  return RunPlanOnPortsWith(ports, plan, ClockReportText, out, err);
}
