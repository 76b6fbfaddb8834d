/*
 * Reads a configuration text into one row per writable device parameter plus the sensor items it
 * lists, and compares two such readings. ReadExactConfig reads both the wanted text and the
 * device's reply, and PutGivenValues lays typed values over the wanted side. ComposeExactWrites
 * walks the wanted rows in order, finds each parameter in the device reading by pointer, and sorts
 * every difference into a write, a refusal, or a label present on one side only. ExactDifferences
 * runs the same composition and turns what remains into labels, so a fresh device reading taken
 * after writing shows what did not take.
 */
#include "writing/exact_writes.h"

#include <map>

#include "catalogue/show_reply_parser.h"

namespace {

// As many sensor items as the device's list can have.
constexpr int32_t kMostSensorItems = 256;
constexpr std::string_view kSensorList = "CustomList";
constexpr std::string_view kSensorFormat = "GENSENSORINFO %d:";
constexpr std::string_view kSensorCommand = "AT+GENSENSORINFO";

// A parameter with no command, no domain or a read-only domain gets no row at all.
bool Writable(const DeviceParam& param) {
  return !param.command.empty() && param.domain != nullptr &&
         param.domain->kind != DomainKind::kReadOnly;
}

// The form's control for each command, with the DIO3 rows bound to the text's model.
std::map<const DeviceParam*, std::string> ControlNames(bool fiveDioModel) {
  // A fresh table bound to the text's model maps the DIO3 rows to that model's commands; emplace
  // keeps the first row name when two rows share a command.
  ParamTable params;
  ListParamTable lists;
  BuildParamTable(params, lists, std::nullopt);
  BindDio3Rows(params, fiveDioModel);
  std::map<const DeviceParam*, std::string> names;
  for (const auto& [name, row] : params) {
    if (const DeviceParam* param = FindParamByCommand(row.atCommand)) names.emplace(param, name);
  }
  return names;
}

// Both readings build rows from DeviceParams(), so pointer equality matches a parameter across
// them.
const ExactRow* RowOf(const ExactConfig& config, const DeviceParam* param) {
  for (const ExactRow& row : config.rows) {
    if (row.param == param) return &row;
  }
  return nullptr;
}

}  // namespace

ExactConfig ReadExactConfig(std::string_view text) {
  ExactConfig config;
  // Read first, because the control names depend on the model binding.
  config.fiveDioModel = FiveDioModelOf(text);
  const std::string_view window = ShowReplyWindow(text.data(), text.size());
  const std::map<const DeviceParam*, std::string> names = ControlNames(config.fiveDioModel);
  for (const DeviceParam& param : DeviceParams()) {
    if (!Writable(param)) continue;
    ExactRow row;
    row.param = &param;
    auto name = names.find(&param);
    // A parameter the form has no row for is named by its shown label.
    row.name = name != names.end() ? name->second : ShownLabel(param.label);
    // A value too long for the device's field states nothing the device could take.
    if (const auto value = ExactValue(window, param.label);
        value && value->size() < kMaxValueLength) {
      row.value.assign(*value);
      row.present = true;
    }
    config.rows.push_back(std::move(row));
  }
  // Probes every index by label; an index the text lacks, or whose value exceeds the item limit,
  // leaves no entry.
  for (int32_t i = 0; i < kMostSensorItems; ++i) {
    const std::string label = ListItemLabel(kSensorFormat, i);
    if (const auto value = ExactValue(window, label); value && value->size() <= kMaxItemValueLength)
      config.items[label].assign(*value);
  }
  return config;
}

void PutGivenValues(ExactConfig& config, const std::vector<WorkJob>& given) {
  for (const WorkJob& job : given) {
    // A non-empty subkey marks a sensor item, stored under its label.
    if (!job.subkey.empty()) {
      config.items[job.subkey] = job.value;
      continue;
    }
    // The command up to '=' names the parameter; a command matching none gives nullptr, which no
    // row holds, so nothing changes.
    const DeviceParam* param = FindParamByCommand(job.command.substr(0, job.command.find('=')));
    for (ExactRow& row : config.rows) {
      if (row.param != param) continue;
      row.value = job.value;
      row.present = true;
    }
  }
}

ExactWrites ComposeExactWrites(const ExactConfig& wanted, const ExactConfig& device) {
  ExactWrites out;
  for (const ExactRow& row : wanted.rows) {
    const ExactRow* held = RowOf(device, row.param);
    const bool onDevice = held != nullptr && held->present;
    // Absent from the text but printed by the device: reported, never written or cleared.
    if (!row.present) {
      if (onDevice) out.notInText.push_back(ShownLabel(row.param->label));
      continue;
    }
    if (!onDevice) {
      // A five-DIO line is no line a three-DIO device lacks by accident: another model.
      out.notOnDevice.push_back(ShownLabel(row.param->label));
      continue;
    }
    // Values compare byte for byte, blanks included; equal means no write.
    if (row.value == held->value) continue;
    if (HoldsLineBreak(row.value)) {
      out.refused.push_back({row.name, {}, {}, row.value, RefusalReason::LineBreak});
      continue;
    }
    out.writes.push_back(MakeParamWrite(row.name, row.param->command, row.value));
  }
  // Items only the device lists are never cleared; a write for item 3 is sent as
  // "AT+GENSENSORINFO=3,<value>\r\n".
  for (int32_t i = 0; i < kMostSensorItems; ++i) {
    const std::string label = ListItemLabel(kSensorFormat, i);
    auto item = wanted.items.find(label);
    // An item the text does not list, or lists empty, says nothing the device could take.
    if (item == wanted.items.end() || item->second.empty()) continue;
    auto current = device.items.find(label);
    if (current != device.items.end() && current->second == item->second) continue;
    if (HoldsLineBreak(item->second)) {
      out.refused.push_back(
          {std::string(kSensorList), label, {}, item->second, RefusalReason::LineBreak});
      continue;
    }
    WorkJob job;
    job.kind = JobKind::kWrite;
    job.command =
        std::string(kSensorCommand) + "=" + std::to_string(i) + "," + item->second + "\r\n";
    job.name = std::string(kSensorList);
    job.value = item->second;
    job.group = "List";
    job.subkey = label;
    out.writes.push_back(std::move(job));
  }
  return out;
}

std::vector<std::string> ExactDifferences(const ExactConfig& wanted, const ExactConfig& device) {
  const ExactWrites remaining = ComposeExactWrites(wanted, device);
  std::vector<std::string> labels;
  // A sensor write is named by its item label; any other write by its parameter's shown label, or
  // by the job's name when the command matches no parameter.
  for (const WorkJob& write : remaining.writes) {
    if (!write.subkey.empty()) {
      labels.push_back(write.subkey);
      continue;
    }
    const DeviceParam* param = FindParamByCommand(write.command.substr(0, write.command.find('=')));
    labels.push_back(param ? ShownLabel(param->label) : write.name);
  }
  // Refusals remain differences too; notOnDevice and notInText are left out.
  for (const Refusal& refusal : remaining.refused)
    labels.push_back(refusal.subkey.empty() ? refusal.name : refusal.subkey);
  return labels;
}
