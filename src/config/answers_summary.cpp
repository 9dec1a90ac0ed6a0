/*
 * Supplies the two mailbox names fixed at build time and the summary's heading; compilation stops
 * when either name is undefined.
 */
#include "config/answers_summary.h"

#include "platform/cp1251.h"

#ifndef LESSON_CONTACT_MAILBOX_1
#error "LESSON_CONTACT_MAILBOX_1 must be defined by the build"
#endif
#ifndef LESSON_CONTACT_MAILBOX_2
#error "LESSON_CONTACT_MAILBOX_2 must be defined by the build"
#endif

namespace lesson {

const std::string& ContactMailbox1() {
  static const std::string name = LESSON_CONTACT_MAILBOX_1;
  return name;
}

const std::string& ContactMailbox2() {
  static const std::string name = LESSON_CONTACT_MAILBOX_2;
  return name;
}

// The comparison is exact, so a flag of 2 picks the second name.
std::string ContactMailbox(double flag31) { return flag31 == 1 ? ContactMailbox1() : ContactMailbox2(); }

std::string SummaryHeader() { return W("Има въведен текст по следните задачи:"); }

}  // namespace lesson
