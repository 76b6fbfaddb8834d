// What the Operation page and the status line show after each query: the answer read as the
// status report reads it, a new query replacing the old answer, and a query that brought no value
// saying so instead of leaving the old one standing.
#include "session/operation_answers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "session/device_queries.h"
#include "texts/language.h"

namespace {

// One job's run: its start, the device's reply (none when it never answered) and its end.
struct Step {
  // The query run as a job: its kind and command text, turned into a WorkJob by QueryJob.
  DeviceQuery query;
  const char* reply;  // nullptr: no reply came
  JobOutcome outcome;
};

// The network query sent as a named command, as a button sends it; the table shows it fills the
// network part just as kNetworkQuery does.
constexpr DeviceQuery kNetworkButton{JobKind::kNamedCommand, "AT+FINDNETMODE\r\n"};
// The second signal query: its own kind with the same command text as the first, which lets the
// answer say it came after one retry.
constexpr DeviceQuery kRetry{JobKind::kSignalRetry, "At+CSQ\r\n"};

// Plays each step as the worker reports a job: Started, then Replied only when a reply came, then
// Finished; so a nullptr reply is a silent device and the answer rests on the outcome alone.
void RunQueries(OperationAnswers& answers, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    const WorkJob job = QueryJob(step.query);
    answers.Started(job);
    if (step.reply) answers.Replied(job, step.reply);
    answers.Finished(job, step.outcome);
  }
}

// One table row: the steps run, the part whose view is checked, and that view's expected text,
// look and bars.
struct Case {
  const char* what;
  std::vector<Step> steps;
  QueryPart part;
  const char* text;
  AnswerLook look;
  std::optional<int> bars;
  const char* statusSignal;  // the status line's signal part ("" hidden)
};

// Cases print by what they do.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.what;
}

// The expected texts are English, so the suite loads the English language file once before its
// first case.
class OperationAnswersTest : public testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() { SetLanguageFile(DTU_SKIN_ROOT "/ConifgENRes/Language.ini"); }
};

TEST_P(OperationAnswersTest, ShowsTheLastQuerysAnswerOrItsTrouble) {
  const Case& c = GetParam();
  OperationAnswers answers;
  // Views start empty after Clear, which the "nothing asked" row checks.
  answers.Clear();
  RunQueries(answers, c.steps);
  const AnswerView view = answers.View(c.part);
  EXPECT_EQ(view.text, c.text) << c.what;
  EXPECT_EQ(view.look, c.look) << c.what;
  EXPECT_EQ(view.bars, c.bars) << c.what;
  // The status line is checked in every row; it shows only the signal, so rows about the SIM,
  // network or firmware expect "".
  EXPECT_EQ(answers.StatusSignal().text, c.statusSignal) << c.what;
}

// Replies for the signal rows: 12 reads as -89 dBm and 3 bars; 99 is a reading the device reports
// as not measured.
const char kSignal12[] = "At+CSQ\r\n\r\n+CSQ: 12,99\r\n\r\nOK\r\n";
const char kSignal99[] = "At+CSQ\r\n\r\n+CSQ: 99,99\r\n\r\nOK\r\n";
const char kError[] = "At+CSQ\r\n\r\nERROR\r\n";
// Short names for the outcomes: completed, refused by ERROR, and timed out without an answer.
constexpr JobOutcome kDone = JobOutcome::kCompleted;
constexpr JobOutcome kRefused = JobOutcome::kFailed;
constexpr JobOutcome kSilent = JobOutcome::kTimedOut;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, OperationAnswersTest, testing::Values(
  Case{"nothing asked", {}, QueryPart::kSignal, "", AnswerLook::kEmpty, std::nullopt, ""},
  Case{"signal 12", {{kSignalQuery, kSignal12, kDone}}, QueryPart::kSignal,
       "-89 dBm · fair (12)", AnswerLook::kGood, 3, "Signal 3/5 · -89 dBm"},
  Case{"signal 12, then 99 replaces it", {{kSignalQuery, kSignal12, kDone},
       {kSignalQuery, kSignal99, kDone}}, QueryPart::kSignal,
       "Not measured (99)", AnswerLook::kWarning, std::nullopt, "Signal not measured"},
  Case{"ERROR, then the retry answers", {{kSignalQuery, kError, kRefused},
       {kRetry, "At+CSQ\r\n+CSQ: 31,0\r\nOK\r\n", kDone}}, QueryPart::kSignal,
       "-51 dBm or more · good (31) · after one retry", AnswerLook::kGood, 5,
       "Signal 5/5 · -51 dBm or more"},
  Case{"ERROR, the retry on its way", {{kSignalQuery, kError, kRefused}}, QueryPart::kSignal,
       "Asking again (the first answer was ERROR)…", AnswerLook::kAsking, std::nullopt,
       "Signal: Asking again (the first answer was ERROR)…"},
  Case{"signal 12, then ERROR twice: the old bars go", {{kSignalQuery, kSignal12, kDone},
       {kSignalQuery, kError, kRefused}, {kRetry, kError, kRefused}}, QueryPart::kSignal,
       "Refused (ERROR): no value", AnswerLook::kFailed, std::nullopt,
       "Signal: Refused (ERROR): no value"},
  Case{"signal 12, then silence", {{kSignalQuery, kSignal12, kDone},
       {kSignalQuery, nullptr, kSilent}}, QueryPart::kSignal,
       "No answer: no value", AnswerLook::kFailed, std::nullopt, "Signal: No answer: no value"},
  Case{"a garbled signal answer", {{kSignalQuery, kSignal12, kDone},
       {kSignalQuery, "At+CSQ\r\n+CSQ: 4\xff,99\r\nOK\r\n", kDone}}, QueryPart::kSignal,
       "Answer not understood (see the log)", AnswerLook::kFailed, std::nullopt,
       "Signal: Answer not understood (see the log)"},
  Case{"SIM ready", {{kSimQuery, "At+CPIN?\r\n+CPIN: READY\r\nOK\r\n", kDone}}, QueryPart::kSim,
       "SIM card: ready", AnswerLook::kGood, std::nullopt, ""},
  Case{"SIM ready, then absent", {{kSimQuery, "+CPIN: READY\r\nOK\r\n", kDone},
       {kSimQuery, "+CPIN: NOT INSERTED\r\nOK\r\n", kDone}}, QueryPart::kSim,
       "SIM card: not inserted", AnswerLook::kBad, std::nullopt, ""},
  Case{"a SIM refused with its reason", {{kSimQuery, "+CME ERROR: 10\r\nERROR\r\n", kRefused}},
       QueryPart::kSim, "SIM card: not inserted", AnswerLook::kBad, std::nullopt, ""},
  Case{"SIM ready, then a bare ERROR", {{kSimQuery, "+CPIN: READY\r\nOK\r\n", kDone},
       {kSimQuery, "ERROR\r\n", kRefused}}, QueryPart::kSim,
       "Refused (ERROR): no value", AnswerLook::kFailed, std::nullopt, ""},
  Case{"network by its button", {{kNetworkButton, "\r\n+FINDNETMODE:LTE\r\n\r\nOK\r\n", kDone}},
       QueryPart::kNetwork, "LTE", AnswerLook::kGood, std::nullopt, ""},
  Case{"network by the field's query", {{kNetworkQuery, "+FINDNETMODE:GSM\r\nOK\r\n", kDone}},
       QueryPart::kNetwork, "GSM", AnswerLook::kGood, std::nullopt, ""},
  Case{"firmware", {{kVersionQuery, "At+VER\r\n+VER:Zr350V1.8.6\r\nOK\r\n", kDone}},
       QueryPart::kFirmware, "Zr350V1.8.6", AnswerLook::kGood, std::nullopt, ""}));
// clang-format on

TEST(OperationAnswers, OtherJobsLeaveTheAnswersAndClosingClearsThem) {
  // A plain TEST gets no SetUpTestSuite, so it loads the English texts itself.
  SetLanguageFile(DTU_SKIN_ROOT "/ConifgENRes/Language.ini");
  OperationAnswers answers;
  answers.Clear();
  RunQueries(answers, {{kSignalQuery, kSignal12, kDone}});
  // A job that is none of the queries: Started and Finished return false and the signal's bars
  // stay at 3.
  const WorkJob list = MakeJob(JobKind::kNamedCommand, "AT+LIST\r\n");
  EXPECT_FALSE(answers.Started(list));
  EXPECT_FALSE(answers.Finished(list, kDone));
  EXPECT_EQ(answers.View(QueryPart::kSignal).bars, 3);

  // A query dropped before it ran (the device restarted) got no answer.
  const WorkJob sim = QueryJob(kSimQuery);
  // Started shows the SIM part as asking until the job ends.
  answers.Started(sim);
  EXPECT_EQ(answers.View(QueryPart::kSim).look, AnswerLook::kAsking);
  // Dropped takes the jobs removed before they ran and returns true here; the SIM part then reads
  // as a query that got no answer, not as still asking.
  EXPECT_TRUE(answers.Dropped({sim}));
  EXPECT_EQ(answers.View(QueryPart::kSim).text, "No answer: no value");

  answers.Clear();
  // Clear empties every part in kQueryParts and the status line alike.
  for (QueryPart part : kQueryParts) EXPECT_EQ(answers.View(part).look, AnswerLook::kEmpty);
  EXPECT_EQ(answers.StatusSignal().look, AnswerLook::kEmpty);
}

TEST(OperationAnswers, SpeakTheUsersLanguage) {
  // The Chinese texts come from a different language file; the same answers then read in that
  // language.
  SetLanguageFile(DTU_SKIN_ROOT "/ConifgRes/Language.ini");
  OperationAnswers answers;
  answers.Clear();
  RunQueries(answers,
             {{kSignalQuery, kSignal12, kDone}, {kSimQuery, "+CPIN: READY\r\nOK\r\n", kDone}});
  EXPECT_EQ(answers.View(QueryPart::kSignal).text, "-89 dBm · 一般（12）");
  EXPECT_EQ(answers.StatusSignal().text, "信号 3/5 · -89 dBm");
  EXPECT_EQ(answers.View(QueryPart::kSim).text, "SIM 卡：就绪");
  // SetLanguageFile sets the texts for the whole program, so the English file is loaded back for
  // any test run after this one.
  SetLanguageFile(DTU_SKIN_ROOT "/ConifgENRes/Language.ini");
}

}  // namespace
