/*
 * Turns a finished device run into the status line. StatusOfRun passes each recorded query reply
 * to TakeQueryAnswer in the order the queries ran. If no firmware name came back, it uses the
 * version from the read. FormatStatusText and FormatStatusJson render the result, with
 * SummarizeSignal giving dBm and bars. A failed run prints its failure as text; as JSON it prints
 * an empty status with "ok" false.
 */
#include "cli/status_report.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "cli/json_bytes.h"
#include "cli/json_schemas.h"
#include "cli/run_report.h"

namespace {

std::string OrUnknown(const std::string& text) {
  // Device text is escaped so control or non-UTF-8 bytes cannot break the line.
  return text.empty() ? "unknown" : EscapedText(text);
}

std::string SignalText(const SignalSummary& signal) {
  std::string text = "signal " + std::to_string(signal.rssi);
  // If either dBm or bars is missing, only the raw value is shown, e.g. "signal 99 (unknown)".
  if (!signal.dbm || !signal.bars) return text + " (unknown)";
  return text + " (" + std::to_string(*signal.dbm) + " dBm, " + std::to_string(*signal.bars) +
         " of 5 bars)";
}

// A missing value becomes JSON null, not 0, so scripts can tell "unknown" from a reading.
QJsonValue OrNull(const std::optional<int>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

}  // namespace

DeviceStatus StatusOfRun(const DeviceReport& report) {
  DeviceStatus status;
  for (const QueryRecord& query : report.queries)
    TakeQueryAnswer(status, query.job.kind, query.outcome, query.reply);
  // The fallback applies only when every query left the firmware empty.
  if (status.firmware.empty()) status.firmware = report.version;
  return status;
}

std::string FormatStatusText(const DeviceReport& report) {
  // A failed run skips its query records entirely; the tail still says how the device was left.
  if (!report.ok) return report.port + ": FAILED: " + report.failure + LeaveTail(report) + "\n";
  const DeviceStatus status = StatusOfRun(report);
  return report.port + ": " + OrUnknown(report.deviceType) + ", firmware " +
         OrUnknown(status.firmware) + ", SIM " +
         (status.sim ? SimStateWord(status.sim->state) : "unknown") + ", " +
         SignalText(SummarizeSignal(status.signal)) + ", network " + OrUnknown(status.network) +
         LeaveTail(report) + "\n";
}

std::string FormatStatusJson(const DeviceReport& report) {
  // For a failed run the status stays default, so "sim" reads "unknown" and the text fields are
  // empty. The line keeps the same shape as a successful one.
  const DeviceStatus status = report.ok ? StatusOfRun(report) : DeviceStatus{};
  const SignalSummary signal = SummarizeSignal(status.signal);
  const QJsonObject sim{{"state", status.sim ? SimStateWord(status.sim->state) : "unknown"},
                        {"text", Utf8(status.sim ? status.sim->status : std::string())}};
  const QJsonObject signalObject{{"rssi", signal.rssi},
                                 {"dbm", OrNull(signal.dbm)},
                                 {"bars", OrNull(signal.bars)},
                                 {"retried", status.signalRetried}};
  const QJsonObject root{{"schema", kStatusJsonSchema},
                         {"port", Utf8(report.port)},
                         {"ok", report.ok},
                         {"failure", Utf8(report.failure)},
                         {"deviceType", Utf8(report.deviceType)},
                         {"firmware", Utf8(status.firmware)},
                         {"sim", sim},
                         {"signal", signalObject},
                         {"network", Utf8(status.network)},
                         {"quit", LeaveName(report.leave)},
                         {"restarted", report.restarted}};
  // Compact JSON plus a newline gives exactly one object per line for each device.
  return QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString() + "\n";
}
