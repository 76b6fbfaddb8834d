// What each kind of job does with the reply the device accepted: the session's table of
// completions. The exchange only carries the reply: the worker hands it over on the UI thread
// (ExchangeHost::CompleteJob) and waits for it before it takes the next job, so a completion sees
// the tables exactly as the user's actions left them and keeps its order relative to the next job.
#pragma once

#include <string>

#include "catalogue/device_facts.h"
#include "catalogue/param_table.h"
#include "catalogue/show_reply_parser.h"
#include "exchange/log_kind.h"
#include "writing/work_job.h"

// What the completions work on: the device's session, or a test's stand-in. UI thread.
class CompletionTarget {
 public:
  virtual ~CompletionTarget() = default;
  // The parameter tables and what the reads taught about the device.
  virtual ParamTable& Params() = 0;
  virtual ListParamTable& ListParams() = 0;
  virtual DeviceFacts& Facts() = 0;
  // A show reply: parsed into the tables, then shown on the form.
  virtual void ShowReceived(const std::string& reply) = 0;
  // The tables hold the device's values read back after a file load (`reply` as the device sent
  // it, `result` what its parse found): compose the writes of what the loaded file changes.
  virtual void LoadReadBack(const std::string& reply, const ShowReplyResult& result) = 0;
  // The device's answer to "AT+FINDNETMODE" (already cut to its field's length).
  virtual void NetModeReceived(const std::string& mode) = 0;
  // A modal message box with an OK button (caption "DTU").
  virtual void ShowMessageBox(const std::string& text) = 0;
  // A line for the log; the text carries its own line end.
  virtual void LogCompletion(const std::string& text, LogKind kind) = 0;
};

// Does with the accepted `reply` of `job` what its kind asks for (nothing for most kinds). False
// when that could not be done (a reply that would not load back, a file not written): the job
// then ends as failed.
bool RunCompletion(CompletionTarget& target, const WorkJob& job, const std::string& reply);
