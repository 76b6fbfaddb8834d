/*
 * Implements the "new" subcommand, which never opens a port: PlanNew ignores its PortWork and
 * returns an exit status itself. It refuses an output path that is taken (unless --force is given)
 * or that is not a regular file. It then composes the configuration text of the chosen model's
 * factory configuration, writes it to the file and prints one line naming the model. kNewCommand
 * joins PlanNew to its options, help text and exit statuses.
 */
#include "cli/new_command.h"

#include <QFileInfo>

#include <string>

#include "catalogue/config_text.h"
#include "cli/subcommands.h"
#include "domain/factory_config.h"
#include "writing/config_file.h"

namespace {

int PlanNew(const CommandLine& line, std::ostream& out, std::ostream& err, PortWork*) {
  const ProfileModel* chosen = FindProfileModel(line.Value("model").toStdString());
  const QString file = line.Value("output");
  const std::string path = file.toLocal8Bit().toStdString();
  const QFileInfo info(file);
  // A dangling symlink gives exists() false but isSymLink() true, so it too counts as taken and
  // needs --force.
  if ((info.exists() || info.isSymLink()) && !line.IsSet("force")) {
    err << line.command << ": " << path << " exists; --force replaces it\n";
    return kExitUsage;
  }
  // Even with --force, an existing directory or device node is refused with exit 2. A symlink to a
  // regular file passes, because isFile() follows links.
  if (info.exists() && !info.isFile()) {
    err << line.command << ": " << path << " is not a regular file\n";
    return kExitUsage;
  }
  std::string error;
  // A failed write exits with 1, set apart from the usage errors above, which exit with 2.
  if (!WriteConfigFileTo(path, ComposeConfigText(FactoryConfig(*chosen)), &error)) {
    err << line.command << ": cannot write " << path << ": " << error << "\n";
    return kExitFailure;
  }
  out << path << ": factory profile of a " << chosen->name << " device (" << chosen->deviceType
      << ", " << chosen->firmware << ")\n";
  return kExitOk;
}

}  // namespace

const Subcommand kNewCommand{
    .name = "new",
    .synopsis = {"--model MODEL -o FILE [--force]"},
    .description =
        "Writes a factory profile: the configuration a device of the model holds after its\n"
        "factory reset, in the layout of a configuration read from a device. Edit it with\n"
        "\"set --file\", put it on devices with \"apply\".",
    .options = {Required({"", "model", "MODEL", ValueKind::kModel,
                          "The model: 3dio (three I/O lines), 5dio (five), 3dio-lora or "
                          "3dio-zigbee (three lines and a radio module), gps (the GPS tracker)."}),
                Required({"o", "output", "FILE", ValueKind::kFile, "The file to write."}),
                {"", "force", "", ValueKind::kNone, "Replaces FILE when it exists."}},
    .exitStatuses =
        "  0    the profile was written\n"
        "  1    the file could not be written\n"
        "  2    the command line was wrong, or FILE exists (without --force)\n",
    .plan = PlanNew,
};
