// The queries of the Operation page, as the device wants them spelled: the window's buttons and
// the headless commands (status, clock, devlog) send the same commands through the same job
// kinds, so that the replies are judged, retried and logged alike.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "writing/work_job.h"

struct DeviceQuery {
  JobKind kind;
  std::string_view command;
};

// "CPIN": the SIM's state.
inline constexpr DeviceQuery kSimQuery{JobKind::kSimStatus, "At+CPIN?\r\n"};
// "CSQ": the signal; an "ERROR" answer is asked once more (the receive path queues the retry).
inline constexpr DeviceQuery kSignalQuery{JobKind::kSignal, "At+CSQ\r\n"};
// "GetVer": the firmware.
inline constexpr DeviceQuery kVersionQuery{JobKind::kVersion, "At+VER\r\n"};
// The network in use, asked when "FINDNETMODE" gets the focus.
inline constexpr DeviceQuery kNetworkQuery{JobKind::kFindNetMode, "AT+FINDNETMODE\r\n"};
// "READFILELOG": the device's own log.
inline constexpr DeviceQuery kDeviceLogQuery{JobKind::kReadLogFile, "at+READFILELOG\r\n"};

WorkJob QueryJob(const DeviceQuery& query);

// The command that sets the device clock to `local` ("SetTime"):
// AT+EXCCLK="2024/03/05,08:07:06",5 followed by CR LF.
std::string ClockCommand(const std::tm& local);
// The job that sends it: a write without a row, judged like any write.
WorkJob ClockJob(const std::tm& local);
