/*
 * Applies parameter writes to a configuration text. The text is read into ConfigValues, each
 * write's command name is looked up as a device parameter and its value is stored at that
 * parameter's index, and the values are composed back into text. The first write that cannot be
 * carried stops the edit and puts the reason in why.
 */
#include "cli/profile_edits.h"

#include "catalogue/config_acceptance.h"
#include "catalogue/config_text.h"
#include "domain/device_params.h"
#include "domain/factory_config.h"

std::string WrittenCommand(const WorkJob& write) {
  // Example: the command "ABC=5" gives "ABC"; with no '=', find returns npos and the whole command
  // is kept.
  return write.command.substr(0, write.command.find('='));
}

bool EditConfigText(const std::string& text, const std::vector<WorkJob>& writes,
                    std::string* edited, std::string* why) {
  ConfigValues config;
  // On any false return, edited is left untouched.
  if (!ReadConfigValues(text, &config, why)) return false;
  for (const WorkJob& write : writes) {
    const DeviceParam* param = FindParamByCommand(WrittenCommand(write));
    if (param == nullptr) {
      *why = WrittenCommand(write) + " is no parameter of the device";
      return false;
    }
    if (param->presence == Presence::kFiveDioOnly && !config.fiveDio) {
      *why = "the configuration is of a three-DIO model, which has no \"" +
             ShownLabel(param->label) + "\"";
      return false;
    }
    // A reader trims the blanks around a value: the file could not carry them.
    if (!write.value.empty() && (write.value.front() == ' ' || write.value.back() == ' ')) {
      *why = "\"" + ShownLabel(param->label) +
             "\": a configuration file cannot carry blanks at the start or end of a value";
      return false;
    }
    // A later write to the same parameter replaces an earlier one.
    config.values[ParamIndex(*param)] = write.value;
  }
  *edited = ComposeConfigText(config);
  return true;
}
