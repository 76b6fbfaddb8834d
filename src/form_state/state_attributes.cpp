// The common skin attributes of the form's state, one table row each. Kind-specific ones
// (items, groups, limits) live with their kinds and are tried first. An attribute that only
// changes the look (sizes, fonts, marks, notes) is judged for a readable value and kept for the
// view.
#include <algorithm>
#include <array>
#include <cctype>

#include "form_state/skin_values.h"
#include "form_state/state_control.h"

namespace {

using Check = bool (*)(StateControl&, std::string_view);

bool AnyText(StateControl&, std::string_view) {
  return true;
}

bool Number(StateControl&, std::string_view v) {
  return skin::ParseInt(v).has_value();
}

bool NotNegative(StateControl&, std::string_view v) {
  std::optional<int> n = skin::ParseInt(v);
  return n && *n >= 0;
}

bool Flag(StateControl&, std::string_view v) {
  return skin::ParseBool(v).has_value();
}

bool Margins(StateControl&, std::string_view v) {
  return skin::ParseMargins(v).has_value();
}

// "12", "bold", "12,bold" (points): readable when one part is.
bool Font(StateControl&, std::string_view v) {
  size_t start = 0;
  while (start <= v.size()) {
    size_t end = v.find(',', start);
    if (end == std::string_view::npos) end = v.size();
    std::string_view part = v.substr(start, end - start);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front())))
      part.remove_prefix(1);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back())))
      part.remove_suffix(1);
    std::optional<int> size = skin::ParseInt(part);
    if ((size && *size > 0) || part == "bold" || part == "normal") return true;
    start = end + 1;
  }
  return false;
}

// "#rgb", "#rrggbb", "#aarrggbb", "#rrrgggbbb", "#rrrrggggbbbb" or a colour's name.
bool Colour(StateControl&, std::string_view v) {
  if (v.empty()) return false;
  if (v.front() == '#') {
    const std::string_view digits = v.substr(1);
    const bool hex = std::all_of(digits.begin(), digits.end(), [](char c) {
      return std::isxdigit(static_cast<unsigned char>(c));
    });
    const size_t n = digits.size();
    return hex && (n == 3 || n == 6 || n == 8 || n == 9 || n == 12);
  }
  return std::all_of(v.begin(), v.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

struct CommonAttribute {
  std::string_view name;
  Check readable;
};

// Attributes the view shows and the state keeps as given.
const std::array<CommonAttribute, 17> kKeptAttributes = {{
    {"tooltip", AnyText},
    {"width", Number},
    {"height", Number},
    {"minwidth", NotNegative},
    {"maxwidth", NotNegative},
    {"minheight", NotNegative},
    {"maxheight", NotNegative},
    {"padding", Margins},
    {"inset", Margins},
    {"margin", Margins},
    {"font", Font},
    {"textcolor", Colour},
    {"class", AnyText},
    {"changed", Flag},
    {"refused", Flag},
    {"note", AnyText},
    {"stretch", NotNegative},
}};

}  // namespace

bool ApplyStateAttribute(StateControl& control, std::string_view name, std::string_view value) {
  if (control.ApplyOwnAttribute(name, value)) return true;
  if (name == "name") {
    control.SetName(std::string(value));
    return true;
  }
  if (name == "text") {
    control.SetText(std::string(value));
    return true;
  }
  if (name == "bkimage") {
    control.SetBkImage(std::string(value));
    return true;
  }
  if (name == "visible" || name == "enabled") {
    std::optional<bool> on = skin::ParseBool(value);
    if (!on) return false;
    if (name == "visible")
      control.SetVisible(*on);
    else
      control.SetEnabled(*on);
    return true;
  }
  for (const CommonAttribute& attribute : kKeptAttributes) {
    if (attribute.name != name) continue;
    if (!attribute.readable(control, value)) return false;
    if (name == "width") {
      const int width = *skin::ParseInt(value);
      control.SetDeclaredWidth(width > 0 ? width : 0);
    }
    control.KeepAttribute(name, value);
    return true;
  }
  return false;
}
