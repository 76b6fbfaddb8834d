/*
 * Turns the dtu-sim argument list into a SimOptions and supplies the usage text. ParseSimOptions
 * walks the arguments once: flags set their fields directly, and options that take a value consume
 * the following argument, with numbers checked against fixed ranges by ParseInt or ParseSeconds.
 * The first unknown option or bad value stops parsing with a message, but fields set by earlier
 * arguments stay in the struct. A repeated option overwrites its field, except --fault and
 * --radio, whose words pile up in order.
 */
#include "sim_options.h"

#include <charconv>
#include <cmath>

namespace {

// Accepts only a whole decimal integer within [min, max]: "12x" fails because ptr stops before
// end, and from_chars takes no leading '+' or spaces.
bool ParseInt(const std::string& text, int64_t min, int64_t max, int64_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end && value >= min && value <= max;
}

// Seconds with an optional fraction ("120", "0.5").
bool ParseSeconds(const std::string& text, int64_t& ms) {
  double seconds = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
  // !(seconds >= 0) turns away negatives and NaN, and the 86400 cap also turns away "inf", so at
  // most one day passes.
  if (text.empty() || ec != std::errc() || ptr != end || !(seconds >= 0) || seconds > 86400) {
    return false;
  }
  // Rounds to the nearest millisecond: "0.5" gives 500, while "0.0004" gives 0.4 and rounds to 0.
  ms = static_cast<int64_t>(std::llround(seconds * 1000));
  return true;
}

}  // namespace

bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& options,
                     std::string& message) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Advances i past the consumed value so the next loop turn does not treat it as an option; it
    // yields false when the option is the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    // Scratch values per argument; ok stays true for flags and is cleared only by a missing or
    // rejected value.
    std::string text;
    int64_t number = 0;
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--list-models") {
      options.listModels = true;
    } else if (arg == "--parameters-doc") {
      options.parametersDoc = true;
    } else if (arg == "--model") {
      ok = value(options.model);
    } else if (arg == "--config") {
      ok = value(options.configFile);
    } else if (arg == "--boot-ms") {
      ok = value(text) && ParseInt(text, 0, 600000, options.bootMs);
    } else if (arg == "--prompt-period-ms") {
      ok = value(text) && ParseInt(text, 1, 600000, options.promptPeriodMs);
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--lenient") {
      options.strict = false;
    } else if (arg == "--idle-timeout") {
      ok = value(text) && ParseSeconds(text, options.idleTimeoutMs);
    } else if (arg == "--latency-ms") {
      ok = value(text) && ParseInt(text, 0, 60000, options.latencyMs);
    } else if (arg == "--baud") {
      // Parsed into a 64-bit scratch first, since ParseInt writes int64_t; the range up to 4000000
      // fits an int.
      ok = value(text) && ParseInt(text, 50, 4000000, number);
      options.baud = static_cast<int>(number);
    } else if (arg == "--line") {
      ok = value(text) && ParseLineCode(text, options.line);
      // Marks the line code as given, so the runner keeps options.line instead of reading it from
      // the pty.
      options.lineFixed = true;
    } else if (arg == "--reboot-on-open") {
      options.rebootOnOpen = true;
    } else if (arg == "--no-reboot-on-open") {
      options.rebootOnOpen = false;
    } else if (arg == "--stdin-control") {
      options.stdinControl = true;
    } else if (arg == "--no-stdin-control") {
      options.stdinControl = false;
    } else if (arg == "--record") {
      ok = value(options.recordFile);
    } else if (arg == "--link") {
      ok = value(options.linkPath);
    } else if (arg == "--fault") {
      ok = value(text);
      // The words are stored unchecked here; the runner applies and checks them at start-up,
      // stopping on the first it refuses.
      options.faults.push_back(text);
    } else if (arg == "--radio") {
      ok = value(text);
      options.radio.push_back(text);
    } else {
      // Any argument without a match lands here, including a stray value such as "120" given
      // without its option.
      message = "unknown option: " + arg;
      return false;
    }
    // One message covers both a missing value and one out of range, naming the option rather than
    // the value.
    if (!ok) {
      message = "missing or bad value for " + arg;
      return false;
    }
  }
  return true;
}

std::string SimUsage() {
  return "usage: dtu-sim [options]\n"
         "A simulated DTU on a pseudo-terminal. Prints \"PTY <path>\" first, then reads\n"
         "control commands on stdin (reboot, replug, status, quit, fault, signal, sim, net ...).\n"
         "  --model NAME          device model (--list-models), default zr350\n"
         "  --config FILE         a .cfg file as the initial configuration\n"
         "  --boot-ms N           how long the boot prompt waits for 's' (3000)\n"
         "  --prompt-period-ms N  time between two boot prompts (1000)\n"
         "  --idle-timeout SEC    setting mode ends after SEC without a command (120; 0 never)\n"
         "  --latency-ms N        processing time before each answer (5)\n"
         "  --strict              behave like the hardware: bytes before a command belong to\n"
         "                        its line, \"+++\" is an escape only alone in its burst and\n"
         "                        is not confirmed again in setting mode\n"
         "  --lenient             forgive those (the default)\n"
         "  --baud N              wire speed; default: the rate set on the pty\n"
         "  --line 8N1            line code; default: 8 data bits, no parity, the pty's stop bits\n"
         "  --no-reboot-on-open   do not reboot when a program opens the pty\n"
         "  --record FILE         append every byte received from the program to FILE\n"
         "  --link PATH           symlink PATH to the pty (removed on exit)\n"
         "  --no-stdin-control    ignore stdin (demo mode); exit on SIGTERM/SIGINT only\n"
         "  --fault 'WORDS'       a fault trigger, as after \"fault\" on the control channel\n"
         "                        (repeatable), one of: silent CMD; error CMD; garbage on|off;\n"
         "                        nul on|off; unplug-after-bytes N; chunk BYTES GAP_MS;\n"
         "                        chunk off; clear [CMD]. CMD +++ stands for the escape\n"
         "                        (\"error +++\" answers it ERROR).\n"
         "  --radio 'WORDS'       the modem's state, as on the control channel:\n"
         "                        signal RSSI (0..31, 99 unknown; default 24) | signal busy\n"
         "                        (the next At+CSQ is answered ERROR) |\n"
         "                        sim ready|absent|pin|puk|busy | net NAME|auto\n"
         "  --list-models         print the models and exit\n"
         "  --version             print the version and exit\n"
         "  --parameters-doc      print the parameter table as Markdown and exit\n"
         "SIGUSR1 reboots the device.\n";
}
