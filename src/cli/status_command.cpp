#include "cli/status_command.h"

#include <QCommandLineParser>

#include "catalogue/param_table.h"
#include "cli/cli_options.h"
#include "cli/port_runs.h"
#include "cli/status_report.h"
#include "cli/subcommands.h"
#include "session/device_queries.h"

int RunStatusCommand(const QStringList& args, std::ostream& out, std::ostream& err) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Asks each device for its SIM state, signal, firmware and network in use (as the "
      "Operation page's buttons do) and prints one line per device: port, device type, "
      "firmware, SIM state, signal as the raw value (0..31, 99 unknown), dBm and 0 to 5 bars, "
      "network. The device is logged in (booting or running) and always sent back to its data "
      "mode with at+quit.");
  const QCommandLineOption help({"h", "help"}, "Shows this help.");
  const SerialOptions serial;
  const QCommandLineOption json(
      "json", "Prints one JSON object per device and line (docs/schema/status.schema.json).");
  parser.addOptions({help, serial.port, serial.baud, serial.line, serial.verbose, json});
  const std::string command = args.isEmpty() ? "dtu-config status" : args.first().toStdString();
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
      !parser.positionalArguments().isEmpty()) {
    err << command << ": usage: " << command
        << " --port PATH [--port PATH ...] [--baud N] [--line 8N1] [--json]\n(each port once)\n";
    return kExitUsage;
  }
  if (const std::string twice = SamePortTwice(ports); !twice.empty()) {
    err << command << ": " << twice << "\n";
    return kExitUsage;
  }
  RunPlan plan;
  if (!ReadLineSettings(parser, serial, command, err, &plan.settings)) return kExitUsage;
  plan.traffic = Verbosity(parser) > 0 ? &err : nullptr;
  plan.showSecrets = Verbosity(parser) > 1;
  plan.verify = false;
  // The read gives the device type; the queries the rest.
  plan.prepare = [](DeviceSession& session) {
    BuildParamTable(session.Params(), session.ListParams(), std::nullopt);
  };
  plan.queries = {QueryJob(kSimQuery), QueryJob(kSignalQuery), QueryJob(kVersionQuery),
                  QueryJob(kNetworkQuery)};
  UseProgramLanguage();
  return RunPlanOnPortsWith(ports, plan, parser.isSet(json) ? FormatStatusJson : FormatStatusText,
                            out, err);
}
