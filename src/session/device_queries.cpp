/*
 * Turns the Operation page's queries and the clock setting into work jobs, spelling the clock
 * command from a local time.
 */
#include "session/device_queries.h"

#include <cstdio>

WorkJob QueryJob(const DeviceQuery& query) {
  return MakeJob(query.kind, query.command);
}

std::string ClockCommand(const std::tm& local) {
  char clock[64];
  // tm_year counts from 1900 and tm_mon from 0: tm_year 124, tm_mon 2 prints 2024/03.
  std::snprintf(clock, sizeof clock, "%04d/%02d/%02d,%02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return std::string("AT+EXCCLK=\"") + clock + "\",5\r\n";
}

WorkJob ClockJob(const std::tm& local) {
  return MakeJob(JobKind::kWrite, ClockCommand(local));
}
