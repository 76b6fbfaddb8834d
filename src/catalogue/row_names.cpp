/*
 * Builds, once, a table of every catalogue row's names (control, AT command, shown label, English
 * and Chinese caption) and resolves a name a person gives to one row. LookUpRowName tries kinds of
 * name in a fixed order: shown label, AT command (only for names IsAtPrefix accepts), control
 * name, then caption. The first kind with any match decides, and two or more parameters in that
 * kind make the name ambiguous. Names are compared folded, and an unknown name gets the three
 * nearest names by edit distance counted in code points.
 */
#include "catalogue/row_names.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "catalogue/catalogue_rows.h"
#include "catalogue/row_captions.h"
#include "domain/device_params.h"

namespace {

// A name as it is matched: without blanks around it, ASCII letters in lower case.
std::string Folded(std::string_view text) {
  // Folding trims blanks and tabs and lower-cases ASCII letters only, so " AT+IPAD\t" becomes
  // "at+ipad" while Chinese captions compare byte for byte.
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // find_last_not_of cannot return npos here, because `first` already found a byte that is not
  // blank.
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

std::string TrimmedName(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The code points of UTF-8 text; a byte that does not start a well-formed sequence counts as one.
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 1;
    bool whole = i + length <= text.size();
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. For "é" (C3 A9), 0x03 << 6 | 0x29 gives 0xE9.
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      point = (point << 6) | (next & 0x3F);
    }
    // Only one byte is consumed on a broken sequence, so the next byte is decoded afresh. For
    // "\xE4A", the result is 0xDCE4 and then 'A'.
    if (!whole) {
      points.push_back(0xDC00 + lead);  // the byte as itself, apart from every character
      ++i;
      continue;
    }
    points.push_back(point);
    i += length;
  }
  return points;
}

// The parameter a matching row stands for: rows writing the same command are one parameter.
std::string ParameterKey(const std::string& row, const std::string& command) {
  // A row without a command is keyed by its own name, so each such row stays a parameter of its
  // own.
  return command.empty() ? "#" + row : command;
}

// The matches of one kind of name, one per parameter, in the order found.
class Matches {
 public:
  void Add(const std::string& row, const std::string& command, const std::string& shown) {
    const std::string key = ParameterKey(row, command);
    // The first row added for a key wins and later rows writing the same command are dropped, so
    // the order of Add calls decides which row a lookup returns.
    if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) return;
    keys_.push_back(key);
    rows_.push_back(row);
    commands_.push_back(command);
    shown_.push_back(shown);
  }
  bool Empty() const { return keys_.empty(); }
  // The lookup this kind decides: found for one parameter, ambiguous for more.
  NameLookup Decide() const {
    NameLookup lookup;
    // Callers call Decide only on a non-empty set, so more than one key means an ambiguous name.
    // Each match then reads like "\"Server's Port\" (AT+PORT)", or the bare quoted name when the
    // row has no command.
    if (keys_.size() == 1) {
      lookup.found = true;
      lookup.row = rows_.front();
      lookup.command = commands_.front();
      return lookup;
    }
    for (size_t i = 0; i < keys_.size(); ++i) {
      lookup.matches.push_back("\"" + shown_[i] + "\"" +
                               (commands_[i].empty() ? "" : " (" + commands_[i] + ")"));
    }
    return lookup;
  }

 private:
  std::vector<std::string> keys_;
  std::vector<std::string> rows_;
  std::vector<std::string> commands_;
  std::vector<std::string> shown_;
};

// How a row is named in a list of matches: the label the device shows, else the control name.
std::string ShownName(const std::string& row, const ParamInfo& info) {
  return info.label.empty() ? row : ShownLabel(info.label);
}

// The DIO3 controls are bound by model: the device's third line on one, its fourth on the
// other. A row that names one line on every model verifies the write on every device.
bool BoundByModel(std::string_view row) {
  for (const Dio3Binding& binding : Dio3Bindings()) {
    if (row == binding.name) return true;
  }
  return false;
}

// Candidates are every distinct non-empty name of every row. They are scored on folded forms but
// returned as written.
std::vector<std::string> ClosestNames(std::string_view name) {
  std::vector<std::string> names;
  for (const RowNames& row : RowNameTable()) {
    for (const std::string* text :
         {&row.label, &row.atCommand, &row.control, &row.english, &row.chinese}) {
      if (!text->empty() && std::find(names.begin(), names.end(), *text) == names.end())
        names.push_back(*text);
    }
  }
  const std::string folded = Folded(name);
  std::vector<size_t> distances;
  distances.reserve(names.size());
  for (const std::string& candidate : names)
    distances.push_back(EditDistance(folded, Folded(candidate)));
  std::vector<size_t> order(names.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // A stable sort keeps ties in table order, so equally distant names come out as they were first
  // collected.
  std::stable_sort(order.begin(), order.end(),
                   [&distances](size_t a, size_t b) { return distances[a] < distances[b]; });
  std::vector<std::string> closest;
  for (size_t i = 0; i < order.size() && closest.size() < 3; ++i)
    closest.push_back(names[order[i]]);
  return closest;
}

}  // namespace

const std::vector<RowNames>& RowNameTable() {
  // The static table is built on first use only. A control name that CatalogueRows lists again is
  // skipped, so the first row with that name keeps it.
  static const std::vector<RowNames> table = [] {
    std::map<std::string, RowCaption, std::less<>> captions;
    for (const RowCaption& caption : RowCaptions()) captions.emplace(caption.name, caption);
    std::vector<RowNames> rows;
    for (const CatalogueRow& row : CatalogueRows()) {
      if (std::any_of(rows.begin(), rows.end(),
                      [&row](const RowNames& known) { return known.control == row.name; }))
        continue;
      RowNames names{row.name, row.atCommand, ShownLabel(row.label), {}, {}};
      if (auto it = captions.find(row.name); it != captions.end()) {
        names.english = it->second.english;
        names.chinese = it->second.chinese;
      }
      rows.push_back(std::move(names));
    }
    return rows;
  }();
  return table;
}

std::string CaptionOfControl(std::string_view control, CaptionLanguage language) {
  for (const RowNames& row : RowNameTable()) {
    if (row.control == control)
      return language == CaptionLanguage::kChinese ? row.chinese : row.english;
  }
  return {};
}

std::string CaptionOfLabel(std::string_view label, CaptionLanguage language) {
  // An empty label returns at once, so it never matches the rows whose label is empty.
  const std::string folded = Folded(ShownLabel(TrimmedName(label)));
  if (folded.empty()) return {};
  // The loop goes on after a label match without a caption, because a later row with the same
  // label may carry one.
  for (const RowNames& row : RowNameTable()) {
    if (Folded(row.label) != folded) continue;
    std::string caption = CaptionOfControl(row.control, language);
    if (!caption.empty()) return caption;
  }
  // The labels of the bound DIO3 controls are tried for both models, so "DIO4 workmode" finds its
  // caption whatever binding the catalogue holds now.
  for (const Dio3Binding& binding : Dio3Bindings()) {
    if (Folded(ShownLabel(binding.fiveDioLabel)) == folded ||
        Folded(ShownLabel(binding.threeDioLabel)) == folded)
      return CaptionOfControl(binding.name, language);
  }
  return {};
}

NameLookup LookUpRowName(const ParamTable& catalogue, std::string_view name) {
  const std::string folded = Folded(name);
  // `label` also goes through ShownLabel, so a label given with or without its colon matches the
  // same row.
  const std::string label = Folded(ShownLabel(TrimmedName(name)));

  Matches byLabel;
  for (const auto& [row, info] : catalogue) {
    // Rows bound by model are left out here because their stored label follows the current
    // binding. The loop below adds both variants, each with its own command.
    if (!info.label.empty() && Folded(ShownLabel(info.label)) == label && !BoundByModel(row))
      byLabel.Add(row, info.atCommand, ShownName(row, info));
  }
  for (const Dio3Binding& binding : Dio3Bindings()) {
    if (Folded(ShownLabel(binding.fiveDioLabel)) == label)
      byLabel.Add(binding.name, binding.fiveDioCommand, ShownLabel(binding.fiveDioLabel));
    if (Folded(ShownLabel(binding.threeDioLabel)) == label)
      byLabel.Add(binding.name, binding.threeDioCommand, ShownLabel(binding.threeDioLabel));
  }
  if (!byLabel.Empty()) return byLabel.Decide();

  // Commands are matched only for a name IsAtPrefix accepts, so a control or caption that spells a
  // command does not shadow itself.
  if (IsAtPrefix(folded)) {
    Matches byCommand;
    for (const auto& [row, info] : catalogue) {
      if (!info.atCommand.empty() && Folded(info.atCommand) == folded && !BoundByModel(row))
        byCommand.Add(row, info.atCommand, ShownName(row, info));
    }
    for (const Dio3Binding& binding : Dio3Bindings()) {
      if (Folded(binding.fiveDioCommand) == folded)
        byCommand.Add(binding.name, binding.fiveDioCommand, ShownLabel(binding.fiveDioLabel));
      if (Folded(binding.threeDioCommand) == folded)
        byCommand.Add(binding.name, binding.threeDioCommand, ShownLabel(binding.threeDioLabel));
    }
    if (!byCommand.Empty()) return byCommand.Decide();
  }

  Matches byControl;
  for (const auto& [row, info] : catalogue) {
    // Control names match every row, the model-bound ones included.
    if (Folded(row) == folded) byControl.Add(row, info.atCommand, ShownName(row, info));
  }
  if (!byControl.Empty()) return byControl.Decide();

  Matches byCaption;
  for (const RowNames& names : RowNameTable()) {
    // An empty name is skipped here so that it cannot match the rows without a caption. A
    // captioned control missing from `catalogue` is ignored.
    if (folded.empty() || (Folded(names.english) != folded && Folded(names.chinese) != folded))
      continue;
    if (auto it = catalogue.find(names.control); it != catalogue.end())
      byCaption.Add(it->first, it->second.atCommand, ShownName(it->first, it->second));
  }
  if (!byCaption.Empty()) return byCaption.Decide();

  NameLookup unknown;
  unknown.closest = ClosestNames(name);
  return unknown;
}

std::string LookupRefusal(const NameLookup& lookup) {
  std::string text;
  if (!lookup.matches.empty()) {
    // For example: names 2 parameters: "A" (AT+X), "B"; name one by its label, AT command or
    // control name.
    text = "names " + std::to_string(lookup.matches.size()) + " parameters: ";
    for (size_t i = 0; i < lookup.matches.size(); ++i)
      text += (i == 0 ? "" : ", ") + lookup.matches[i];
    return text + "; name one by its label, AT command or control name";
  }
  text = "no parameter has this label, AT command or control name, nor this form caption";
  for (size_t i = 0; i < lookup.closest.size(); ++i)
    text += (i == 0 ? "; the closest names are \"" : "\", \"") + lookup.closest[i];
  return lookup.closest.empty() ? text : text + "\"";
}

size_t EditDistance(std::string_view a, std::string_view b) {
  const std::vector<char32_t> from = CodePoints(a);
  const std::vector<char32_t> to = CodePoints(b);
  // Only two rows of the table are kept: `previous` holds row i-1. After the final swap it holds
  // the last row, so an empty `a` gives b's length. "ab" against "b" gives 1.
  std::vector<size_t> previous(to.size() + 1);
  std::iota(previous.begin(), previous.end(), size_t{0});
  std::vector<size_t> current(to.size() + 1);
  for (size_t i = 1; i <= from.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= to.size(); ++j) {
      const size_t replace = previous[j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
    }
    std::swap(previous, current);
  }
  return previous[to.size()];
}
