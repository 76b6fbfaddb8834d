/*
 * Writes each event as "port mark text", with ">" for sent, "<" for received and "-" for notes.
 * Received bytes wait in pending_ until a newline, and Sent and Note flush them first, so lines
 * keep their order.
 */
#include "cli/traffic_log.h"

TrafficLog::TrafficLog(std::ostream& out, std::string port, bool showSecrets)
    : out_(out), port_(std::move(port)), showSecrets_(showSecrets) {}

void TrafficLog::Line(const char* mark, std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  // Leading line breaks go too; an all-break text ends empty.
  const size_t start = text.find_first_not_of("\r\n");
  text.erase(0, start == std::string::npos ? text.size() : start);
  if (!showSecrets_) text = MaskSecrets(text);
  out_ << port_ << ' ' << mark << ' ' << text << '\n';
}

void TrafficLog::Sent(const std::string& command) {
  Flush();
  Line(">", command);
}

void TrafficLog::Received(const std::string& bytes) {
  pending_ += bytes;
  for (size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
    std::string line = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    // A bare "\r" remains when "\r\n" splits at the newline.
    if (line.empty() || line == "\r") continue;
    Line("<", std::move(line));
  }
}

void TrafficLog::Note(const std::string& text) {
  Flush();
  Line("-", text);
}

void TrafficLog::Flush() {
  if (pending_.empty()) return;
  std::string line;
  line.swap(pending_);
  Line("<", std::move(line));
}
