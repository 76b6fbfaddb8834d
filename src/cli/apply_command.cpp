#include "cli/apply_command.h"
#include "cli/config_input.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/param_table.h"
#include "catalogue/show_reply_parser.h"
#include "cli/cli_options.h"
#include "cli/command_line.h"
#include "cli/command_options.h"
#include "cli/device_csv.h"
#include "cli/device_runner.h"
#include "cli/json_bytes.h"
#include "cli/json_schemas.h"
#include "cli/profile_edits.h"
#include "cli/run_report.h"
#include "cli/set_command.h"
#include "cli/subcommands.h"
#include "cli/template_form.h"
#include "writing/config_file.h"
#include "writing/exact_writes.h"

namespace {

// As many sensor items as the device's list can have: the read keeps every item it prints.
constexpr int32_t kMostSensorItems = 256;

// The labels of the rows a person gave values for (--set, a row of the table) that the device
// does not print: such a value cannot be written, and the run sends nothing.
std::vector<std::string> GivenButAbsent(const std::vector<std::string>& given,
                                        const std::vector<std::string>& notOnDevice) {
  std::vector<std::string> absent;
  for (const std::string& label : given) {
    if (std::find(notOnDevice.begin(), notOnDevice.end(), label) != notOnDevice.end())
      absent.push_back(label);
  }
  return absent;
}

// The template on the form, built once when the first device's writes are composed.
class TemplateOnForm {
 public:
  TemplateOnForm(std::string skinDir, std::string text)
      : skinDir_(std::move(skinDir)), text_(std::move(text)) {}

  // Empty once the form holds `text`; otherwise why it cannot. The form is built (and holds the
  // template) first.
  std::string Hold(const std::string& text) {
    if (const std::string& why = Ensure(); !why.empty()) return why;
    std::string reason;
    if (!form_->Load(text, &reason)) return "the form does not take the file: " + reason;
    return {};
  }

  // Empty once the form holds the template; otherwise why it cannot.
  const std::string& Ensure() {
    if (tried_) return failure_;
    tried_ = true;
    form_ = std::make_unique<TemplateForm>(skinDir_);
    std::string reason;
    if (!form_->Build(&reason)) {
      failure_ = "cannot build the form: " + reason;
    } else if (!form_->Load(text_, &reason)) {
      failure_ = "the form does not take the file: " + reason;
    }
    return failure_;
  }
  bool Tried() const { return tried_; }
  bool Failed() const { return !failure_.empty(); }
  TemplateForm& form() { return *form_; }

 private:
  std::string skinDir_;
  std::string text_;
  std::unique_ptr<TemplateForm> form_;
  bool tried_ = false;
  std::string failure_;
};

// What the steps of one apply share while its devices run; the port work keeps it.
struct ApplyState {
  ApplyState(ApplyRun given, const std::string& skinDir)
      : run(std::move(given)), templ(skinDir, run.text) {
    // The file exactly as it stands, the values given on the command line put in.
    fileConfig = ReadExactConfig(run.file.empty() ? run.text : run.file);
    PutGivenValues(fileConfig, run.setWrites);
  }
  ApplyRun run;
  TemplateOnForm templ;
  // What each device is to hold, and what it held when it was read, by port.
  std::map<std::string, ExactConfig> wanted;
  std::map<std::string, ExactConfig> held;
  ExactConfig fileConfig;
};

int PlanApplyCommand(const CommandLine& line, std::ostream& /*out*/, std::ostream& err,
                     PortWork* work) {
  const bool csv = line.IsSet("per-device");
  if (line.ports.isEmpty() == !csv) {
    return UsageError(line, err,
                      csv ? "--per-device names the ports itself; no --port beside it"
                          : "expects --port PATH or --per-device CSV");
  }
  const std::string& command = line.command;
  const std::string path = line.arguments.first().toLocal8Bit().toStdString();
  std::string text;
  if (!ReadWholeConfigFile(command, path, "; nothing was sent", err, &text)) return kExitFailure;
  std::string reason;

  // Every replaced value is checked before any port opens: one refusal and nothing is sent.
  ParamTable catalogue;
  ListParamTable catalogueLists;
  BuildParamTable(catalogue, catalogueLists, std::nullopt);
  std::vector<WorkJob> setWrites;
  for (const QString& assignment : line.Values("set")) {
    WorkJob job;
    std::string why;
    const std::string bytes = assignment.toLocal8Bit().toStdString();
    if (assignment.contains(QChar::ReplacementCharacter)) {
      why =
          "the value holds bytes that are not UTF-8, which the option cannot carry exactly "
          "(set --file takes them)";
    } else if (MakeSetWrite(catalogue, bytes, &job, &why)) {
      setWrites.push_back(job);
      continue;
    }
    err << command << ": --set " << EscapedText(bytes) << ": refused: " << why
        << "; nothing was sent\n";
    return kExitUsage;
  }
  ApplyRun run;
  run.ports = line.ports;
  run.file = text;
  if (csv) {
    const QString csvPath = line.Value("per-device");
    QFile table(csvPath);
    if (!table.open(QIODevice::ReadOnly)) {
      err << command << ": cannot read " << csvPath.toStdString() << ": "
          << table.errorString().toStdString() << "; nothing was sent\n";
      return kExitUsage;
    }
    const QByteArray bytes = table.readAll();
    std::vector<DeviceValues> devices;
    if (!ReadDeviceCsv(csvPath.toLocal8Bit().toStdString(), bytes.toStdString(), catalogue,
                       &devices, &reason)) {
      err << command << ": " << reason << "; nothing was sent\n";
      return kExitUsage;
    }
    for (const DeviceValues& device : devices) {
      std::vector<WorkJob> writes = setWrites;
      writes.insert(writes.end(), device.writes.begin(), device.writes.end());
      std::string edited;
      if (!EditConfigText(text, writes, &edited, &reason)) {
        err << command << ": " << csvPath.toStdString() << ":" << device.line << ": " << reason
            << "; nothing was sent\n";
        return kExitUsage;
      }
      run.deviceTexts[device.port] = edited;
      run.deviceWrites[device.port] = device.writes;
      run.deviceGiven[device.port] = device.labels;
      run.ports << QString::fromLocal8Bit(device.port.data(),
                                          static_cast<qsizetype>(device.port.size()));
    }
  }
  if (!setWrites.empty()) {
    std::string edited;
    if (!EditConfigText(text, setWrites, &edited, &reason)) {
      err << command << ": " << path << ": " << reason << "; nothing was sent\n";
      return kExitUsage;
    }
    text = edited;
  }
  for (const WorkJob& job : setWrites) {
    auto row = catalogue.find(job.name);
    run.given.push_back(
        !job.subkey.empty() || row == catalogue.end() ? job.subkey : ShownLabel(row->second.label));
  }
  run.text = text;
  run.setWrites = setWrites;
  PlanApply(line, std::move(run), err, work);
  return kRunOnPorts;
}

}  // namespace

void PlanApply(const CommandLine& line, ApplyRun run, std::ostream& err, PortWork* work) {
  const ProgramPaths paths = UseProgramLanguage();
  auto shared = std::make_shared<ApplyState>(std::move(run), paths.skinDir);
  const bool csv = !shared->run.deviceTexts.empty();

  RunPlan& plan = work->plan;
  plan.settings = line.settings;
  plan.backup = line.backup;
  plan.dryRun = line.IsSet("dry-run");
  plan.verify = !plan.dryRun;
  plan.quit = !line.IsSet("stay");
  plan.traffic = line.verbosity > 0 ? &err : nullptr;
  plan.showSecrets = line.verbosity > 1;
  // The read keeps every row and sensor item the device prints.
  plan.prepare = [](DeviceSession& session) {
    BuildParamTable(session.Params(), session.ListParams(), kMostSensorItems);
  };
  plan.beforeCompose = [shared, csv](DeviceSession& session, const std::string& reply) {
    ApplyState& s = *shared;
    std::string why;
    const std::string& port = session.PortPath();
    if (csv) {
      // One form serves every device: it takes this device's own configuration just before
      // its writes are composed.
      auto own = s.run.deviceTexts.find(port);
      if (own == s.run.deviceTexts.end())
        return std::string("no values of the table belong to this port");
      why = s.templ.Hold(own->second);
      s.wanted[port] = s.fileConfig;
      if (auto writes = s.run.deviceWrites.find(port); writes != s.run.deviceWrites.end())
        PutGivenValues(s.wanted[port], writes->second);
    } else {
      why = s.templ.Ensure();
      s.wanted[port] = s.fileConfig;
    }
    s.held[port] = ReadExactConfig(reply);
    return why;
  };
  plan.compose = [shared](DeviceSession& session, DeviceReport& report) {
    ApplyState& s = *shared;
    const std::string& port = session.PortPath();
    ExactWrites exact = ComposeExactWrites(s.wanted[port], s.held[port]);
    report.notOnDevice = exact.notOnDevice;
    report.notInFile = exact.notInText;
    // A value a person gave (--set, the table) for a row the device does not print cannot be
    // written: rather than report it as applied, nothing is sent.
    std::vector<std::string> given = s.run.given;
    if (auto own = s.run.deviceGiven.find(port); own != s.run.deviceGiven.end())
      given.insert(given.end(), own->second.begin(), own->second.end());
    const std::vector<std::string> absent = GivenButAbsent(given, exact.notOnDevice);
    if (!absent.empty()) {
      std::string labels;
      for (const std::string& label : absent)
        labels += (labels.empty() ? "\"" : ", \"") + label + "\"";
      report.failure = "the device does not print " + labels + ", for which a value was given; " +
                       "nothing was sent";
    }
    std::erase_if(report.fromCsv, [&absent](const std::string& label) {
      return std::find(absent.begin(), absent.end(), label) != absent.end();
    });
    return ComposedWrites{std::move(exact.writes), std::move(exact.refused)};
  };
  plan.hiddenByWorkMode = [shared](const WorkJob& job) {
    TemplateOnForm& templ = shared->templ;
    return templ.Tried() && !templ.Failed() && !templ.form().Shows(job);
  };
  plan.differences = [shared](DeviceSession& session, const std::string& reply) {
    // The read-back proves the run: every row and item the file states, hidden or not.
    return ExactDifferences(shared->wanted[session.PortPath()], ReadExactConfig(reply));
  };
  if (csv) {
    plan.fromCsv = [shared](const std::string& port) {
      auto labels = shared->run.deviceGiven.find(port);
      return labels == shared->run.deviceGiven.end() ? std::vector<std::string>() : labels->second;
    };
  }
  work->ports = shared->run.ports;
  work->report = RunReporter(line.IsSet("json"), plan.dryRun, kApplyJsonSchema);
}

const Subcommand kApplyCommand{
    .name = "apply",
    .synopsis = {"FILE --port PATH... [--set NAME=VALUE]... [options]",
                 "FILE --per-device CSV [--set NAME=VALUE]... [options]"},
    .description =
        "Brings each device to the configuration of a .cfg file, all devices at once: logs in,\n"
        "reads the device, keeps its configuration as a backup, writes every row and sensor item\n"
        "in which it differs from the file (rows the file's work mode hides included, listed\n"
        "apart), reads the device again and succeeds only when it then holds what the file\n"
        "states, and ends with at+quit. Applying a backup restores the device (see restore).",
    .options = {option::kPort,
                option::kBaud,
                option::kLine,
                option::kStay,
                option::kVerbose,
                option::kDryRun,
                option::kJsonLines,
                {"",
                 "set",
                 "NAME=VALUE",
                 ValueKind::kAssignment,
                 "Replaces a value of FILE for this run (repeatable): NAME as set takes it, the "
                 "value checked as set checks it.",
                 {},
                 true},
                {"", "per-device", "CSV", ValueKind::kFile,
                 "Applies FILE to every port of the CSV table (header port,NAME,NAME...; one row "
                 "per device), each with its own values; instead of --port."},
                option::kBackupDir,
                option::kNoBackup},
    .arguments = {"FILE", ValueKind::kFile, "The configuration file to apply.", 1, 1},
    .exitStatuses = kDeviceExitStatuses,
    .plan = PlanApplyCommand,
};
