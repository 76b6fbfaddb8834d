// "dtu-config clock" and "dtu-config devlog" against the strict simulated device: the clock the
// device took shows in the stamps of its own log, the log reaches the file byte for byte as the
// device sent it, refusals save and set nothing, and every run ends with "at+quit".
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "cli_run.h"
#include "catalogue/device_models.h"
#include "setting_commands.h"
#include "sim_process.h"
#include "temp_dir.h"

namespace {

constexpr char kQuit[] = "at+quit\r\n";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What the device sends for its log with its clock at `clock`: the echo, then its answer, as the
// simulator's own answer table makes it.
std::string ExpectedLog(const std::string& clock) {
  DeviceConfig config(*FindDeviceModel("zr350"));
  DeviceClock deviceClock;
  deviceClock.text = clock;
  RadioState radio;
  return "at+READFILELOG\r\n" +
         AnswerSettingCommand("at+READFILELOG", config, deviceClock, radio).text;
}

std::string LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d,%H:%M:%S", &local);
  return text;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

TEST(ClockAndDevlog, TheClockSetShowsInTheLogSavedByteForByte) {
  SimProcess sim;
  std::string error;
  // Chunks with gaps: the log arrives in many reads and must still be saved whole. The device
  // runs (it has left its boot prompt and stays running when the port opens): the login is its
  // "+++", and no menu is on its way while the log is asked for.
  ASSERT_TRUE(
      sim.Start({"--boot-ms", "100", "--no-reboot-on-open", "--fault", "chunk 16 5"}, &error))
      << error;
  for (int i = 0; i < 100 && sim.Status().find("mode=data") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_NE(sim.Status().find("mode=data"), std::string::npos);
  const QString port = Q(sim.PtyPath());
  const CliRun clock = RunCli({"clock", "--port", port, "--time", "2024-03-05T08:07:06"});
  ASSERT_EQ(clock.status, 0) << clock.err;
  EXPECT_EQ(clock.out, sim.PtyPath() + ": clock set to 2024/03/05,08:07:06\n");
  std::string recording = sim.Recording();
  EXPECT_NE(recording.find("AT+EXCCLK=\"2024/03/05,08:07:06\",5\r\n"), std::string::npos);
  // Nothing but the clock: no read.
  EXPECT_EQ(recording.find("AT+SHOW"), std::string::npos);
  EXPECT_TRUE(EndsWith(recording, kQuit)) << recording;

  TempDir dir;
  const std::string file = dir.Path() + "device.log";
  const CliRun log = RunCli({"devlog", "--port", port, "-o", Q(file)});
  ASSERT_EQ(log.status, 0) << log.err;
  EXPECT_EQ(log.out, sim.PtyPath() + ": log saved to " + file + "\n");
  EXPECT_EQ(dir.Read("device.log"), ExpectedLog("2024/03/05,08:07:06"));
  EXPECT_TRUE(EndsWith(sim.Recording(), kQuit));
}

TEST(ClockAndDevlog, NowIsTheLocalTimeWhenTheCommandGoesOut) {
  SimProcess sim;
  std::string error;
  ASSERT_TRUE(sim.Start({"--boot-ms", "1500"}, &error)) << error;
  const std::string before = LocalNow();
  const CliRun clock = RunCli({"clock", "--port", Q(sim.PtyPath())});
  const std::string after = LocalNow();
  ASSERT_EQ(clock.status, 0) << clock.err;
  const std::string recording = sim.Recording();
  const size_t at = recording.find("AT+EXCCLK=\"");
  ASSERT_NE(at, std::string::npos) << recording;
  const std::string sent = recording.substr(at + 11, 19);
  // The fixed layout orders as the time does.
  EXPECT_LE(before, sent);
  EXPECT_LE(sent, after);
  EXPECT_EQ(recording.substr(at + 30, 5), "\",5\r\n");
  EXPECT_TRUE(EndsWith(recording, kQuit));
}

TEST(ClockAndDevlog, RefusalsSetAndSaveNothingAndTheDeviceIsSentBack) {
  SimProcess sim;
  std::string error;
  ASSERT_TRUE(sim.Start(
      {"--boot-ms", "1500", "--fault", "error AT+EXCCLK", "--fault", "error at+READFILELOG"},
      &error))
      << error;
  const QString port = Q(sim.PtyPath());
  const CliRun clock = RunCli({"clock", "--port", port, "--time", "2024-03-05 08:07"});
  EXPECT_EQ(clock.status, 1);
  EXPECT_NE(clock.out.find("FAILED: the device refused the time 2024/03/05,08:07:00"),
            std::string::npos)
      << clock.out;
  EXPECT_TRUE(EndsWith(sim.Recording(), kQuit));

  TempDir dir;
  const std::string file = dir.Path() + "device.log";
  const CliRun log = RunCli({"devlog", "--port", port, "-o", Q(file)});
  EXPECT_EQ(log.status, 1);
  EXPECT_NE(log.out.find("answered at+READFILELOG with ERROR; nothing was saved"),
            std::string::npos)
      << log.out;
  EXPECT_FALSE(Exists(file));
  EXPECT_TRUE(EndsWith(sim.Recording(), kQuit));
}

TEST(ClockAndDevlog, AWrongCommandLineSendsNothing) {
  SimProcess sim;
  std::string error;
  ASSERT_TRUE(sim.Start({"--boot-ms", "1500"}, &error)) << error;
  const QString port = Q(sim.PtyPath());
  for (const char* time :
       {"2024-02-30T08:00:00", "2024-03-05T08:07:06Z", "2024-03-05T08:07:06+01:00", "2024-3-5T8:07",
        "yesterday", "2024-03-05T24:00:00", ""}) {
    const CliRun run = RunCli({"clock", "--port", port, "--time", time});
    EXPECT_EQ(run.status, 2) << time;
  }
  EXPECT_EQ(RunCli({"devlog", "--port", port}).status, 2);
  EXPECT_EQ(RunCli({"devlog", "--port", port, "--port", "/dev/x", "-o", "x.log"}).status, 2);
  EXPECT_EQ(RunCli({"devlog", "--port", port, "-o", "/no-such-folder/x.log"}).status, 2);
  EXPECT_EQ(sim.Recording(), "");
}
