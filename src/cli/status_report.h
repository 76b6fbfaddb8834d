// What "dtu-config status" prints per device: the device type, firmware, SIM state, signal and
// network in use, read from the replies to the Operation page's queries (session/device_status.h).
#pragma once

#include <string>

#include "cli/device_runner.h"
#include "session/device_status.h"

// The status the replies of the run's queries give; parts that were not answered stay unknown.
// Without a firmware name from "At+VER" the firmware line of the read stands in.
DeviceStatus StatusOfRun(const DeviceReport& report);

// "PORT: ZR350, firmware Zr350V1.8.6, SIM ready, signal 12 (-89 dBm, 3 of 5 bars), network LTE",
// or "PORT: FAILED: reason"; unknown parts read "unknown" ("signal 99 (unknown)").
std::string FormatStatusText(const DeviceReport& report);

// One line of JSON: {"schema", "port", "ok", "failure", "deviceType", "firmware",
// "sim": {"state", "text"}, "signal": {"rssi", "dbm", "bars", "retried"}, "network", "quit",
// "restarted"}; "dbm" and "bars" are null when the signal is unknown.
// docs/schema/status.schema.json.
std::string FormatStatusJson(const DeviceReport& report);
