#pragma once
// lesson-settings collect --check: each collected answer that is a program compiled and run on its
// task's cases in a sandbox (src/checking), one line of result per answer.

#include "checking/class_check.h"
#include "tools/class_answers.h"

#include <cstdio>
#include <string>

namespace lesson::tool {

// The results of checking every answer of `answers`, one line each: student, time, task and the
// result's text, after a line on what to install when a compiler or the sandbox is missing. The same
// text for the same task (an answer file and the summary holding it) is checked once; each finished
// check is reported to `progress`.
std::string CheckedAnswersReport(const ClassAnswers& answers, const checking::CheckOptions& options = {},
                                 const checking::CheckProgress& progress = {});

// The progress of the check as a line on a terminal's standard error, rewritten in place.
checking::CheckProgress TerminalProgress(std::FILE* terminal);

}  // namespace lesson::tool
