#pragma once
// The check of one answer: whether it is a program, whether it compiles (gcc for C17, g++ for C++17,
// warnings on) and how it runs on its task's cases, each in a sandbox of its own (sandbox.h).

#include "checking/program_text.h"
#include "checking/sandbox.h"
#include "checking/task_cases.h"

#include <filesystem>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace lesson::checking {

enum class Verdict {
  kNotProgram,    // plainly not a program; not compiled
  kNoCases,       // the task has no cases: its answer is not checked
  kNotCompiled,   // the compiler refused it
  kCases,         // it ran on every case: `passed` of `total` gave what they should
  kTimeLimit,     // a case ran out of time (wall clock or CPU)
  kCrashed,       // a case ended by a signal, or printed more than the output limit
  kMissingTools,  // gcc, g++ or bubblewrap is missing
  kStopped,       // the check was stopped before its end
};

struct CheckResult {
  Verdict verdict = Verdict::kNoCases;
  int passed = 0, total = 0;
  NotProgram notProgram = NotProgram::kIsProgram;
  std::string caseName;  // the case the detail is about
  std::string detail;    // the compiler's first message, the first difference, why it stopped (UTF-8)
};

struct CheckOptions {
  bool sandboxed = true;  // off only for trusted programs: the reference solutions, the benchmark's floor
  Limits run;             // each case's limits
  Limits compile = {.cpuSeconds = 20,
                    .memoryBytes = 2LL << 30,
                    .processes = 64,
                    .fileBytes = 256LL << 20,
                    .diskBytes = 1LL << 30,
                    .outputBytes = 1 << 20,
                    .wallMilliseconds = 60000};
  // Where each check makes its temporary folder; empty: the system's. Run as root, the sandbox runs
  // as nobody, who must be able to pass through it.
  std::filesystem::path workFolder;
};

// Checks the answer (UTF-8) to one of the lesson's tasks on the task's embedded cases.
CheckResult CheckAnswer(int task, std::string_view answer, const CheckOptions& options = {}, std::stop_token stop = {});
// The same on the cases given.
CheckResult CheckAnswerOn(const TaskCases& cases, std::string_view answer, const CheckOptions& options = {},
                          std::stop_token stop = {});

// The result as the teacher reads it (UTF-8, Bulgarian): "не се компилира: …", "3 от 4 примера: …",
// "превишено време: …", "спря с грешка: …" and the others.
std::string ResultText(const CheckResult& result);

// The programs the check needs that the machine lacks: "gcc", "g++", "bwrap".
std::vector<std::string> MissingTools();
// What to install for them (UTF-8, Bulgarian); empty when nothing is missing.
std::string MissingToolsText(const std::vector<std::string>& missing);

}  // namespace lesson::checking
