// What the modem inside the simulated device reports about its radio: the SIM, the signal and
// the network it uses. Set from the command line (--radio) and from the control channel
// ("signal 12", "sim absent", "net GSM"), so that tests and demos can show every state.
#pragma once

#include <string>
#include <string_view>

struct RadioState {
  int rssi = 24;  // At+CSQ: 0..31, 99 unknown
  int ber = 99;
  // At+CSQ queries still to be answered "ERROR" (a modem busy registering), then the signal.
  int signalErrors = 0;
  std::string simStatus = "READY";  // what follows "+CPIN: "
  // What follows "+FINDNETMODE:"; empty: the network the configured net mode gives.
  std::string network;
};

// Whether `line` is one of the radio's control commands (its first word is signal, sim or net).
bool IsRadioCommand(std::string_view line);

// Applies one radio command:
//   signal RSSI (0..31 or 99) | signal busy (the next query is answered ERROR)
//   sim ready|absent|pin|puk|busy
//   net NAME (letters, digits, '-', up to 16) | net auto (the one the net mode gives)
// Returns false with a message for anything else; the state is then unchanged.
bool ApplyRadioCommand(RadioState& radio, std::string_view line, std::string& message);
