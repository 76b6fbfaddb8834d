/*
 * Shows on the form which rows and sensor list items cannot be edited. ShowRows disables and notes
 * the controls of rows the source did not print. ShowItems makes odd sensor items read-only with a
 * note naming the value they hold, and SwitchChosen reopens an odd item once its switch holds a
 * choice. The sets absentRows_ and oddItems_ remember what was last marked, so each pass touches
 * only controls whose state changed and reopens items that are no longer odd.
 */
#include "form_logic/row_notes.h"

#include <vector>

#include "form/line_state.h"
#include "form/sensor_list.h"
#include "texts/language.h"

namespace {

constexpr char kSection[] = "Absent";
constexpr char kSensorListName[] = "CustomList";
// Column heads SensorHead0 to SensorHead10 get tips; a column whose tip text is empty keeps none.
constexpr int kSensorColumns = 11;

// Looks up `key` in the Absent section, with `fallback` as the text otherwise.
std::string Text(const char* key, const char* fallback) {
  return LanguageTextOr(kSection, key, fallback);
}

// Fills the numbered places %1 and %2 of `text` with `one` and `two`.
std::string Filled(const std::string& text, const std::string& one, const std::string& two) {
  return FillNumbered(text, {one, two});
}

// The controls that show row `name`: its own, or the arrows of a routing mask.
std::vector<Control*> RowControls(Form& form, const std::string& name, const ParamInfo& row) {
  std::vector<Control*> controls;
  // A Line row is shown by the arrows of the transmit channel whose row name matches; an arrow
  // without a name, or one the form does not hold, is skipped.
  if (row.controlKind == "Line") {
    for (const TransmitChannelRow& channel : TransmitChannelRows()) {
      if (name != channel.rowName) continue;
      for (const ChannelArrow& arrow : channel.arrows) {
        if (Control* control = arrow.name ? form.Find(arrow.name) : nullptr)
          controls.push_back(control);
      }
    }
    return controls;
  }
  // Other control kinds yield no controls, so ShowRows leaves them untouched.
  if (row.controlKind != "Edit" && row.controlKind != "Combobox") return controls;
  if (Control* control = form.Find(name)) controls.push_back(control);
  return controls;
}

// Enables or disables the item's fields and gives each the note (empty: none).
void NoteItem(Control& item, bool open, const std::string& note, const std::string& shortNote) {
  // When the item is closed, only the first sensor field, the switch, stays enabled.
  for (const char* field : kSensorFields) {
    Control* control = item.FindChild(field);
    if (!control) continue;
    // The switch stays open: choosing Off or On in it replaces the item.
    control->SetEnabled(open || field == kSensorFields[0]);
    control->SetAttribute("note", note);
  }
  // The channel control gets the note but is never enabled or disabled here.
  if (Control* channel = item.FindChild("SensorCfg_Channel")) channel->SetAttribute("note", note);
  // The data name field shows the short note as its placeholder; an empty short note clears it.
  if (Control* name = item.FindChild(kSensorFields[kSensorDataNameField]))
    name->SetAttribute("placeholder", shortNote);
}

}  // namespace

void RowNotes::ShowRows(Form& form, const ParamTable& params) {
  const std::string note =
      Text("Row",
           "This device does not print this row (another firmware): it is left as the "
           "device has it and never written.");
  const std::string shortNote = Text("Short", "not on this device");
  std::set<std::string> absent;
  for (const auto& [name, row] : params) {
    // Every absent row is recorded even when its controls are not touched, so absentRows_ follows
    // the whole table.
    if (!row.present) absent.insert(name);
    // Only a row that changes its state is touched: a field keeps the skin's own placeholder.
    if (row.present != (absentRows_.count(name) > 0)) continue;
    for (Control* control : RowControls(form, name, row)) {
      control->SetEnabled(row.present);
      control->SetAttribute("note", row.present ? std::string() : note);
      if (row.controlKind == "Edit")
        control->SetAttribute("placeholder", row.present ? std::string() : shortNote);
    }
  }
  absentRows_ = std::move(absent);
}

void RowNotes::ShowItems(Form& form, const ListParamTable& lists) {
  // Items that were odd in the previous pass are kept so that those no longer odd can be reopened.
  const std::set<int> before = oddItems_;
  oddItems_.clear();
  ListControl* list = form.FindList(kSensorListName);
  auto entry = lists.find(kSensorListName);
  // Without the list control or its parameters, oddItems_ is left empty and no item is reopened.
  if (!list || entry == lists.end()) return;
  for (int k = 0; k < list->ItemCount(); ++k) {
    Control* item = list->ItemAt(k);
    if (!item) continue;
    // The item's value is looked up by the label that the list's format gives index k.
    auto value = entry->second.items.find(ListItemLabel(entry->second.labelFormat, k));
    const bool odd = value != entry->second.items.end() && IsOddSensorItem(value->second);
    if (!odd) {
      // An item that was not odd before is left untouched.
      if (before.count(k)) NoteItem(*item, true, {}, {});
      continue;
    }
    oddItems_.insert(k);
    // The field count of the held value goes into the note; a value split into 7 fields reads "7
    // fields, not ten".
    const size_t fields = SplitItemFields(value->second).size();
    NoteItem(*item, false,
             Filled(Text("OddItem",
                         "The device holds this item as \"%1\" (%2 fields, not ten): "
                         "it is kept as it is and never written. Choose Off or On "
                         "under Switch to replace it."),
                    value->second, std::to_string(fields)),
             Filled(Text("OddShort", "kept: %1"), value->second, {}));
  }
}

void RowNotes::SwitchChosen(Form& form) {
  ListControl* list = form.FindList(kSensorListName);
  if (!list) return;
  // The iterator advances only on the keep branch, because erase returns the next position.
  for (auto it = oddItems_.begin(); it != oddItems_.end();) {
    Control* item = list->ItemAt(*it);
    Control* itemSwitch = item ? item->FindChild(kSensorFields[0]) : nullptr;
    ComboControl* combo = itemSwitch ? itemSwitch->AsCombo() : nullptr;
    // An odd item whose switch is missing, is not a combo, or has no selection (CurSel below 0)
    // stays read-only.
    if (!combo || combo->CurSel() < 0) {
      ++it;
      continue;
    }
    NoteItem(*item, true, {}, {});
    it = oddItems_.erase(it);
  }
}

// The tips come from the keys Column0 to Column10 of the Absent section.
void ShowSensorColumnTips(Form& form) {
  for (int i = 0; i < kSensorColumns; ++i) {
    const std::string key = "Column" + std::to_string(i);
    const std::string tip = LanguageText(kSection, key, "");
    if (tip.empty()) continue;
    if (Control* head = form.Find("SensorHead" + std::to_string(i)))
      head->SetAttribute("tooltip", tip);
  }
}
