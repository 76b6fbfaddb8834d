/*
 * Holds the language file's path and reads each text from that file on every call. It then fills
 * placeholders in two styles: %1..%9, each number filled once, and {name}, filled at every
 * occurrence.
 */
#include "texts/language.h"

#include <vector>

#include "texts/settings.h"

namespace {
// Written once before any other thread starts, read by all of them afterwards.
std::string& LanguagePath() {
  // A function-local static, so the string exists from its first use, whatever the order of
  // start-up.
  static std::string path;
  return path;
}
}  // namespace

void SetLanguageFile(const std::string& path) {
  LanguagePath() = path;
}

const std::string& LanguageFile() {
  return LanguagePath();
}

std::string LanguageText(const std::string& section, const std::string& key,
                         const std::string& suffix) {
  return ReadIniString(LanguagePath(), section, key, "", 200) + suffix;
}

std::string FillNumbered(std::string text, std::initializer_list<std::string> values) {
  // One pass over the text: a value that holds "%2" itself stays as it is.
  const std::vector<std::string> given(values);
  std::vector<bool> used(given.size(), false);
  std::string filled;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const size_t number = static_cast<size_t>(text[i + 1] - '1');
      // A second "%1", or a number beyond the values given, stays in the text as written.
      if (number < given.size() && !used[number]) {
        used[number] = true;
        filled += given[number];
        ++i;
        continue;
      }
    }
    filled += text[i];
  }
  return filled;
}

std::string LanguageTextOr(const std::string& section, const std::string& key,
                           const std::string& fallback) {
  std::string text = LanguageText(section, key, "");
  // A key that is present but has an empty value also yields the fallback.
  return text.empty() ? fallback : text;
}

std::string FillText(std::string text,
                     std::initializer_list<std::pair<const char*, std::string>> values) {
  for (const auto& [name, value] : values) {
    const std::string key = std::string("{") + name + "}";
    // Resuming after the inserted value keeps that value from being rescanned. A later name in the
    // list still replaces placeholders that an earlier value brought in.
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  }
  return text;
}
