// The device's answers on the Operation page: beside the SIM, signal, firmware and network
// buttons a line says what the device answered last (the signal with its bars), in place of the
// row's hint, which becomes its tooltip; the status line shows the signal too. What to show is
// OperationAnswers' (session/operation_answers.h); this only puts it on the widgets. A skin may
// give the answers places of its own: a text control named "SimAnswer", "SignalAnswer",
// "FirmwareAnswer" or "NetworkAnswer" is used instead of a line added beside the button.
// UI thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "exchange/exchange_host.h"
#include "session/operation_answers.h"
#include "texts/form.h"
#include "writing/work_job.h"

class QLabel;
class QWidget;
class SignalMeter;
class StatusLine;

class OperationView {
 public:
  OperationView(Form& form, StatusLine* statusLine);

  // Adds the answer lines beside the buttons.
  void Install();

  // The session's reports of a job.
  void JobStarted(const WorkJob& job);
  void JobReplied(const WorkJob& job, const std::string& reply);
  void JobFinished(const WorkJob& job, JobOutcome outcome);
  void JobsDropped(const std::vector<WorkJob>& jobs);
  // The port closed: the answers were another connection's.
  void PortClosed();

  const OperationAnswers& answers() const { return answers_; }
  // The answer line of a part (for the tests and the pictures); null when the skin has neither
  // the part's button nor a place of its own for it.
  QLabel* AnswerLabel(QueryPart part) const { return slots_[Index(part)].label; }
  SignalMeter* PageSignalMeter() const { return slots_[Index(QueryPart::kSignal)].bars; }

 private:
  struct Slot {
    QWidget* cell = nullptr;  // the added line, null when the skin gives the place
    QLabel* label = nullptr;
    SignalMeter* bars = nullptr;
    QWidget* hint = nullptr;  // the row's hint, hidden while an answer stands
  };
  static size_t Index(QueryPart part) { return static_cast<size_t>(part); }
  void InstallSlot(QueryPart part, const char* button, const char* place);
  void Refresh();

  Form& form_;
  StatusLine* statusLine_;
  OperationAnswers answers_;
  std::array<Slot, 4> slots_{};
};
