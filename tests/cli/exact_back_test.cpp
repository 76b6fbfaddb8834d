// apply and restore leave the device equal to the file: the real program against the simulated
// device, judged by what the device holds afterwards (diff against the port, a read-back byte for
// byte) and by what it received (its recording), for the device states and files that used to
// break that promise.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "cli_run.h"
#include "random_device.h"
#include "sim_process.h"
#include "temp_dir.h"
#include "writing/backup_store.h"
#include "writing/config_file.h"

namespace {

// The write commands in a recording ("AT+APN=x"), in order; the login, the reads and at+quit
// are not writes.
std::vector<std::string> WritesIn(const std::string& recording) {
  std::vector<std::string> writes;
  const std::regex line("[Aa][Tt]\\+[A-Za-z0-9]+=[^\r\n]*");
  for (auto it = std::sregex_iterator(recording.begin(), recording.end(), line);
       it != std::sregex_iterator(); ++it)
    writes.push_back(it->str());
  return writes;
}

// The reply from the read's echo on: the setting menu may still be printing when the read goes
// out, and it is no part of the configuration.
std::string FromShowEcho(const std::string& bytes) {
  const size_t at = bytes.find("AT+SHOW\r\n");
  return at == std::string::npos ? bytes : bytes.substr(at);
}

// `text` with the value of the line that starts with `label` replaced.
std::string WithValue(std::string text, const std::string& label, const std::string& value) {
  size_t at = text.find("\r\n" + label);
  EXPECT_NE(at, std::string::npos) << label;
  if (at == std::string::npos) return text;
  at += 2 + label.size();
  text.replace(at, text.find("\r\n", at) - at, value);
  return text;
}

struct ExactCase {
  const char* name;
  // Control commands that set the device up before it is first read.
  std::vector<std::string> device;
  // What the file (or the --set values, or the table) changes against the device: label, value.
  std::vector<std::pair<std::string, std::string>> edits;
  // How the edits reach the run.
  enum class Via { kFile, kSet, kCsv } via = Via::kFile;
  // The writes apply must send, and restore then (the device's own values back).
  std::vector<std::string> applyWrites;
  std::vector<std::string> restoreWrites;
};

class ExactBack : public testing::TestWithParam<ExactCase> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(sim_.Start({"--boot-ms", "600"}, &error)) << error;
  }
  QString Port() const { return Q(sim_.PtyPath()); }
  std::string StateHome() const { return dir_.Path() + "state"; }

  CliRun Run(const QStringList& args) {
    qputenv("XDG_STATE_HOME", QByteArray::fromStdString(StateHome()));
    return RunCli(args);
  }
  std::string ReadDevice(const std::string& name) {
    const std::string path = dir_.Path() + name;
    const CliRun read = Run({"read", "--port", Port(), "-o", Q(path)});
    EXPECT_EQ(read.status, 0) << read.err;
    std::string text;
    std::string error;
    EXPECT_TRUE(ReadConfigFileFrom(path, &text, &error)) << error;
    return text;
  }
  std::string Newest() const {
    const std::string dir = StateHome() + "/dtu-config/backups";
    const std::vector<std::string> backups =
        ListBackups(dir, BackupPortName(sim_.PtyPath(), "/dev/serial/by-id"));
    return backups.empty() ? std::string() : dir + "/" + backups.back();
  }
  // `diff FILE port:P`: exit 0 when the device holds what the file states.
  CliRun DiffWithDevice(const std::string& file) {
    return Run({"diff", Q(file), Q("port:" + sim_.PtyPath())});
  }

  TempDir dir_;
  SimProcess sim_;
};

TEST_P(ExactBack, ApplyThenRestoreLeaveTheDeviceEqualToTheFileAndSendOnlyTheDifferences) {
  const ExactCase& c = GetParam();
  for (const std::string& command : c.device) ASSERT_TRUE(sim_.SendControl(command)) << command;
  const std::string original = ReadDevice("original.cfg");
  ASSERT_FALSE(original.empty());

  std::string wanted = original;
  for (const auto& [label, value] : c.edits) wanted = WithValue(wanted, label, value);
  std::string error;
  const std::string wantedPath = dir_.Path() + "wanted.cfg";
  ASSERT_TRUE(WriteConfigFileTo(wantedPath, wanted, &error)) << error;

  QStringList apply{"apply", Q(dir_.Path() + "original.cfg"), "--port", Port()};
  if (c.via == ExactCase::Via::kFile) apply[1] = Q(wantedPath);
  for (const auto& [label, value] : c.edits) {
    if (c.via == ExactCase::Via::kSet)
      apply << "--set" << Q(label.substr(0, label.size() - 1) + "=" + value);
  }
  if (c.via == ExactCase::Via::kCsv) {
    std::string header = "port";
    std::string row = sim_.PtyPath();
    for (const auto& [label, value] : c.edits) {
      header += ",\"" + label.substr(0, label.size() - 1) + "\"";
      row += "," + value;
    }
    apply = QStringList{"apply", Q(dir_.Path() + "original.cfg"), "--per-device",
                        Q(dir_.Write("units.csv", header + "\n" + row + "\n"))};
  }
  size_t recorded = sim_.Recording().size();
  const CliRun applied = Run(apply);
  ASSERT_EQ(applied.status, 0) << applied.out << applied.err;
  EXPECT_EQ(WritesIn(sim_.Recording().substr(recorded)), c.applyWrites) << applied.out;
  if (c.via == ExactCase::Via::kCsv) {
    const size_t at = applied.out.find("from the table: ");
    ASSERT_NE(at, std::string::npos) << applied.out;
    const std::string line = applied.out.substr(at, applied.out.find('\n', at) - at);
    for (const auto& [label, value] : c.edits)
      EXPECT_NE(line.find(label.substr(0, label.size() - 1)), std::string::npos) << line;
  }
  const CliRun afterApply = DiffWithDevice(wantedPath);
  EXPECT_EQ(afterApply.status, 0) << afterApply.out << afterApply.err;

  const std::string backup = Newest();
  ASSERT_FALSE(backup.empty());
  recorded = sim_.Recording().size();
  const CliRun restored = Run({"restore", Q(backup), "--port", Port()});
  ASSERT_EQ(restored.status, 0) << restored.out << restored.err;
  EXPECT_EQ(WritesIn(sim_.Recording().substr(recorded)), c.restoreWrites) << restored.out;
  const CliRun afterRestore = DiffWithDevice(backup);
  EXPECT_EQ(afterRestore.status, 0) << afterRestore.out << afterRestore.err;
  EXPECT_EQ(FromShowEcho(ReadDevice("after.cfg")), FromShowEcho(original))
      << "the device's reply is the one it gave before, byte for byte";
}

const ExactCase kCases[] = {
    {"WorkModeChangeWithAnEditOfARowTheOldModeHides",
     {},
     {{"Protocol model:", "MQTT"}, {"MQTT Client Id:", "fleet-7"}},
     ExactCase::Via::kFile,
     {"At+PROMODE=MQTT", "AT+MQTTCLIENTID=fleet-7"},
     {"At+PROMODE=DCTCP", "AT+MQTTCLIENTID=dtu-0001"}},
    {"SetOfARowTheWorkModeHides",
     {},
     {{"MQTT Client Id:", "unit-9"}},
     ExactCase::Via::kSet,
     {"AT+MQTTCLIENTID=unit-9"},
     {"AT+MQTTCLIENTID=dtu-0001"}},
    {"TableWithARowTheWorkModeHides",
     {},
     {{"MQTT Client Id:", "unit-3"}, {"Modem's ID number:", "unit-0003"}},
     ExactCase::Via::kCsv,
     {"AT+IDNT=unit-0003", "AT+MQTTCLIENTID=unit-3"},
     {"AT+IDNT=10000001", "AT+MQTTCLIENTID=dtu-0001"}},
    {"ABackupValueOutsideTheProgramsDomain",
     {"accept-any on", "store AT+PORT=70000"},
     {{"Server's Port:", "8000"}},
     ExactCase::Via::kFile,
     {"AT+PORT=8000"},
     {"AT+PORT=70000"}},
    {"SensorItemsThatAreNotTenFields",
     {"accept-any on", "store AT+GENSENSORINFO=3,OK", "store AT+GENSENSORINFO=4,1,2"},
     {{"GENSENSORINFO 3:", "1,1,3,0,2,0,2,1,temp,0"}, {"GENSENSORINFO 4:", "0,1,3,0,2,0,2,1,rh,0"}},
     ExactCase::Via::kFile,
     {"AT+GENSENSORINFO=3,1,1,3,0,2,0,2,1,temp,0", "AT+GENSENSORINFO=4,0,1,3,0,2,0,2,1,rh,0"},
     {"AT+GENSENSORINFO=3,OK", "AT+GENSENSORINFO=4,1,2"}},
    {"AValueHoldingASensorItemsLabel",
     {"accept-any on", "store AT+APN=GENSENSORINFO 0:1,1"},
     {{"Access Point Name:", "internet"}},
     ExactCase::Via::kFile,
     {"AT+APN=internet"},
     {"AT+APN=GENSENSORINFO 0:1,1"}},
    {"ARowTheDeviceDoesNotPrint",
     {"omit AT+MQTTCLIENTID"},
     {{"Access Point Name:", "internet"}},
     ExactCase::Via::kFile,
     {"AT+APN=internet"},
     {"AT+APN=CMNET"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ExactBack, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ExactCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace

namespace {

// The README's roll-out, as written: a profile from the factory values, two values set in it,
// then applied to several devices with a table of their own values, which the profile's work
// mode hides in part ("Modem's ID number").
TEST(RollOut, TheReadmesExampleGivesEachDeviceItsOwnValues) {
  constexpr int kDevices = 3;
  TempDir dir;
  std::vector<std::unique_ptr<SimProcess>> sims;
  std::string table = "port,Modem's ID number,Modem's Phone Number,Mobus address\n";
  for (int i = 0; i < kDevices; ++i) {
    sims.push_back(std::make_unique<SimProcess>());
    std::string error;
    ASSERT_TRUE(sims.back()->Start({"--boot-ms", "600"}, &error)) << error;
    table += sims.back()->PtyPath() + ",unit-000" + std::to_string(i + 1) + ",1390000000" +
             std::to_string(i + 1) + "," + std::to_string(i + 1) + "\n";
  }
  const std::string fleet = dir.Path() + "fleet.cfg";
  ASSERT_EQ(RunCli({"new", "--model", "3dio", "-o", Q(fleet)}).status, 0);
  const CliRun set =
      RunCli({"set", "--file", Q(fleet), "Access Point Name=fleet.apn", "Server's Ip=10.1.2.3"});
  ASSERT_EQ(set.status, 0) << set.err;
  const CliRun apply = RunCli({"apply", Q(fleet), "--per-device", Q(dir.Write("units.csv", table)),
                               "--json", "--no-backup"});
  ASSERT_EQ(apply.status, 0) << apply.out << apply.err;
  for (int i = 0; i < kDevices; ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string read = dir.Path() + "unit" + n + ".cfg";
    ASSERT_EQ(RunCli({"read", "--port", Q(sims[static_cast<size_t>(i)]->PtyPath()), "-o", Q(read)})
                  .status,
              0);
    std::string text;
    ASSERT_TRUE(ReadConfigFileFrom(read, &text, nullptr));
    for (const std::string& line :
         {"Modem's ID number:unit-000" + n, "Modem's Phone Number:1390000000" + n,
          "Mobus address:" + n, std::string("Access Point Name:fleet.apn"),
          std::string("Server's Ip:10.1.2.3")})
      EXPECT_NE(text.find("\r\n" + line + "\r\n"), std::string::npos)
          << "device " << n << ": " << line;
  }
}

}  // namespace

namespace {

// Random configurations of both models: a device holding one, a file holding another; apply
// the file, then restore the backup apply kept: the device reads back as it did before, byte for
// byte, and in between it held what the file states.
TEST(ExactBackProperty, ApplyThenRestoreLeaveRandomDevicesOfBothModelsAsTheyWere) {
  constexpr int kPerModel = 2;
  for (const char* modelName : {"zr350", "zr350v4"}) {
    const DeviceModel* model = FindDeviceModel(modelName);
    ASSERT_NE(model, nullptr);
    std::mt19937 random(1211u + static_cast<unsigned>(modelName[5]));
    for (int n = 0; n < kPerModel; ++n) {
      SCOPED_TRACE(std::string(modelName) + " #" + std::to_string(n));
      TempDir dir;
      qputenv("XDG_STATE_HOME", QByteArray::fromStdString(dir.Path() + "state"));
      std::string error;
      ASSERT_TRUE(
          WriteConfigFileTo(dir.Path() + "device.cfg", Reply(RandomDevice(*model, random)), &error))
          << error;
      ASSERT_TRUE(
          WriteConfigFileTo(dir.Path() + "file.cfg", Reply(RandomDevice(*model, random)), &error))
          << error;
      SimProcess sim;
      ASSERT_TRUE(sim.Start(
          {"--model", modelName, "--config", dir.Path() + "device.cfg", "--boot-ms", "600"},
          &error))
          << error;
      const QString port = Q(sim.PtyPath());
      ASSERT_EQ(RunCli({"read", "--port", port, "-o", Q(dir.Path() + "before.cfg")}).status, 0);
      const CliRun apply = RunCli({"apply", Q(dir.Path() + "file.cfg"), "--port", port});
      ASSERT_EQ(apply.status, 0) << apply.out << apply.err;
      const CliRun same = RunCli({"diff", Q(dir.Path() + "file.cfg"), Q("port:" + sim.PtyPath())});
      EXPECT_EQ(same.status, 0) << same.out;
      const std::string backups = dir.Path() + "state/dtu-config/backups";
      const std::vector<std::string> kept =
          ListBackups(backups, BackupPortName(sim.PtyPath(), "/dev/serial/by-id"));
      ASSERT_EQ(kept.size(), 1u);
      const CliRun restore = RunCli({"restore", Q(backups + "/" + kept[0]), "--port", port});
      ASSERT_EQ(restore.status, 0) << restore.out << restore.err;
      ASSERT_EQ(RunCli({"read", "--port", port, "-o", Q(dir.Path() + "after.cfg")}).status, 0);
      std::string before;
      std::string after;
      ASSERT_TRUE(ReadConfigFileFrom(dir.Path() + "before.cfg", &before, &error));
      ASSERT_TRUE(ReadConfigFileFrom(dir.Path() + "after.cfg", &after, &error));
      EXPECT_EQ(FromShowEcho(after), FromShowEcho(before));
    }
  }
}

}  // namespace
