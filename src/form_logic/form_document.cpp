/*
 * Tracks whether the edited form differs from a kept configuration text. Given and Return reset
 * the document and mark a kept state as due. Settled then takes that state from the composed
 * profile once the rules have run, while Kept and a successful SaveProfile take it at once.
 * Unsaved compares the profile composed now with that kept text.
 */
#include "form_logic/form_document.h"

#include "catalogue/config_text.h"
#include "texts/language.h"
#include "writing/config_file.h"

namespace {
// Why the form cannot be saved as a profile, in the user's language.
std::string ProfileRefusalText(const ProfileResult& profile, const ParamTable& params) {
  if (profile.nothingLoaded) return LanguageText("Profile", "NothingLoaded", "");
  if (!profile.refused.empty()) return RefusalLine(profile.refused.front(), params);
  return ConfigRefusalText(profile.verdict);
}
}  // namespace

void FormDocument::Given(const std::string& text, const std::string& path, bool profile) {
  profile_ = profile;
  ConfigValues values;
  if (ReadConfigValues(text, &values)) {
    base_ = std::move(values);
  } else {
    // A text that does not read leaves no base, so Profile composes without one.
    base_.reset();
  }
  path_ = path;
  kept_.reset();
  // The kept text is not taken here because the form's rules have not run yet; Settled takes it
  // later.
  keepDue_ = true;
}

void FormDocument::Return(const Mark& mark) {
  base_ = mark.base;
  path_ = mark.path;
  profile_ = mark.profile;
  kept_.reset();
  keepDue_ = true;
}

void FormDocument::Settled() {
  // Only the first Settled after Given or Return takes the kept text; later calls leave it alone.
  if (!keepDue_) return;
  keepDue_ = false;
  kept_ = Profile().text;
}

void FormDocument::Kept() {
  keepDue_ = false;
  kept_ = Profile().text;
}

ProfileResult FormDocument::Profile() {
  // The base is null when the last given text did not read or none was given.
  return logic_.Profile(base_ ? &*base_ : nullptr);
}

bool FormDocument::SaveProfile(const std::string& path, std::string* reason) {
  const ProfileResult profile = Profile();
  if (!profile.ok()) {
    if (reason) *reason = ProfileRefusalText(profile, logic_.params());
    return false;
  }
  // On a failed write nothing below runs, so the path, the profile flag and the kept text stay as
  // they were.
  if (!WriteConfigFileTo(path, profile.text, reason)) return false;
  path_ = path;
  profile_ = true;
  keepDue_ = false;
  kept_ = profile.text;
  return true;
}

bool FormDocument::Unsaved() {
  // While a kept state is due, or none was ever taken, the form counts as unchanged.
  if (keepDue_ || !kept_) return false;
  return Profile().text != *kept_;
}
