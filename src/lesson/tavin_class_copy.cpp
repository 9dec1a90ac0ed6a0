// The end of the lesson, after the summary: the run's files go to the class folder, and the student
// learns whether they went in.
#include "config/answers_summary.h"
#include "config/permission_flags.h"
#include "lesson/session.h"
#include "lesson/tavin.h"
#include "messages/message_catalogue.h"
#include "platform/cp1251.h"
#include "store/lesson_store.h"

namespace lesson {

void Tavin::CopyToClassFolder(EndCause cause, const std::string& summaryName, bool mayTell) {
  if (!session_.copyToClass) return;
  const std::optional<ClassCopyOutcome> outcome = session_.copyToClass(cause, summaryName);
  if (!outcome || !mayTell) return;
  const std::string folder = W("„") + cp1251::FromUtf8(outcome->folder).text + W("“");
  if (outcome->done)
    Greska_Otgowor1File(session_.platform, message::kClassCopyDone, folder);
  else
    Greska_Otgowor1Because(session_.platform, message::kClassCopyFailed, cp1251::FromUtf8(outcome->why).text);
}

}  // namespace lesson
