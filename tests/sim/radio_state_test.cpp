// The modem's state the control channel sets, as the device's answers to the SIM, signal and
// network queries show it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/device_models.h"
#include "setting_commands.h"

namespace {

// One radio table row: control commands are applied to a fresh state in order, then a single query
// is answered.
struct RadioCase {
  const char* name;
  std::vector<const char*> control;  // radio commands, in order
  const char* command;
  const char* answer;  // the whole answer after the echo
};

class RadioAnswers : public ::testing::TestWithParam<RadioCase> {};

// The query goes straight to AnswerSettingCommand, so its text has no echo and no timing, only the
// answer.
TEST_P(RadioAnswers, QueryAnswersWhatTheControlChannelSet) {
  const RadioCase& c = GetParam();
  DeviceConfig config(*FindDeviceModel("zr350"));
  DeviceClock clock;
  RadioState radio;
  for (const char* words : c.control) {
    std::string message;
    // Each control command must be accepted; a refusal message is printed with the words that
    // caused it.
    ASSERT_TRUE(ApplyRadioCommand(radio, words, message)) << words << ": " << message;
  }
  EXPECT_EQ(AnswerSettingCommand(c.command, config, clock, radio).text, c.answer);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, RadioAnswers, ::testing::Values(
  RadioCase{"DefaultSignal", {}, "At+CSQ", "\r\n+CSQ: 24,99\r\n\r\nOK\r\n"},
  RadioCase{"SignalNone", {"signal 0"}, "At+CSQ", "\r\n+CSQ: 0,99\r\n\r\nOK\r\n"},
  RadioCase{"SignalFair", {"signal 12"}, "At+CSQ", "\r\n+CSQ: 12,99\r\n\r\nOK\r\n"},
  RadioCase{"SignalBest", {"signal 31"}, "At+CSQ", "\r\n+CSQ: 31,99\r\n\r\nOK\r\n"},
  RadioCase{"SignalUnknown", {"signal 99"}, "At+CSQ", "\r\n+CSQ: 99,99\r\n\r\nOK\r\n"},
  RadioCase{"SignalBusy", {"signal 12", "signal busy"}, "At+CSQ", "\r\nERROR\r\n"},
  RadioCase{"SimDefault", {}, "At+CPIN?", "\r\n+CPIN: READY\r\n\r\nOK\r\n"},
  RadioCase{"SimAbsent", {"sim absent"}, "At+CPIN?", "\r\n+CPIN: NOT INSERTED\r\n\r\nOK\r\n"},
  RadioCase{"SimPin", {"sim pin"}, "At+CPIN?", "\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n"},
  RadioCase{"SimBackToReady", {"sim puk", "sim ready"}, "At+CPIN?", "\r\n+CPIN: READY\r\n\r\nOK\r\n"},
  RadioCase{"NetFromNetMode", {}, "AT+FINDNETMODE", "\r\n+FINDNETMODE:LTE\r\n\r\nOK\r\n"},
  RadioCase{"NetSet", {"net GSM"}, "AT+FINDNETMODE", "\r\n+FINDNETMODE:GSM\r\n\r\nOK\r\n"},
  RadioCase{"NetAuto", {"net NONE", "net auto"}, "AT+FINDNETMODE", "\r\n+FINDNETMODE:LTE\r\n\r\nOK\r\n"}),
  [](const auto& c) { return std::string(c.param.name); });
// clang-format on

TEST(RadioState, BusySignalAnswersErrorOnceThenTheSignal) {
  // The busy setting lasts for one query: the first CSQ answers ERROR, and the next one reports
  // the level set before, 12.
  DeviceConfig config(*FindDeviceModel("zr350"));
  DeviceClock clock;
  RadioState radio;
  std::string message;
  ASSERT_TRUE(ApplyRadioCommand(radio, "signal 12", message));
  ASSERT_TRUE(ApplyRadioCommand(radio, "signal busy", message));
  EXPECT_EQ(AnswerSettingCommand("At+CSQ", config, clock, radio).text, "\r\nERROR\r\n");
  EXPECT_EQ(AnswerSettingCommand("At+CSQ", config, clock, radio).text,
            "\r\n+CSQ: 12,99\r\n\r\nOK\r\n");
}

// Each of these words is recognised as a radio command but refused. The signal range accepted is 0
// to 31 plus 99, and a refusal leaves the state untouched.
TEST(RadioState, RefusedWordsLeaveTheStateAsItWas) {
  for (const char* words : {"signal 32", "signal -1", "signal", "signal 1x", "sim gone", "sim",
                            "net", "net L TE", "net \"LTE\"", "net 01234567890123456"}) {
    RadioState radio;
    std::string message;
    EXPECT_TRUE(IsRadioCommand(words)) << words;
    EXPECT_FALSE(ApplyRadioCommand(radio, words, message)) << words;
    EXPECT_FALSE(message.empty()) << words;
    // Defaults of a fresh state: signal 24, SIM READY, and no network set, which the table shows
    // as the network mode's LTE.
    EXPECT_EQ(radio.rssi, 24);
    EXPECT_EQ(radio.simStatus, "READY");
    EXPECT_TRUE(radio.network.empty());
  }
  // The keyword must match as a whole word, so "signals" and "status" are not radio commands at
  // all.
  EXPECT_FALSE(IsRadioCommand("signals 3"));
  EXPECT_FALSE(IsRadioCommand("status"));
}

}  // namespace
