// Writing a configuration exactly, judged by the simulated device's own configuration: for
// random configurations of every model, the writes composed from a file make the device print
// that file, and the writes composed from its backup make it print what it printed before, byte
// for byte. Across models only the lines both have are written; the others are named.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "catalogue/row_names.h"
#include "form_logic/exact_file_load.h"
#include "random_device.h"
#include "texts/language.h"
#include "writing/exact_writes.h"

namespace {

constexpr int kConfigurationsPerModel = 20;

ExactWrites Compose(const std::string& wanted, const DeviceConfig& device) {
  return ComposeExactWrites(ReadExactConfig(wanted), ReadExactConfig(Reply(device)));
}

TEST(ExactWrites, AFileThenItsBackupLeaveTheDevicePrintingFirstTheFileThenWhatItPrintedBefore) {
  for (const DeviceModel& model : DeviceModels()) {
    std::mt19937 random(4242u + static_cast<unsigned>(model.name[0]));
    for (int n = 0; n < kConfigurationsPerModel; ++n) {
      DeviceConfig device = RandomDevice(model, random);
      // A device whose values lie outside the program's table and whose items are odd: what it
      // printed goes back all the same.
      if (n % 2 == 1) {
        device.SetAcceptAny(true);
        ASSERT_TRUE(device.Store("AT+PORT", "70000"));
        ASSERT_TRUE(device.Store("AT+GENSENSORINFO", "5,OK"));
        ASSERT_TRUE(device.Store("AT+APN", "GENSENSORINFO 0:1,1"));
      }
      const std::string backup = Reply(device);
      const std::string file = Reply(RandomDevice(model, random));
      std::string refused;

      const ExactWrites apply = Compose(file, device);
      EXPECT_TRUE(apply.refused.empty() && apply.notOnDevice.empty() && apply.notInText.empty());
      ASSERT_TRUE(SendWrites(apply.writes, device, &refused))
          << model.name << " #" << n << ": " << refused;
      EXPECT_EQ(Reply(device), file) << model.name << " #" << n;
      EXPECT_TRUE(Compose(file, device).writes.empty()) << "a second run writes nothing";

      device.SetAcceptAny(true);
      ASSERT_TRUE(SendWrites(Compose(backup, device).writes, device, &refused)) << refused;
      EXPECT_EQ(Reply(device), backup) << model.name << " #" << n;
    }
  }
}

TEST(ExactWrites, AFileOfTheOtherModelWritesTheSharedLinesAndNamesTheOthers) {
  std::mt19937 random(77u);
  const DeviceModel* five = FindDeviceModel("zr350v4");
  const DeviceModel* three = FindDeviceModel("zr350");
  ASSERT_TRUE(five && three);
  for (int n = 0; n < kConfigurationsPerModel; ++n) {
    DeviceConfig device = RandomDevice(*three, random);
    const std::string file = Reply(RandomDevice(*five, random));
    const ExactWrites exact = Compose(file, device);
    const auto& notOnDevice = exact.notOnDevice;
    EXPECT_NE(std::find(notOnDevice.begin(), notOnDevice.end(), "DIO4 workmode"),
              notOnDevice.end());
    for (const WorkJob& job : exact.writes)
      EXPECT_EQ(job.command.find("DIO4"), std::string::npos) << job.command;
    std::string refused;
    ASSERT_TRUE(SendWrites(exact.writes, device, &refused)) << refused;
    EXPECT_TRUE(ExactDifferences(ReadExactConfig(file), ReadExactConfig(Reply(device))).empty());
  }
}

TEST(ExactWrites, RowsOneSideDoesNotPrintAreNeverWrittenAndAreNamed) {
  const DeviceModel* model = FindDeviceModel("zr350");
  ASSERT_TRUE(model);
  DeviceConfig device(*model);
  ASSERT_TRUE(device.Omit("AT+MQTTCLIENTID"));
  DeviceConfig source(*model);
  ASSERT_TRUE(source.Store("AT+MQTTCLIENTID", "other"));
  ASSERT_TRUE(source.Omit("AT+IDNT"));
  ASSERT_TRUE(device.Store("AT+IDNT", "kept"));

  const ExactWrites exact = Compose(Reply(source), device);
  EXPECT_TRUE(exact.writes.empty()) << exact.writes.front().command;
  EXPECT_EQ(exact.notOnDevice, std::vector<std::string>{"MQTT Client Id"});
  EXPECT_EQ(exact.notInText, std::vector<std::string>{"Modem's ID number"});

  // The window names them, and the rows a read-back finds different, by the form's caption in
  // the user's language with the device's label beside it; a sensor item by its label alone.
  DeviceConfig differing = source;
  ASSERT_TRUE(differing.Store("AT+APN", "elsewhere"));
  ASSERT_TRUE(differing.Store("AT+GENSENSORINFO", "2,1,1,3,0,2,0,2,1,x,0"));
  const struct {
    const char* skin;
    CaptionLanguage language;
    std::vector<std::string> notes;
    const char* readBack;
  } cases[] = {
      {"ConifgENRes",
       CaptionLanguage::kEnglish,
       {"Not written, the device does not print them: Client ID (MQTT Client Id)",
        "Not in the file, left as the device has them: Device ID (Modem's ID number)"},
       "Read back: the device still differs from the file in: APN (Access Point Name), "
       "GENSENSORINFO 2:"},
      {"ConifgRes",
       CaptionLanguage::kChinese,
       {"未写入，设备不输出这些参数：客户端 ID（MQTT Client Id）",
        "文件中没有，保留设备原值：设备 ID（Modem's ID number）"},
       "APN 接入点（Access Point Name）, GENSENSORINFO 2:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skin);
    SetLanguageFile(std::string(DTU_SKIN_ROOT "/") + c.skin + "/Language.ini");
    ExactFileLoad load;
    load.SetCaptionLanguage(c.language);
    EXPECT_EQ(load.Notes(exact), c.notes);
    load.Expect(Reply(source));
    bool ok = true;
    const std::string report = load.Check(Reply(differing), &ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(report.find(c.readBack), std::string::npos) << report;
  }
  SetLanguageFile("");
}

}  // namespace
