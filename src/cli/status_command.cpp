/*
 * Builds the plan for "status". On each given port, the session builds the parameter table, does
 * not verify, and runs the SIM, signal, version and network queries. Each device's report is then
 * printed by FormatStatusText or FormatStatusJson. No writes are composed here; the plan only
 * reads and asks.
 */
#include "cli/status_command.h"

#include "catalogue/param_table.h"
#include "cli/command_options.h"
#include "cli/status_report.h"
#include "session/device_queries.h"

namespace {

int PlanStatus(const CommandLine& line, std::ostream& /*out*/, std::ostream& err, PortWork* work) {
  RunPlan& plan = work->plan;
  plan.settings = line.settings;
  plan.traffic = line.verbosity > 0 ? &err : nullptr;
  plan.showSecrets = line.verbosity > 1;
  // Verification is turned off; this plan composes no writes that could be read back.
  plan.verify = false;
  // The read gives the device type; the queries the rest.
  plan.prepare = [](DeviceSession& session) {
    BuildParamTable(session.Params(), session.ListParams(), std::nullopt);
  };
  // The answers are later read from the run's query records by StatusOfRun.
  plan.queries = {QueryJob(kSimQuery), QueryJob(kSignalQuery), QueryJob(kVersionQuery),
                  QueryJob(kNetworkQuery)};
  work->ports = line.ports;
  // Both formatters take a DeviceReport and return a string, so the choice is made once and
  // captured by the reporter.
  const auto format = line.IsSet("json") ? FormatStatusJson : FormatStatusText;
  // The index and the error stream are not needed: each device prints one line from its own
  // report.
  work->report = [format](const DeviceRunner& runner, size_t, std::ostream& out, std::ostream&) {
    out << format(runner.Report());
  };
  return kRunOnPorts;
}

}  // namespace

const Subcommand kStatusCommand{
    .name = "status",
    .synopsis = {"--port PATH... [--json] [options]"},
    .description =
        "Asks each device for its SIM state, signal, firmware and network in use (as the\n"
        "Operation page's buttons do) and prints one line per device: port, device type,\n"
        "firmware, SIM state, signal as the raw value (0..31, 99 unknown), dBm and 0 to 5 bars,\n"
        "network. The device is logged in (booting or running) and always sent back to its data\n"
        "mode with at+quit.",
    .options = {Required(option::kPort),
                option::kBaud,
                option::kLine,
                option::kVerbose,
                {"", "json", "", ValueKind::kNone,
                 "Prints one JSON object per device and line (docs/schema/status.schema.json)."}},
    .exitStatuses = kDeviceExitStatuses,
    .plan = PlanStatus,
};
