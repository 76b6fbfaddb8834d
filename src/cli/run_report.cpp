/*
 * Turns DeviceReports into text and JSON, and draws live progress. LeaveTail says how a device was
 * left when that matters. FormatRunText gives a summary line plus indented detail lines,
 * FormatRunJson gives one compact object per device, and RunReporter wraps either one as the
 * per-device report callback. ProgressLines keeps one line per runner. On a terminal it redraws
 * the whole block in place with ANSI escapes; otherwise it prints a line only when a runner's
 * phase changes.
 */
#include "cli/run_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdio>

#include "cli/json_bytes.h"
#include "texts/byte_text.h"

namespace {

// The command as sent, without its line end.
std::string CommandLine(const WorkJob& job) {
  std::string line = job.command;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

double TotalMs(const DeviceReport& report) {
  double total = 0;
  // Every phase is summed, kDone included, unlike the JSON phase list, which leaves it out.
  for (const PhaseTime& phase : report.phases) total += phase.ms;
  return total;
}

}  // namespace

std::string LeaveTail(const DeviceReport& report) {
  // A device that did its work and was sent back says nothing more; one that may still be in
  // its setting mode always does.
  const bool worth = !report.ok || report.leave == LeaveNote::kQuitRefused ||
                     report.leave == LeaveNote::kQuitUnanswered ||
                     report.leave == LeaveNote::kLeftByItself;
  const std::string text = LeaveText(report.leave);
  // An empty leave text never adds a bare "; ".
  return worth && !text.empty() ? "; " + text : std::string();
}

ProgressLines::ProgressLines(std::ostream& out, bool terminal, std::vector<DeviceRunner*> runners)
    : out_(out), terminal_(terminal), runners_(std::move(runners)), shown_(runners_.size()) {}

std::string ProgressLines::LineOf(const DeviceRunner& runner) const {
  std::string line = runner.Report().port + ": ";
  if (runner.Done()) {
    line += runner.Report().ok ? "done" : "FAILED: " + runner.Report().failure;
    return line;
  }
  line += PhaseName(runner.Phase());
  // Only the write phase carries a count after its name, for example " 3 of 12": finished writes
  // against the report's write list.
  if (runner.Phase() == RunPhase::kWrite) {
    line += " " + std::to_string(runner.WritesFinished()) + " of " +
            std::to_string(runner.Report().writes.size());
  }
  return line;
}

void ProgressLines::Update() {
  std::vector<std::string> lines;
  for (const DeviceRunner* runner : runners_) lines.push_back(LineOf(*runner));
  if (!terminal_) {
    // Plain lines: one per change of phase (not per write), so a log stays short.
    for (size_t i = 0; i < lines.size(); ++i) {
      // For a running device the key is only the phase name, so a counter change within a phase
      // prints nothing. A finished device's key is its whole final line, so it prints once.
      const std::string phase =
          runners_[i]->Done() ? lines[i] : std::string(PhaseName(runners_[i]->Phase()));
      if (phase == shown_[i]) continue;
      shown_[i] = phase;
      out_ << lines[i] << "\n";
    }
    out_.flush();
    return;
  }
  // On a terminal nothing is redrawn when no line changed.
  if (drawn_ && lines == shown_) return;
  // ESC[nA moves the cursor up n lines to the top of the block drawn last; n matches because
  // runners_ never changes size.
  if (drawn_) out_ << "\x1b[" << lines.size() << "A";
  // \r and ESC[2K erase each old line before the new one is written, so a shorter line leaves no
  // leftovers.
  for (const std::string& line : lines) out_ << "\r\x1b[2K" << line << "\n";
  out_.flush();
  shown_ = lines;
  drawn_ = true;
}

void ProgressLines::Clear() {
  if (!terminal_ || !drawn_) return;
  // Moves to the top of the block, and ESC[J erases from there to the end of the screen. Resetting
  // shown_ and drawn_ makes a later Update draw afresh without moving up.
  out_ << "\x1b[" << shown_.size() << "A\r\x1b[J";
  out_.flush();
  drawn_ = false;
  shown_.assign(runners_.size(), std::string());
}

std::string FormatRunText(const DeviceReport& report, bool allWrites) {
  char seconds[32];
  // Example: phases of 1000 and 234 ms print as "1.2 s".
  std::snprintf(seconds, sizeof seconds, "%.1f s", TotalMs(report) / 1000.0);
  std::string out = report.port + ": ";
  size_t verified = 0;
  for (const WriteRecord& write : report.writes) verified += write.verified ? 1 : 0;
  size_t wouldWrite = 0;
  for (const WriteRecord& write : report.writes)
    wouldWrite += write.verdict == WriteVerdict::kWouldWrite ? 1 : 0;
  auto writes = [](size_t count) {
    return std::to_string(count) + (count == 1 ? " write" : " writes");
  };
  // The first matching case wins: any kWouldWrite makes it a dry-run line, and the verified count
  // appears only when verification ran.
  if (report.ok) {
    if (wouldWrite > 0) {
      out += "would write " + std::to_string(wouldWrite) + ", nothing sent";
    } else if (report.writes.empty()) {
      out += "ok, nothing to write";
    } else if (report.verifyRan) {
      // Example: three writes with two verified print "ok, 2 writes verified"; a count of one
      // prints "1 write".
      out += "ok, " + writes(verified) + " verified";
    } else {
      out += "ok, " + writes(report.writes.size());
    }
  } else {
    out += "FAILED: " + report.failure;
  }
  out += LeaveTail(report);
  std::string device = report.deviceType;
  // Example: type T and version V give " (T, V, 1.2 s)"; with neither, only the seconds show.
  if (!report.version.empty()) device += (device.empty() ? "" : ", ") + report.version;
  out += " (" + (device.empty() ? std::string() : EscapedText(device) + ", ") + seconds + ")\n";
  if (!report.backup.empty()) out += "  backup: " + EscapedText(report.backup) + "\n";
  if (!report.fromCsv.empty()) {
    out += "  from the table:";
    for (size_t i = 0; i < report.fromCsv.size(); ++i)
      out += (i == 0 ? " " : ", ") + EscapedText(report.fromCsv[i]);
    out += "\n";
  }
  auto labelLine = [&out](const char* what, const std::vector<std::string>& labels) {
    if (labels.empty()) return;
    out += std::string("  ") + what + ":";
    for (size_t i = 0; i < labels.size(); ++i)
      out += (i == 0 ? " " : ", ") + EscapedText(labels[i]);
    out += "\n";
  };
  std::vector<std::string> hidden;
  for (const WriteRecord& write : report.writes) {
    // A hidden write without a label is named by its item subkey.
    if (write.hidden) hidden.push_back(write.label.empty() ? write.job.subkey : write.label);
  }
  labelLine("hidden by the work mode, written all the same", hidden);
  labelLine("not written, the device does not print them", report.notOnDevice);
  labelLine("not in the file, left as the device has them", report.notInFile);
  for (const WriteRecord& write : report.writes) {
    // A write is fine when it was accepted and, if verification ran, verified. Fine writes are
    // listed only with allWrites, so by default only problems appear.
    const bool fine =
        write.verdict == WriteVerdict::kAccepted && (write.verified || !report.verifyRan);
    if (!allWrites && fine) continue;
    out += "  " + EscapedText(CommandLine(write.job)) + "  " + VerdictName(write.verdict);
    if (write.verdict == WriteVerdict::kAccepted && report.verifyRan && !write.verified)
      out += ", the device reports \"" + EscapedText(write.reported) + "\"";
    if (write.hidden) out += "  (hidden by the work mode)";
    out += "\n";
  }
  for (const Refusal& refusal : report.refused) {
    // A refusal with a subkey shows it after the name, separated by a space.
    out += "  " + EscapedText(refusal.name) + (refusal.subkey.empty() ? "" : " " + refusal.subkey) +
           "  not sent: " + RefusalReasonText(refusal.reason) + "\n";
  }
  return out;
}

std::string FormatRunJson(const DeviceReport& report, int schema) {
  QJsonArray phases;
  for (const PhaseTime& phase : report.phases) {
    if (phase.phase == RunPhase::kDone) continue;
    // Times are cut, not rounded, to one decimal: 12.37 ms becomes 12.3.
    phases.append(
        QJsonObject{{"phase", PhaseName(phase.phase)},
                    {"ms", static_cast<double>(static_cast<int64_t>(phase.ms * 10)) / 10}});
  }
  QJsonArray writes;
  for (const WriteRecord& write : report.writes) {
    QJsonObject entry{{"name", Utf8(write.job.name)},
                      {"label", Utf8(write.label)},
                      {"caption", Utf8(write.caption)},
                      {"verdict", VerdictName(write.verdict)}};
    PutBytes(entry, "command", CommandLine(write.job));
    PutBytes(entry, "value", write.job.value);
    PutBytes(entry, "before", write.before);
    // "verified" appears only for accepted writes when verification ran; "reported" only when such
    // a write did not verify.
    if (report.verifyRan && write.verdict == WriteVerdict::kAccepted) {
      entry["verified"] = write.verified;
      if (!write.verified) PutBytes(entry, "reported", write.reported);
    }
    // "item" and "hidden" are added only when they carry something, so readers must treat them as
    // optional.
    if (!write.job.subkey.empty()) entry["item"] = Utf8(write.job.subkey);
    if (write.hidden) entry["hidden"] = true;
    writes.append(entry);
  }
  QJsonArray refused;
  for (const Refusal& refusal : report.refused) {
    QJsonObject entry{{"name", Utf8(refusal.name)},
                      {"item", Utf8(refusal.subkey)},
                      {"reason", RefusalReasonWord(refusal.reason)}};
    PutBytes(entry, "value", refusal.value);
    refused.append(entry);
  }
  QJsonObject root{
      {"schema", schema},
      {"port", Utf8(report.port)},
      {"deviceType", Utf8(report.deviceType)},
      {"version", Utf8(report.version)},
      {"ok", report.ok},
      {"failure", Utf8(report.failure)},
      {"backup", Utf8(report.backup)},
      {"phases", phases},
      {"writes", writes},
      {"refusedValues", refused},
      {"quit", LeaveName(report.leave)},
      {"restarted", report.restarted},
      {"verification", QJsonObject{{"ran", report.verifyRan},
                                   {"mismatches", static_cast<double>(report.mismatches)}}}};
  auto labels = [&root](const char* key, const std::vector<std::string>& list) {
    // List fields are left out rather than written as empty arrays.
    if (list.empty()) return;
    QJsonArray array;
    for (const std::string& label : list) array.append(Utf8(label));
    root[key] = array;
  };
  labels("fromCsv", report.fromCsv);
  labels("notOnDevice", report.notOnDevice);
  labels("notInFile", report.notInFile);
  labels("differences", report.differences);
  return QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

std::function<void(const DeviceRunner& runner, size_t index, std::ostream& out, std::ostream& err)>
RunReporter(bool json, bool allWrites, int schema) {
  // The index and err are unused: each report goes to out only.
  return [=](const DeviceRunner& runner, size_t, std::ostream& out, std::ostream&) {
    out << (json ? FormatRunJson(runner.Report(), schema)
                 : FormatRunText(runner.Report(), allWrites));
  };
}
