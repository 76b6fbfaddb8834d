// Both shipped skins, built into a real form with the program's own page callback.
#include <gtest/gtest.h>
#include <ini.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <set>

#include "form/pages.h"
#include "ui/skin_window.h"
#include "ui_test_support.h"

namespace {

// A control name paired with the class name the built control must report. The tables below use it
// to check that a control both exists and has the expected kind.
struct Expected {
  const char* name;
  const char* className;
};

// The controls the program's logic addresses in the main skin.
const Expected kMainControls[] = {
    {"Logo_Container", "HorizontalLayoutUI"},
    {"Ver", "LabelUI"},
    {"VerDown", "LabelUI"},
    {"minbtn", "ButtonUI"},
    {"maxbtn", "ButtonUI"},
    {"restorebtn", "ButtonUI"},
    {"closebtn", "ButtonUI"},
    {"SerialPort", "ComboUI"},
    {"RefreshPorts", "ButtonUI"},
    {"BaudRate1", "ComboUI"},
    {"Checkcode", "ComboUI"},
    {"Open", "ButtonUI"},
    {"Login", "ButtonUI"},
    {"Load", "ButtonUI"},
    {"Save", "ButtonUI"},
    {"RestoreFactory", "ButtonUI"},
    {"LoadFromFile", "ButtonUI"},
    {"SaveToFile", "ButtonUI"},
    {"SetTime", "ButtonUI"},
    {"GetVer", "ButtonUI"},
    {"READFILELOG", "ButtonUI"},
    {"CPIN", "ButtonUI"},
    {"CSQ", "ButtonUI"},
    {"quit", "ButtonUI"},
    {"Clear", "ButtonUI"},
    {"DeviceState", "LabelUI"},
    {"Language", "ComboUI"},
    {"HorizontalLayoutUI6", "HorizontalLayoutUI"},
    {"TabLeft", "ButtonUI"},
    {"TabRight", "ButtonUI"},
    {"switch", "TabLayoutUI"},
    {"richedit", "RichEditUI"},
    {"helpGroupBox", "GroupBoxUI"},
    {"HelpRichEdit", "RichEditUI"},
    {"CustomList", "ListUI"},
};

// Tab container names in strip order. Each ends in "Tab", and the tests drop those last three
// characters to get the name of the option inside it, for example "ModbusTab" gives "Modbus".
const char* const kTabs[] = {"WorkModeTab", "ServerTab", "SerialTab",   "IOTab",
                             "WirelessTab", "GlobalTab", "EquimentTab", "LoraTab",
                             "ZigbeeTab",   "GPSTab",    "ModbusTab",   "OperationTab"};

// Page classes in tab order, as the skins' tags give them.
const char* const kPageClasses[] = {"WorkTabUI",
                                    "ServiceCentreTabUI",
                                    "SerialPortTabUI",
                                    "Child_ManagementTabUI",
                                    "WirelessTabUI",
                                    "Global_ParameterTabUI",
                                    "Equipment_ManagementTabUI",
                                    "Child_ManagementTabUI",
                                    "Child_ManagementTabUI",
                                    "Child_ManagementTabUI",
                                    "CustomTabUI",
                                    "ComputerExamineUI"};

// Fields every sensor list item must carry. The sensor test also requires each combo among them to
// start with no selection and to offer more than one choice.
const Expected kSensorFields[] = {
    {"SensorCfg_Channel", "LabelUI"},        {"SensorCfg_DeviceSwitch", "ComboUI"},
    {"SensorCfg_DeviceAddress", "EditUI"},   {"SensorCfg_FunctionCode", "ComboUI"},
    {"SensorCfg_RegisterAddress", "EditUI"}, {"SensorCfg_RegisterCount", "EditUI"},
    {"SensorCfg_DataType", "ComboUI"},       {"SensorCfg_NumberOfDecimalPoints", "EditUI"},
    {"SensorCfg_BindSerialPort", "ComboUI"}, {"SensorCfg_DataName", "EditUI"},
    {"SensorCfg_DataChg", "EditUI"},
};

// Every section and key the program reads from Language.ini.
const std::pair<const char*, const char*> kLanguageKeys[] = {
    {"ComSend", "send"},
    {"WorkerJobThreadProc", "SaveSuccess"},
    {"WorkerJobThreadProc", "SaveError"},
    {"WorkerJobThreadProc", "FactorySuccess"},
    {"WorkerJobThreadProc", "FactoryError"},
    {"WorkerJobThreadProc", "OutTime"},
    {"WorkerJobThreadProc", "LineBreakRefused"},
    {"WinMain", "WorkThread"},
    {"InitValue", "Text"},
    {"OnStartCom", "Open"},
    {"OnStartCom", "Close"},
    {"OnStartCom", "OpenNotice"},
    {"OnStartCom", "CloseNotice"},
    {"OnStartCom", "OpenError"},
    {"OnStartCom", "PermissionHint"},
    {"OnStartCom", "PermissionRelogin"},
    {"OnStartCom", "PermissionNoGroup"},
    {"OnStartCom", "Disconnected"},
    {"OnStartCom", "Busy"},
    {"OnStartCom", "NoPorts"},
    {"OnStartCom", "BadBaudRate"},
    {"OnStartCom", "BadLineCode"},
    {"RefreshPorts", "Text"},
    {"SetDeviceState", "szLoginOn"},
    {"SetDeviceState", "szLoginOff"},
    {"SetDeviceState", "szMaybeConfig"},
    {"Notify", "IpNotice"},
    {"Notify", "ServerCount"},
    {"SaveToFile", "OpenError"},
    {"SaveToFile", "FileFilter"},
    {"onLoadFrommFile", "ReadError"},
    {"onLoadFrommFile", "Foreign"},
    {"onLoadFrommFile", "Empty"},
    {"onLoadFrommFile", "Incomplete"},
    {"onLoadFrommFile", "ZeroByte"},
    {"onLoadFrommFile", "OverlongRow"},
    {"onLoadFrommFile", "OverlongItem"},
    {"onLoadFrommFile", "TooLong"},
    {"onLoadFrommFile", "Garbled"},
    {"onLoadFrommFile", "RowName"},
    {"onLoadFrommFile", "HiddenRow"},
    {"onLoadFrommFile", "NotOnDevice"},
    {"onLoadFrommFile", "NotInFile"},
    {"onLoadFrommFile", "Verified"},
    {"onLoadFrommFile", "Differs"},
    {"onLoadFrommFile", "Loaded"},
    {"onLoadFrommFile", "AskTitle"},
    {"onLoadFrommFile", "AskText"},
    {"onLoadFrommFile", "Write"},
    {"onLoadFrommFile", "FormOnly"},
    {"onLoadFrommFile", "FormOnlyButton"},
    {"onLoadFrommFile", "Cancelled"},
    {"onLoadFrommFile", "Cancel"},
    {"Save", "RefusedTooLong"},
    {"Save", "RefusedNotTaken"},
    {"Save", "TakesNumber"},
    {"Save", "TakesText"},
    {"Save", "TakesHost"},
    {"Save", "TakesIpv4"},
    {"Save", "TakesPhone"},
    {"Save", "TakesHex"},
    {"Save", "NothingSent"},
    {"SaveToFile", "Saved"},
    {"Backup", "RestoreTitle"},
    {"Backup", "RestorePrompt"},
    {"Backup", "RestoreButton"},
    {"Backup", "NoBackups"},
    {"Operation", "Asking"},
    {"Operation", "AskingAgain"},
    {"Operation", "Refused"},
    {"Operation", "NoAnswer"},
    {"Operation", "Unreadable"},
    {"Operation", "Signal"},
    {"Operation", "SignalUnknown"},
    {"Operation", "Retried"},
    {"Operation", "StatusSignal"},
    {"Operation", "StatusSignalUnknown"},
    {"Operation", "StatusSignalOther"},
    {"Profile", "Caption"},
    {"Profile", "Untitled"},
    {"Profile", "UnsavedMark"},
    {"Profile", "Created"},
    {"Profile", "Saved"},
    {"Profile", "SaveFailed"},
    {"Profile", "NothingLoaded"},
    {"Profile", "CloseQuestion"},
    {"Profile", "SwitchQuestion"},
    {"Profile", "ReplaceQuestion"},
    {"Profile", "SaveButton"},
    {"Profile", "UntitledName"},
    {"Profile", "DiscardButton"},
    {"Profile", "SaveFormInstead"},
    {"Profile", "ModelTitle"},
    {"Profile", "ModelPrompt"},
    {"Profile", "Create"},
    {"Profile", "Cancel"},
    {"Profile", "Model_3dio"},
    {"Profile", "Model_5dio"},
    {"Profile", "Model_3dio-lora"},
    {"Profile", "Model_3dio-zigbee"},
    {"Profile", "Model_gps"},
    {"Protocolmodel", "Text"},
    {"DIO workmode", "Text1"},
    {"DIO workmode", "Text2"},
    {"DIO workmode", "Text3"},
    {"DIO workmode", "Text4"},
    {"DIO workmode", "Text5"},
    {"DIO Type", "ADC1"},
    {"DIO Type", "ADC"},
    {"ModeTabItemChange", "ServerTitle1"},
    {"ModeTabItemChange", "Server's Label1"},
    {"ModeTabItemChange", "ServerTitle2"},
    {"ModeTabItemChange", "Server's Label2"},
    {"Absent", "Row"},
    {"Absent", "Short"},
    {"Absent", "OddItem"},
    {"Absent", "OddShort"},
    {"Absent", "Column0"},
    {"Absent", "Column1"},
    {"Absent", "Column2"},
    {"Absent", "Column3"},
    {"Absent", "Column4"},
    {"Absent", "Column5"},
    {"Absent", "Column6"},
    {"Absent", "Column7"},
    {"Absent", "Column8"},
    {"Absent", "Column9"},
    {"Absent", "Column10"},
};

using IniTexts = std::map<std::pair<std::string, std::string>, std::string>;

// Parses the file with inih. The handler stores each value under its (section, key) pair, and a
// key repeated in the same section keeps its last value. status receives ini_parse's result: 0
// when every line parsed, otherwise the number of the first bad line, or a negative value if the
// file could not be opened.
IniTexts ReadIni(const std::string& path, int* status) {
  IniTexts texts;
  *status = ini_parse(
      path.c_str(),
      [](void* user, const char* section, const char* name, const char* value) -> int {
        (*static_cast<IniTexts*>(user))[{section, name}] = value;
        // A nonzero return tells inih the pair was accepted. Zero would make inih report this line
        // as an error.
        return 1;
      },
      &texts);
  // Returned even when parsing failed, holding whatever lines were read, so callers must check
  // status first.
  return texts;
}

// Fixture run once per shipped skin folder. SetUp builds a real SkinWindow from that folder with
// the program's own page callback, so every test sees the form as the program would build it.
class RealSkin : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // DTU_SKIN_ROOT is given at build time; the parameter picks the skin folder beneath it, for
    // example ConifgRes.
    dir = std::string(DTU_SKIN_ROOT) + "/" + GetParam();
    // The window keeps the addresses of callback and sink. Those members are declared before
    // window, so they are built before it and destroyed after it.
    window = std::make_unique<SkinWindow>(dir, &callback, &sink);
    // A fatal failure in SetUp stops googletest from running the test body, so no test touches a
    // window whose load failed. LoadError says why the load failed.
    ASSERT_TRUE(window->Load()) << window->LoadError();
  }

  // Skin folder path, kept so tests can read other files from it, such as Language.ini and
  // style.qss.
  std::string dir;
  // Records the notifications the window raises; the connection-panel test reads it.
  RecordingSink sink;
  CDialogBuilderCallbackEx callback;
  std::unique_ptr<SkinWindow> window;
};

// ASSERT_NE ends the test at the first missing control, so the class check never dereferences a
// null pointer. After the lookups, the test checks the window's starting state: the restore button
// is hidden while maximise shows, the caption area ends 48 pixels down, and the window is 1400 by
// 800.
TEST_P(RealSkin, EveryControlTheProgramUsesExistsWithItsKind) {
  for (const Expected& e : kMainControls) {
    Control* c = window->Find(e.name);
    ASSERT_NE(c, nullptr) << e.name;
    EXPECT_EQ(c->ClassName(), e.className) << e.name;
  }
  EXPECT_FALSE(window->Find("restorebtn")->IsVisible());
  EXPECT_TRUE(window->Find("maxbtn")->IsVisible());
  EXPECT_EQ(window->CaptionArea().bottom, 48);
  EXPECT_EQ(window->size(), QSize(1400, 800));
}

// Checks that each of the twelve tabs is a container with a declared width and holds a captioned
// OptionUI. It also checks that the tabs fit the strip and that their options behave as one
// selection group.
TEST_P(RealSkin, TabStripHoldsTwelveTabsWithOneOptionGroup) {
  Control* strip = window->Find("HorizontalLayoutUI6");
  // A positive strip width is needed for the fit check against the summed tab widths.
  ASSERT_GT(strip->DeclaredWidth(), 0);
  int sum = 0;
  std::set<std::string> captions;
  for (const char* tab : kTabs) {
    Control* c = window->Find(tab);
    ASSERT_NE(c, nullptr) << tab;
    EXPECT_NE(c->AsContainer(), nullptr) << tab;
    EXPECT_GT(c->DeclaredWidth(), 0) << tab;
    sum += c->DeclaredWidth();
    // The pointer-and-length string constructor keeps the first size minus 3 characters:
    // "WorkModeTab" has 11 characters and gives "WorkMode".
    std::string optionName(tab, std::string(tab).size() - 3);
    Control* option = c->FindChild(optionName);
    ASSERT_NE(option, nullptr) << optionName;
    EXPECT_EQ(option->ClassName(), "OptionUI");
    EXPECT_FALSE(option->Text().empty()) << optionName;
    captions.insert(option->Text());
  }
  // Twelve distinct captions mean no two tabs show the same text.
  EXPECT_EQ(captions.size(), 12u);
  EXPECT_LE(sum, strip->DeclaredWidth());  // all tabs fit while none is scrolled away
  // One group: selecting a tab's option clears the others.
  window->FindOption("Modbus")->Select(true);
  for (const char* tab : kTabs) {
    std::string optionName(tab, std::string(tab).size() - 3);
    // Only the Modbus option may be selected; every other option must read false.
    EXPECT_EQ(window->FindOption(optionName)->IsSelected(), optionName == "Modbus") << optionName;
  }
}

// The tab layout must hold twelve pages, each of the class listed in kPageClasses at the same
// index. A page with exactly one child shows that its page file was built into it.
TEST_P(RealSkin, PagesComeFromTheirFilesInTabOrder) {
  Control* pages = window->Find("switch");
  ASSERT_EQ(pages->AsTabLayout()->PageCount(), 12);
  for (int i = 0; i < 12; ++i) {
    Control* page = pages->AsContainer()->ChildAt(i);
    ASSERT_NE(page, nullptr) << i;
    EXPECT_EQ(page->ClassName(), kPageClasses[i]) << i;
    EXPECT_EQ(page->AsContainer()->ChildCount(), 1) << "page file of page " << i << " not built";
  }
  // Index 10 is the Modbus page (CustomTabUI). The sensor list must live there.
  EXPECT_NE(pages->AsContainer()->ChildAt(10)->FindChild("CustomList"), nullptr);
}

// Checks the baud rate list in order with 115200 shown, the line codes in order with 8N1 (index 0)
// selected, and the two language choices.
TEST_P(RealSkin, ConnectionPanelOffersTheLineSettings) {
  ComboControl* baud = window->FindCombo("BaudRate1");
  const char* const rates[] = {"1200",  "2400",   "4800",   "9600",   "19200", "38400",
                               "57600", "115200", "230400", "460800", "921600"};
  ASSERT_EQ(baud->ItemCount(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(baud->ItemText(i), rates[i]);
  EXPECT_EQ(window->Find("BaudRate1")->Text(), "115200");
  ComboControl* code = window->FindCombo("Checkcode");
  const char* const codes[] = {"8N1", "8E1", "8O1", "8N2", "7E1", "7O1", "8M1", "8S1"};
  ASSERT_EQ(code->ItemCount(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(code->ItemText(i), codes[i]);
  EXPECT_EQ(code->CurSel(), 0);
  ComboControl* language = window->FindCombo("Language");
  ASSERT_EQ(language->ItemCount(), 2);
  EXPECT_EQ(language->ItemText(0), "English");
  EXPECT_EQ(language->ItemText(1), "中文");
  // The port list takes a typed device path.
  window->Find("SerialPort")->SetText("/dev/ttyUSB0");
  EXPECT_EQ(window->Find("SerialPort")->Text(), "/dev/ttyUSB0");
  // Loading raised no notification; windowinit follows from the event loop.
  EXPECT_TRUE(sink.events.empty());
  ASSERT_TRUE(WaitFor([&] { return sink.Count("windowinit") == 1; }));
}

TEST_P(RealSkin, SensorListStartsWithItemsThatCarryEveryField) {
  // The catalogue records the list's item count at start and every fill keeps it, so the page
  // must start with the items a device can hold.
  ListControl* list = window->FindList("CustomList");
  // Sixteen items must exist before any fill. Appending one from CustomListItem.xml makes it index
  // 16, so the loop checks the first (0), last original (15) and appended (16) items.
  ASSERT_EQ(list->ItemCount(), 16);
  ASSERT_NE(list->AppendItemFromFile("CustomListItem.xml"), nullptr);
  for (int i : {0, 15, 16}) {
    Control* item = list->ItemAt(i);
    ASSERT_NE(item, nullptr) << i;
    for (const Expected& e : kSensorFields) {
      Control* field = item->FindChild(e.name);
      ASSERT_NE(field, nullptr) << e.name;
      EXPECT_EQ(field->ClassName(), e.className) << e.name;
      if (ComboControl* combo = field->AsCombo()) {
        // -1 is the no-selection index.
        EXPECT_EQ(combo->CurSel(), -1) << e.name;  // a new item selects nothing
        EXPECT_GT(combo->ItemCount(), 1) << e.name;
      }
    }
  }
  // The device's example item fits the lists: function code 3, data type 0, port 1.
  Control* item = list->ItemAt(0);
  // Function code 3 needs at least four entries (indices 0 to 3), and port 1 needs at least two.
  EXPECT_GE(item->FindChild("SensorCfg_FunctionCode")->AsCombo()->ItemCount(), 4);
  EXPECT_GE(item->FindChild("SensorCfg_BindSerialPort")->AsCombo()->ItemCount(), 2);
  // The form finds the first item's fields.
  EXPECT_EQ(window->Find("SensorCfg_DataName"), item->FindChild("SensorCfg_DataName"));
}

// Every key the program reads must exist in this skin's Language.ini and be non-empty. It must
// also be under 199 bytes and be valid UTF-8.
TEST_P(RealSkin, LanguageFileHoldsEveryTextTheProgramReads) {
  int status = 0;
  IniTexts texts = ReadIni(dir + "/Language.ini", &status);
  // On failure, status is the number of the first bad line, which the message prints.
  ASSERT_EQ(status, 0) << "line " << status;
  for (const auto& [section, key] : kLanguageKeys) {
    auto it = texts.find({section, key});
    ASSERT_NE(it, texts.end()) << section << "/" << key;
    EXPECT_FALSE(it->second.empty()) << section << "/" << key;
    EXPECT_LT(it->second.size(), 199u) << section << "/" << key;
    // Invalid UTF-8 bytes are replaced when decoded, so the round trip only matches the original
    // bytes when the text is valid UTF-8.
    EXPECT_TRUE(QString::fromUtf8(it->second.c_str()).toUtf8() == it->second.c_str())
        << section << "/" << key;
  }
  std::set<std::string> modes;
  for (const char* key : {"Text1", "Text2", "Text3", "Text4", "Text5"}) {
    // operator[] would insert an empty text for a missing key, but the loop above has already
    // asserted all five exist.
    modes.insert(texts[{"DIO workmode", key}]);
  }
  // A set of five texts shows no two work modes share a caption.
  EXPECT_EQ(modes.size(), 5u) << "the work modes must be told apart by their texts";
  std::string openText = texts[{"OnStartCom", "Open"}];
  std::string loggedOutText = texts[{"SetDeviceState", "szLoginOff"}];
  // The skin's initial captions must equal the language file's texts for the closed port and
  // logged-out state.
  EXPECT_EQ(openText, window->Find("Open")->Text());
  EXPECT_EQ(loggedOutText, window->Find("DeviceState")->Text());
}

// Saves a screenshot to a temporary folder and checks the saved image is 1400 by 800.
TEST_P(RealSkin, RendersOffscreenAtItsSize) {
  QTemporaryDir tmp;
  std::string png = tmp.filePath(QStringLiteral("skin.png")).toStdString();
  ASSERT_TRUE(window->SaveScreenshot(png));
  EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(1400, 800));
}

}  // namespace

namespace {

// The visibility rules size group boxes for their rows: 35 pixels of frame and title plus 25
// per row. Under the skin's style sheet those heights must show every row whole.
TEST_P(RealSkin, RuleHeightsOfGroupBoxesFitTheirRows) {
  // The temporary folder and everything written into it are removed when the test ends.
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  // The copied style sheet makes the probe lay out its boxes with the real skin's styling.
  ASSERT_TRUE(QFile::copy(QString::fromStdString(dir + "/style.qss"), tmp.filePath("style.qss")));
  QFile skinFile(tmp.filePath("skin.xml"));
  ASSERT_TRUE(skinFile.open(QIODevice::WriteOnly));
  // Builds groups g1 to g6. Group gN has height 35 + 25 × N (g3 is 110) and holds N rows of height
  // 25, each a 120-pixel label and an edit.
  std::string xml =
      "<Window size=\"600,600\" stylesheet=\"style.qss\"><VerticalLayout name=\"page\">";
  for (int rows = 1; rows <= 6; ++rows) {
    xml += "<GroupBox name=\"g" + std::to_string(rows) + "\" text=\"Group\" height=\"" +
           std::to_string(35 + 25 * rows) + "\">";
    for (int r = 0; r < rows; ++r) {
      xml +=
          "<HorizontalLayout height=\"25\"><Label text=\"Row\" width=\"120\"/><Edit/>"
          "</HorizontalLayout>";
    }
    xml += "</GroupBox>";
  }
  xml += "<Stretch/></VerticalLayout></Window>";
  skinFile.write(xml.c_str());
  skinFile.close();
  SkinWindow probe(tmp.path().toStdString(), nullptr, nullptr);
  ASSERT_TRUE(probe.Load()) << probe.LoadError();
  // The six declared heights add up to 735 pixels, more than the declared 600, so the probe is
  // made 1200 high to give every box its full height.
  probe.resize(600, 1200);
  // The screenshot forces a layout pass, so the geometry read below is final.
  ASSERT_TRUE(probe.SaveScreenshot(tmp.filePath("probe.png").toStdString()));  // lays it out
  for (int rows = 1; rows <= 6; ++rows) {
    Control* group = probe.Find("g" + std::to_string(rows));
    ContainerControl* box = group->AsContainer();
    // The controls are also QWidgets, so their laid-out geometry can be read through a cast.
    auto* groupWidget = dynamic_cast<QWidget*>(group);
    ASSERT_EQ(box->ChildCount(), rows);
    for (int r = 0; r < rows; ++r) {
      auto* row = dynamic_cast<QWidget*>(box->ChildAt(r));
      EXPECT_EQ(row->height(), 25) << rows << " rows, row " << r;
      // QRect::bottom() is y + height − 1. A row must end at least two pixels above the box's
      // height: in the 60-pixel g1 it must end at or above pixel 58.
      EXPECT_LE(row->geometry().bottom(), groupWidget->height() - 2)
          << rows << " rows, row " << r << " is cut off";
      if (r > 0) {
        auto* above = dynamic_cast<QWidget*>(box->ChildAt(r - 1));
        // Each row must start below the previous row's last pixel, so rows neither overlap nor
        // touch.
        EXPECT_GT(row->y(), above->geometry().bottom()) << rows << " rows overlap at " << r;
      }
    }
  }
}

}  // namespace

namespace {
// Runs every RealSkin test once for each of the two skin folders. The name generator turns each
// folder name into a test name suffix, such as Skins/RealSkin.RendersOffscreenAtItsSize/ConifgRes.
INSTANTIATE_TEST_SUITE_P(Skins, RealSkin, testing::Values("ConifgENRes", "ConifgRes"),
                         [](const testing::TestParamInfo<const char*>& skin) {
                           return std::string(skin.param);
                         });

}  // namespace
