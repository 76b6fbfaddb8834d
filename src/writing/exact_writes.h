// Writing a configuration exactly: the writes that make a device hold what a configuration text
// states, parameter for parameter and sensor item for sensor item, whatever a work mode hides.
//
// A configuration file or a backup is a device's own reply. Every value in it was printed by a
// device, so it is sent back as it stands, byte for byte: no value domain judges it (the domain
// table judges what a person types). Parameters are the device's own (its whole parameter
// table, rows the form has no control for included) and are matched by their command, so a file
// of a five-DIO model and a three-DIO device meet at the lines both have. A parameter one side
// does not print is absent: it is never written, and the caller says so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/param_table.h"
#include "domain/device_params.h"
#include "writing/save_composition.h"
#include "writing/work_job.h"

struct ExactRow {
  const DeviceParam* param = nullptr;
  // The form's control for the parameter, or its label as shown when the form has none.
  std::string name;
  std::string value;  // exactly as printed, blanks included
  bool present = false;
};

// A configuration text read for writing exactly.
struct ExactConfig {
  std::vector<ExactRow> rows;  // every writable parameter, in the order of the show reply
  ListItems items;             // the sensor items the text lists, by label
  bool fiveDioModel = false;
};

ExactConfig ReadExactConfig(std::string_view text);

// Puts values a person gave (writes of parameters by their command, or of sensor items) into
// `config`, as if the text had stated them.
void PutGivenValues(ExactConfig& config, const std::vector<WorkJob>& given);

struct ExactWrites {
  // Parameters in the order of the show reply, then the sensor items in item order.
  std::vector<WorkJob> writes;
  // Values no command can carry (a line break inside a value); nothing may be sent then.
  std::vector<Refusal> refused;
  // Labels ("Server's Port") of parameters the text states that the device does not print.
  std::vector<std::string> notOnDevice;
  // Labels of parameters the device prints that the text does not state: left as they are.
  std::vector<std::string> notInText;
};

// The writes that bring `device` to what `wanted` states.
ExactWrites ComposeExactWrites(const ExactConfig& wanted, const ExactConfig& device);

// Where `device` still differs from what `wanted` states, one label per parameter or item; empty
// when the device holds every value `wanted` states that it can hold.
std::vector<std::string> ExactDifferences(const ExactConfig& wanted, const ExactConfig& device);
