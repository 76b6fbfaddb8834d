// Passwords and keys in the text the user sees: the headless `-v` traffic, the window's log
// pane, "Save log…" and the status line show them as "****" unless the user asks for them.
#pragma once

#include <string>
#include <string_view>

// `line` with the value of every password it names replaced by "****": a command
// ("AT+PASSWORD=card") or a reply line ("PPP Authentication Password:card"). A value runs to
// the line's end.
std::string MaskSecrets(const std::string& line);

// Masks a stream of text that arrives in pieces (the device's bytes, in chunks): a password or
// its name split across two pieces is still found. Each piece comes back masked as far as the
// line so far allows; a value already shown as "****" is not shown again as it grows.
class SecretStream {
 public:
  std::string Feed(std::string_view piece);
  void Reset() { line_.clear(); }

 private:
  // The raw text of the line the stream is in (since its last line break).
  std::string line_;
};
