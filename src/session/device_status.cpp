/*
 * Turns the replies of the Operation page's queries into the fields of DeviceStatus.
 * TakeQueryAnswer picks a reader by the job's kind, and only for a job that ended completed or
 * failed. The SIM and signal readers come from query_answers, the version reader is here, and the
 * network reader builds on ExtractNetMode. ReadVersionAnswer and ReadNetworkAnswer both pass their
 * text through Trimmed and Printable, so a field either holds one printable line or stays empty.
 * SignalBars and SummarizeSignal turn a signal reading into the rssi, dBm and bars shown to the
 * user.
 */
#include "session/device_status.h"

#include "exchange/completions.h"

namespace {

// Strips only spaces and tabs, never CR or LF: "  LTE\t" becomes "LTE".
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Rejects every control byte below 0x20 and DEL. Bytes from 0x80 up pass because they are compared
// as unsigned char, and empty text counts as printable.
bool Printable(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace

std::optional<int> SignalBars(const SignalReading& reading) {
  // A negative rssi or one above 31 is treated like 99: no bars rather than a guess. Example: rssi
  // 12 passes 9 and stops at 14, giving 3 bars.
  if (reading.rssi == 99 || reading.rssi < 0 || reading.rssi > 31) return std::nullopt;
  if (reading.rssi <= 1) return 0;
  if (reading.rssi <= 5) return 1;
  if (reading.rssi <= 9) return 2;
  if (reading.rssi <= 14) return 3;
  if (reading.rssi <= 19) return 4;
  return 5;
}

const char* SimStateWord(SimState state) {
  switch (state) {
    case SimState::kReady:
      return "ready";
    case SimState::kPinNeeded:
      return "pin";
    case SimState::kPukNeeded:
      return "puk";
    case SimState::kPin2Needed:
      return "pin2";
    case SimState::kPuk2Needed:
      return "puk2";
    case SimState::kPhonePinNeeded:
      return "phone-pin";
    case SimState::kNotInserted:
      return "absent";
    case SimState::kNotReady:
      return "not-ready";
    case SimState::kFailure:
      return "failure";
    case SimState::kOther:
      break;
  }
  return "other";
}

std::string ReadVersionAnswer(std::string_view answer) {
  constexpr std::string_view kMarker = "+VER:";
  // The first "+VER:" anywhere in the answer counts, so an echoed command or earlier lines before
  // it do no harm.
  const size_t at = answer.find(kMarker);
  if (at == std::string_view::npos) return {};
  std::string_view rest = answer.substr(at + kMarker.size());
  const size_t end = rest.find_first_of("\r\n");
  // A line cut short is no firmware name: the rest of it may be missing.
  if (end == std::string_view::npos) return {};
  rest = Trimmed(rest.substr(0, end));
  // A line holding control bytes leaves the firmware unknown rather than showing noise.
  if (!Printable(rest)) return {};
  return std::string(rest);
}

std::string ReadNetworkAnswer(std::string_view answer) {
  const std::optional<std::string> mode = ExtractNetMode(answer);
  if (!mode) return {};
  const std::string_view trimmed = Trimmed(*mode);
  if (!Printable(trimmed)) return {};
  return std::string(trimmed);
}

SignalSummary SummarizeSignal(const std::optional<SignalReading>& reading) {
  SignalSummary summary;
  if (!reading) return summary;
  summary.rssi = reading->rssi;
  // The rssi is always copied, but the dBm only when the reading's quality is known.
  if (reading->quality != SignalQuality::kUnknown) summary.dbm = reading->dbm;
  summary.bars = SignalBars(*reading);
  return summary;
}

void TakeQueryAnswer(DeviceStatus& status, JobKind kind, JobOutcome outcome,
                     std::string_view reply) {
  // A job that timed out or ended without a verdict leaves every field of `status` as it was.
  const bool answered = outcome == JobOutcome::kCompleted || outcome == JobOutcome::kFailed;
  if (!answered) return;
  switch (kind) {
    case JobKind::kSimStatus:
      // "+CME ERROR: 10" ends in "ERROR" and says as much as "+CPIN: NOT INSERTED".
      if (std::optional<SimReading> sim = ReadSimAnswer(reply)) status.sim = std::move(sim);
      return;
    case JobKind::kSignal:
    case JobKind::kSignalRetry:
      // Only a failed first query marks the retry; the retry's own failure does not. Either kind
      // is read only when completed, so a failed one leaves `signal` untouched.
      if (kind == JobKind::kSignal && outcome == JobOutcome::kFailed) status.signalRetried = true;
      if (outcome == JobOutcome::kCompleted) status.signal = ReadSignalAnswer(reply);
      return;
    case JobKind::kVersion:
      // A failed version or network query keeps whatever the field held; Started clears it before
      // each asking.
      if (outcome == JobOutcome::kCompleted) status.firmware = ReadVersionAnswer(reply);
      return;
    case JobKind::kFindNetMode:
      if (outcome == JobOutcome::kCompleted) status.network = ReadNetworkAnswer(reply);
      return;
    default:
      return;
  }
}
