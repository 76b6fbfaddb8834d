// Every name of a parameter reaches it through the real program: the device label, the AT
// command, the control name and the form caption in English and in Chinese, in "set --file" on
// a real file, in "apply --set" and in a --per-device CSV header against the simulator. A name
// of two parameters, or of none, is refused before anything changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/config_text.h"
#include "cli_run.h"
#include "domain/device_params.h"
#include "sim_process.h"
#include "temp_dir.h"
#include "writing/config_file.h"

namespace {

// One sample row under each of its names.
struct Sample {
  const char* command;
  // Device label, AT command, control name, English caption, Chinese caption.
  std::vector<const char*> names;
  // The n-th value written: each kind of name, and each way in, writes another one.
  std::string (*value)(size_t n);
};

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = {
      {"AT+IPAD",
       {"Server's Ip", "at+ipad", "Server's Ip", "Main server", "主服务器"},
       [](size_t n) { return "10.0.0." + std::to_string(n + 1); }},
      // The control name differs from the label.
      {"AT+LPORT",
       {"Listen on port:", "AT+LPORT", "listenport", "Listen port", "监听端口"},
       [](size_t n) { return std::to_string(5001 + n); }},
      {"AT+APN",
       {"Access Point Name", "AT+APN", "Access Point Name", " apn ", "APN 接入点"},
       [](size_t n) { return "apn" + std::to_string(n); }},
      {"AT+PHON",
       {"Modem's Phone Number", "AT+PHON", "PhoneNO.", "Phone number", "本机号码"},
       [](size_t n) { return "1390000000" + std::to_string(n); }},
      {"AT+MBADDRESS",
       {"Mobus address", "AT+MBADDRESS", "Mobus address", "MODBUS ADDRESS", "Modbus 地址"},
       [](size_t n) { return std::to_string(n + 2); }},
  };
  return samples;
}

constexpr size_t kKinds = 5;
const char* const kKindNames[kKinds] = {"device label", "AT command", "control name",
                                        "English caption", "Chinese caption"};

std::string FileText(const std::string& path) {
  std::string text, error;
  return ReadConfigFileFrom(path, &text, &error) ? text : "(" + error + ")";
}

std::string ValueIn(const std::string& text, const char* command) {
  ConfigValues values;
  if (!ReadConfigValues(text, &values)) return "(not a configuration)";
  return values.values[ParamIndex(*FindParamByCommand(command))];
}

// A CSV field: quoted, its quotes doubled.
std::string Field(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

class ParamNames : public testing::Test {
 protected:
  void SetUp() override {
    profile_ = dir_.Path() + "profile.cfg";
    const CliRun run = RunCli({"new", "--model", "3dio", "-o", Q(profile_)});
    ASSERT_EQ(run.status, 0) << run.err;
  }

  TempDir dir_;
  std::string profile_;
};

}  // namespace

TEST_F(ParamNames, EachNameReachesItsRowInSetFile) {
  for (size_t kind = 0; kind < kKinds; ++kind) {
    QStringList args{"set", "--file", Q(profile_)};
    for (const Sample& sample : Samples())
      args << Q(std::string(sample.names[kind]) + "=" + sample.value(kind));
    const CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << kKindNames[kind] << ": " << run.err;
    const std::string text = FileText(profile_);
    for (const Sample& sample : Samples())
      EXPECT_EQ(ValueIn(text, sample.command), sample.value(kind))
          << kKindNames[kind] << " " << sample.names[kind];
  }
}

TEST_F(ParamNames, EachNameReachesItsRowInApplySetAndInACsvHeader) {
  SimProcess sim;
  std::string error;
  ASSERT_TRUE(sim.Start({"--boot-ms", "500"}, &error)) << error;
  for (size_t kind = 0; kind < kKinds; ++kind) {
    // --set: this kind's values.
    QStringList args{"apply", Q(profile_), "--no-backup", "--port", Q(sim.PtyPath())};
    for (const Sample& sample : Samples())
      args << "--set" << Q(std::string(sample.names[kind]) + "=" + sample.value(2 * kind));
    size_t before = sim.Recording().size();
    CliRun run = RunCli(args);
    ASSERT_EQ(run.status, 0) << kKindNames[kind] << ": " << run.out << run.err;
    std::string sent = sim.Recording().substr(before);
    for (const Sample& sample : Samples()) {
      const std::string write = std::string(sample.command) + "=" + sample.value(2 * kind) + "\r\n";
      EXPECT_NE(sent.find(write), std::string::npos) << kKindNames[kind] << ": " << write << sent;
    }

    // The CSV header: other values, so that each is a change for the device.
    const size_t other = 2 * kind + 1;
    std::string header = "port", row = Field(sim.PtyPath());
    for (const Sample& sample : Samples()) {
      header += "," + Field(sample.names[kind]);
      row += "," + Field(sample.value(other));
    }
    const std::string csv = dir_.Write("devices.csv", header + "\n" + row + "\n");
    before = sim.Recording().size();
    run = RunCli({"apply", Q(profile_), "--per-device", Q(csv), "--no-backup"});
    ASSERT_EQ(run.status, 0) << kKindNames[kind] << ": " << run.out << run.err;
    sent = sim.Recording().substr(before);
    for (const Sample& sample : Samples()) {
      const std::string write = std::string(sample.command) + "=" + sample.value(other) + "\r\n";
      EXPECT_NE(sent.find(write), std::string::npos) << kKindNames[kind] << ": " << write << sent;
    }
  }
}

TEST_F(ParamNames, AnAmbiguousOrUnknownNameIsRefusedAndNothingChanges) {
  SimProcess sim;
  std::string error;
  ASSERT_TRUE(sim.Start({"--boot-ms", "500"}, &error)) << error;
  const std::string unchanged = FileText(profile_);
  struct Case {
    const char* name;
    std::vector<const char*> said;
  };
  const Case cases[] = {
      {"Port",
       {"names 6 parameters", "\"Server's Port\" (AT+PORT)",
        "\"Secondary Server's Port\" (AT+PTSEC)"}},
      {"端口", {"names 6 parameters", "\"Server's Port\" (AT+PORT)"}},
      {"Main sever", {"no parameter has this label", "the closest names are \"Main server\""}},
      {"Modbus adress", {"the closest names are \"Modbus address\", \"Mobus address\""}},
  };
  for (const Case& c : cases) {
    const std::string assignment = std::string(c.name) + "=1";
    const std::string csv =
        dir_.Write("devices.csv", "port," + Field(c.name) + "\n" + Field(sim.PtyPath()) + ",1\n");
    const CliRun runs[] = {
        RunCli({"set", "--file", Q(profile_), Q(assignment)}),
        RunCli({"apply", Q(profile_), "--no-backup", "--port", Q(sim.PtyPath()), "--set",
                Q(assignment)}),
        RunCli({"apply", Q(profile_), "--per-device", Q(csv), "--no-backup"}),
    };
    for (const CliRun& run : runs) {
      EXPECT_EQ(run.status, 2) << c.name << ": " << run.err;
      for (const char* part : c.said)
        EXPECT_NE(run.err.find(part), std::string::npos) << c.name << ": " << run.err;
    }
  }
  EXPECT_EQ(FileText(profile_), unchanged);
  EXPECT_EQ(sim.Recording(), "") << "nothing is sent for a refused name";
}
