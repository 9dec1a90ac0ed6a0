#pragma once
// The check of a whole class's answers, in the background: the answers are checked side by side on
// the machine's cores, each finished one is reported, and the whole check can be stopped.

#include "checking/answer_check.h"

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace lesson::checking {

struct AnswerToCheck {
  int task = 0;
  std::string text;  // UTF-8
};

// Called after each answer's check, from the thread that checked it (one call at a time): how many
// answers are checked and how many there are in all.
using CheckProgress = std::function<void(std::size_t done, std::size_t total)>;

// Checks every answer; the results are in the answers' order. `workers` 0 means one per core. Once
// `stop` is requested, the checks that run end at once and the rest are not started; their results
// say so.
std::vector<CheckResult> CheckAnswers(const std::vector<AnswerToCheck>& answers, const CheckOptions& options = {},
                                      const CheckProgress& progress = {}, std::stop_token stop = {},
                                      unsigned workers = 0);

}  // namespace lesson::checking
