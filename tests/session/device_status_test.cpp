// The status read from the replies to the Operation page's queries: every rssi gives its dBm and
// bars, and a garbled, cut, refused or missing answer leaves its part unknown.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "session/device_status.h"

namespace {

// One row of the signal table: the raw text fed to ReadSignalAnswer and the summary expected from
// it, with dbm and bars empty whenever the reading is unknown.
struct SignalCase {
  const char* reply;
  int rssi;  // 99: unknown
  std::optional<int> dbm;
  std::optional<int> bars;
};

class SignalSummaries : public testing::TestWithParam<SignalCase> {};

// Parsing and summarizing run back to back, so each row checks the whole path from the device's
// text to the bars; the rows' dBm follow -113 + 2 × rssi, so 12 gives -113 + 24 = -89.
TEST_P(SignalSummaries, RawValueDbmAndBars) {
  const SignalCase& c = GetParam();
  const SignalSummary summary = SummarizeSignal(ReadSignalAnswer(c.reply));
  EXPECT_EQ(summary.rssi, c.rssi);
  EXPECT_EQ(summary.dbm, c.dbm);
  EXPECT_EQ(summary.bars, c.bars);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, SignalSummaries, testing::Values(
  SignalCase{"At+CSQ\r\n\r\n+CSQ: 0,99\r\n\r\nOK\r\n", 0, -113, 0},
  SignalCase{"\r\n+CSQ: 1,0\r\n", 1, -111, 0},
  SignalCase{"\r\n+CSQ: 2,99\r\n", 2, -109, 1},
  SignalCase{"\r\n+CSQ: 9,99\r\n", 9, -95, 2},
  SignalCase{"\r\n+CSQ: 12,99\r\n", 12, -89, 3},
  SignalCase{"\r\n+CSQ: 19,99\r\n", 19, -75, 4},
  SignalCase{"\r\n+CSQ: 20,99\r\n", 20, -73, 5},
  SignalCase{"\r\n+CSQ: 31,99\r\n", 31, -51, 5},
  SignalCase{"\r\n+CSQ: 99,99\r\n", 99, std::nullopt, std::nullopt},
  // Garbled or refused: unknown, as 99.
  SignalCase{"\r\n+CSQ: 32,99\r\n", 99, std::nullopt, std::nullopt},
  SignalCase{"\r\n+CSQ: 1\xff,99\r\n", 99, std::nullopt, std::nullopt},
  SignalCase{"\r\n+CSQ: ,\r\n", 99, std::nullopt, std::nullopt},
  SignalCase{"\r\n+CSQ:", 99, std::nullopt, std::nullopt},
  SignalCase{"At+CSQ\r\n\r\nERROR\r\n", 99, std::nullopt, std::nullopt},
  SignalCase{"", 99, std::nullopt, std::nullopt}));
// clang-format on

TEST(DeviceStatus, VersionAndNetworkAnswers) {
  // The version is the text after "+VER:" up to its line end, with the blanks around it dropped,
  // as the second line shows; an echo and a final OK around it do not change it.
  EXPECT_EQ(ReadVersionAnswer("At+VER\r\n\r\n+VER:Zr350V1.8.6\r\n\r\nOK\r\n"), "Zr350V1.8.6");
  EXPECT_EQ(ReadVersionAnswer("\r\n+VER: Zr350V4.2.0 \r\n"), "Zr350V4.2.0");
  EXPECT_EQ(ReadVersionAnswer("\r\n+VER:Zr35"), "");  // cut short
  // A control character inside the value makes the whole answer unreadable, not just the part
  // after it.
  EXPECT_EQ(ReadVersionAnswer("\r\n+VER:Zr\x1b"
                              "350\r\n"),
            "");
  EXPECT_EQ(ReadVersionAnswer("At+VER\r\n\r\nERROR\r\n"), "");
  // The network answer follows the same rules as the version: a cut line, a control character or
  // ERROR all give "".
  EXPECT_EQ(ReadNetworkAnswer("AT+FINDNETMODE\r\n\r\n+FINDNETMODE:LTE\r\n\r\nOK\r\n"), "LTE");
  EXPECT_EQ(ReadNetworkAnswer("\r\n+FINDNETMODE:GS"), "");
  EXPECT_EQ(ReadNetworkAnswer("\r\n+FINDNETMODE:\x01\x02\r\n"), "");
  EXPECT_EQ(ReadNetworkAnswer("AT+FINDNETMODE\r\n\r\nERROR\r\n"), "");
}

// One status takes five answers of different kinds and outcomes; each fills only its own part, so
// one part's failure leaves the others as they were.
TEST(DeviceStatus, QueryAnswersFillTheirParts) {
  DeviceStatus status;
  TakeQueryAnswer(status, JobKind::kSimStatus, JobOutcome::kCompleted,
                  "At+CPIN?\r\n\r\n+CPIN: NOT INSERTED\r\n\r\nOK\r\n");
  // The first signal query failing leaves nothing; the retry's answer then fills the signal and
  // sets signalRetried.
  TakeQueryAnswer(status, JobKind::kSignal, JobOutcome::kFailed, "At+CSQ\r\n\r\nERROR\r\n");
  TakeQueryAnswer(status, JobKind::kSignalRetry, JobOutcome::kCompleted,
                  "At+CSQ\r\n\r\n+CSQ: 12,99\r\n\r\nOK\r\n");
  // A timed-out version query with no reply leaves the firmware empty.
  TakeQueryAnswer(status, JobKind::kVersion, JobOutcome::kTimedOut, "");
  TakeQueryAnswer(status, JobKind::kFindNetMode, JobOutcome::kCompleted,
                  "\r\n+FINDNETMODE:WCDMA\r\n\r\nOK\r\n");
  ASSERT_TRUE(status.sim.has_value());
  EXPECT_STREQ(SimStateWord(status.sim->state), "absent");
  EXPECT_TRUE(status.signalRetried);
  ASSERT_TRUE(status.signal.has_value());
  EXPECT_EQ(status.signal->rssi, 12);
  EXPECT_EQ(status.firmware, "");
  EXPECT_EQ(status.network, "WCDMA");

  // A modem without a SIM may answer "+CME ERROR: 10" instead: the SIM is absent all the same.
  DeviceStatus refused;
  TakeQueryAnswer(refused, JobKind::kSimStatus, JobOutcome::kFailed,
                  "At+CPIN?\r\n\r\n+CME ERROR: 10\r\n\r\nERROR\r\n");
  ASSERT_TRUE(refused.sim.has_value());
  EXPECT_STREQ(SimStateWord(refused.sim->state), "absent");
  // Both signal queries refused: unknown, and the retry is noted.
  TakeQueryAnswer(refused, JobKind::kSignal, JobOutcome::kFailed, "\r\nERROR\r\n");
  TakeQueryAnswer(refused, JobKind::kSignalRetry, JobOutcome::kFailed, "\r\nERROR\r\n");
  EXPECT_FALSE(refused.signal.has_value());
  EXPECT_TRUE(refused.signalRetried);
  // SummarizeSignal of an empty reading reports rssi 99, the same value as a device that answered
  // 99.
  EXPECT_EQ(SummarizeSignal(refused.signal).rssi, 99);
}

}  // namespace
