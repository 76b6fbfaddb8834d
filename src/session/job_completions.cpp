#include "session/job_completions.h"

#include <optional>

#include "exchange/completions.h"
#include "exchange/job_kinds.h"
#include "texts/language.h"
#include "writing/config_file.h"

namespace {

// A show reply this short is a device error text, not a configuration: it is not parsed.
constexpr size_t kShowReplyMinimum = 3000;

bool WriteFile(CompletionTarget& target, const WorkJob& job, const std::string& reply) {
  if (!ReplyLoadsBack(reply)) {
    target.ShowMessageBox(LanguageText("Faults", "Garbled", ""));
    return false;
  }
  std::string error;
  if (!WriteConfigFileTo(job.filePath, reply, &error)) {
    std::string text = LanguageText("SaveToFile", "OpenError", "");
    if (!error.empty()) text += (text.empty() ? "" : "\n") + error;
    target.ShowMessageBox(text);
    return false;
  }
  // Where the device's configuration went.
  target.LogCompletion(LanguageText("SaveToFile", "Saved", "") + " " + job.filePath + "\r\n",
                       LogKind::kVerdict);
  return true;
}

}  // namespace

bool RunCompletion(CompletionTarget& target, const WorkJob& job, const std::string& reply) {
  const JobKindInfo* info = FindJobKind(job.kind);
  if (info == nullptr) return true;
  switch (info->completion) {
    case Completion::kNoCompletion:
    case Completion::kQueryAnswer:
      return true;
    case Completion::kShowReceived:
      if (reply.size() > kShowReplyMinimum) target.ShowReceived(reply);
      return true;
    case Completion::kStoreWrite:
      StoreAcceptedValue(target.Params(), target.ListParams(), job);
      return true;
    case Completion::kWriteFile:
      return WriteFile(target, job, reply);
    case Completion::kLoadReadBack: {
      // The device's own reply, so that the save composition compares the form (which shows
      // the loaded file) with what the device holds now.
      const ShowReplyResult result =
          ParseShowReply(reply.data(), reply.size(), target.Params(), target.ListParams(),
                         target.Facts().fiveDioModel);
      target.LoadReadBack(reply, result);
      return true;
    }
    case Completion::kNetMode:
      if (std::optional<std::string> mode = ExtractNetMode(reply)) target.NetModeReceived(*mode);
      return true;
  }
  return true;
}
