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
#include "form/tab_table.h"
#include "writing/exact_writes.h"

class ExactFileLoad {
 public:
  // One line per write for the question: the parameter's label (or the sensor item), the
  // device's value and the file's, and a note for a parameter the form does not show now
  // (`params` and `tabs`: the form's rows and tabs with the file on it).
  static std::vector<std::string> Describe(const ExactWrites& writes, const ExactConfig& device,
                                           const ParamTable& params, const TabTable& tabs);
  // Log lines for the parameters one side does not print; empty when there are none.
  static std::vector<std::string> Notes(const ExactWrites& writes);

  // The writes of `fileText` are queued: once they have ended the device is read again.
  void Expect(const std::string& fileText) { expected_ = fileText; }
  void Forget() { expected_.reset(); }
  bool Due() const { return expected_.has_value(); }
  // The read after the writes: one log line saying whether the device holds what the file
  // states (and where not). Forgets the file. `ok` tells which.
  std::string Check(const std::string& deviceReply, bool* ok);

 private:
  std::optional<std::string> expected_;
};
