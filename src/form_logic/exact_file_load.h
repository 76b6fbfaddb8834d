// "Open file" (and "Restore backup…") onto a connected device: the file is written exactly,
// every parameter and sensor item it states that the device holds otherwise, whatever the
// file's work mode hides on the form, and a read after the writes proves that the device now
// holds what the file states. The same composition as the headless apply and restore.
//
// UI thread only. Texts in the user's language.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/param_table.h"
#include "catalogue/row_names.h"
#include "form/tab_table.h"
#include "writing/exact_writes.h"

class ExactFileLoad {
 public:
  // The language of the form's captions, by which every text here names a parameter.
  void SetCaptionLanguage(CaptionLanguage language) { language_ = language; }

  // One line per write for the question: the parameter (its form caption with the label the
  // device shows beside it, or the sensor item), the device's value and the file's, and a note
  // for a parameter the form does not show now (`params` and `tabs`: the form's rows and tabs
  // with the file on it).
  std::vector<std::string> Describe(const ExactWrites& writes, const ExactConfig& device,
                                    const ParamTable& params, const TabTable& tabs) const;
  // Log lines for the parameters one side does not print; empty when there are none.
  std::vector<std::string> Notes(const ExactWrites& writes) const;
  // How the texts here name the parameter the device shows as `label` (its form control, when
  // known, is `control`): "Main server (Server's Ip)"; the label alone for a row the form does
  // not caption and for a sensor item.
  std::string RowName(const std::string& label, const std::string& control = {}) const;

  // The writes of `fileText` are queued: once they have ended the device is read again.
  void Expect(const std::string& fileText) { expected_ = fileText; }
  void Forget() { expected_.reset(); }
  bool Due() const { return expected_.has_value(); }
  // The read after the writes: one log line saying whether the device holds what the file
  // states (and where not). Forgets the file. `ok` tells which.
  std::string Check(const std::string& deviceReply, bool* ok);

 private:
  std::string Named(const std::vector<std::string>& labels) const;

  CaptionLanguage language_ = CaptionLanguage::kEnglish;
  std::optional<std::string> expected_;
};
