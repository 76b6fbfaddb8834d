/*
 * Keeps, for each parameter row and each sensor-list item, the value last put on the form and a
 * text fingerprint of what its control showed then. Take fills both after values are applied;
 * UnchangedRow and UnchangedItem rebuild the fingerprint from the form and hand back the stored
 * value only if it still matches; Accepted updates the stored rows or items after the device
 * accepts a write; Clear forgets everything. Before Take, or after Clear, every lookup returns
 * nullptr.
 */
#include "writing/applied_values.h"

#include "form/line_state.h"
#include "form/sensor_list.h"

namespace {

constexpr char kSensorListName[] = "CustomList";

// Each field is followed by '\x1f', so fields "a,b","c" give "a,b\x1fc\x1f" and "a","b,c" give
// "a\x1fb,c\x1f", which differ.
std::string ItemFieldsShown(Control& item) {
  std::string shown;
  for (const char* field : kSensorFields) {
    shown += ReadItemField(item, field);
    // A separator no field text holds, so that moved commas never look the same.
    shown += '\x1f';
  }
  return shown;
}

}  // namespace

std::string ShownState(Form& form, const std::string& name, const ParamInfo& row) {
  if (row.controlKind == "Line") {
    // Only the routing masks are rows of their own; other "Line" rows have nothing to show.
    for (const TransmitChannelRow& channel : TransmitChannelRows()) {
      if (name != channel.rowName) continue;
      // "L" then one digit per named arrow: arrows A on and B off give "L10"; arrows without a
      // name add nothing.
      std::string arrows = "L";
      for (const ChannelArrow& arrow : channel.arrows) {
        if (arrow.name) arrows += GetLineState(form, arrow.name) ? '1' : '0';
      }
      return arrows;
    }
    return {};
  }
  Control* control = form.Find(name);
  if (!control) return {};
  if (ComboControl* combo = control->AsCombo())
    return "C" + std::to_string(combo->CurSel()) + '\x1f' + control->Text();
  return "E" + control->Text();
}

void AppliedValues::Take(Form& form, const ParamTable& params, const ListParamTable& lists,
                         bool fiveDioModel) {
  rows_.clear();
  items_.clear();
  // Every parameter gets a row, even one whose shown text is empty.
  for (const auto& [name, row] : params)
    rows_[name] = {row.value, ShownState(form, name, row), row.present};
  auto entry = lists.find(kSensorListName);
  ListControl* list = form.FindList(kSensorListName);
  if (entry != lists.end() && list) {
    // Items follow the list's current item count; each is stated only if the source holds the
    // label made from its index.
    for (int k = 0; k < list->ItemCount(); ++k) {
      Item item;
      auto value = entry->second.items.find(ListItemLabel(entry->second.labelFormat, k));
      item.stated = value != entry->second.items.end();
      if (item.stated) item.value = value->second;
      if (Control* control = list->ItemAt(k)) item.shown = ItemFieldsShown(*control);
      items_.push_back(std::move(item));
    }
  }
  fiveDioModel_ = fiveDioModel;
  taken_ = true;
}

void AppliedValues::Clear() {
  rows_.clear();
  items_.clear();
  taken_ = false;
}

const std::string* AppliedValues::UnchangedRow(Form& form, const std::string& name,
                                               const ParamInfo& row) const {
  if (!taken_) return nullptr;
  auto it = rows_.find(name);
  // A row without a control of its own is never written, carried or not.
  if (it == rows_.end() || it->second.shown.empty()) return nullptr;
  if (ShownState(form, name, row) != it->second.shown) return nullptr;
  return &it->second.value;
}

bool AppliedValues::Stated(const std::string& name) const {
  auto it = rows_.find(name);
  // A name never taken counts as stated.
  return it == rows_.end() || it->second.present;
}

const AppliedValues::Item* AppliedValues::UnchangedItem(Control& item, int index) const {
  if (!taken_ || index < 0 || static_cast<size_t>(index) >= items_.size()) return nullptr;
  const Item& applied = items_[static_cast<size_t>(index)];
  return ItemFieldsShown(item) == applied.shown ? &applied : nullptr;
}

void AppliedValues::Accepted(Form& form, const ParamTable& params, const WorkJob& job) {
  if (!taken_) return;
  if (job.group == "List") {
    ListControl* list = form.FindList(job.name);
    for (size_t k = 0; k < items_.size() && list; ++k) {
      // Finds the item whose label matches the job's subkey; a match marks it stated and stores
      // the written value with its current fields.
      if (ListItemLabel("GENSENSORINFO %d:", static_cast<int32_t>(k)) != job.subkey) continue;
      Control* control = list->ItemAt(static_cast<int>(k));
      items_[k] = {true, job.value, control ? ItemFieldsShown(*control) : std::string()};
    }
    return;
  }
  auto written = params.find(job.name);
  if (written == params.end()) return;
  // Every row sharing the written row's command takes the written value, marked present; two rows
  // on one command both update.
  for (const auto& [name, row] : params) {
    if (row.atCommand != written->second.atCommand) continue;
    rows_[name] = {job.value, ShownState(form, name, row), true};
  }
}
