// The window against the real simulated device when the device holds what the form cannot show as
// a value of its own: a row its firmware does not print, a sensor item that is not ten fields. And
// the window's "Restore backup…" after a random configuration was applied, judged by what the
// device itself holds (its own dump of the show reply) and what it received (its recording).
#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <regex>

#include "event_loop.h"
#include "pane_text.h"
#include "program_run.h"
#include "random_device.h"
#include "sim_process.h"
#include "temp_dir.h"
#include "test_program.h"
#include "ui/state_view.h"
#include "writing/config_file.h"

namespace {

const char kSaved[] = "Parameter saved";
const char kVerified[] = "Read back: the device holds every value the file states";
const char kRowNote[] = "This device does not print this row (another firmware)";

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The write commands in a recording ("AT+APN=x"), in order.
std::vector<std::string> WritesIn(const std::string& recording) {
  std::vector<std::string> writes;
  const std::regex line("[Aa][Tt]\\+[A-Za-z0-9]+=[^\r\n]*");
  for (auto it = std::sregex_iterator(recording.begin(), recording.end(), line);
       it != std::sregex_iterator(); ++it)
    writes.push_back(it->str());
  return writes;
}

std::string ToolTip(Control* control) {
  QWidget* widget = WidgetOf<QWidget>(control);
  return widget ? widget->toolTip().toStdString() : std::string();
}

class WindowExactTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("XDG_STATE_HOME")) savedState_ = old;
    hadState_ = std::getenv("XDG_STATE_HOME") != nullptr;
    setenv("XDG_STATE_HOME", (dir_.Path() + "state").c_str(), 1);
  }
  void TearDown() override {
    window_.reset();
    if (hadState_) {
      setenv("XDG_STATE_HOME", savedState_.c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
  }

  void StartSim(std::vector<std::string> args) {
    args.insert(args.end(), {"--boot-ms", "1500"});
    sim_ = std::make_unique<SimProcess>();
    std::string error;
    ASSERT_TRUE(sim_->Start(args, &error)) << error;
  }
  // The device's own configuration now, as it would print it: not read through the program.
  std::string DeviceHolds(const std::string& name) {
    const std::string path = dir_.Path() + name;
    EXPECT_TRUE(sim_->SendControl("dump " + path));
    std::string text;
    std::string error;
    EXPECT_TRUE(ReadConfigFileFrom(path, &text, &error)) << error;
    return text;
  }
  void OpenAndLogIn() {
    std::string error;
    window_ = MakeTestWindow(program_.Path(), 0, &error);
    ASSERT_TRUE(window_) << error;
    window_->hooks().showApplied = [this] { ++showsApplied_; };
    window_->hooks().messageBox = [this](const std::string& text) { boxes_.push_back(text); };
    window_->hooks().chooseFileWrites = [this](const std::vector<std::string>& lines) {
      asked_ = lines;
      return FileWritesChoice::kWrite;
    };
    window_->hooks().chooseBackup = [](const std::vector<std::string>&) {
      return std::optional<size_t>(0);
    };
    ASSERT_TRUE(window_->StartWorker());
    PumpFor(20);
    window_->device().ports().Preselect(sim_->PtyPath());
    // A device that runs already is caught by its next boot.
    ASSERT_TRUE(sim_->SendControl("reboot"));
    Click("Open");
    ASSERT_TRUE(window_->session().IsOpen()) << Log();
    ASSERT_TRUE(PumpUntil([&] { return window_->session().LoggedIn(); }, 15000)) << Log();
    ASSERT_TRUE(PumpUntil([&] { return Enabled("Load"); }));
  }
  void Read() {
    const int before = showsApplied_;
    Click("Load");
    ASSERT_TRUE(PumpUntil([&] { return showsApplied_ > before; }, 30000)) << Log();
    ASSERT_TRUE(PumpUntil([&] { return Enabled("Save"); }));
    // The rules a fill set off have run.
    PumpFor(300);
  }
  void Leave() {
    Click("quit");
    ASSERT_TRUE(PumpUntil([&] { return sim_->Status().find("mode=data") != std::string::npos; }));
    window_.reset();
  }
  void Click(const char* name) {
    Control* control = window_->form().Find(name);
    ASSERT_NE(control, nullptr) << name;
    window_->Notify({"click", control, 0, 0});
  }
  bool Enabled(const char* name) { return window_->form().Find(name)->IsEnabled(); }
  std::string Log() { return PaneText(window_->form().Find("richedit")); }
  Control* SensorField(int item, const char* field) {
    ListControl* list = window_->form().FindList("CustomList");
    Control* row = list ? list->ItemAt(item) : nullptr;
    return row ? row->FindChild(field) : nullptr;
  }

  std::string savedState_;
  bool hadState_ = false;
  TempDir dir_;
  TempDir program_;
  std::unique_ptr<SimProcess> sim_;
  std::unique_ptr<CZR350FrameWnd> window_;
  int showsApplied_ = 0;
  std::vector<std::string> boxes_;
  std::vector<std::string> asked_;
};

}  // namespace

TEST_F(WindowExactTest, ARowTheDeviceDoesNotPrintIsDisabledNeverWrittenAndStaysAbsentInAProfile) {
  // A firmware without the modem's ID number, in a work mode that shows it.
  ASSERT_NO_FATAL_FAILURE(StartSim({}));
  ASSERT_TRUE(sim_->SendControl("omit AT+IDNT"));
  ASSERT_NO_FATAL_FAILURE(OpenAndLogIn());
  ASSERT_NO_FATAL_FAILURE(Read());

  Control* id = window_->form().Find("Modem'sID number");
  ASSERT_NE(id, nullptr);
  EXPECT_FALSE(id->IsEnabled());
  EXPECT_NE(ToolTip(id).find(kRowNote), std::string::npos) << ToolTip(id);
  Control* apn = window_->form().Find("Access Point Name");
  EXPECT_TRUE(apn->IsEnabled());
  EXPECT_EQ(ToolTip(apn).find(kRowNote), std::string::npos);

  // Even a value put into the field (a rule, a paste) is not sent: only the APN goes.
  id->SetText("12345678");
  apn->SetText("internet");
  const size_t sent = sim_->Recording().size();
  Click("Save");
  ASSERT_TRUE(PumpUntil([&] { return Count(Log(), kSaved) == 1; }, 15000)) << Log();
  PumpFor(300);
  EXPECT_EQ(WritesIn(sim_->Recording().substr(sent)), std::vector<std::string>{"AT+APN=internet"});

  // A profile saved from the form leaves the row out, as the device did, and says the rest.
  const std::string profile = dir_.Path() + "profile.cfg";
  ASSERT_TRUE(window_->parameters().SaveProfileTo(profile)) << Log();
  std::string text;
  std::string error;
  ASSERT_TRUE(ReadConfigFileFrom(profile, &text, &error)) << error;
  EXPECT_EQ(text.find("Modem's ID number:"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nAccess Point Name:internet\r\n"), std::string::npos) << text;
  EXPECT_EQ(DeviceHolds("device.txt").find("Modem's ID number:"), std::string::npos);

  // The same form on a firmware that has the row again: it opens.
  ASSERT_NO_FATAL_FAILURE(Leave());
  ASSERT_NO_FATAL_FAILURE(StartSim({}));
  ASSERT_NO_FATAL_FAILURE(OpenAndLogIn());
  ASSERT_NO_FATAL_FAILURE(Read());
  id = window_->form().Find("Modem'sID number");
  EXPECT_TRUE(id->IsEnabled());
  EXPECT_EQ(ToolTip(id).find(kRowNote), std::string::npos) << ToolTip(id);
}

TEST_F(WindowExactTest, AFileWithoutARowTheDeviceHasWritesNothingThereAndTheQuestionSaysSo) {
  ASSERT_NO_FATAL_FAILURE(StartSim({}));
  const std::string original = DeviceHolds("original.txt");
  // The file: the device's configuration without the ID line, with another APN.
  std::string text = "\r\nAT+SHOW\r\n" + original + "OK\r\n";
  const std::string idLine = "\r\nModem's ID number:10000001";
  ASSERT_NE(text.find(idLine), std::string::npos) << text;
  text.erase(text.find(idLine), idLine.size());
  text.replace(text.find("Access Point Name:CMNET"), 23, "Access Point Name:FROMFILE");
  std::string error;
  ASSERT_TRUE(WriteConfigFileTo(dir_.Path() + "file.cfg", text, &error)) << error;

  ASSERT_NO_FATAL_FAILURE(OpenAndLogIn());
  const size_t sent = sim_->Recording().size();
  ASSERT_TRUE(window_->parameters().LoadFile(dir_.Path() + "file.cfg")) << Log();
  ASSERT_TRUE(PumpUntil([&] { return Count(Log(), kVerified) == 1; }, 30000)) << Log();
  EXPECT_EQ(WritesIn(sim_->Recording().substr(sent)), std::vector<std::string>{"AT+APN=FROMFILE"});
  bool named = false;
  for (const std::string& line : asked_)
    named |= line.starts_with("Not in the file, left as the device has them: ") &&
             line.find("(Modem's ID number)") != std::string::npos;
  EXPECT_TRUE(named) << "the question names the row the file lacks";
  const std::string after = DeviceHolds("after.txt");
  EXPECT_NE(after.find("\r\nModem's ID number:10000001\r\n"), std::string::npos);
  EXPECT_NE(after.find("Access Point Name:FROMFILE\r\n"), std::string::npos);
}

TEST_F(WindowExactTest, AnItemThatIsNotTenFieldsIsReadOnlyAndWrittenOnlyOnceReplaced) {
  ASSERT_NO_FATAL_FAILURE(StartSim({}));
  ASSERT_TRUE(sim_->SendControl("store AT+GENSENSORINFO=3,OK"));
  ASSERT_TRUE(sim_->SendControl("store AT+GENSENSORINFO=5,1,2"));
  ASSERT_NO_FATAL_FAILURE(OpenAndLogIn());
  ASSERT_NO_FATAL_FAILURE(Read());

  struct Odd {
    int item;
    const char* note;
  };
  for (const Odd& odd : {Odd{3, "holds this item as \"OK\" (1 fields"},
                         Odd{5, "holds this item as \"1,2\" (2 fields"}}) {
    SCOPED_TRACE(odd.item);
    Control* address = SensorField(odd.item, "SensorCfg_DeviceAddress");
    ASSERT_NE(address, nullptr);
    EXPECT_FALSE(address->IsEnabled());
    EXPECT_NE(ToolTip(address).find(odd.note), std::string::npos) << ToolTip(address);
    EXPECT_FALSE(SensorField(odd.item, "SensorCfg_DataChg")->IsEnabled());
    // Its switch stays open, choosing nothing: the item is neither on nor off.
    Control* itemSwitch = SensorField(odd.item, "SensorCfg_DeviceSwitch");
    EXPECT_TRUE(itemSwitch->IsEnabled());
    EXPECT_EQ(itemSwitch->AsCombo()->CurSel(), -1);
  }
  EXPECT_TRUE(SensorField(4, "SensorCfg_DeviceAddress")->IsEnabled());

  // A write of another value leaves both items as the device has them.
  window_->form().Find("Access Point Name")->SetText("internet");
  size_t sent = sim_->Recording().size();
  Click("Save");
  ASSERT_TRUE(PumpUntil([&] { return Count(Log(), kSaved) == 1; }, 15000)) << Log();
  PumpFor(300);
  EXPECT_EQ(WritesIn(sim_->Recording().substr(sent)), std::vector<std::string>{"AT+APN=internet"});

  // Choosing Off in item 3's switch replaces it: its fields open and Write sends the item.
  Control* itemSwitch = SensorField(3, "SensorCfg_DeviceSwitch");
  itemSwitch->AsCombo()->SelectItem(0);
  PumpFor(50);
  EXPECT_TRUE(SensorField(3, "SensorCfg_DeviceAddress")->IsEnabled());
  EXPECT_EQ(ToolTip(SensorField(3, "SensorCfg_DeviceAddress")).find("holds this item as"),
            std::string::npos);
  sent = sim_->Recording().size();
  Click("Save");
  ASSERT_TRUE(PumpUntil([&] { return Count(Log(), kSaved) == 2; }, 15000)) << Log();
  PumpFor(300);
  const std::vector<std::string> writes = WritesIn(sim_->Recording().substr(sent));
  ASSERT_EQ(writes.size(), 1u) << sim_->Recording().substr(sent);
  EXPECT_TRUE(writes[0].starts_with("AT+GENSENSORINFO=3,0,")) << writes[0];
  const std::string holds = DeviceHolds("device.txt");
  EXPECT_EQ(holds.find("GENSENSORINFO 3:OK"), std::string::npos) << holds;
  EXPECT_NE(holds.find("\r\nGENSENSORINFO 5:1,2\r\n"), std::string::npos) << holds;
}

// For random configurations of both models: apply B headless, then the window's "Restore backup…"
// of the backup apply kept leaves the device's show reply byte for byte as it was.
TEST_F(WindowExactTest, RestoreBackupLeavesRandomDevicesOfBothModelsAsTheyWere) {
  constexpr int kPerModel = 2;
  for (const char* modelName : {"zr350", "zr350v4"}) {
    const DeviceModel* model = FindDeviceModel(modelName);
    ASSERT_NE(model, nullptr);
    std::mt19937 random(2807u + static_cast<unsigned>(modelName[5]));
    for (int n = 0; n < kPerModel; ++n) {
      SCOPED_TRACE(std::string(modelName) + " #" + std::to_string(n));
      TempDir files;
      setenv("XDG_STATE_HOME", (files.Path() + "state").c_str(), 1);
      std::string error;
      ASSERT_TRUE(WriteConfigFileTo(files.Path() + "device.cfg",
                                    Reply(RandomDevice(*model, random)), &error))
          << error;
      ASSERT_TRUE(
          WriteConfigFileTo(files.Path() + "file.cfg", Reply(RandomDevice(*model, random)), &error))
          << error;
      ASSERT_NO_FATAL_FAILURE(
          StartSim({"--model", modelName, "--config", files.Path() + "device.cfg"}));
      const std::string before = DeviceHolds("before.txt");

      const ProgramRun apply = RunProgram({DTU_BIN_DIR "/dtu-config", "apply",
                                           files.Path() + "file.cfg", "--port", sim_->PtyPath()},
                                          120000);
      ASSERT_EQ(apply.status, 0) << apply.out << apply.err;
      const size_t applied = sim_->Recording().size();

      ASSERT_NO_FATAL_FAILURE(OpenAndLogIn());
      const size_t verified = Count(Log(), kVerified);
      Click("RestoreBackup");
      ASSERT_TRUE(PumpUntil([&] { return Count(Log(), kVerified) > verified; }, 60000)) << Log();
      ASSERT_NO_FATAL_FAILURE(Leave());
      EXPECT_EQ(DeviceHolds("after.txt"), before);
      // What the apply changed, the restore wrote back.
      if (!WritesIn(sim_->Recording().substr(0, applied)).empty()) {
        EXPECT_FALSE(WritesIn(sim_->Recording().substr(applied)).empty());
      }
    }
  }
}
