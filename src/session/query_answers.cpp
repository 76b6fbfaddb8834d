/*
 * Turns a modem's raw answers to the signal and SIM queries into readings, and readings into lines
 * in the user's language. The readers find the answer's line with LineAfter, parse its numbers
 * with ReadNumber and map them onto the enums through QualityOf and the SIM tables. The text
 * functions pick a language key for the reading and fill its values into the text's %1..%4 with
 * Filled. Every text is read from the "Ports" section at the moment of the call, and nothing here
 * keeps state.
 */
#include "session/query_answers.h"

#include <cctype>
#include <charconv>

#include "texts/language.h"

namespace {

constexpr const char* kSection = "Ports";

// Returns the text after the first occurrence of the marker, up to the next CR or LF or the end of
// the answer, trimmed of whitespace. For example, "+CSQ:  24,99\r\nOK" with "+CSQ:" gives "24,99".
// It is empty both when the marker is missing and when nothing follows it.
std::string_view LineAfter(std::string_view answer, std::string_view marker) {
  const size_t at = answer.find(marker);
  if (at == std::string_view::npos) return {};
  std::string_view rest = answer.substr(at + marker.size());
  const size_t end = rest.find_first_of("\r\n");
  if (end != std::string_view::npos) rest = rest.substr(0, end);
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
    rest.remove_prefix(1);
  while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
    rest.remove_suffix(1);
  return rest;
}

// Only blanks are trimmed, and everything left must be one decimal number: "24" reads, but "24x"
// and "" do not. A partial parse such as "24x" has already written 24 before false comes back.
bool ReadNumber(std::string_view text, int* value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// Maps 99 to unknown, 0 and 1 to none, 2..9 to weak, 10..14 to fair, and 15 and up to good. For
// example, 12 is -89 dBm and fair.
SignalQuality QualityOf(int rssi) {
  // -113 + 2 x rssi dBm: below about -109 dBm nothing gets through, below -95 dBm a connection
  // drops often, from -83 dBm on it is steady.
  if (rssi == 99) return SignalQuality::kUnknown;
  if (rssi <= 1) return SignalQuality::kNone;
  if (rssi <= 9) return SignalQuality::kWeak;
  if (rssi <= 14) return SignalQuality::kFair;
  return SignalQuality::kGood;
}

struct SimStatusText {
  const char* text;
  SimState state;
};

// The statuses of "+CPIN:" and the SIM-related texts of "+CME ERROR:"; compared without case.
constexpr SimStatusText kSimStatuses[] = {
    {"READY", SimState::kReady},
    {"SIM PIN", SimState::kPinNeeded},
    {"SIM PUK", SimState::kPukNeeded},
    {"SIM PIN2", SimState::kPin2Needed},
    {"SIM PUK2", SimState::kPuk2Needed},
    {"PH-SIM PIN", SimState::kPhonePinNeeded},
    {"NOT INSERTED", SimState::kNotInserted},
    {"SIM NOT INSERTED", SimState::kNotInserted},
    {"NOT READY", SimState::kNotReady},
    {"SIM BUSY", SimState::kNotReady},
    {"SIM FAILURE", SimState::kFailure},
    {"SIM PIN REQUIRED", SimState::kPinNeeded},
    {"SIM PUK REQUIRED", SimState::kPukNeeded},
    {"SIM PIN2 REQUIRED", SimState::kPin2Needed},
    {"SIM PUK2 REQUIRED", SimState::kPuk2Needed},
};

// The numeric "+CME ERROR:" codes about the SIM.
struct SimErrorCode {
  int code;
  SimState state;
};
// Looked up only when the "+CME ERROR:" text is a number. A number not listed here becomes kOther,
// with its digits kept as the status.
constexpr SimErrorCode kSimErrorCodes[] = {
    {10, SimState::kNotInserted}, {11, SimState::kPinNeeded}, {12, SimState::kPukNeeded},
    {13, SimState::kFailure},     {14, SimState::kNotReady},  {17, SimState::kPin2Needed},
    {18, SimState::kPuk2Needed},
};

// The lengths must match first, so "SIM PIN" never matches "SIM PIN2", and the order of
// kSimStatuses does not matter.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Replaces every %1..%4 with one..four; values not supplied are empty, and any other % stays. The
// search resumes after the inserted value, so a value holding "%2" is not filled again. For
// example, "%1 dBm" with "-89" gives "-89 dBm".
std::string Filled(std::string text, const std::string& one, const std::string& two = {},
                   const std::string& three = {}, const std::string& four = {}) {
  const std::string* values[] = {&one, &two, &three, &four};
  for (size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size();
       at = text.find('%', at)) {
    const char digit = text[at + 1];
    if (digit < '1' || digit > '4') {
      ++at;
      continue;
    }
    const std::string& value = *values[digit - '1'];
    text.replace(at, 2, value);
    at += value.size();
  }
  return text;
}

// kUnknown, and any value outside the listed cases, falls through to "QualityUnknown".
const char* QualityKey(SignalQuality quality) {
  switch (quality) {
    case SignalQuality::kNone:
      return "QualityNone";
    case SignalQuality::kWeak:
      return "QualityWeak";
    case SignalQuality::kFair:
      return "QualityFair";
    case SignalQuality::kGood:
      return "QualityGood";
    case SignalQuality::kUnknown:
      break;
  }
  return "QualityUnknown";
}

const char* SimKey(SimState state) {
  switch (state) {
    case SimState::kReady:
      return "SimReady";
    case SimState::kPinNeeded:
      return "SimPin";
    case SimState::kPukNeeded:
      return "SimPuk";
    case SimState::kPin2Needed:
      return "SimPin2";
    case SimState::kPuk2Needed:
      return "SimPuk2";
    case SimState::kPhonePinNeeded:
      return "SimPhonePin";
    case SimState::kNotInserted:
      return "SimNotInserted";
    case SimState::kNotReady:
      return "SimNotReady";
    case SimState::kFailure:
      return "SimFailure";
    case SimState::kOther:
      break;
  }
  return "SimOther";
}

}  // namespace

// "+CSQ: 24,99" gives rssi 24, error rate 99, quality good and -65 dBm. "+CSQ: 40,0" gives
// nothing, because 40 is neither 0..31 nor 99.
std::optional<SignalReading> ReadSignalAnswer(std::string_view answer) {
  const size_t at = answer.find("+CSQ:");
  if (at == std::string_view::npos) return std::nullopt;
  // The line ends at its line end; a reply cut short ends where the bytes end.
  const std::string_view line = LineAfter(answer.substr(at), "+CSQ:");
  const size_t comma = line.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  SignalReading reading;
  if (!ReadNumber(line.substr(0, comma), &reading.rssi) ||
      !ReadNumber(line.substr(comma + 1), &reading.bitErrorRate))
    return std::nullopt;
  // An rssi of 99 passes this check but leaves dbm at 0, so dbm means something only when the
  // quality is known.
  const bool rssiKnown = reading.rssi >= 0 && reading.rssi <= 31;
  if (!rssiKnown && reading.rssi != 99) return std::nullopt;
  if ((reading.bitErrorRate < 0 || reading.bitErrorRate > 7) && reading.bitErrorRate != 99)
    return std::nullopt;
  reading.quality = QualityOf(reading.rssi);
  if (rssiKnown) {
    reading.dbm = -113 + 2 * reading.rssi;
    reading.dbmIsBound = reading.rssi == 0 || reading.rssi == 31;
  }
  return reading;
}

// A non-empty "+CPIN:" status wins; otherwise the "+CME ERROR:" text is read. A numeric error is
// matched only against kSimErrorCodes, and a textual one against kSimStatuses, like every "+CPIN:"
// status. Unmatched text becomes kOther. For example, "+CME ERROR: SIM BUSY" gives kNotReady.
std::optional<SimReading> ReadSimAnswer(std::string_view answer) {
  std::string_view status = LineAfter(answer, "+CPIN:");
  const bool isError = status.empty();
  if (isError) status = LineAfter(answer, "+CME ERROR:");
  if (status.empty()) return std::nullopt;
  if (isError) {
    int code = 0;
    if (ReadNumber(status, &code)) {
      for (const SimErrorCode& known : kSimErrorCodes) {
        if (known.code == code) return SimReading{known.state, std::string(status)};
      }
      return SimReading{SimState::kOther, std::string(status)};
    }
  }
  for (const SimStatusText& known : kSimStatuses) {
    if (EqualsNoCase(status, known.text)) return SimReading{known.state, std::string(status)};
  }
  return SimReading{SimState::kOther, std::string(status)};
}

std::string SignalDbmText(const SignalReading& reading) {
  if (reading.quality == SignalQuality::kUnknown) return {};
  // The key is chosen by rssi, not by dbmIsBound: 0 takes "DbmOrLess", 31 takes "DbmOrMore", and
  // the rest take "Dbm", each with the number as %1.
  const char* dbmKey = reading.rssi == 0 ? "DbmOrLess" : reading.rssi == 31 ? "DbmOrMore" : "Dbm";
  return Filled(LanguageText(kSection, dbmKey, ""), std::to_string(reading.dbm));
}

std::string SignalQualityText(SignalQuality quality) {
  return LanguageText(kSection, QualityKey(quality), "");
}

std::string SimStateText(const SimReading& reading) {
  // The device's own status text goes in as %1, so a language text, above all the one for kOther,
  // can show it.
  return Filled(LanguageText(kSection, SimKey(reading.state), ""), reading.status);
}

// Empty, without a line end, when the answer cannot be read; otherwise one line ending in CR LF.
std::string SignalAnswerLine(std::string_view answer) {
  const std::optional<SignalReading> reading = ReadSignalAnswer(answer);
  if (!reading) return {};
  const std::string ber =
      reading->bitErrorRate == 99
          ? LanguageText(kSection, "BerUnknown", "")
          : Filled(LanguageText(kSection, "BerClass", ""), std::to_string(reading->bitErrorRate));
  // An unknown rssi has no dBm or quality, so "SignalUnknown" gets only the raw number and the
  // error text. A known rssi fills rssi, dBm text, quality text and error text as %1..%4.
  if (reading->quality == SignalQuality::kUnknown) {
    return Filled(LanguageText(kSection, "SignalUnknown", ""), std::to_string(reading->rssi), ber) +
           "\r\n";
  }
  return Filled(LanguageText(kSection, "SignalText", ""), std::to_string(reading->rssi),
                SignalDbmText(*reading), SignalQualityText(reading->quality), ber) +
         "\r\n";
}

std::string SimAnswerLine(std::string_view answer) {
  const std::optional<SimReading> reading = ReadSimAnswer(answer);
  if (!reading) return {};
  return SimStateText(*reading) + "\r\n";
}
