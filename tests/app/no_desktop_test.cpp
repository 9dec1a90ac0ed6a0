// The lesson program and the settings window started where there is no desktop, or where the desktop
// named does not answer, end with a Bulgarian reason rather than Qt's own abort.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct ProgramRun {
  int status = -1;
  std::string output;
};

// Starts the program; its output is read by Finish. `arguments` are shell words; `streams` says which
// output is read (by default both). It runs in a home of its own, removed afterwards, and is stopped
// after a minute (status 124) should it not end by itself (one that shows a window on the offscreen
// platform).
FILE* StartProgram(const std::string& program, const std::string& environment, const std::string& arguments = "",
                   const std::string& streams = "2>&1") {
  const std::string command =
      "h=$(mktemp -d) && cd \"$h\" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
      "HOME=\"$h\" " +
      environment + " timeout 60 '" + program + "' " + arguments + " " + streams +
      "; s=$?; cd / && rm -rf \"$h\"; exit $s";
  return popen(command.c_str(), "r");
}

ProgramRun Finish(FILE* pipe) {
  ProgramRun run;
  if (!pipe) return run;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

ProgramRun RunProgram(const std::string& program, const std::string& environment, const std::string& arguments = "",
                      const std::string& streams = "2>&1") {
  return Finish(StartProgram(program, environment, arguments, streams));
}

// A display that takes every connection and never answers: an X server's port on this machine's
// loopback (127.0.0.1:N is TCP port 6000 + N) and a Wayland socket in a folder of its own, both
// listening, and nobody accepting.
class SilentDisplays {
 public:
  SilentDisplays() {
    x_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    for (int number = 900; x_ >= 0 && number < 1100 && display_.empty(); ++number) {
      sockaddr_in address = {};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (bind(x_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && listen(x_, 8) == 0)
        display_ = "127.0.0.1:" + std::to_string(number);
    }
    char folder[] = "/tmp/silent-wayland-XXXXXX";
    if (mkdtemp(folder)) folder_ = folder;
    wayland_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string path = folder_ + "/wayland-0";
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (!folder_.empty() && wayland_ >= 0 &&
        bind(wayland_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && listen(wayland_, 8) == 0)
      waylandDisplay_ = path;
  }
  ~SilentDisplays() {
    if (x_ >= 0) close(x_);
    if (wayland_ >= 0) close(wayland_);
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  SilentDisplays(const SilentDisplays&) = delete;
  SilentDisplays& operator=(const SilentDisplays&) = delete;

  const std::string& display() const { return display_; }
  const std::string& waylandDisplay() const { return waylandDisplay_; }

 private:
  int x_ = -1, wayland_ = -1;
  std::string display_, waylandDisplay_, folder_;
};

TEST(NoDesktop, TheProgramEndsWithStatusOneAndSaysWhy) {
  const struct {
    const char* program;
    const char* said;
  } programs[] = {
      {LESSON_PROGRAM, "lesson: Няма работен плот, на който да се покаже урокът: "},
      {EDITOR_PROGRAM, "lesson-settings: Няма работен плот, на който да се покаже прозорецът с настройките: "}};
  for (const auto& p : programs) {
    // No desktop named; X asked for and none named; an X server named that does not answer (ssh without
    // working X forwarding); a Wayland display named that is not there.
    for (const std::string environment :
         {"", "QT_QPA_PLATFORM=xcb", "DISPLAY=:1999", "QT_QPA_PLATFORM=xcb DISPLAY=:1999",
          "XDG_RUNTIME_DIR=\"$h\" WAYLAND_DISPLAY=no-such-wayland-socket"}) {
      SCOPED_TRACE(std::string(p.program) + " " + environment);
      const ProgramRun run = RunProgram(p.program, environment);
      EXPECT_EQ(run.status, 1) << run.output;
      EXPECT_NE(run.output.find(p.said), std::string::npos) << run.output;
      EXPECT_EQ(run.output.find("Reinstalling"), std::string::npos) << "Qt itself had its say: " << run.output;
      EXPECT_EQ(run.output.find("qt.qpa"), std::string::npos) << "Qt itself had its say: " << run.output;
      // One message: nothing is said of a desktop that was never reached.
      EXPECT_EQ(run.output.find("Wayland без X сървър"), std::string::npos) << run.output;
      if (environment.find(":1999") != std::string::npos) {
        EXPECT_NE(run.output.find("X сървърът „:1999“ (DISPLAY) не отговаря"), std::string::npos) << run.output;
      }
    }
  }
}

TEST(NoDesktop, ADisplayThatNeverAnswersEndsTheStartWithStatusOneAndSaysWhy) {
  const SilentDisplays silent;
  ASSERT_FALSE(silent.display().empty()) << "no port of 127.0.0.1 from 6900 up could be listened on";
  ASSERT_FALSE(silent.waylandDisplay().empty()) << "no Wayland socket could be made";
  const struct {
    const char* program;
    std::string environment;
    const char* said;
  } runs[] = {
      {LESSON_PROGRAM, "DISPLAY=" + silent.display(),
       "lesson: Няма работен плот, на който да се покаже урокът: X сървърът „127.0.0.1:"},
      {EDITOR_PROGRAM, "DISPLAY=" + silent.display(),
       "lesson-settings: Няма работен плот, на който да се покаже прозорецът с настройките: X сървърът „127.0.0.1:"},
      {LESSON_PROGRAM, "WAYLAND_DISPLAY=" + silent.waylandDisplay(),
       "lesson: Няма работен плот, на който да се покаже урокът: Qt не може да се свърже"},
      {EDITOR_PROGRAM, "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=" + silent.waylandDisplay(),
       "lesson-settings: Няма работен плот, на който да се покаже прозорецът с настройките: Qt не може да се свърже"},
  };
  // All at once: each waits out the bound of its start.
  std::vector<FILE*> started;
  const auto start = std::chrono::steady_clock::now();
  for (const auto& r : runs) started.push_back(StartProgram(r.program, r.environment));
  for (std::size_t i = 0; i < started.size(); ++i) {
    SCOPED_TRACE(std::string(runs[i].program) + " " + runs[i].environment);
    const ProgramRun run = Finish(started[i]);
    EXPECT_EQ(run.status, 1) << "124: still waiting after a minute\n" << run.output;
    EXPECT_NE(run.output.find(runs[i].said), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("qt.qpa"), std::string::npos) << "Qt itself had its say: " << run.output;
    EXPECT_EQ(run.output.find("Wayland без X сървър"), std::string::npos) << run.output;
  }
  // The bound is ten seconds: the start waited it out rather than ending for some other reason.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(9));
}

// The lesson takes --help alone, on any desktop or none; any other argument, an option that Qt would
// take for its own among them, is refused with the usage before anything is shown or read.
TEST(LessonCommandLine, HelpPrintsTheUsageAndEverythingElseIsRefusedWithIt) {
  for (const char* environment : {"", "QT_QPA_PLATFORM=offscreen"}) {
    SCOPED_TRACE(environment);
    for (const char* help : {"--help", "-h"}) {
      const ProgramRun run = RunProgram(LESSON_PROGRAM, environment, help, "2>/dev/null");
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_TRUE(run.output.starts_with("Употреба: lesson [--help]\n")) << run.output;
    }
    const struct {
      const char* arguments;
      const char* named;
    } refused[] = {
        {"-stylesheet /dev/zero", "„-stylesheet“"},
        {"-platform offscreen", "„-platform“"},
        {"FOS9.UFG", "„FOS9.UFG“"},
        {"--help -display :0", "„-display“"},
        {"\"$(printf '\\033]0;x\\007')\"", "„\\x1B]0;x\\x07“"},  // a terminal's control sequence is shown, not sent
    };
    for (const auto& r : refused) {
      SCOPED_TRACE(r.arguments);
      // Both outputs: nothing goes to the standard output.
      const ProgramRun quiet = RunProgram(LESSON_PROGRAM, environment, r.arguments, "2>/dev/null");
      EXPECT_EQ(quiet.status, 2);
      EXPECT_EQ(quiet.output, "");
      const ProgramRun run = RunProgram(LESSON_PROGRAM, environment, r.arguments, "2>&1 >/dev/null");
      EXPECT_EQ(run.status, 2);
      EXPECT_EQ(run.output.find("lesson: урокът не приема параметъра "), 0u) << run.output;
      EXPECT_NE(run.output.find(r.named), std::string::npos) << run.output;
      EXPECT_NE(run.output.find("Употреба: lesson [--help]\n"), std::string::npos) << run.output;
    }
  }
}

}  // namespace
