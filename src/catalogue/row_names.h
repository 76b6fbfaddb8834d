// The names of a parameter, and the one way a name given on a command line or in a CSV header
// is taken to a row. A row answers to four names: the label the device and a file show
// ("Server's Ip"), its AT command (AT+IPAD), its control name, and its form caption in either
// language ("Main server", "主服务器"). Names are matched without regard to letter case and to
// blanks around them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/param_table.h"

// The names of one row; the caption texts are empty for a row the form does not caption.
struct RowNames {
  std::string control;
  std::string atCommand;
  std::string label;  // as the device and a file show it: "Server1's Ip"
  std::string english;
  std::string chinese;
};

// One entry per control, in catalogue order.
const std::vector<RowNames>& RowNameTable();

// Which of the form's two languages a caption is wanted in.
enum class CaptionLanguage { kEnglish, kChinese };

// The form caption of the row whose control is `control` ("Main server" for "Server's Ip");
// empty for a row the form does not caption and for a name that is no control.
std::string CaptionOfControl(std::string_view control, CaptionLanguage language);

// The form caption of the row the device and a file show as `label` ("Server1's Ip", with or
// without its colon, in any letter case), including the labels a five-DIO device gives its
// fourth DIO line; empty when no captioned row has this label (a sensor item's label).
std::string CaptionOfLabel(std::string_view label, CaptionLanguage language);

// What a name stands for. `found` when it names one parameter: `row` is the row to verify the
// write by and `command` the command that writes it. Otherwise `matches` lists the parameters a
// name of two or more stands for, and `closest` the three names nearest an unknown one.
struct NameLookup {
  bool found = false;
  std::string row;
  std::string command;
  std::vector<std::string> matches;  // "Server's Port" (AT+PORT)
  std::vector<std::string> closest;
};

// The label the device and a file show comes first (with or without its colon): a few control
// names are other rows' labels ("Server2's Ip" is the control of the row the device calls
// "Server1's Ip"). Then the AT command, then the control name, then the captions. A kind of name
// that reaches two parameters refuses the name. Rows that write the same command are one
// parameter ("I/O1 Mode" and "DIO1 workmode"); a five-DIO device's own labels of its fourth
// line ("DIO4 workmode") name that line.
NameLookup LookUpRowName(const ParamTable& catalogue, std::string_view name);

// Why a lookup found nothing: the name is ambiguous (with what it names) or unknown (with the
// closest names).
std::string LookupRefusal(const NameLookup& lookup);

// The number of single-character edits (insert, delete, replace) that turn `a` into `b`,
// counted in characters of UTF-8 text.
size_t EditDistance(std::string_view a, std::string_view b);
