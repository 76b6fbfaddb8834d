/*
 * Drives the show, diff and help paths of the command-line front end in-process through
 * RunSubcommand and checks what reaches stdout, stderr and the exit status. The printed rows are
 * compared with a catalogue built by reading the same fixture the way the program does, so the
 * expected order and values come from that file and not from literals. Each edge-case file starts
 * from the fixture: its text is decoded, one line or value is edited, and the result is encoded
 * again into a temporary directory, so the only difference from the fixture is that one change.
 * The last test runs the built probe as a separate process, to see the streams and status a script
 * would get.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/show_reply_parser.h"
#include "cli/subcommands.h"
#include "texts/byte_text.h"
#include "writing/config_file.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Every test reads this fixture. The 214 parameters, the five-DIO answer and the four sensor items
// expected below are what this file holds.
const std::string kFixture = std::string(DTU_TEST_DATA_DIR) + "/show/zr350v4.cfg";

// An empty status means RunSubcommand did not take the arguments as a subcommand, which leaves
// them to the window; a set status is the exit code the command chose.
struct CliRun {
  std::optional<int> status;
  std::string out;
  std::string err;
};

// Builds argv the way main receives it: the program name first and a null pointer last, with argc
// counting neither the terminator nor anything else. The vector is taken by value so that data()
// yields writable pointers into strings that stay put while RunSubcommand runs.
CliRun RunCli(std::vector<std::string> args) {
  args.insert(args.begin(), "dtu-config");
  std::vector<char*> argv;
  // The reference matters: each pointer goes into an element of args, which is not resized again,
  // so none of them dangles during the call.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream out;
  std::ostringstream err;
  CliRun run;
  // Both streams are captured separately, so a test can demand an empty stdout on failure and an
  // empty stderr on success.
  run.status = RunSubcommand(static_cast<int>(args.size()), argv.data(), out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// getline splits on '\n' only and gives no empty last element for text ending in a newline, so
// "x\n" is one line; the one-error-line checks rely on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The catalogue as the program reads the fixture, to compare the printed rows with.
struct Expected {
  // Iterating params gives the order in which show must print its rows and JSON entries.
  ParamTable params;
  ListParamTable lists;
  bool fiveDio = false;
  Expected() {
    std::string text;
    // EXPECT rather than ASSERT, because a constructor cannot return early; an unreadable fixture
    // shows up here as a failure, and the rows later stay unfilled.
    EXPECT_TRUE(ReadConfigFileFrom(kFixture, &text, nullptr));
    BuildParamTable(params, lists, 4);
    // Fills the values of the rows built just before and sets fiveDio from the decoded text.
    ParseShowReply(text.data(), text.size(), params, lists, fiveDio);
  }
};

class ShowCommandFiles : public ::testing::Test {
 protected:
  // The file is written in binary so that "\r\n" and any raw bytes reach the disk unchanged. The
  // unnamed ofstream is closed at the end of the statement, so the file is complete before its
  // path is returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Each test gets a fresh directory, which is removed together with its files when the fixture is
  // destroyed.
  QTemporaryDir dir_;
};

TEST(Subcommands, OtherArgumentsLeaveItToTheWindow) {
  // No arguments, an option the subcommands do not know, and a misspelt subcommand name all fall
  // through to the window.
  EXPECT_EQ(RunCli({}).status, std::nullopt);
  EXPECT_EQ(RunCli({"--demo"}).status, std::nullopt);
  EXPECT_EQ(RunCli({"shows", kFixture}).status, std::nullopt);
}

TEST(ShowCommand, PrintsEveryRowInTableOrderWithModelAndSensorItems) {
  const CliRun run = RunCli({"show", kFixture});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  // Three header lines, 214 rows, the "sensor items" header and four items.
  ASSERT_GE(lines.size(), 3u + 214u + 1u + 4u);
  EXPECT_EQ(lines[0], "source: " + kFixture);
  EXPECT_EQ(lines[1], "five-DIO model: yes");
  EXPECT_EQ(lines[2], "parameters: 214");

  const Expected expected;
  // Rows start after the source, five-DIO and count lines.
  size_t i = 3;
  for (const auto& [name, row] : expected.params) {
    SCOPED_TRACE(name);
    const std::string& line = lines[i++];
    EXPECT_THAT(line, StartsWith("  " + name + " "));
    // A row without an AT command shows "-" in that column, so the column is never blank.
    EXPECT_THAT(line, HasSubstr(" " + (row.atCommand.empty() ? "-" : row.atCommand) + " "));
    EXPECT_FALSE(row.value.empty());
    // The value ends the line and follows two spaces; the check before it makes sure an empty
    // value cannot pass this test vacuously.
    EXPECT_THAT(line, testing::EndsWith("  " + row.value));
  }
  EXPECT_EQ(lines[i++], "sensor items: 4");
  EXPECT_EQ(lines[i], "  GENSENSORINFO 0:  1,1,3,0,2,0,2,1,temp,0");
  // Item 2 has an empty data name, printed as two commas with nothing between them; item 1 is
  // skipped in the text output and checked through the JSON below.
  EXPECT_EQ(lines[i + 2], "  GENSENSORINFO 2:  0,1,3,0,1,0,0,1,,0");
}

TEST(ShowCommand, JsonCarriesTheSameRowsInTheSameOrder) {
  const CliRun run = RunCli({"show", "--json", kFixture});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  QJsonParseError error;
  // Parsing all of stdout fails if anything other than the JSON document is printed there.
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  const QJsonObject root = doc.object();
  EXPECT_EQ(root["source"].toString().toStdString(), kFixture);
  EXPECT_TRUE(root["fiveDioModel"].toBool());

  const Expected expected;
  const QJsonArray parameters = root["parameters"].toArray();
  ASSERT_EQ(parameters.size(), 214);
  // The JSON array index walks in step with the catalogue's order.
  qsizetype i = 0;
  for (const auto& [name, row] : expected.params) {
    const QJsonObject p = parameters[i++].toObject();
    EXPECT_EQ(p["name"].toString().toStdString(), name);
    EXPECT_EQ(p["atCommand"].toString().toStdString(), row.atCommand);
    EXPECT_EQ(p["value"].toString().toStdString(), row.value);
  }
  const QJsonArray items = root["sensorItems"].toArray();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[1].toObject()["label"].toString(), "GENSENSORINFO 1:");
  EXPECT_EQ(items[1].toObject()["value"].toString(), "1,2,3,0,2,0,1,1,humidity,0");
  EXPECT_EQ(items[1].toObject()["list"].toString(), "CustomList");
}

TEST_F(ShowCommandFiles, RefusedOrUnreadableFileGivesOneErrorLineAndStatusOne) {
  // A file with an ini-style section that is not a device reply, a file of zero bytes, a FIFO and
  // a path that does not exist must each give failure status, nothing on stdout, and exactly one
  // stderr line that names the path and ends in a newline.
  const std::string foreign = Write("settings.cfg", "[Set]\r\nLanguage=0\r\n");
  const std::string empty = Write("empty.cfg", "");
  // A FIFO nobody writes to would keep the command waiting forever.
  const std::string fifo = dir_.filePath("fifo.cfg").toStdString();
  // 0600 lets only the test's own user open the FIFO; mkfifo returns 0 on success.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path :
       {foreign, empty, fifo, std::string(dir_.filePath("none.cfg").toStdString())}) {
    SCOPED_TRACE(path);
    const CliRun run = RunCli({"show", path});
    EXPECT_EQ(run.status, kExitFailure);
    EXPECT_EQ(run.out, "");
    ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_THAT(run.err, HasSubstr(path));
    EXPECT_THAT(run.err, testing::EndsWith("\n"));
  }
}

TEST_F(ShowCommandFiles, ControlBytesOfValuesAreShownEscaped) {
  std::ifstream in(kFixture, std::ios::binary);
  std::string text = DecodeConfigFile(
      std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  // The value starts 10 bytes after the found position: 2 for "\r\n" plus 8 for "LORA ID:".
  const size_t value = text.find("\r\nLORA ID:") + 10;
  ASSERT_LT(value, text.size());
  // Puts a tab, a backslash and byte 0x01 in place of the value, up to the line's end.
  text.replace(value, text.find("\r\n", value) - value, "a\tb\\c\x01");
  const CliRun run = RunCli({"show", Write("tab.cfg", EncodeConfigFile(text))});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_THAT(run.out, HasSubstr("AT+LID"));
  // A tab prints as \t, a backslash is doubled and 0x01 becomes \x01, so the printed text cannot
  // be confused with a literal backslash sequence.
  EXPECT_THAT(run.out, HasSubstr("  a\\tb\\\\c\\x01\n"));
}

// A row or an item one side does not have at all (another firmware) is "absent", not empty: an
// empty value on the other side differs from it, and the JSON says which side lacks it.
TEST_F(ShowCommandFiles, ARowOrItemOneSideDoesNotHaveIsAbsent) {
  std::ifstream in(kFixture, std::ios::binary);
  const std::string text = DecodeConfigFile(
      std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  // Removes a whole line: from the "\r\n" before the label up to the next "\r\n", which is
  // searched from at + 2 to skip the first one. "\r\nA:1\r\nB:2" with label "A:" becomes
  // "\r\nB:2".
  auto without = [](std::string from, const std::string& label) {
    const size_t at = from.find("\r\n" + label);
    EXPECT_NE(at, std::string::npos) << label;
    if (at != std::string::npos) from.erase(at, from.find("\r\n", at + 2) - at);
    return from;
  };
  auto emptied = [](std::string from, const std::string& label) {
    // Keeps "label" and erases only its value: the value starts 2 bytes after the line break plus
    // the label's length.
    const size_t value = from.find("\r\n" + label) + 2 + label.size();
    from.erase(value, from.find("\r\n", value) - value);
    return from;
  };
  // a is the fixture as it is. lacking has neither the "Modem's ID number" row nor item 2. empty
  // also lacks that row but keeps item 2 with an empty value, so empty and lacking differ only in
  // item 2.
  const std::string a = Write("a.cfg", EncodeConfigFile(text));
  const std::string lacking =
      Write("lacking.cfg",
            EncodeConfigFile(without(without(text, "Modem's ID number:"), "GENSENSORINFO 2:")));
  const std::string empty =
      Write("empty.cfg",
            EncodeConfigFile(emptied(without(text, "Modem's ID number:"), "GENSENSORINFO 2:")));

  const CliRun diff = RunCli({"diff", a, lacking});
  // diff exits with failure status when the files differ.
  EXPECT_EQ(diff.status, kExitFailure) << diff.err;
  ASSERT_EQ(Lines(diff.out).size(), 2u) << diff.out;
  // The row's pattern allows an empty quoted value, while the item's requires at least one
  // character.
  EXPECT_THAT(diff.out, testing::ContainsRegex("(^|\n)Modem's ID number: \"[^\"]*\" \\| absent\n"));
  EXPECT_THAT(diff.out, testing::ContainsRegex("(^|\n)GENSENSORINFO 2: \"[^\"]+\" \\| absent\n"));
  // An item listed empty on one side and not at all on the other: still a difference.
  const CliRun emptyVsAbsent = RunCli({"diff", empty, lacking});
  EXPECT_EQ(emptyVsAbsent.status, kExitFailure) << emptyVsAbsent.err;
  EXPECT_EQ(emptyVsAbsent.out, "GENSENSORINFO 2: \"\" | absent\n");

  // The order is lacking then a, so the side without the row is side "a".
  const QJsonObject json =
      QJsonDocument::fromJson(QByteArray::fromStdString(RunCli({"diff", lacking, a, "--json"}).out))
          .object();
  ASSERT_EQ(json["parameters"].toArray().size(), 1);
  const QJsonObject row = json["parameters"].toArray()[0].toObject();
  EXPECT_EQ(row["label"].toString(), "Modem's ID number");
  EXPECT_EQ(row["a"].toString(), "");
  EXPECT_TRUE(row["aAbsent"].toBool());
  // Only the side that lacks an entry gets an "Absent" key; the other side's key is left out
  // rather than set to false.
  EXPECT_FALSE(row.contains("bAbsent"));
  ASSERT_EQ(json["sensorItems"].toArray().size(), 1);
  EXPECT_TRUE(json["sensorItems"].toArray()[0].toObject()["aAbsent"].toBool());
}

// A few control names are other rows' labels: the file's "Server1's Ip" is the control
// "Server2's Ip". diff names a row as the file does; JSON gives label, control name and command.
TEST_F(ShowCommandFiles, RowsGoByTheLabelTheFileShows) {
  std::ifstream in(kFixture, std::ios::binary);
  const std::string text = DecodeConfigFile(
      std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  std::string other = text;
  // 15 = 2 for "\r\n" plus 13 for "Server1's Ip:".
  const size_t value = other.find("\r\nServer1's Ip:") + 15;
  ASSERT_LT(value, other.size());
  other.replace(value, other.find("\r\n", value) - value, "10.9.9.9");
  const std::string a = Write("a.cfg", EncodeConfigFile(text));
  const std::string b = Write("b.cfg", EncodeConfigFile(other));

  const CliRun diff = RunCli({"diff", a, b});
  EXPECT_EQ(diff.status, kExitFailure) << diff.err;
  ASSERT_EQ(Lines(diff.out).size(), 1u) << diff.out;
  EXPECT_THAT(diff.out, StartsWith("Server1's Ip: \""));
  EXPECT_THAT(diff.out, testing::EndsWith("\" | \"10.9.9.9\"\n"));

  const QJsonArray rows =
      QJsonDocument::fromJson(QByteArray::fromStdString(RunCli({"diff", a, b, "--json"}).out))
          .object()["parameters"]
          .toArray();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].toObject()["label"].toString(), "Server1's Ip");
  // The control name differs from the label the file shows, and the AT command is the file's own
  // "1" variant.
  EXPECT_EQ(rows[0].toObject()["name"].toString(), "Server2's Ip");
  EXPECT_EQ(rows[0].toObject()["atCommand"].toString(), "AT+IPAD1");

  const QJsonObject shown =
      QJsonDocument::fromJson(QByteArray::fromStdString(RunCli({"show", b, "--json"}).out))
          .object();
  bool found = false;
  for (const auto& row : shown["parameters"].toArray()) {
    // Rows are picked by label, since the control name belongs to another row's label.
    if (row.toObject()["label"] != "Server1's Ip") continue;
    found = true;
    EXPECT_EQ(row.toObject()["name"].toString(), "Server2's Ip");
    EXPECT_EQ(row.toObject()["value"].toString(), "10.9.9.9");
  }
  EXPECT_TRUE(found);
}

// A device set up by a Chinese Windows tool keeps GB 18030 text. The text output shows the bytes
// that are no UTF-8 escaped, and UTF-8 as it is; JSON gives the readable decoding and the exact
// bytes.
TEST_F(ShowCommandFiles, BytesThatAreNotUtf8AreShownExactly) {
  const std::string gbApn = "\xd6\xd0\xb9\xfa\xd2\xc6\xb6\xaf";  // 中国移动
  const std::string gbName = "\xce\xc2\xb6\xc8";                 // 温度
  std::string text;
  ASSERT_TRUE(ReadConfigFileFrom(kFixture, &text, nullptr));
  std::string other = text;
  // Three edits: the APN and item 0's data name become the GB bytes, and "humidity" becomes UTF-8
  // text. other is copied before these edits, so it keeps the fixture's values for the diff below.
  for (auto [from, to] : {std::pair<std::string, std::string>{"Access Point Name:cmnet",
                                                              "Access Point Name:" + gbApn},
                          {"0:1,1,3,0,2,0,2,1,temp,0", "0:1,1,3,0,2,0,2,1," + gbName + ",0"},
                          {"humidity", "湿度"}}) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  const std::string path = Write("gb.cfg", EncodeConfigFile(text));

  const CliRun shown = RunCli({"show", path});
  ASSERT_EQ(shown.status, kExitOk) << shown.err;
  // Each byte that does not form UTF-8 is printed as \x and two hex digits.
  EXPECT_THAT(shown.out, HasSubstr("  \\xd6\\xd0\\xb9\\xfa\\xd2\\xc6\\xb6\\xaf\n"));
  EXPECT_THAT(shown.out, HasSubstr(",\\xce\\xc2\\xb6\\xc8,0\n"));
  EXPECT_THAT(shown.out, HasSubstr(",湿度,0\n"));

  const CliRun json = RunCli({"show", path, "--json"});
  ASSERT_EQ(json.status, kExitOk) << json.err;
  const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
  QJsonObject apn;
  for (const auto& row : root["parameters"].toArray()) {
    // The APN row is found by its AT command; if no row has it, apn stays empty and the checks
    // below fail.
    if (row.toObject()["atCommand"] == "AT+APN") apn = row.toObject();
  }
  EXPECT_EQ(apn["value"].toString(), QString::fromUtf8("中国移动"));
  // valueBytes is the raw bytes in lowercase hex with no separators, the same form HexBytes gives
  // for the item below.
  EXPECT_EQ(apn["valueBytes"].toString(), "d6d0b9fad2c6b6af");
  const QJsonArray items = root["sensorItems"].toArray();
  ASSERT_GE(items.size(), 2);
  EXPECT_EQ(items[0].toObject()["value"].toString(), QString::fromUtf8("1,1,3,0,2,0,2,1,温度,0"));
  EXPECT_EQ(items[0].toObject()["valueBytes"].toString(),
            QString::fromStdString(HexBytes("1,1,3,0,2,0,2,1," + gbName + ",0")));
  EXPECT_FALSE(items[1].toObject().contains("valueBytes")) << "UTF-8 needs no bytes";

  // diff: the same two ways.
  const std::string otherPath = Write("other.cfg", EncodeConfigFile(other));
  // The unedited file is side a and the GB file is side b, so only the b side carries bytes.
  const CliRun diff = RunCli({"diff", otherPath, path});
  EXPECT_EQ(diff.status, kExitFailure) << diff.err;
  EXPECT_THAT(
      diff.out,
      HasSubstr("Access Point Name: \"cmnet\" | \"\\xd6\\xd0\\xb9\\xfa\\xd2\\xc6\\xb6\\xaf\"\n"));
  const CliRun diffJson = RunCli({"diff", otherPath, path, "--json"});
  const QJsonObject differences =
      QJsonDocument::fromJson(QByteArray::fromStdString(diffJson.out)).object();
  QJsonObject apnDiff;
  for (const auto& row : differences["parameters"].toArray()) {
    // For this row the control name and the label are the same text.
    if (row.toObject()["name"] == "Access Point Name") apnDiff = row.toObject();
  }
  EXPECT_EQ(apnDiff["a"].toString(), "cmnet");
  EXPECT_FALSE(apnDiff.contains("aBytes"));
  EXPECT_EQ(apnDiff["b"].toString(), QString::fromUtf8("中国移动"));
  EXPECT_EQ(apnDiff["bBytes"].toString(), "d6d0b9fad2c6b6af");
}

TEST_F(ShowCommandFiles, FileCutBeforeItsFinalOkLineIsRefused) {
  std::ifstream in(kFixture, std::ios::binary);
  const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Cut in the middle of a line, as a full disk leaves it.
  const std::string cut = Write("cut.cfg", whole.substr(0, whole.size() / 2 + 7));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"show", cut}, {"show", "--json", cut}}) {
    const CliRun run = RunCli(args);
    // The trace shows which form failed: 2 arguments for the text form, 3 for JSON.
    SCOPED_TRACE(args.size());
    EXPECT_EQ(run.status, kExitFailure);
    ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_THAT(run.err, HasSubstr(cut + ": the file is incomplete"));
    // Nothing of a cut file is shown as if a device held it.
    EXPECT_EQ(run.out, "");
  }
  // The whole file is shown without a word on stderr.
  EXPECT_EQ(RunCli({"show", Write("whole.cfg", whole)}).err, "");
}

TEST(ShowCommand, WrongCommandLinesGiveUsageStatus) {
  // A missing path, a misspelt option and a second path each give usage status and one stderr
  // line.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"show"},
                                               {"show", "--jsn", kFixture},
                                               {"show", kFixture, kFixture}}) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
  }
  // --help is not a usage error: it succeeds and lists the --json option on stdout.
  const CliRun help = RunCli({"show", "--help"});
  EXPECT_EQ(help.status, kExitOk);
  EXPECT_THAT(help.out, HasSubstr("--json"));
}

// The subcommand as a real process: exit status, stdout and stderr as a script sees them.
TEST(ShowCommandProcess, ExitStatusAndStreamsReachTheCaller) {
  QProcess ok;
  // DTU_CLI_PROBE is the path of the built executable; each process gets up to 60 seconds to
  // finish.
  ok.start(DTU_CLI_PROBE, {"show", QString::fromStdString(kFixture)});
  ASSERT_TRUE(ok.waitForFinished(60000));
  EXPECT_EQ(ok.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(ok.exitCode(), kExitOk);
  EXPECT_THAT(ok.readAllStandardOutput().toStdString(), HasSubstr("parameters: 214\n"));

  QProcess refused;
  // A path that cannot exist must give failure status, an empty stdout and a single stderr line.
  refused.start(DTU_CLI_PROBE, {"show", "/nonexistent/DTU.cfg"});
  ASSERT_TRUE(refused.waitForFinished(60000));
  EXPECT_EQ(refused.exitCode(), kExitFailure);
  EXPECT_EQ(refused.readAllStandardOutput(), "");
  EXPECT_EQ(Lines(refused.readAllStandardError().toStdString()).size(), 1u);
}

}  // namespace
