// Which texts are a configuration: whatever a device printed completely is (a row another
// firmware does not print, a sensor item that is not ten fields, a value holding another row's
// label); what cannot be read whole is not, and the refusal names the true reason and the row
// it concerns.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalogue/config_acceptance.h"
#include "catalogue/config_text.h"
#include "domain/factory_config.h"

namespace {

// The factory text of the three-line model; each case changes one part of it.
std::string Factory() {
  return ComposeConfigText(FactoryConfig(*FindProfileModel("3dio")));
}

// Finds the label at a line start and replaces everything after it up to that line's CRLF. For
// "\r\nA:1\r\n" with label "A:", at points to '1', and one byte is replaced.
std::string WithValue(std::string text, const std::string& label, const std::string& value) {
  const size_t at = text.find("\r\n" + label) + 2 + label.size();
  return text.replace(at, text.find("\r\n", at) - at, value);
}

// Erases from the CRLF before the label up to the next CRLF, removing the row and one line break.
// The label must not be on the first line.
std::string WithoutLine(std::string text, const std::string& label) {
  const size_t at = text.find("\r\n" + label);
  return text.erase(at, text.find("\r\n", at + 2) - at);
}

struct Case {
  const char* name;
  std::function<std::string(const std::string&)> text;
  ConfigProblem problem;
  const char* where;  // what the refusal names
};

// The first three texts are whole and accepted. The other four are refused, and the refusal must
// name the row given.
const Case kCases[] = {
    {"a row another firmware does not print",
     [](const std::string& t) { return WithoutLine(t, "Server's Port:"); }, ConfigProblem::kNone,
     ""},
    {"sensor items that are not ten fields",
     [](const std::string& t) {
       return WithValue(WithValue(t, "GENSENSORINFO 3:", "OK"), "GENSENSORINFO 4:", "1,2");
     },
     ConfigProblem::kNone, ""},
    {"a value holding a sensor item's label",
     [](const std::string& t) { return WithValue(t, "MQTT Client Id:", "GENSENSORINFO 0:1,1"); },
     ConfigProblem::kNone, ""},
    {"a long APN names the APN",
     [](const std::string& t) {
       return WithValue(t, "Access Point Name:", std::string(2000, 'a'));
     },
     ConfigProblem::kOverlongRow, "Access Point Name"},
    {"an APN past the parse window names the APN",
     [](const std::string& t) {
       // 9000 bytes run past the parse window, yet the verdict is still an overlong row, not a
       // text cut short.
       return WithValue(t, "Access Point Name:", std::string(9000, 'a'));
     },
     ConfigProblem::kOverlongRow, "Access Point Name"},
    {"line noise in a label",
     [](const std::string& t) {
       std::string out = t;
       // Replaces the first six bytes of the "Server's Port" label with other bytes, one of them
       // not printable.
       out.replace(out.find("\r\nServer's Port:") + 2, 6, "Se\xff~er");
       return out;
     },
     ConfigProblem::kGarbled, "Se\xff~er's Port"},
    {"cut short", [](const std::string& t) { return t.substr(0, t.size() / 2); },
     ConfigProblem::kIncomplete, ""},
};

TEST(ConfigAcceptance, AcceptsWhatADevicePrintedWholeAndNamesWhyItRefusesTheRest) {
  for (const Case& c : kCases) {
    const ConfigVerdict verdict = JudgeConfigText(c.text(Factory()));
    EXPECT_EQ(verdict.problem, c.problem) << c.name << ": " << DescribeConfigVerdict(verdict);
    // find("") matches at 0, so a case with an empty where checks only the problem.
    EXPECT_NE(DescribeConfigVerdict(verdict).find(c.where), std::string::npos)
        << c.name << ": " << DescribeConfigVerdict(verdict);
  }
}

TEST(ConfigAcceptance, AProfileIsNotMadeFromATextThatLacksARow) {
  ConfigValues values;
  std::string why;
  EXPECT_TRUE(ReadConfigValues(Factory(), &values, &why)) << why;
  EXPECT_FALSE(ReadConfigValues(WithoutLine(Factory(), "Server's Port:"), &values, &why));
  // The reason names the missing row by its label, without the colon.
  EXPECT_EQ(why, "a row is missing: \"Server's Port\"");
}

}  // namespace
