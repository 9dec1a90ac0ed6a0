#pragma once
// Runs a command on a folder of its own: inside bubblewrap (no network, a read-only system, no home,
// the folder as its only writable place, its "tmp" the sandbox's /tmp) or, for programs that are
// trusted (the benchmark's floor, the tests' reference solutions), straight on the machine. Either
// way the command gets limits on CPU time, memory, file size and output, and a wall-clock limit,
// after which its whole process group is killed; it runs with a nice value of 10. In the sandbox it
// also gets a limit on processes and on what it writes in all, and its own process namespace, which
// ends with it.

#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

namespace lesson::checking {

// Where the command's folder lies inside the sandbox.
inline constexpr const char* kSandboxFolder = "/urok";

struct Limits {
  int cpuSeconds = 2;
  long long memoryBytes = 256LL << 20;  // address space
  int processes = 64;
  long long fileBytes = 16LL << 20;  // the largest file it may write
  long long diskBytes = 64LL << 20;  // all it may write in its folder, its temporary folder included
  std::size_t outputBytes = 1 << 20;
  int wallMilliseconds = 5000;
  int niceness = 10;  // below the teacher's own programs, so that the desktop stays usable
};

struct RunRequest {
  std::filesystem::path program;  // the program to run (a path of the system, or bound as /programa)
  bool bindProgram = false;       // bind `program` read-only at /programa inside the sandbox
  std::vector<std::string> args;
  std::filesystem::path folder;  // writable; kSandboxFolder inside the sandbox
  std::string workingFolder;     // the current folder, relative to `folder` ("" for itself)
  std::string input;             // the standard input
  Limits limits;
  bool sandboxed = true;
};

struct RunOutcome {
  enum class End { kExited, kSignalled, kTimedOut, kOutputTooLong, kDiskFull, kStopped, kNotStarted };
  End end = End::kNotStarted;
  int status = -1;        // the exit status, or the signal's number
  bool cpuLimit = false;  // the time that ran out was the CPU time
  std::string out;        // the standard output, at most the output limit
  std::string err;        // the standard error, at most 64 KiB
  std::string trouble;    // why it did not start (UTF-8)
};

// Runs the request and waits for its end, the wall-clock limit or `stop`.
RunOutcome Run(const RunRequest& request, std::stop_token stop = {});

// Whether bubblewrap is there and may make its namespaces on this machine (found out once).
bool CanSandbox();

// The folder's whole contents removed, the folder too; folders the program made unreadable included.
void RemoveFolder(const std::filesystem::path& folder);

}  // namespace lesson::checking
