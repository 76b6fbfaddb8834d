/*
 * Parses the text radio commands signal, sim and net and applies them to a RadioState.
 * ApplyRadioCommand picks the handler by the first word and passes it the trimmed rest. It works
 * on a copy, so the caller's state changes only when the handler accepts the argument; on
 * rejection, message says what the command takes.
 */
#include "radio_state.h"

#include <cctype>
#include <charconv>

namespace {

// Pairs a sim command word with the status reported after "+CPIN: ".
struct SimWord {
  std::string_view word;
  std::string_view status;
};

// The statuses a modem gives in "+CPIN: ": a SIM that is missing reads "NOT INSERTED".
constexpr SimWord kSimWords[] = {
    {"ready", "READY"}, {"absent", "NOT INSERTED"}, {"pin", "SIM PIN"},
    {"puk", "SIM PUK"}, {"busy", "NOT READY"},
};

// "signal 12" -> ("signal", "12"); the argument is everything after the first blank.
std::string_view Argument(std::string_view line, std::string_view word) {
  // Expects line to begin with word, as callers check first; blanks are trimmed from both ends, so
  // "signal  12 " gives "12".
  std::string_view rest = line.substr(word.size());
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  return rest;
}

bool StartsWithWord(std::string_view line, std::string_view word) {
  // The word must be followed by the end of the line or a blank, so "simple" is not the sim
  // command. A bare "signal" matches with an empty argument, which every handler rejects.
  return line.starts_with(word) && (line.size() == word.size() || line[word.size()] == ' ');
}

bool ApplySignal(RadioState& radio, std::string_view arg, std::string& message) {
  // Each "signal busy" queues one more ERROR reply, so two of them make the next two queries fail.
  if (arg == "busy") {
    ++radio.signalErrors;
    return true;
  }
  int rssi = -1;
  const auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), rssi);
  // Only a whole decimal number in 0..31 or exactly 99 is taken: "12x" fails the end check, while
  // "-1" and "32" fail the range.
  if (arg.empty() || error != std::errc() || end != arg.data() + arg.size() ||
      !((rssi >= 0 && rssi <= 31) || rssi == 99)) {
    message = "signal takes 0..31, 99 (unknown) or busy";
    return false;
  }
  radio.rssi = rssi;
  return true;
}

bool ApplySim(RadioState& radio, std::string_view arg, std::string& message) {
  for (const SimWord& known : kSimWords) {
    if (arg == known.word) {
      radio.simStatus = known.status;
      return true;
    }
  }
  message = "sim takes ready, absent, pin, puk or busy";
  return false;
}

bool ApplyNet(RadioState& radio, std::string_view arg, std::string& message) {
  if (arg == "auto") {
    radio.network.clear();
    return true;
  }
  // Names are 1 to 16 letters, digits or '-'; "auto" instead clears the name so the reported
  // network falls back to the net mode.
  bool fits = !arg.empty() && arg.size() <= 16;
  for (char c : arg) fits = fits && (std::isalnum(static_cast<unsigned char>(c)) || c == '-');
  if (!fits) {
    message = "net takes a network name (LTE, GSM, WCDMA, NONE, ...) or auto";
    return false;
  }
  radio.network = arg;
  return true;
}

}  // namespace

bool IsRadioCommand(std::string_view line) {
  return StartsWithWord(line, "signal") || StartsWithWord(line, "sim") ||
         StartsWithWord(line, "net");
}

bool ApplyRadioCommand(RadioState& radio, std::string_view line, std::string& message) {
  RadioState changed = radio;
  bool ok = false;
  if (StartsWithWord(line, "signal")) {
    ok = ApplySignal(changed, Argument(line, "signal"), message);
  } else if (StartsWithWord(line, "sim")) {
    ok = ApplySim(changed, Argument(line, "sim"), message);
  } else if (StartsWithWord(line, "net")) {
    ok = ApplyNet(changed, Argument(line, "net"), message);
  } else {
    message = "not a radio command: " + std::string(line);
  }
  // The copy is committed only on success, so a rejected command leaves radio untouched.
  if (ok) radio = changed;
  return ok;
}
