#include "domain/secrets.h"

#include <cctype>

#include "domain/device_params.h"

namespace {

constexpr size_t kLongestLine = 2048;

bool IsSecret(const DeviceParam& param) {
  std::string label;
  for (char c : param.label)
    label += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return label.find("password") != std::string::npos ||
         param.command.find("PSWD") != std::string::npos ||
         param.command.find("PW") == param.command.size() - 2;
}

// Replaces what follows `key` and `separator` up to the line's end with "****".
void MaskAfter(std::string& line, const std::string& key, char separator) {
  for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1)) {
    size_t start = at + key.size();
    if (start >= line.size() || line[start] != separator) continue;
    ++start;
    size_t end = line.find_first_of("\r\n", start);
    if (end == std::string::npos) end = line.size();
    if (end > start) line.replace(start, end - start, "****");
  }
}

}  // namespace

std::string MaskSecrets(const std::string& line) {
  std::string masked = line;
  for (const DeviceParam& param : DeviceParams()) {
    if (param.command.empty() || !IsSecret(param)) continue;
    MaskAfter(masked, param.command, '=');
    std::string label = param.label;
    if (!label.empty() && label.back() == ':') label.pop_back();
    MaskAfter(masked, label, ':');
  }
  return masked;
}

std::string SecretStream::Feed(std::string_view piece) {
  std::string shown;
  while (!piece.empty()) {
    // One line at a time: a line break ends the line the stream is in.
    const size_t end = piece.find_first_of("\r\n");
    const size_t take = end == std::string_view::npos ? piece.size() : end + 1;
    const std::string before = MaskSecrets(line_);
    line_.append(piece.substr(0, take));
    const std::string after = MaskSecrets(line_);
    // What was shown of the line is the start of what it shows now; the rest is new. Should the
    // mask have changed its earlier part, the piece is shown masked on its own.
    if (after.compare(0, before.size(), before) == 0) {
      shown += after.substr(before.size());
    } else {
      shown += MaskSecrets(std::string(piece.substr(0, take)));
    }
    if (end != std::string_view::npos) line_.clear();
    // A line that never ends (noise) keeps only its tail: a password's name is short.
    if (line_.size() > kLongestLine) line_.erase(0, line_.size() - kLongestLine / 2);
    piece.remove_prefix(take);
  }
  return shown;
}
