/*
 * Puts a configuration text onto a headless form built from the skin directory and runs the form's
 * rules until none is left. Build creates the form state, then the controller and document over
 * the catalogue tables, with hooks that queue posted rules in rules_ and drop message boxes, logs
 * and work jobs. Load, Profile and ComposeFor dereference controller_ or document_, so Build must
 * succeed before any of them is called.
 */
#include "cli/template_form.h"

#include "form/tab_strip.h"
#include "form_state/form_state.h"

namespace {
// More rules than the deepest cascade a load sets off: a guard against rules that post each
// other for ever.
constexpr int kMaxRules = 100000;
}  // namespace

TemplateForm::TemplateForm(std::string skinDir) : skinDir_(std::move(skinDir)) {}

TemplateForm::~TemplateForm() = default;

bool TemplateForm::Build(std::string* error) {
  form_ = std::make_unique<FormState>(skinDir_, &pages_, this);
  // The skin is read first; a failure leaves controller_ null. `error` must not be null.
  if (!form_->Load("skin.xml")) {
    *error = form_->LoadError();
    return false;
  }
  FormController::Hooks hooks;
  hooks.postRule = [this](int rule, int argument) { rules_.emplace_back(rule, argument); };
  hooks.messageBox = [](const std::string&) {};
  hooks.log = [](const std::string&) {};
  hooks.queue = [](const WorkJob&) { return false; };
  controller_ =
      std::make_unique<FormController>(*form_, params_, lists_, facts_, tabs_, std::move(hooks));
  document_ = std::make_unique<FormDocument>(*controller_);
  tabs_.Reset();
  UpdateTabStrip(*form_, tabs_, TabStripMode::Rebuild);
  // Notify builds the catalogue and sets initialised_ when the form passes "windowinit" on;
  // without that, Build fails below.
  form_->DeliverWindowInit();
  if (!initialised_) {
    *error = "the form of " + skinDir_ + " was not initialised";
    return false;
  }
  RunPostedRules();
  return true;
}

bool TemplateForm::Load(const std::string& text, std::string* reason) {
  if (!controller_->LoadText(text, reason)) return false;
  document_->Given(text, "", true);
  RunPostedRules();
  return true;
}

ProfileResult TemplateForm::Profile() {
  return document_->Profile();
}

bool TemplateForm::Shows(const WorkJob& write) const {
  // A non-empty subkey marks a sensor item write, judged by its list's active flag and page.
  if (!write.subkey.empty()) {
    auto list = lists_.find(write.name);
    return list != lists_.end() && list->second.active && tabs_.Shows(list->second.page);
  }
  auto row = params_.find(write.name);
  return row != params_.end() && row->second.active && tabs_.Shows(row->second.page);
}

ComposedWrites TemplateForm::ComposeFor(const ParamTable& params, const ListParamTable& lists) {
  return controller_->ComposeFor(params, lists);
}

void TemplateForm::RunPostedRules() {
  // Rules run while draining may post more at the back; at the cap of 100000 runs the remainder is
  // discarded below.
  for (int n = 0; n < kMaxRules && !rules_.empty(); ++n) {
    const auto [rule, argument] = rules_.front();
    rules_.pop_front();
    controller_->RunRule(rule, argument);
  }
  rules_.clear();
  controller_->RulesSettled();
  // The sensor list's old items are freed once the rules are done with them.
  form_->CollectRemoved();
}

void TemplateForm::Notify(const Notification& notification) {
  // The skin load in Build may notify before controller_ exists; those notifications are ignored.
  if (!controller_) return;
  if (notification.type == "windowinit") {
    controller_->BuildCatalogue();
    initialised_ = true;
  } else if (notification.type == "itemselect" && notification.sender != nullptr) {
    controller_->OnItemSelect(notification.sender->Name());
  }
}
