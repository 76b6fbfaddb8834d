// The query phase of DeviceRunner: the Operation page's queries (or the clock's write) sent one
// after the other, each reply kept for the report. A device that answers a query "ERROR" or not
// at all still counts as answering; the command judges what the replies say.
#include "cli/device_runner.h"
#include "exchange/job_kinds.h"

namespace {
// Beyond the queries' own time-outs: the worker's verdicts still have to reach the UI thread.
constexpr int kQueryMarginMs = 2000;
}  // namespace

bool DeviceRunner::IsPlanQuery(const WorkJob& job) const {
  if (job.kind == JobKind::kSignalRetry) return true;
  for (const WorkJob& query : queries_) {
    if (query.kind == job.kind && query.command == job.command) return true;
  }
  return false;
}

void DeviceRunner::StartQueries() {
  Enter(RunPhase::kQuery);
  queryReply_.clear();
  queries_ = plan_.makeQueries ? plan_.makeQueries() : plan_.queries;
  queriesLeft_ = queries_.size();
  int budgetMs = kQueryMarginMs;
  for (const WorkJob& query : queries_) {
    if (session_->Queue(query) == EnqueueResult::kRefused)
      return Fail("a query could not be queued: " +
                  query.command.substr(0, query.command.find('\r')));
    budgetMs += JobTimeoutMs(query.kind, session_->TimeoutFactor());
    // Room for the retry an "ERROR" to the signal query brings.
    if (query.kind == JobKind::kSignal)
      budgetMs += JobTimeoutMs(JobKind::kSignalRetry, session_->TimeoutFactor());
  }
  deadlineClock_.start();
  deadlineMs_ = budgetMs;
}

void DeviceRunner::StepQueries(bool late) {
  if (queriesLeft_ == 0) {
    if (plan_.onQueries) {
      if (const std::string why = plan_.onQueries(report_.queries); !why.empty()) return Fail(why);
    }
    return StartQuit();
  }
  if (late) Fail(Where() + " stopped answering the queries");
}

void DeviceRunner::OnJobReply(const WorkJob& job, const std::string& reply) {
  if (phase_ == RunPhase::kQuery && IsPlanQuery(job)) queryReply_ = reply;
}
