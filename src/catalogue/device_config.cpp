/*
 * Holds the configuration of a simulated device: `values_`, parallel to DeviceParams(), and
 * `items_`, one fields text per sensor item, both filled by FactoryReset at construction. Write
 * and WriteSensorItem check values against their domains unless `acceptAny_` is set. Store skips
 * every check, and Omit records labels that Present then hides from Write, Value and ShowText.
 * ShowText composes the reply through ComposeShowSection and then cuts out the omitted lines.
 * LoadShowText reads a reply back and counts values taken, refused and missing.
 */
#include "catalogue/device_config.h"

#include <algorithm>

#include "catalogue/config_text.h"
#include "domain/factory_config.h"
#include "domain/sensor_items.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kSectionMarker = "Access Point Name:";

// The value after a label up to the line end, exactly as the text holds it (blanks included:
// the text is a device's print, and the device holds what it printed); false when the label or
// its line end is missing.
bool ValueAfter(std::string_view window, std::string_view needle, std::string& value) {
  // Takes the first match only; only trailing CRs are cut, so blanks stay part of the value.
  size_t at = window.find(needle);
  if (at == std::string_view::npos) return false;
  size_t start = at + needle.size();
  size_t end = window.find(kLineEnd, start);
  if (end == std::string_view::npos) return false;
  std::string_view text = window.substr(start, end - start);
  while (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  value.assign(text);
  return true;
}

}  // namespace

DeviceConfig::DeviceConfig(const DeviceModel& model) : model_(&model) {
  FactoryReset();
}

void DeviceConfig::FactoryReset() {
  ConfigValues factory =
      FactoryConfig(model_->fiveDio, model_->firmware, model_->deviceType, model_->loraVersion);
  values_ = std::move(factory.values);
  items_.clear();
  // Rebuilds `items_` from the factory items in order, so an item's index is its number.
  for (std::optional<std::string>& item : factory.items) items_.push_back(std::move(*item));
}

bool DeviceConfig::Present(const DeviceParam& param) const {
  // An omitted label hides the parameter even when the model would otherwise have it.
  if (std::find(omitted_.begin(), omitted_.end(), param.label) != omitted_.end()) return false;
  return param.presence == Presence::kAll || model_->fiveDio;
}

WriteOutcome DeviceConfig::Write(std::string_view command, std::string_view value) {
  const DeviceParam* param = FindParamByCommand(command);
  if (param == nullptr || !Present(*param)) return WriteOutcome::kUnknown;
  // Read-only is checked before `acceptAny_`, so even a firmware that takes any value refuses a
  // read-only parameter.
  if (param->domain->kind == DomainKind::kReadOnly) return WriteOutcome::kRefused;
  if (!acceptAny_ && !AcceptsValue(*param->domain, value)) return WriteOutcome::kRefused;
  // The parameter's offset in DeviceParams() is its index in `values_`.
  values_[static_cast<size_t>(param - DeviceParams().data())] = value;
  return WriteOutcome::kStored;
}

bool DeviceConfig::WriteSensorItem(int index, std::string_view fields) {
  if (index < 0 || index >= kSensorItemCount) return false;
  if (!acceptAny_ && !AcceptsSensorItem(fields)) return false;
  items_[static_cast<size_t>(index)] = fields;
  return true;
}

bool DeviceConfig::Store(std::string_view command, std::string_view value) {
  // Parses "index,fields": at most four digits, so std::stoi cannot overflow and no sign is
  // allowed. E.g. "3,a,b" stores "a,b" as item 3, while "3" with no comma is refused.
  if (IsAtPrefix(command) && command.substr(3) == "GENSENSORINFO") {
    const size_t comma = value.find(',');
    int index = -1;
    const std::string_view number = value.substr(0, comma);
    if (comma == std::string_view::npos || number.empty() || number.size() > 4 ||
        number.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    index = std::stoi(std::string(number));
    if (index >= kSensorItemCount) return false;
    items_[static_cast<size_t>(index)] = value.substr(comma + 1);
    return true;
  }
  const DeviceParam* param = FindParamByCommand(command);
  if (param == nullptr) return false;
  // Unlike Write, Store ignores Present, so a value can be stored for an omitted parameter or one
  // the model lacks.
  values_[static_cast<size_t>(param - DeviceParams().data())] = value;
  return true;
}

bool DeviceConfig::Omit(std::string_view command) {
  const DeviceParam* param = FindParamByCommand(command);
  if (param == nullptr) return false;
  // A second Omit of the same command adds the label again. ShowText then finds nothing on the
  // second pass and moves on.
  omitted_.push_back(param->label);
  return true;
}

std::string DeviceConfig::Value(std::string_view command) const {
  const auto params = DeviceParams();
  const DeviceParam* param = nullptr;
  if (command.empty()) {
    // With an empty command the last parameter without a command is taken.
    for (const DeviceParam& candidate : params) {
      if (candidate.command.empty()) param = &candidate;
    }
  } else {
    param = FindParamByCommand(command);
  }
  // Omitted parameters and parameters the model lacks read as empty.
  if (param == nullptr || !Present(*param)) return {};
  return values_[static_cast<size_t>(param - params.data())];
}

std::string DeviceConfig::ShowText() const {
  // The program's configuration texts are composed by the same code, so a profile reads back
  // exactly as this device's reply would.
  ConfigValues config;
  config.fiveDio = model_->fiveDio;
  config.firmware = model_->firmware;
  config.values = values_;
  config.items.assign(items_.begin(), items_.end());
  std::string text = ComposeShowSection(config);
  for (const std::string& label : omitted_) {
    // The erase starts at the line end before the label and stops before the next line end. E.g.
    // "…\r\nA:1\r\nB:2\r\n" without "A:" becomes "…\r\nB:2\r\n", so the closing line end survives.
    const size_t line = text.find(std::string(kLineEnd) + label);
    if (line == std::string::npos) continue;
    const size_t end = text.find(kLineEnd, line + kLineEnd.size());
    text.erase(line, (end == std::string::npos ? text.size() : end) - line);
  }
  return text;
}

LoadReport DeviceConfig::LoadShowText(std::string_view text) {
  LoadReport report;
  // The window starts at the marker, so the firmware line before it is never read.
  size_t marker = text.find(kSectionMarker);
  if (marker == std::string_view::npos) return report;
  report.found = true;
  // Starting the window one line end early lets every label be searched at a line start.
  std::string window = std::string(kLineEnd) + std::string(text.substr(marker));
  const auto params = DeviceParams();
  for (size_t i = 0; i < params.size(); ++i) {
    const DeviceParam& param = params[i];
    // Parameters the model lacks and read-only ones are neither taken nor counted as missing.
    if (!Present(param) || param.domain->kind == DomainKind::kReadOnly) continue;
    std::string value;
    if (!ValueAfter(window, std::string(kLineEnd) + param.label, value)) {
      ++report.missing;
    } else if (AcceptsValue(*param.domain, value)) {
      values_[i] = value;
      ++report.taken;
    } else {
      // A refused value leaves the stored value as it was, and its line is kept in `problems` as
      // label plus value.
      ++report.refused;
      report.problems.push_back(param.label + value);
    }
  }
  // Every item index is checked, so each item the text lacks adds to `missing`.
  for (int i = 0; i < kSensorItemCount; ++i) {
    std::string value;
    if (!ValueAfter(window, std::string(kLineEnd) + SensorItemLabel(i), value)) {
      ++report.missing;
    } else if (AcceptsSensorItem(value)) {
      items_[static_cast<size_t>(i)] = value;
      ++report.taken;
    } else {
      ++report.refused;
      report.problems.push_back(SensorItemLabel(i) + value);
    }
  }
  return report;
}
