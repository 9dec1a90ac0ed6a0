/*
 * Shares the answers among threads through one atomic counter: each worker takes the next index,
 * checks that answer and writes to that slot alone, so results need no lock and keep their order.
 */
#include "checking/class_check.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace lesson::checking {

std::vector<CheckResult> CheckAnswers(const std::vector<AnswerToCheck>& answers, const CheckOptions& options,
                                      const CheckProgress& progress, std::stop_token stop, unsigned workers) {
  std::vector<CheckResult> results(answers.size());
  // Answers never started keep this verdict after a stop.
  for (CheckResult& r : results) r.verdict = Verdict::kStopped;
  if (workers == 0) workers = std::max(1u, std::thread::hardware_concurrency());
  workers = static_cast<unsigned>(std::min<std::size_t>(workers, std::max<std::size_t>(answers.size(), 1)));
  std::atomic<std::size_t> next = 0;
  std::size_t done = 0;
  std::mutex reporting;
  const auto work = [&] {
    for (std::size_t k; !stop.stop_requested() && (k = next++) < answers.size();) {
      results[k] = CheckAnswer(answers[k].task, answers[k].text, options, stop);
      // Keeps the count and the callback in step, one report at a time.
      const std::lock_guard lock(reporting);
      ++done;
      if (progress) progress(done, answers.size());
    }
  };
  std::vector<std::jthread> threads;
  // Starts at 1 because the calling thread works too.
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  threads.clear();  // every worker joined before the results are handed over
  return results;
}

}  // namespace lesson::checking
