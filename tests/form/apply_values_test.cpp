// Putting the catalogue's values on a real form: the item each drop-down list gets, the module
// tabs, the routing arrows, the rules posted, and the notifications raised on the way.
#include "form/apply_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "form/line_state.h"
#include "form_state/form_state.h"

namespace {

// Both the fixture class and the LineState test load the same form from this test-data directory.
const std::string kFixture = std::string(DTU_TEST_DATA_DIR) + "/form_values";

// Notifications and posted rules in the order they happen.
struct EventLog : NotifySink {
  // Only "itemselect" notifications are kept, by sender name. Rule posts land in the same vector,
  // so one list holds selections and rules in the order they happened.
  void Notify(const Notification& n) override {
    if (n.type == "itemselect") events.push_back("itemselect " + n.sender->Name());
  }
  std::vector<std::string> events;
};

// Each test sets values in the table built from the loaded form, then calls Apply and reads the
// controls, the tabs, the facts or the event log.
class ApplyValuesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The form must load before BuildParamTable, which is built from the window's controls. A
    // failed ASSERT here stops the test before any table exists.
    ASSERT_TRUE(window_.Load()) << window_.LoadError();
    BuildParamTable(params_, lists_, window_);
  }

  // The rule poster writes "rule <rule>,<argument>" into the same log as the notifications. That
  // lets a test check that rules come after the selections.
  void Apply() {
    ApplyValuesToForm(window_, params_, lists_, tabs_, facts_, [this](int rule, int argument) {
      log_.events.push_back("rule " + std::to_string(rule) + "," + std::to_string(argument));
    });
  }
  // Only the values are emptied; the rows stay in the table and the controls keep their current
  // selection and text. This way a looped case does not inherit the previous case's values.
  void ClearValues() {
    for (auto& [name, row] : params_) row.value.clear();
  }
  ComboControl& Combo(const std::string& name) {
    ComboControl* combo = window_.FindCombo(name);
    EXPECT_NE(combo, nullptr) << name;
    return *combo;
  }

  EventLog log_;
  // This member takes the address of log_, which is declared above it and so is constructed first.
  FormState window_{kFixture, nullptr, &log_};
  ParamTable params_;
  ListParamTable lists_;
  TabTable tabs_;
  DeviceFacts facts_;
};

// fiveDio is copied into facts_.fiveDioModel, which changes some DIO rules. For example, "DIO3
// workmode" with value "6" selects item 4 on a five-DIO model and item 1 otherwise.
struct ComboCase {
  const char* row;
  const char* value;
  int before;    // the selection the list has before the values are applied
  int expected;  // the selection after; == before where the rule leaves the list alone
  bool fiveDio = false;
};

// The rules of every kind of list, with the values at their edges.
const ComboCase kComboCases[] = {
    {"Protocolmodel", "MQTT", 2, 8},
    {"Protocolmodel", "CUST", 2, 9},
    {"Protocolmodel", "-1", 2, -1},
    {"Protocolmodel", "GPRS", 2, -1},  // neither an item text nor a work mode
    {"DeviceModel", "SVR", 0, 1},
    {"DeviceModel", "-1", 0, -1},
    {"DeviceModel", "svr", 0, 0},  // case matters; unknown words change nothing
    {"ActivateMethod", "DIO", 0, 5},
    {"ActivateMethod", "-1", 0, -1},
    {"ActivateMethod", "auto", 3, 3},
    {"EXFUN", "3", -1, 1},
    {"EXFUN", "0", 1, 0},
    {"EXFUN", "2", 1, 1},
    {"net mode", "5", 0, 2},
    {"net mode", "0", 3, 0},
    {"net mode", "2", 3, 3},
    {"net mode", "-4", 3, 3},
    {"A serial port binding center", "16", 0, 5},
    {"A serial 2 port binding center", "255", 0, 6},
    {"RS485 port binding center", "3", 2, 2},
    {"RS485 port binding center", "0", 2, 0},
    {"ZigBee_RFchannel", "11", 5, 0},
    {"ZigBee_RFchannel", "26", 5, 15},
    {"ZigBee_RFchannel", "", 5, -1},  // 0 - 11 clears the list
    {"LORA Rate", "", 2, -1},
    {"LORA Rate", "3", 0, 2},
    {"LORA typ", "", 1, 1},
    {"LORA typ", "2", 0, 1},
    {"Debugging  port", "3", 0, 2},
    {"ActivationInterface", "1", 2, 0},
    {"Debug Level", "3", 0, 3},
    {"Debug Level", "abc", 2, 0},  // not a number: 0
    {"Debug Level", "", 2, 2},
    {"Debug Level", "40", 0, 3},  // past the end: the last item
    {"Debug Level", " +2x", 0, 2},
    {"Debug Level", "-5", 2, -1},
    {"Debug Level", "99999999999999999999", 0, 3},  // clamped, still the last item
    {"GPS work mode", "2", 0, 2},
    {"DIO1 workmode", "2", 0, 2},
    {"DIO1 workmode", "5", 2, 0},
    {"DIO1 workmode", "4", 2, 0},
    {"DIO2 workmode", "6", 0, 4},
    {"DIO4 workmode", "3", 0, 3},
    {"DIO3 workmode", "6", 0, 4, true},
    {"DIO3 workmode", "6", 0, 1, false},
    {"DIO3 workmode", "2", 1, 0, false},
    {"DIO5 workmode", "6", 0, 1},
    {"DIO5 workmode", "3", 1, 0},
    {"I/O1 Mode", "4", 0, 1},
    {"I/O2 Mode", "5", 0, 2},
    {"I/O1 Mode", "1", 2, 0},
    {"Serial Baudrate", "115200", 0, 7},
    {"Serial Baudrate", "300", 3, -1},
    {"RS485 port commu mode", "8E1", 0, 1},
    {"DIO1 interface", "GPRS&SMS", 0, 2},
    {"DIO1 interface", "gprs", 0, -1},
    {"The PPP authentication", "CHAP", 0, 2},
    {"Transferprotocol", "UDP", 0, 1},
    {"LORA Mode", "BCAST", 0, 2},
    {"LORA Mode", "", 1, -1},
};

}  // namespace

TEST_F(ApplyValuesTest, EachListGetsTheItemItsRuleGivesForTheValue) {
  for (const ComboCase& c : kComboCases) {
    ClearValues();
    params_.at(c.row).value = c.value;
    facts_.fiveDioModel = c.fiveDio;
    // The starting selection is set and asserted first. Where expected equals before, the case
    // then shows that the rule left the list alone, not that it happened to land there. ZigBee
    // channels map as value minus 11: "11" gives 0, "26" gives 15, and "" gives -1.
    Combo(c.row).SelectItem(c.before);
    ASSERT_EQ(Combo(c.row).CurSel(), c.before) << c.row;
    Apply();
    EXPECT_EQ(Combo(c.row).CurSel(), c.expected)
        << '"' << c.row << "\" \"" << c.value << "\" five-DIO " << c.fiveDio;
  }
}

// The cases give the index as the line number minus one: DIO2 gives 1, and DIO5 on a five-DIO
// model gives 4. When no line qualifies, the list is cleared to -1.
TEST_F(ApplyValuesTest, IoSelectionFollowsTheLineWhoseWorkModeIsFour) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> modes;
    bool fiveDio;
    int expected;
  };
  const Case cases[] = {
      {{{"DIO2 workmode", "4"}}, false, 1},
      {{{"DIO5 workmode", "4"}}, true, 4},
      {{{"DIO3 workmode", "4"}, {"DIO1 workmode", "4"}}, true, 0},  // the first line wins
      // No activation line: the list shows none rather than an earlier device's choice.
      {{{"DIO5 workmode", "4"}}, false, -1},   // a three-line model never looks at line 5
      {{{"DIO1 workmode", "04"}}, false, -1},  // exactly "4", not the number 4
      {{}, true, -1},
  };
  for (const Case& c : cases) {
    ClearValues();
    // Each case sets only its own work-mode rows after ClearValues, so rows from earlier cases are
    // empty.
    for (auto [row, mode] : c.modes) params_.at(row).value = mode;
    facts_.fiveDioModel = c.fiveDio;
    // The list starts at 3, so a -1 result shows that the apply cleared it rather than never
    // touching it.
    Combo("I/O selection").SelectItem(3);
    Apply();
    EXPECT_EQ(Combo("I/O selection").CurSel(), c.expected)
        << (c.modes.empty() ? "none" : c.modes.front().first);
  }
}

TEST_F(ApplyValuesTest, DeviceTypeOffersOneModulePageAndIsKeptWithTheLoraVersion) {
  struct Case {
    const char* deviceType;
    bool lora, zigbee, gps;
  };
  // The cases show at most one module page at a time, taken in the order LoRa, then ZigBee, then
  // GPS. "ZR350-L-Z" shows only LoRa, and "ZR350-Z Zr750" shows only ZigBee. The match is case
  // sensitive: "zr750" shows none.
  const Case cases[] = {
      {"ZR350-L", true, false, false},    {"ZR350-L-Z", true, false, false},
      {"ZR350-Z", false, true, false},    {"ZR350-Z Zr750", false, true, false},
      {"Zr750", false, false, true},      {"", false, false, false},
      {"ZR350-5IO", false, false, false}, {"zr750", false, false, false},
  };
  for (const Case& c : cases) {
    // No ClearValues here; each case overwrites both rows it reads, and the facts must carry both
    // texts through unchanged.
    params_.at("Device Type").value = c.deviceType;
    params_.at("LORA ver").value = std::string("v-") + c.deviceType;
    Apply();
    EXPECT_EQ(tabs_[kLoraTab].shown, c.lora) << c.deviceType;
    EXPECT_EQ(tabs_[kZigbeeTab].shown, c.zigbee) << c.deviceType;
    EXPECT_EQ(tabs_[kGPSTab].shown, c.gps) << c.deviceType;
    EXPECT_EQ(facts_.deviceTypeText, c.deviceType);
    EXPECT_EQ(facts_.loraVersionText, std::string("v-") + c.deviceType);
    // The other tabs are not the device type's business.
    EXPECT_TRUE(tabs_[kWorkModeTab].shown && tabs_[kModbusTab].shown);
  }
}

TEST_F(ApplyValuesTest, RoutingArrowsShowTheBitsOfTheirMask) {
  // 49 is 32 + 16 + 1. Each mask row drives its own group of arrows.
  params_.at("EL transmit channel").value = "49";  // bits 0, 4, 5
  params_.at("EL transmit channel_Z").value = "2";
  params_.at("EL transmit channel_G").value = "12";  // bits 2, 3
  // COM2Lora is switched on beforehand, and its bit is clear in the mask. Expecting it false shows
  // that the apply turns off arrows as well as on.
  SetLineState(window_, "COM2Lora", true);
  Apply();
  const std::pair<const char*, bool> expected[] = {
      {"Lora2COM", true},    {"COM2Lora", false},  {"Lora2GPRS", true},    {"GPRS2Lora", true},
      {"Zigbee2COM", false}, {"COM2Zigbee", true}, {"Zigbee2GPRS", false}, {"GPRS2Zigbee", false},
      {"GPS2COM", false},    {"COM2GPS", false},   {"GPS2GPRS", false},    {"GPRS2GPS", false},
      {"GPRS2COM", true},    {"COM2GPRS", true},
  };
  for (auto [arrow, on] : expected) EXPECT_EQ(GetLineState(window_, arrow), on) << arrow;
  // The arrow's state is carried by the enable/disable word in its background image name.
  EXPECT_EQ(window_.Find("Lora2COM")->BkImage(), "arrow_right_enable.png");
  EXPECT_EQ(window_.Find("COM2Lora")->BkImage(), "arrow_right_disable.png");
}

TEST_F(ApplyValuesTest, EditsGetTheValueAsItIs) {
  params_.at("Access Point Name").value = "cmnet";
  params_.at("Server's Ip").value = "";
  // An empty value still replaces the old text, so the edit ends empty rather than keeping "old".
  window_.Find("Server's Ip")->SetText("old");
  Apply();
  EXPECT_EQ(window_.Find("Access Point Name")->Text(), "cmnet");
  EXPECT_EQ(window_.Find("Server's Ip")->Text(), "");
}

TEST_F(ApplyValuesTest, RulesOneAndSeventeenArePostedAfterEverySelection) {
  params_.at("Protocolmodel").value = "MQTT";
  params_.at("LORA Mode").value = "FIXED";
  Apply();
  // At least the Protocolmodel and LORA Mode selections plus the two rules must be present before
  // the last two entries are read.
  ASSERT_GE(log_.events.size(), 4u);
  EXPECT_NE(std::find(log_.events.begin(), log_.events.end(), "itemselect Protocolmodel"),
            log_.events.end());
  // Rules 1 and 17, both with argument 0, must be the final two events, after every selection
  // notification.
  const std::vector<std::string> last(log_.events.end() - 2, log_.events.end());
  EXPECT_EQ(last, (std::vector<std::string>{"rule 1,0", "rule 17,0"}));
}

TEST_F(ApplyValuesTest, ApplyingTheSameValuesAgainRaisesNoSelection) {
  params_.at("Protocolmodel").value = "TRNS";
  params_.at("net mode").value = "6";
  params_.at("DIO1 workmode").value = "2";
  Apply();
  const auto count = [this] {
    return std::count_if(log_.events.begin(), log_.events.end(),
                         [](const std::string& e) { return e.starts_with("itemselect"); });
  };
  // Protocolmodel, net mode and DIO1 workmode each change from their starting item on the first
  // apply. So at least three selections are raised.
  EXPECT_GE(count(), 3);
  // The log is cleared so that only the second apply's notifications are checked.
  log_.events.clear();
  Apply();
  // The sensor list is rebuilt on every apply: its new items are the only ones that may select.
  for (const std::string& e : log_.events) {
    if (e.starts_with("itemselect")) {
      EXPECT_TRUE(e.starts_with("itemselect SensorCfg_")) << e;
    }
  }
}

TEST_F(ApplyValuesTest, MissingControlsAndAnEmptyTableChangeNothingElse) {
  ParamTable onlyMissing;
  // These rows name controls the form lacks. Debug Level has no row at all, so its selection of 2
  // must survive.
  onlyMissing["No such list"] = {"AT+X", "3", "", true, "Combobox", 0};
  onlyMissing["No such edit"] = {"AT+Y", "3", "", true, "Edit", 0};
  Combo("Debug Level").SelectItem(2);
  // An empty list table and no rule poster are passed; the apply must still finish without
  // touching other controls.
  ApplyValuesToForm(window_, onlyMissing, {}, tabs_, facts_, nullptr);
  EXPECT_EQ(Combo("Debug Level").CurSel(), 2);
}

TEST(LineState, SwitchesTheWordInTheImageNameOnly) {
  EventLog log;
  FormState window(kFixture, nullptr, &log);
  ASSERT_TRUE(window.Load());
  Control* arrow = window.Find("Lora2COM");
  const std::pair<const char*, bool> toggles[] = {{"enable", true}, {"disable", false}};
  for (auto [word, on] : toggles) {
    SetLineState(window, "Lora2COM", on);
    EXPECT_EQ(arrow->BkImage(), std::string("arrow_right_") + word + ".png");
    EXPECT_EQ(GetLineState(window, "Lora2COM"), on);
  }
  // Every occurrence of the word is switched, including the directory part.
  // "enable/x_enable_enable.png" becomes "disable/x_disable_disable.png".
  arrow->SetBkImage("enable/x_enable_enable.png");
  SetLineState(window, "Lora2COM", false);
  EXPECT_EQ(arrow->BkImage(), "disable/x_disable_disable.png");

  // With neither word in the name, setting changes nothing and reading gives false.
  arrow->SetBkImage("arrow.png");  // neither word: nothing to switch
  SetLineState(window, "Lora2COM", true);
  EXPECT_EQ(arrow->BkImage(), "arrow.png");
  EXPECT_FALSE(GetLineState(window, "Lora2COM"));

  // An arrow the form lacks reads as off, and setting it is expected not to fail.
  EXPECT_FALSE(GetLineState(window, "No such arrow"));
  SetLineState(window, "No such arrow", true);
}

TEST(LeadingNumber, ReadsTheLeadingDecimalInteger) {
  // The cases show that leading blanks are skipped and the sign must touch the digits ("- 5" gives
  // 0). Reading stops at the first non-digit, and results clamp to the int range: "2147483648"
  // gives 2147483647, and the long negative gives INT_MIN.
  const std::pair<const char*, int> cases[] = {
      {"", 0},
      {"abc", 0},
      {"12", 12},
      {"  7x", 7},
      {"\t-3", -3},
      {"+5", 5},
      {"- 5", 0},
      {"0049", 49},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-99999999999999999999999", -2147483647 - 1},
  };
  for (auto [text, number] : cases) EXPECT_EQ(LeadingNumber(text), number) << '"' << text << '"';
}
