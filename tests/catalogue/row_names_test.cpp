// The names of a parameter: the caption table agrees with both real skins, and every name of a
// row (device label, AT command, control name, caption in either language) reaches that row;
// a name that reaches two parameters, or none, is refused with what helps.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue_rows.h"
#include "catalogue/param_table.h"
#include "catalogue/row_captions.h"
#include "catalogue/row_names.h"

namespace {

// The caption of every named control of a skin's page files: the Label just before the control
// in its layout, else the control's own text.
std::map<std::string, std::string> SkinCaptions(const QString& skin) {
  std::map<std::string, std::string> captions;
  const QDir dir(skin);
  for (const QString& page : dir.entryList({"*.xml"}, QDir::Files)) {
    QFile file(dir.filePath(page));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
    QXmlStreamReader xml(&file);
    // The element before the current one at each depth: its tag and its text.
    std::vector<std::pair<QString, QString>> before{{}};
    while (!xml.atEnd()) {
      const QXmlStreamReader::TokenType token = xml.readNext();
      if (token == QXmlStreamReader::StartElement) {
        const QString tag = xml.name().toString();
        const QString name = xml.attributes().value("name").toString();
        const QString text = xml.attributes().value("text").toString();
        const bool control =
            tag == "Edit" || tag == "Combo" || tag == "CheckBox" || tag == "Option";
        if (control && !name.isEmpty()) {
          if (before.back().first == "Label" && !before.back().second.isEmpty())
            captions[name.toStdString()] = before.back().second.toStdString();
          else if (!text.isEmpty())
            captions[name.toStdString()] = text.toStdString();
        }
        before.back() = {tag, text};
        before.push_back({});
      } else if (token == QXmlStreamReader::EndElement) {
        before.pop_back();
      }
    }
    EXPECT_FALSE(xml.hasError()) << page.toStdString() << ": " << xml.errorString().toStdString();
  }
  return captions;
}

ParamTable Catalogue() {
  ParamTable params;
  ListParamTable lists;
  BuildParamTable(params, lists, std::nullopt);
  return params;
}

}  // namespace

TEST(RowNames, TheCaptionTableIsWhatBothSkinsShow) {
  const std::map<std::string, std::string> english = SkinCaptions(DTU_SKIN_ROOT "/ConifgENRes");
  const std::map<std::string, std::string> chinese = SkinCaptions(DTU_SKIN_ROOT "/ConifgRes");
  std::map<std::string, const RowCaption*> table;
  for (const RowCaption& caption : RowCaptions()) table[caption.name] = &caption;
  // Every catalogue control the skins caption is in the table, with the skins' captions.
  for (const CatalogueRow& row : CatalogueRows()) {
    const auto en = english.find(row.name);
    const auto zh = chinese.find(row.name);
    const auto entry = table.find(row.name);
    if (en == english.end() || zh == chinese.end()) {
      EXPECT_EQ(entry, table.end()) << row.name << " has a caption no skin shows";
      continue;
    }
    ASSERT_NE(entry, table.end()) << row.name << " is captioned in the skins, not in the table";
    EXPECT_EQ(entry->second->english, en->second) << row.name;
    EXPECT_EQ(entry->second->chinese, zh->second) << row.name;
  }
  EXPECT_GT(table.size(), 200u);
}

TEST(RowNames, EachNameOfARowReachesIt) {
  const ParamTable catalogue = Catalogue();
  struct Case {
    const char* name;
    const char* row;      // the row the write is verified by
    const char* command;  // what writes it
  };
  const Case cases[] = {
      // The device label, the AT command, the control name, the captions.
      {"Server's Ip", "Server's Ip", "AT+IPAD"},
      {"at+ipad", "Server's Ip", "AT+IPAD"},
      {"Main server", "Server's Ip", "AT+IPAD"},
      {"主服务器", "Server's Ip", "AT+IPAD"},
      {"  MAIN SERVER ", "Server's Ip", "AT+IPAD"},
      {"Mobus address", "Mobus address", "AT+MBADDRESS"},
      {"modbus address", "Mobus address", "AT+MBADDRESS"},
      {"Modbus 地址", "Mobus address", "AT+MBADDRESS"},
      {"Access Point Name:", "Access Point Name", "AT+APN"},
      {"apn", "Access Point Name", "AT+APN"},
      {"APN 接入点", "Access Point Name", "AT+APN"},
      // A control name that is another row's label reaches the row of that label.
      {"Server1's Ip", "Server2's Ip", "AT+IPAD1"},
      {"centre 2", "Server2's Ip", "AT+IPAD1"},
      {"中心 2", "Server2's Ip", "AT+IPAD1"},
      {"Modem's Phone Number", "PhoneNO.", "AT+PHON"},
      {"phoneno.", "PhoneNO.", "AT+PHON"},
      {"本机号码", "PhoneNO.", "AT+PHON"},
      // Two rows writing one command are one parameter.
      {"dio1 WORKMODE", "DIO1 workmode", "AT+DIOWORKMODE1"},
      {"dio4 workmode", "DIO3 workmode", "AT+DIOWORKMODE4"},
  };
  for (const Case& c : cases) {
    const NameLookup lookup = LookUpRowName(catalogue, c.name);
    ASSERT_TRUE(lookup.found) << c.name << ": " << LookupRefusal(lookup);
    EXPECT_EQ(lookup.row, c.row) << c.name;
    EXPECT_EQ(lookup.command, c.command) << c.name;
  }
  // The table holds the four names of each row.
  for (const RowNames& row : RowNameTable()) {
    if (row.control != "Server's Ip") continue;
    EXPECT_EQ(row.atCommand, "AT+IPAD");
    EXPECT_EQ(row.label, "Server's Ip");
    EXPECT_EQ(row.english, "Main server");
    EXPECT_EQ(row.chinese, "主服务器");
  }
}

TEST(RowNames, ARowsCaptionIsFoundByItsControlAndByItsLabel) {
  struct Case {
    const char* label;    // as the device shows it
    const char* control;  // the form's control, when it has one
    const char* english;
    const char* chinese;
  };
  const Case cases[] = {
      {"Server's Ip:", "Server's Ip", "Main server", "主服务器"},
      {"  mobus ADDRESS ", "Mobus address", "Modbus address", "Modbus 地址"},
      // A label that is another row's control name: the caption of the row of that label.
      {"Server1's Ip", "Server2's Ip", "Centre 2", "中心 2"},
      // A five-DIO device's fourth line is the form's DIO3 row.
      {"DIO4 workmode", nullptr, "Work mode", "工作模式"},
      // Sensor items and unknown labels have no caption.
      {"GENSENSORINFO 3:", nullptr, "", ""},
      {"", nullptr, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaptionOfLabel(c.label, CaptionLanguage::kEnglish), c.english) << c.label;
    EXPECT_EQ(CaptionOfLabel(c.label, CaptionLanguage::kChinese), c.chinese) << c.label;
    if (c.control == nullptr) continue;
    EXPECT_EQ(CaptionOfControl(c.control, CaptionLanguage::kEnglish), c.english) << c.control;
    EXPECT_EQ(CaptionOfControl(c.control, CaptionLanguage::kChinese), c.chinese) << c.control;
  }
  EXPECT_EQ(CaptionOfControl("no such control", CaptionLanguage::kEnglish), "");
}

TEST(RowNames, AnAmbiguousNameListsWhatItNamesAnUnknownOneTheClosest) {
  const ParamTable catalogue = Catalogue();
  struct Case {
    const char* name;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"Port",
       {"names 6 parameters", "\"Server's Port\" (AT+PORT)",
        "\"Secondary Server's Port\" (AT+PTSEC)", "\"Server4's Port\" (AT+PORT4)"}},
      {"波特率",
       {"names 3 parameters", "\"Serial Baudrate\" (AT+IPR)", "\"RS485 Baudrate\" (AT+RS485IPR)"}},
      {"Main sever", {"no parameter has this label", "closest names are \"Main server\""}},
      {"Modbus adress", {"closest names are \"Modbus address\", \"Mobus address\""}},
      {"主服务", {"closest names are \"主服务器\""}},
  };
  for (const Case& c : cases) {
    const NameLookup lookup = LookUpRowName(catalogue, c.name);
    EXPECT_FALSE(lookup.found) << c.name;
    const std::string refusal = LookupRefusal(lookup);
    for (const std::string& part : c.said)
      EXPECT_NE(refusal.find(part), std::string::npos) << c.name << ": " << refusal;
  }
  EXPECT_EQ(LookUpRowName(catalogue, "zzzzzzzzzzzzzzzzzzzzzzzz").closest.size(), 3u);
}

TEST(RowNames, EditDistanceCountsCharactersNotBytes) {
  EXPECT_EQ(EditDistance("kitten", "sitting"), 3u);
  EXPECT_EQ(EditDistance("", "abc"), 3u);
  EXPECT_EQ(EditDistance("主服务器", "主服务"), 1u);
  EXPECT_EQ(EditDistance("中心 2", "中心 3"), 1u);
}
