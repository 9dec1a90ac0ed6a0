#include "checking/sandbox.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

namespace lesson::checking {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kBwrap = "/usr/bin/bwrap";
constexpr const char* kPrlimit = "/usr/bin/prlimit";
constexpr std::size_t kLongestError = 64 << 10;

// The sandbox's view of the system: /usr and the usual top folders read-only, the dynamic linker's
// cache, and nothing of /etc, /home, /root, /var or /run.
std::vector<std::string> SandboxArguments(const RunRequest& r) {
  std::vector<std::string> a = {
      kBwrap, "--unshare-all", "--unshare-user", "--die-with-parent", "--new-session", "--cap-drop", "ALL", "--ro-bind",
      "/usr", "/usr"};
  for (const char* top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
    std::error_code error;
    const auto status = fs::symlink_status(top, error);
    if (error) continue;
    if (fs::is_symlink(status)) {
      const fs::path target = fs::read_symlink(top, error);
      if (!error) a.insert(a.end(), {"--symlink", target.string(), top});
    } else if (fs::is_directory(status)) {
      a.insert(a.end(), {"--ro-bind", top, top});
    }
  }
  // Nothing writable but the folder: the sandbox's own root and /dev (with /dev/shm) are made read-only,
  // and /tmp is the folder's "tmp", so that all it writes is on the disk and counted.
  a.insert(a.end(), {"--ro-bind-try",
                     "/etc/ld.so.cache",
                     "/etc/ld.so.cache",
                     "--ro-bind-try",
                     "/etc/alternatives",
                     "/etc/alternatives",
                     "--dev",
                     "/dev",
                     "--remount-ro",
                     "/dev",
                     "--proc",
                     "/proc",
                     "--bind",
                     (r.folder / "tmp").string(),
                     "/tmp",
                     "--bind",
                     r.folder.string(),
                     kSandboxFolder,
                     "--chdir",
                     r.workingFolder.empty() ? std::string(kSandboxFolder)
                                             : std::string(kSandboxFolder) + "/" + r.workingFolder});
  std::string program = r.program.string();
  if (r.bindProgram) {
    a.insert(a.end(), {"--ro-bind", program, "/programa"});
    program = "/programa";
  }
  a.insert(a.end(), {"--remount-ro", "/", "--clearenv", "--setenv", "PATH", "/usr/bin:/bin", "--setenv", "HOME",
                     kSandboxFolder, "--setenv", "LANG", "C.UTF-8", "--setenv", "TMPDIR", "/tmp", "--"});
  // The process limit counts the processes of the sandbox's own user namespace, so it is set inside.
  a.insert(a.end(), {kPrlimit, "--nproc=" + std::to_string(r.limits.processes), "--", program});
  a.insert(a.end(), r.args.begin(), r.args.end());
  return a;
}

// The hard limit a little above the soft one, so that running out of CPU time is a SIGXCPU and can be
// told from the other ends.
void SetLimit(int resource, rlim_t value, rlim_t above = 0) {
  const struct rlimit limit = {value, value + above};
  setrlimit(resource, &limit);
}

// The account a sandbox runs as when the check runs as root: root's processes escape the process
// limit, and its files would be the program's to read.
constexpr uid_t kNobody = 65534;

// Gives the folder and everything in it to kNobody, when the check runs as root.
void HandOver(const fs::path& folder) {
  if (geteuid() != 0) return;
  std::error_code error;
  lchown(folder.c_str(), kNobody, kNobody);
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error))
    lchown(it->path().c_str(), kNobody, kNobody);
}

// The bytes a folder's files take on the disk, links and all. A folder the program made that cannot be
// read (its own rights taken away) hides what it holds, so it counts as over every limit.
long long DiskUse(const fs::path& folder) {
  long long bytes = 0;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    struct stat info = {};
    if (lstat(it->path().c_str(), &info) == 0) bytes += static_cast<long long>(info.st_blocks) * 512;
  }
  return error == std::errc::permission_denied ? std::numeric_limits<long long>::max() : bytes;
}

struct Pipe {
  int read = -1, write = -1;
  bool Open() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
  void Close() {
    for (int* fd : {&read, &write})
      if (*fd >= 0) {
        close(*fd);
        *fd = -1;
      }
  }
};

}  // namespace

RunOutcome Run(const RunRequest& request, std::stop_token stop) {
  RunOutcome outcome;
  const std::vector<std::string> arguments = request.sandboxed ? SandboxArguments(request) : [&] {
    std::vector<std::string> a = {request.program.string()};
    a.insert(a.end(), request.args.begin(), request.args.end());
    return a;
  }();
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "HOME=" + request.folder.string()};
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const std::string workingFolder = (request.folder / request.workingFolder).string();

  const int input = memfd_create("input", MFD_CLOEXEC);
  Pipe out, err;
  if (input < 0 || !out.Open() || !err.Open()) {
    outcome.trouble = std::string("не може да се подготви пускането: ") + std::strerror(errno);
    if (input >= 0) close(input);
    out.Close();
    err.Close();
    return outcome;
  }
  for (std::size_t done = 0; done < request.input.size();) {
    const ssize_t n = write(input, request.input.data() + done, request.input.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  lseek(input, 0, SEEK_SET);

  const Limits& limits = request.limits;
  std::error_code error;
  if (request.sandboxed) fs::create_directory(request.folder / "tmp", error);
  const bool dropRoot = request.sandboxed && geteuid() == 0;
  if (dropRoot) HandOver(request.folder);
  const pid_t child = fork();
  if (child == 0) {
    // Only calls that are safe after fork() in a program with threads.
    setpgid(0, 0);
    dup2(input, 0);
    dup2(out.write, 1);
    dup2(err.write, 2);
    // Nothing else this process has open reaches the program: not another check's files, which the
    // other workers write at the same time without close-on-exec.
    if (close_range(3, ~0U, 0) != 0)
      for (int fd = 3; fd < 4096; ++fd) close(fd);
    if (dropRoot && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(126);
    SetLimit(RLIMIT_CPU, static_cast<rlim_t>(limits.cpuSeconds), 1);
    SetLimit(RLIMIT_AS, static_cast<rlim_t>(limits.memoryBytes));
    SetLimit(RLIMIT_FSIZE, static_cast<rlim_t>(limits.fileBytes));
    SetLimit(RLIMIT_CORE, 0);
    SetLimit(RLIMIT_NOFILE, 128);  // open files hold memory a disk limit does not see
    setpriority(PRIO_PROCESS, 0, limits.niceness);
    if (chdir(workingFolder.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(input);
  close(out.write);
  close(err.write);
  out.write = err.write = -1;
  if (child < 0) {
    outcome.trouble = std::string("не може да се пусне: ") + std::strerror(errno);
    out.Close();
    err.Close();
    return outcome;
  }
  setpgid(child, child);  // also here, so that the group exists before the kill below, whoever runs first

  const auto deadline = Clock::now() + std::chrono::milliseconds(limits.wallMilliseconds);
  bool timedOut = false, tooLong = false, stopped = false, diskFull = false;
  auto nextLook = Clock::now();
  int status = 0;
  bool ended = false;
  char buffer[16384];
  while (true) {
    if (Clock::now() >= deadline) timedOut = true;
    if (stop.stop_requested()) stopped = true;
    if (Clock::now() >= nextLook) {
      diskFull = DiskUse(request.folder) > limits.diskBytes;
      nextLook = Clock::now() + std::chrono::milliseconds(100);
    }
    if (timedOut || stopped || tooLong || diskFull) break;
    if (out.read < 0 && err.read < 0) {
      const pid_t done = waitpid(child, &status, WNOHANG);
      if (done == child) {
        ended = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    struct pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
    const int ready = poll(fds, 2, 50);
    if (ready < 0 && errno != EINTR) break;
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
      if (n <= 0) {
        (k == 0 ? out : err).Close();
        continue;
      }
      std::string& into = k == 0 ? outcome.out : outcome.err;
      const std::size_t room = (k == 0 ? limits.outputBytes : kLongestError) - into.size();
      into.append(buffer, std::min(room, static_cast<std::size_t>(n)));
      if (k == 0 && static_cast<std::size_t>(n) > room) tooLong = true;
    }
  }
  // Whatever is left of the group goes; in the sandbox its process namespace ends with bubblewrap.
  kill(-child, SIGKILL);
  if (!ended) waitpid(child, &status, 0);
  // Every process of the sandbox holds the output pipes it inherited: their end says that all are gone.
  const auto gone = Clock::now() + std::chrono::seconds(5);
  while ((out.read >= 0 || err.read >= 0) && Clock::now() < gone) {
    struct pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
    if (poll(fds, 2, 50) < 0 && errno != EINTR) break;
    for (int k = 0; k < 2; ++k)
      if (fds[k].fd >= 0 && (fds[k].revents & (POLLIN | POLLHUP | POLLERR)) &&
          read(fds[k].fd, buffer, sizeof buffer) <= 0)
        (k == 0 ? out : err).Close();
  }
  out.Close();
  err.Close();

  if (stopped) {
    outcome.end = RunOutcome::End::kStopped;
  } else if (timedOut) {
    outcome.end = RunOutcome::End::kTimedOut;
  } else if (tooLong) {
    outcome.end = RunOutcome::End::kOutputTooLong;
  } else if (diskFull) {
    outcome.end = RunOutcome::End::kDiskFull;
  } else if (WIFSIGNALED(status)) {
    outcome.end = RunOutcome::End::kSignalled;
    outcome.status = WTERMSIG(status);
  } else {
    outcome.end = RunOutcome::End::kExited;
    outcome.status = WEXITSTATUS(status);
    // bubblewrap ends with 128 + the signal when its program was killed by one.
    if (request.sandboxed && outcome.status > 128 && outcome.status < 128 + 65) {
      outcome.end = RunOutcome::End::kSignalled;
      outcome.status -= 128;
    }
  }
  if (outcome.end == RunOutcome::End::kSignalled && outcome.status == SIGXCPU) {
    outcome.end = RunOutcome::End::kTimedOut;
    outcome.cpuLimit = true;
  }
  return outcome;
}

bool CanSandbox() {
  static std::once_flag once;
  static bool can = false;
  std::call_once(once, [] {
    if (access(kBwrap, X_OK) != 0 || access(kPrlimit, X_OK) != 0) return;
    char folder[] = "/tmp/lesson-sandbox-XXXXXX";
    if (!mkdtemp(folder)) return;
    RunRequest request;
    request.program = "/usr/bin/true";
    request.folder = folder;
    request.limits.wallMilliseconds = 10000;
    const RunOutcome outcome = Run(request);
    can = outcome.end == RunOutcome::End::kExited && outcome.status == 0;
    RemoveFolder(folder);
  });
  return can;
}

void RemoveFolder(const fs::path& folder) {
  std::error_code error;
  // A folder the program made unreadable or unwritable: give its owner the rights back, then again;
  // each round reaches one level deeper.
  for (int round = 0; round < 8; ++round) {
    error.clear();
    fs::remove_all(folder, error);
    if (!error || !fs::exists(fs::symlink_status(folder, error))) return;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
      if (it->is_directory(error) && !it->is_symlink(error))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
  }
}

}  // namespace lesson::checking
