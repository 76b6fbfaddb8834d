// "dtu-config status" against the strict simulated device, its SIM, signal and network set
// through the simulator's options: each state gives its line and its JSON, the signal query is
// asked once more after "ERROR", and every run ends with "at+quit" in the device's recording.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <string>
#include <vector>

#include "cli_run.h"
#include "sim_process.h"

namespace {

// Every run must end its recording with this, even after a port fails or a query gets no answer.
constexpr char kQuit[] = "at+quit\r\n";

// One device state: how the simulator is started, and the text line and JSON fields status must
// give for that state.
struct StatusCase {
  const char* name;
  std::vector<std::string> radio;  // --radio words for the device, in order
  // Each "signal busy" makes one At+CSQ answer ERROR. With 1 the retry succeeds; with 2 the retry
  // fails too, and the signal is reported as 99, unknown.
  int busy;                        // "signal busy" before each run: At+CSQ answers ERROR so often
  const char* line;                // the text line after "PORT: "
  // The JSON sim.state value.
  const char* sim;
  int rssi;
  // QJsonValue so that a case can expect null where the signal is unknown and a number otherwise.
  // In the table, dBm is -113 plus twice the rssi: 12 gives -89, 31 gives -51.
  QJsonValue dbm;
  // From the table: rssi 0 gives 0 bars, 5 gives 1, 12 gives 3, and both 24 and 31 give 5.
  QJsonValue bars;
  bool retried;
  const char* network;
  int signalQueries;  // how many At+CSQ the device received per run
};

// Cases print by their names.
void PrintTo(const StatusCase& c, std::ostream* os) {
  *os << c.name;
}

// dbm and bars are expected to be null for rssi 99.
const QJsonValue kNull(QJsonValue::Null);

// Each run asks the signal once, or twice after an "ERROR"; each "signal busy" makes one answer
// "ERROR", so the device is told before each run (text, then JSON).
// clang-format off
const StatusCase kCases[] = {
  {"SignalNone", {"signal 0"}, 0,
   "ZR350, firmware Zr350V1.8.6, SIM ready, signal 0 (-113 dBm, 0 of 5 bars), network LTE",
   "ready", 0, -113, 0, false, "LTE", 1},
  {"SignalFair", {"signal 12"}, 0,
   "ZR350, firmware Zr350V1.8.6, SIM ready, signal 12 (-89 dBm, 3 of 5 bars), network LTE",
   "ready", 12, -89, 3, false, "LTE", 1},
  {"SignalBest", {"signal 31"}, 0,
   "ZR350, firmware Zr350V1.8.6, SIM ready, signal 31 (-51 dBm, 5 of 5 bars), network LTE",
   "ready", 31, -51, 5, false, "LTE", 1},
  {"SignalUnknown", {"signal 99"}, 0,
   "ZR350, firmware Zr350V1.8.6, SIM ready, signal 99 (unknown), network LTE",
   "ready", 99, kNull, kNull, false, "LTE", 1},
  {"ErrorThenRetry", {"signal 12"}, 1,
   "ZR350, firmware Zr350V1.8.6, SIM ready, signal 12 (-89 dBm, 3 of 5 bars), network LTE",
   "ready", 12, -89, 3, true, "LTE", 2},
  {"ErrorTwice", {"signal 12"}, 2,
   "ZR350, firmware Zr350V1.8.6, SIM ready, signal 99 (unknown), network LTE",
   "ready", 99, kNull, kNull, true, "LTE", 2},
  {"SimAbsent", {"sim absent", "net NONE"}, 0,
   "ZR350, firmware Zr350V1.8.6, SIM absent, signal 24 (-65 dBm, 5 of 5 bars), network NONE",
   "absent", 24, -65, 5, false, "NONE", 1},
  {"SimReadyOnGsm", {"sim ready", "net GSM", "signal 5"}, 0,
   "ZR350, firmware Zr350V1.8.6, SIM ready, signal 5 (-103 dBm, 1 of 5 bars), network GSM",
   "ready", 5, -103, 1, false, "GSM", 1},
};
// clang-format on

size_t Count(const std::string& text, const std::string& what) {
  // Each search restarts one byte after the last match, so overlapping matches count too.
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size check comes first, so the subtraction cannot wrap around for a short text.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class StatusOfOneDevice : public testing::TestWithParam<StatusCase> {};

}  // namespace

TEST_P(StatusOfOneDevice, PrintsTheLineAndTheJsonOfItsState) {
  const StatusCase& c = GetParam();
  SimProcess sim;
  // Gives the device 1500 ms of start-up before it takes commands.
  std::vector<std::string> args{"--boot-ms", "1500"};
  // Each radio phrase becomes its own "--radio" pair, in table order.
  for (const std::string& words : c.radio) args.insert(args.end(), {"--radio", words});
  std::string error;
  ASSERT_TRUE(sim.Start(args, &error)) << error;
  const QString port = Q(sim.PtyPath());
  const auto busy = [&] {
    // Sent before each run, because each busy answer is used up by one ERROR reply.
    for (int i = 0; i < c.busy; ++i) ASSERT_TRUE(sim.SendControl("signal busy"));
  };

  busy();
  const CliRun text = RunCli({"status", "--port", port});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, sim.PtyPath() + ": " + c.line + "\n");
  std::string recording = sim.Recording();
  EXPECT_TRUE(EndsWith(recording, kQuit)) << recording;
  // At+CSQ is asked once, or twice after an ERROR, and never more.
  EXPECT_EQ(Count(recording, "At+CSQ\r\n"), static_cast<size_t>(c.signalQueries));
  // The other four queries are never retried, whatever the signal query gets.
  for (const char* query : {"At+CPIN?\r\n", "At+VER\r\n", "AT+FINDNETMODE\r\n", "AT+SHOW\r\n"})
    EXPECT_EQ(Count(recording, query), 1u) << query;

  busy();
  const CliRun json = RunCli({"status", "--port", port, "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
  // The report carries schema 1.
  EXPECT_EQ(report["schema"].toInt(), 1);
  EXPECT_EQ(report["port"].toString().toStdString(), sim.PtyPath());
  EXPECT_TRUE(report["ok"].toBool());
  EXPECT_EQ(report["deviceType"].toString(), "ZR350");
  EXPECT_EQ(report["firmware"].toString(), "Zr350V1.8.6");
  EXPECT_EQ(report["sim"]["state"].toString(), c.sim);
  EXPECT_EQ(report["signal"]["rssi"].toInt(), c.rssi);
  // Compared as QJsonValue, so a null expectation matches only a JSON null.
  EXPECT_EQ(report["signal"]["dbm"], c.dbm);
  EXPECT_EQ(report["signal"]["bars"], c.bars);
  EXPECT_EQ(report["signal"]["retried"].toBool(), c.retried);
  EXPECT_EQ(report["network"].toString(), c.network);
  // The quit at the end of the run was answered by the device.
  EXPECT_EQ(report["quit"].toString(), "accepted");
  recording = sim.Recording();
  EXPECT_TRUE(EndsWith(recording, kQuit)) << recording;
  // The recording holds both runs, so the text run's count is doubled.
  EXPECT_EQ(Count(recording, "At+CSQ\r\n"), 2u * static_cast<size_t>(c.signalQueries));
}

INSTANTIATE_TEST_SUITE_P(Table, StatusOfOneDevice, testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(StatusCommand, ADeviceThatIsNotThereFailsAloneAndTheOthersAreReported) {
  SimProcess first;
  SimProcess second;
  std::string error;
  ASSERT_TRUE(first.Start({"--boot-ms", "1500", "--radio", "signal 12"}, &error)) << error;
  ASSERT_TRUE(second.Start({"--boot-ms", "1500", "--radio", "sim absent"}, &error)) << error;
  // The missing port sits between two working ones, so the order check below also shows that one
  // failure does not stop the rest.
  const CliRun run = RunCli({"status", "--port", Q(first.PtyPath()), "--port", "/dev/no-such-port",
                             "--port", Q(second.PtyPath())});
  // Exit status 1 as soon as any port fails, even though the others are still reported.
  EXPECT_EQ(run.status, 1) << run.err;
  // One line per device, in the order of the ports.
  const std::string lines = run.out;
  const size_t a = lines.find(first.PtyPath() + ": ZR350, ");
  const size_t b = lines.find("/dev/no-such-port: FAILED: ");
  const size_t c = lines.find(second.PtyPath() + ": ZR350, ");
  ASSERT_NE(a, std::string::npos) << lines;
  ASSERT_NE(b, std::string::npos) << lines;
  ASSERT_NE(c, std::string::npos) << lines;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_NE(lines.find("signal 12 (-89 dBm, 3 of 5 bars)"), std::string::npos) << lines;
  EXPECT_NE(lines.find("SIM absent"), std::string::npos) << lines;
  EXPECT_TRUE(EndsWith(first.Recording(), kQuit));
  EXPECT_TRUE(EndsWith(second.Recording(), kQuit));
}

TEST(StatusCommand, AnUnansweredQueryLeavesItsPartUnknownAndTheDeviceIsStillSentBack) {
  SimProcess sim;
  std::string error;
  // AT+FINDNETMODE gets no answer, so the network is reported as unknown, and At+VER is answered
  // ERROR; the run still succeeds with status 0.
  ASSERT_TRUE(sim.Start(
      {"--boot-ms", "1500", "--fault", "silent AT+FINDNETMODE", "--fault", "error At+VER"}, &error))
      << error;
  const CliRun run = RunCli({"status", "--port", Q(sim.PtyPath())});
  ASSERT_EQ(run.status, 0) << run.err;
  // Without an answer to At+VER the firmware line of the read stands in.
  EXPECT_EQ(run.out, sim.PtyPath() +
                         ": ZR350, firmware Zr350V1.8.6, SIM ready, signal 24 (-65 dBm, 5 of 5 "
                         "bars), network unknown\n");
  EXPECT_TRUE(EndsWith(sim.Recording(), kQuit)) << sim.Recording();
}

TEST(StatusCommand, AWrongCommandLineSendsNothing) {
  // No port, the same port twice, an extra argument and a baud rate that is not a number each give
  // status 2 and print nothing on stdout.
  for (const QStringList& args :
       {QStringList{"status"}, QStringList{"status", "--port", "/dev/x", "--port", "/dev/x"},
        QStringList{"status", "--port", "/dev/x", "extra"},
        QStringList{"status", "--port", "/dev/x", "--baud", "fast"}}) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(run.out.empty());
  }
}
