/*
 * Builds the user-facing texts for writing a file exactly onto a device: one line per write with
 * the device's value and the file's, notes for parameters only one side prints, and the read-back
 * verdict. RowName is the one naming path, so the question, the notes and the verdict name a
 * parameter the same way. Expect stores the file text and Check compares it once with the device's
 * reply, then drops it.
 */
#include "form_logic/exact_file_load.h"

#include "domain/device_params.h"
#include "texts/byte_text.h"
#include "texts/language.h"

namespace {

std::string Text(const char* key, const char* fallback) {
  return LanguageTextOr("onLoadFrommFile", key, fallback);
}

// Every note and verdict here takes one value, put where its text has "%1".
std::string Filled(const std::string& text, const std::string& value) {
  return FillNumbered(text, {value});
}

}  // namespace

std::string ExactFileLoad::RowName(const std::string& label, const std::string& control) const {
  // The label first: where the form has no control for a parameter, the name it goes by is its
  // label, which may be another row's control name ("Server2's Ip").
  std::string caption = CaptionOfLabel(label, language_);
  // The control's caption is tried only when the label has none.
  if (caption.empty() && !control.empty()) caption = CaptionOfControl(control, language_);
  // A missing caption, or one equal to the label, would only repeat the label, so the label stands
  // alone; label "Server's Ip" captioned "Main server" gives "Main server (Server's Ip)".
  if (caption.empty() || caption == label) return label;
  return FillText(Text("RowName", "{caption} ({label})"), {{"caption", caption}, {"label", label}});
}

std::string ExactFileLoad::Named(const std::vector<std::string>& labels) const {
  std::string joined;
  // The separator goes before each name but the first: {"A","B"} gives "A, B"; no labels give the
  // empty text.
  for (const std::string& label : labels) joined += (joined.empty() ? "" : ", ") + RowName(label);
  return joined;
}

std::vector<std::string> ExactFileLoad::Describe(const ExactWrites& writes,
                                                 const ExactConfig& device,
                                                 const ParamTable& params,
                                                 const TabTable& tabs) const {
  const std::string hidden = Text("HiddenRow", "hidden by the work mode");
  std::vector<std::string> lines;
  for (const WorkJob& write : writes.writes) {
    std::string what;
    std::string before;
    bool shown = true;
    // A write with a subkey is a sensor item, named by the subkey; its before value is the
    // device's item text, empty when the device has no such item.
    if (!write.subkey.empty()) {
      what = write.subkey;
      if (auto item = device.items.find(write.subkey); item != device.items.end())
        before = item->second;
    } else {
      // Looked up by the command up to the first "=", so "X=1" finds "X"; a command with no "=" is
      // looked up whole.
      const DeviceParam* param =
          FindParamByCommand(write.command.substr(0, write.command.find('=')));
      what = RowName(param ? ShownLabel(param->label) : write.name, write.name);
      // The last device row of this parameter gives the before value; none leaves it empty.
      for (const ExactRow& row : device.rows) {
        if (row.param == param) before = row.value;
      }
      auto row = params.find(write.name);
      // The hidden note goes to a row the form lacks, an inactive row, or one on a tab not shown;
      // sensor items never get it.
      shown = row != params.end() && row->second.active && tabs.Shows(row->second.page);
    }
    // Bytes that are not UTF-8 (GB 18030) are shown as the form shows them.
    lines.push_back(what + ": \"" + ReadableText(before) + "\" -> \"" + ReadableText(write.value) +
                    "\"" + (shown ? "" : "  (" + hidden + ")"));
  }
  return lines;
}

std::vector<std::string> ExactFileLoad::Notes(const ExactWrites& writes) const {
  std::vector<std::string> notes;
  if (!writes.notOnDevice.empty())
    notes.push_back(Filled(Text("NotOnDevice", "Not written, the device does not print them: %1"),
                           Named(writes.notOnDevice)));
  if (!writes.notInText.empty())
    notes.push_back(Filled(Text("NotInFile", "Not in the file, left as the device has them: %1"),
                           Named(writes.notInText)));
  return notes;
}

std::string ExactFileLoad::Check(const std::string& deviceReply, bool* ok) {
  const std::vector<std::string> differences =
      expected_ ? ExactDifferences(ReadExactConfig(*expected_), ReadExactConfig(deviceReply))
                : std::vector<std::string>();
  // Each Expect yields one check; with no file stored there are no differences and `ok` comes out
  // true.
  expected_.reset();
  *ok = differences.empty();
  if (*ok) return Text("Verified", "Read back: the device holds every value the file states");
  return Filled(Text("Differs", "Read back: the device still differs from the file in: %1"),
                Named(differences));
}
