// What a device says about itself when asked the Operation page's queries (SIM, signal,
// firmware, network in use), read into one record: the status report of one device, and what
// the Operation page shows beside its buttons. Pure; an answer that cannot be read (garbled,
// cut short, "ERROR", none at all) leaves its part unknown, never more.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/exchange_host.h"
#include "session/query_answers.h"
#include "writing/work_job.h"

// The bar count of a signal: 0 (none, rssi 0..1) to 5 (rssi 20 and more); nothing when the
// modem does not know (rssi 99). Weak signals have 1 or 2 bars, fair ones 3, good ones 4 or 5.
std::optional<int> SignalBars(const SignalReading& reading);

// "ready", "absent", "pin", "puk", "pin2", "puk2", "phone-pin", "not-ready", "failure" or
// "other": the SIM's state as one word for reports and scripts.
const char* SimStateWord(SimState state);

// The firmware in the answer to "At+VER" ("+VER:Zr350V1.8.6"), without blanks around it; empty
// when the answer holds no "+VER:" line or its text is not printable.
std::string ReadVersionAnswer(std::string_view answer);

// The network in use in the answer to "AT+FINDNETMODE" ("+FINDNETMODE:LTE"), as the window's
// field shows it; empty when there is none.
std::string ReadNetworkAnswer(std::string_view answer);

struct DeviceStatus {
  std::string firmware;                 // empty: unknown
  std::optional<SimReading> sim;        // nothing: unknown
  std::optional<SignalReading> signal;  // nothing: no readable answer
  bool signalRetried = false;           // the first signal query was answered "ERROR"
  std::string network;                  // empty: unknown
};

// The signal as the user reads it: the raw rssi (99 when unknown or unanswered), its dBm and
// its bars (nothing when unknown).
struct SignalSummary {
  int rssi = 99;
  std::optional<int> dbm;
  std::optional<int> bars;
};
SignalSummary SummarizeSignal(const std::optional<SignalReading>& reading);

// Takes the end of one query (its kind names which: the SIM, signal and its retry, version or
// network query) into `status`; `reply` is what the device sent for it, empty when nothing came
// in time. An "ERROR" to the first signal query marks the retry that follows it.
void TakeQueryAnswer(DeviceStatus& status, JobKind kind, JobOutcome outcome,
                     std::string_view reply);
