/*
 * Runs a shell command in a forked child under given ids, and tests through it whether a program
 * is executable.
 */
#include "support/run_as.h"

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lesson::testing {

int RunShellAs(std::uint32_t id, const std::vector<std::uint32_t>& groups, const std::string& command) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    // Without root, the ids are ignored and the command runs as the current user.
    if (::getuid() == 0) {
      const std::vector<gid_t> list(groups.begin(), groups.end());
      // Groups come first: after setuid gives up root, they could no longer be changed.
      if (::setgroups(list.size(), list.data()) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) ::_exit(126);
    }
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool MayRunAs(std::uint32_t id, const std::string& program) {
  std::string quoted = "'";
  // Each quote closes, escapes and reopens the string: a'b becomes 'a'\''b'.
  for (const char c : program) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return RunShellAs(id, {}, "test -x " + quoted + "'") == 0;
}

}  // namespace lesson::testing
