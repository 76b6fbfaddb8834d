// Builds the form's state from a skin file of the skin directory (format: docs/skin-format.md):
// the same controls, names, attributes, items and initial selections the window shows, as data.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class FormState;
class StateControl;

class StateBuilder {
 public:
  using Attributes = std::vector<std::pair<std::string, std::string>>;

  // The form's callback is asked for the tags the toolkit does not know when `withCallback`;
  // otherwise they are skipped.
  StateBuilder(FormState& form, bool withCallback);

  // The root control of `fileName`, owned by the caller; nullptr when the file is missing or
  // not well-formed, or names files that name it back (Error() says why). The attributes of a
  // <Window> root element go to `window` when given.
  std::unique_ptr<StateControl> Build(const std::string& fileName, Attributes* window);
  const std::string& Error() const { return error_; }

 private:
  class Reader;
  FormState& form_;
  bool withCallback_;
  std::string error_;
};
