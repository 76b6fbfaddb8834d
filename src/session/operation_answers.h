// What the Operation page shows beside its query buttons, and the status line after a signal
// query: the device's last answer to each query, read by the same functions as the status
// report (device_status.h), and whether it is current. A new query of a part replaces what that
// part showed; a query that fails (refused, unanswered, not understood) says so and leaves no
// old value standing as if the device had just said it. Pure; the window only displays it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "exchange/exchange_host.h"
#include "session/device_status.h"
#include "writing/work_job.h"

enum class QueryPart { kSim, kSignal, kFirmware, kNetwork };
inline constexpr QueryPart kQueryParts[] = {QueryPart::kSim, QueryPart::kSignal,
                                            QueryPart::kFirmware, QueryPart::kNetwork};

// The part a job asks: the SIM, signal (and its retry), version and network queries; the
// network query also when its AT command button sends it. Nothing for any other job.
std::optional<QueryPart> QueryPartOf(const WorkJob& job);

// How an answer looks: good news, a warning (a weak or unmeasured signal), bad news (no SIM, no
// signal), a query on the line, or a query that brought no value.
enum class AnswerLook { kEmpty, kAsking, kGood, kWarning, kBad, kFailed };

// The look as a word for the style sheet: "", "asking", "good", "warning", "bad" or "failed".
const char* AnswerLookWord(AnswerLook look);

struct AnswerView {
  std::string text;  // empty with kEmpty: not asked since the port opened
  AnswerLook look = AnswerLook::kEmpty;
  std::optional<int> bars;  // the signal's bar count (0..5) when its answer has one
  bool answered = false;    // the text is what the device answered (not a query's trouble)
};

class OperationAnswers {
 public:
  // The session's reports of a job; each returns whether a part's view changed.
  bool Started(const WorkJob& job);
  bool Replied(const WorkJob& job, const std::string& reply);
  bool Finished(const WorkJob& job, JobOutcome outcome);
  // Queued jobs that will never be sent: a part waiting for one of them got no answer.
  bool Dropped(const std::vector<WorkJob>& jobs);
  // The port closed: the next device on it has answered nothing yet.
  void Clear();

  // What the Operation page shows beside the part's button.
  AnswerView View(QueryPart part) const;
  // The status line's signal: "Signal 3/5 · -89 dBm"; kEmpty before any signal query.
  AnswerView StatusSignal() const;

 private:
  enum class State {
    kNotAsked,
    kAsking,
    kAskingAgain,
    kAnswered,
    kUnreadable,
    kRefused,
    kNoAnswer
  };
  static size_t Index(QueryPart part) { return static_cast<size_t>(part); }

  DeviceStatus status_;
  std::array<State, 4> states_{};
  // The reply to the job on the line, per part, until the job ends.
  std::array<std::string, 4> replies_;
};
