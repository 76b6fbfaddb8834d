// dtu-sim: a simulated DTU on a pseudo-terminal, for the demo mode, the tests and learning
// the tool without hardware. See docs/simulator.md.
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/device_models.h"
#include "parameter_doc.h"
#include "sim_options.h"
#include "sim_runner.h"

// Each informational option prints and exits with 0 in the order checked, so help wins over
// version, the parameters page and the model list when several are given.
int main(int argc, char** argv) {
  SimOptions options;
  std::string message;
  if (!ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, message)) {
    std::fprintf(stderr, "dtu-sim: %s\n%s", message.c_str(), SimUsage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(SimUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("dtu-sim " DTU_VERSION);
    return 0;
  }
  if (options.parametersDoc) {
    std::fputs(DeviceParametersMarkdown().c_str(), stdout);
    return 0;
  }
  if (options.listModels) {
    for (const DeviceModel& model : DeviceModels()) {
      std::printf("%-10s %s\n", model.name, model.description);
    }
    return 0;
  }
  const DeviceModel* model = FindDeviceModel(options.model);
  if (model == nullptr) {
    std::fprintf(stderr, "dtu-sim: unknown model %s (see --list-models)\n", options.model.c_str());
    return 2;
  }
  SimRunner runner(options, *model);
  // Exit code 1 means the runner could not start; otherwise the exit code is whatever Run returns.
  // Bad options and unknown models have already exited with 2.
  if (!runner.Start()) return 1;
  return runner.Run();
}
