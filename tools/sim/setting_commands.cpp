/*
 * Answers a setting-mode command line with the text the device sends after its echo.
 * AnswerSettingCommand rejects lines without the AT prefix and sends lines holding '=' to
 * AnswerWrite, which sets the clock, a sensor item or a configuration parameter. Other lines are
 * matched by the exact name after the first three characters. Replies are either CR LF, an
 * optional info line, a blank line and OK, or a bare ERROR; radio queries read RadioState, and CSQ
 * uses up queued busy errors.
 */
#include "setting_commands.h"

#include <charconv>

#include "domain/sensor_items.h"

namespace {

// Ok("+VER:x") gives "\r\n+VER:x\r\n\r\nOK\r\n"; without info, only the OK line.
std::string Ok(std::string_view info = {}) {
  if (info.empty()) return "\r\nOK\r\n";
  return "\r\n" + std::string(info) + "\r\n\r\nOK\r\n";
}

std::string Error() {
  return "\r\nERROR\r\n";
}

// At most four characters, so at most 9999; from_chars also takes a leading '-', so callers that
// need digits only go through InRange.
bool ParseIndex(std::string_view text, int& number) {
  if (text.empty() || text.size() > 4) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  return ec == std::errc() && ptr == end;
}

// Digits only, then the range; "07" counts as 7, and leading zeros still count toward the
// four-character limit.
bool InRange(std::string_view text, int min, int max) {
  int number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return ParseIndex(text, number) && number >= min && number <= max;
}

// "\"2024/03/05,08:07:06\",5": the quoted local time, then the time zone in quarter hours.
bool ParseClock(std::string_view args, std::string& time) {
  // The layout is fixed: quotes at 0 and 20, a comma at 21 and the zone from 22, so 23 characters
  // is the shortest form, with a one-digit zone.
  if (args.size() < 23 || args[0] != '"' || args[20] != '"' || args[21] != ',') return false;
  std::string_view t = args.substr(1, 19);
  if (t[4] != '/' || t[7] != '/' || t[10] != ',' || t[13] != ':' || t[16] != ':') return false;
  // Each field is range-checked on its own: year 2000..2099, month 1..12, day 1..31, hour 0..23,
  // minute and second 0..59.
  if (!InRange(t.substr(0, 4), 2000, 2099) || !InRange(t.substr(5, 2), 1, 12) ||
      !InRange(t.substr(8, 2), 1, 31) || !InRange(t.substr(11, 2), 0, 23) ||
      !InRange(t.substr(14, 2), 0, 59) || !InRange(t.substr(17, 2), 0, 59)) {
    return false;
  }
  std::string_view zone = args.substr(22);
  // One leading minus is allowed before 0..48 quarter hours; the zone is only checked, and just
  // the time text is stored.
  if (!zone.empty() && zone[0] == '-') zone.remove_prefix(1);
  if (!InRange(zone, 0, 48)) return false;
  time = t;
  return true;
}

// A network set through the control channel wins; otherwise NETMODE 4 reads GSM, 5 reads WCDMA,
// and any other value LTE.
std::string FoundNetMode(const DeviceConfig& config, const RadioState& radio) {
  if (!radio.network.empty()) return radio.network;
  const std::string mode = config.Value("AT+NETMODE");
  if (mode == "4") return "GSM";
  if (mode == "5") return "WCDMA";
  return "LTE";
}

// Every log line carries the clock text as its stamp; the last line has no CR LF because Ok adds
// one.
std::string FileLog(const DeviceConfig& config, const DeviceClock& clock, const RadioState& radio) {
  const std::string stamp = "[" + clock.text + "] ";
  return stamp + "power on, firmware " + config.model().firmware + "\r\n" + stamp +
         (radio.simStatus == "READY" ? "SIM card ready" : "SIM card: " + radio.simStatus) + "\r\n" +
         stamp + "registered, signal " + std::to_string(radio.rssi) + ", " +
         FoundNetMode(config, radio) + "\r\n" + stamp + "PPP up, local address 10.64.12.7\r\n" +
         stamp + "link to " + config.Value("AT+IPAD") + ":" + config.Value("AT+PORT") +
         " established";
}

// The name starts after "AT+" at index 3; the caller has already checked the prefix and found '='.
CommandAnswer AnswerWrite(std::string_view line, DeviceConfig& config, DeviceClock& clock) {
  const size_t equals = line.find('=');
  std::string_view name = line.substr(3, equals - 3);
  std::string_view args = line.substr(equals + 1);
  if (name == "EXCCLK") {
    std::string time;
    if (!ParseClock(args, time)) return {Error()};
    clock.text = time;
    return {Ok()};
  }
  if (name == "GENSENSORINFO") {
    const size_t comma = args.find(',');
    int index = 0;
    // The index must be plain digits up to 9999; whether it names an existing item is left to
    // WriteSensorItem.
    if (comma == std::string_view::npos || !InRange(args.substr(0, comma), 0, 9999) ||
        !ParseIndex(args.substr(0, comma), index)) {
      return {Error()};
    }
    return {config.WriteSensorItem(index, args.substr(comma + 1)) ? Ok() : Error()};
  }
  // Other writes pass the command part and the value to the config; any outcome other than kStored
  // answers ERROR.
  return {config.Write(line.substr(0, equals), args) == WriteOutcome::kStored ? Ok() : Error()};
}

}  // namespace

std::string SettingMenuText() {
  return "\r\n"
         "========== DTU setting menu ==========\r\n"
         "AT+LIST          this list\r\n"
         "AT+SHOW          show every parameter\r\n"
         "AT+<NAME>=<v>    set a parameter\r\n"
         "AT+FACTORY       restore the factory settings\r\n"
         "AT+FINDNETMODE   network the modem found\r\n"
         "At+VER  At+CSQ  At+CPIN?  at+READFILELOG\r\n"
         "at+quit          leave the setting menu\r\n";
}

namespace {

// The signal, or "ERROR" while the modem is busy (control "signal busy").
std::string SignalAnswer(RadioState& radio) {
  // Each query while errors are queued uses one of them, then the signal is reported again.
  if (radio.signalErrors > 0) {
    --radio.signalErrors;
    return Error();
  }
  return Ok("+CSQ: " + std::to_string(radio.rssi) + "," + std::to_string(radio.ber));
}

}  // namespace

CommandAnswer AnswerSettingCommand(std::string_view line, DeviceConfig& config, DeviceClock& clock,
                                   RadioState& radio) {
  if (!IsAtPrefix(line)) return {Error()};
  if (line.find('=') != std::string_view::npos) return AnswerWrite(line, config, clock);
  // Names are compared case-sensitively: SHOW only in capitals, quit only in lower case.
  const std::string_view name = line.substr(3);
  if (name == "SHOW") return {config.ShowText() + Ok()};
  if (name == "LIST") return {SettingMenuText() + Ok()};
  if (name == "FACTORY") {
    config.FactoryReset();
    return {Ok()};
  }
  // quit is the only answer that sets leaveSetting, which sends the device back to data mode.
  if (name == "quit") return {Ok(), true};
  if (name == "FINDNETMODE") return {Ok("+FINDNETMODE:" + FoundNetMode(config, radio))};
  if (name == "VER") return {Ok(std::string("+VER:") + config.model().firmware)};
  if (name == "CPIN?") return {Ok("+CPIN: " + radio.simStatus)};
  if (name == "CSQ") return {SignalAnswer(radio)};
  if (name == "READFILELOG") return {Ok(FileLog(config, clock, radio))};
  return {Error()};
}
