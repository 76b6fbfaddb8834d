/*
 * Tracks, for each query part (SIM, signal, firmware, network), a state and the last reply, and
 * turns them into the texts and looks of the Operation page. Each query job passes through Started
 * when it begins, Replied when its reply arrives and Finished when it ends. Started clears the
 * part and marks it asked, Replied only stores the reply, and Finished reads the stored reply
 * through TakeQueryAnswer into DeviceStatus and picks the part's final state. Dropped turns parts
 * still being asked into unanswered ones, and Clear resets everything. View and StatusSignal read
 * only the states and DeviceStatus.
 */
#include "session/operation_answers.h"

#include "session/device_queries.h"
#include "texts/language.h"

namespace {

constexpr const char* kSection = "Operation";

std::string Lang(const char* key) {
  return LanguageText(kSection, key, "");
}

// The job kind whose answer TakeQueryAnswer reads for `part`.
JobKind ReadingKind(const WorkJob& job, QueryPart part) {
  // A named command that counts as a network query carries kNamedCommand, which TakeQueryAnswer
  // ignores. Reading it as kFindNetMode lets its answer fill the network field.
  return part == QueryPart::kNetwork ? JobKind::kFindNetMode : job.kind;
}

AnswerLook SignalLook(const std::optional<int>& bars) {
  // Unknown bars (rssi 99) look like a warning, not bad. Two bars give a warning, and zero give
  // bad.
  if (!bars) return AnswerLook::kWarning;
  if (*bars >= 3) return AnswerLook::kGood;
  return *bars >= 1 ? AnswerLook::kWarning : AnswerLook::kBad;
}

}  // namespace

std::optional<QueryPart> QueryPartOf(const WorkJob& job) {
  switch (job.kind) {
    case JobKind::kSimStatus:
      return QueryPart::kSim;
    case JobKind::kSignal:
    case JobKind::kSignalRetry:
      return QueryPart::kSignal;
    case JobKind::kVersion:
      return QueryPart::kFirmware;
    case JobKind::kFindNetMode:
      return QueryPart::kNetwork;
    case JobKind::kNamedCommand:
      // A named command belongs to the network part only when its text equals kNetworkQuery's
      // command exactly.
      if (job.command == kNetworkQuery.command) return QueryPart::kNetwork;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

const char* AnswerLookWord(AnswerLook look) {
  switch (look) {
    case AnswerLook::kAsking:
      return "asking";
    case AnswerLook::kGood:
      return "good";
    case AnswerLook::kWarning:
      return "warning";
    case AnswerLook::kBad:
      return "bad";
    case AnswerLook::kFailed:
      return "failed";
    case AnswerLook::kEmpty:
      break;
  }
  return "";
}

bool OperationAnswers::Started(const WorkJob& job) {
  const std::optional<QueryPart> part = QueryPartOf(job);
  if (!part) return false;
  State& state = states_[Index(*part)];
  // The part's old reply is cleared so that Finished never reads a reply left over from an earlier
  // asking.
  replies_[Index(*part)].clear();
  // The retry follows an "ERROR": the part already says it is asked again.
  if (job.kind == JobKind::kSignalRetry) {
    // The retry keeps the status that the first query left, including signalRetried, which View
    // needs for its "Retried" note.
    state = State::kAskingAgain;
    return true;
  }
  state = State::kAsking;
  switch (*part) {
    case QueryPart::kSim:
      status_.sim.reset();
      break;
    case QueryPart::kSignal:
      status_.signal.reset();
      status_.signalRetried = false;
      break;
    case QueryPart::kFirmware:
      status_.firmware.clear();
      break;
    case QueryPart::kNetwork:
      status_.network.clear();
      break;
  }
  return true;
}

bool OperationAnswers::Replied(const WorkJob& job, const std::string& reply) {
  const std::optional<QueryPart> part = QueryPartOf(job);
  if (!part) return false;
  replies_[Index(*part)] = reply;
  // Storing a reply changes nothing shown, so the result is always false; the state changes only
  // in Finished.
  return false;
}

bool OperationAnswers::Finished(const WorkJob& job, JobOutcome outcome) {
  const std::optional<QueryPart> part = QueryPartOf(job);
  if (!part) return false;
  const size_t at = Index(*part);
  // Example: a kSignal job that ends failed sets signalRetried, so below the part becomes
  // kAskingAgain and waits for the retry instead of showing a refusal.
  TakeQueryAnswer(status_, ReadingKind(job, *part), outcome, replies_[at]);
  replies_[at].clear();
  bool read = false;
  switch (*part) {
    case QueryPart::kSim:
      read = status_.sim.has_value();
      break;
    case QueryPart::kSignal:
      read = status_.signal.has_value();
      // The receive path asks once more after an "ERROR".
      if (job.kind == JobKind::kSignal && status_.signalRetried) {
        states_[at] = State::kAskingAgain;
        return true;
      }
      break;
    case QueryPart::kFirmware:
      read = !status_.firmware.empty();
      break;
    case QueryPart::kNetwork:
      read = !status_.network.empty();
      break;
  }
  // When nothing was read, the outcome chooses the failure. A completed job with an unusable reply
  // is unreadable, a failed one is refused, and any other outcome (a time-out or no verdict) is no
  // answer.
  if (read) {
    states_[at] = State::kAnswered;
  } else if (outcome == JobOutcome::kCompleted) {
    states_[at] = State::kUnreadable;
  } else if (outcome == JobOutcome::kFailed) {
    states_[at] = State::kRefused;
  } else {
    states_[at] = State::kNoAnswer;
  }
  return true;
}

// Only parts still being asked change, so a part already answered keeps its value when later jobs
// are dropped. The result is true when any state changed.
bool OperationAnswers::Dropped(const std::vector<WorkJob>& jobs) {
  bool changed = false;
  for (const WorkJob& job : jobs) {
    const std::optional<QueryPart> part = QueryPartOf(job);
    if (!part) continue;
    State& state = states_[Index(*part)];
    if (state == State::kAsking || state == State::kAskingAgain) {
      state = State::kNoAnswer;
      changed = true;
    }
  }
  return changed;
}

void OperationAnswers::Clear() {
  status_ = DeviceStatus{};
  states_.fill(State::kNotAsked);
  for (std::string& reply : replies_) reply.clear();
}

AnswerView OperationAnswers::View(QueryPart part) const {
  // kAnswered is set only by Finished once its part read something, so the dereferences of sim and
  // signal below always find a value.
  switch (states_[Index(part)]) {
    case State::kNotAsked:
      return {};
    case State::kAsking:
      return {Lang("Asking"), AnswerLook::kAsking, std::nullopt};
    case State::kAskingAgain:
      return {Lang("AskingAgain"), AnswerLook::kAsking, std::nullopt};
    case State::kUnreadable:
      return {Lang("Unreadable"), AnswerLook::kFailed, std::nullopt};
    case State::kRefused:
      return {Lang("Refused"), AnswerLook::kFailed, std::nullopt};
    case State::kNoAnswer:
      return {Lang("NoAnswer"), AnswerLook::kFailed, std::nullopt};
    case State::kAnswered:
      break;
  }
  switch (part) {
    case QueryPart::kSim:
      return {SimStateText(*status_.sim),
              status_.sim->state == SimState::kReady ? AnswerLook::kGood : AnswerLook::kBad,
              std::nullopt, true};
    case QueryPart::kSignal: {
      const SignalReading& reading = *status_.signal;
      const SignalSummary summary = SummarizeSignal(status_.signal);
      // With bars the text gives dBm, quality and rssi. Without bars (rssi 99 or out of range) it
      // gives only the rssi.
      std::string text =
          summary.bars ? FillText(Lang("Signal"), {{"dbm", SignalDbmText(reading)},
                                                   {"quality", SignalQualityText(reading.quality)},
                                                   {"rssi", std::to_string(reading.rssi)}})
                       : FillText(Lang("SignalUnknown"), {{"rssi", std::to_string(reading.rssi)}});
      if (status_.signalRetried) text += " · " + Lang("Retried");
      return {text, SignalLook(summary.bars), summary.bars, true};
    }
    case QueryPart::kFirmware:
      return {status_.firmware, AnswerLook::kGood, std::nullopt, true};
    case QueryPart::kNetwork:
      return {status_.network, AnswerLook::kGood, std::nullopt, true};
  }
  return {};
}

AnswerView OperationAnswers::StatusSignal() const {
  // Reuses View. An unanswered state keeps its text wrapped in StatusSignalOther, and an answered
  // one is rewritten as bars and dBm, or as the unknown text when there are no bars.
  AnswerView view = View(QueryPart::kSignal);
  if (view.look == AnswerLook::kEmpty) return view;
  if (!view.answered) {
    view.text = FillText(Lang("StatusSignalOther"), {{"answer", view.text}});
    return view;
  }
  view.text = view.bars ? FillText(Lang("StatusSignal"), {{"bars", std::to_string(*view.bars)},
                                                          {"dbm", SignalDbmText(*status_.signal)}})
                        : Lang("StatusSignalUnknown");
  return view;
}
