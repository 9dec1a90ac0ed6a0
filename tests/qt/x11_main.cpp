// Entry point of the tests that need a real X server: starts an Xvfb of its own on a free display and
// runs the tests on Qt's X platform. Without Xvfb (or when only listing the tests) it runs on the
// offscreen platform, where those tests skip themselves.
#include "x11_session.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lesson::testing {

bool OnRealXServer() { return std::getenv("LESSON_TEST_XVFB") != nullptr; }

}  // namespace lesson::testing

namespace {

// The first display number from `from` up that no X server holds: neither its lock file nor its socket
// exists (the rule of every virtual display of the tests and scripts).
int FreeDisplay(int from) {
  for (int number = from; number < from + 200; ++number) {
    const std::string n = std::to_string(number);
    if (access(("/tmp/.X" + n + "-lock").c_str(), F_OK) != 0 && access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) != 0)
      return number;
  }
  return -1;
}

// Starts `Xvfb :N -displayfd` on display N and returns its pid, with DISPLAY set; 0 when it did not start.
pid_t StartXvfbOn(int number) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  const std::string name = ":" + std::to_string(number);
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb",      name.c_str(), "-screen",    "0",        "1280x1024x24",
                        "-nolisten", "tcp",        "-displayfd", fd.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string display;
  char c;
  while (!failed && read(fds[0], &c, 1) == 1 && c != '\n') display += c;
  close(fds[0]);
  if (failed || display.empty()) {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    return 0;
  }
  setenv("DISPLAY", (":" + display).c_str(), 1);
  return pid;
}

// An Xvfb on the first free display from LESSON_TEST_DISPLAY_BASE (default 20) up; when another
// program takes that number first, the next free one. Its pid, or 0.
pid_t StartXvfb() {
  const char* base = std::getenv("LESSON_TEST_DISPLAY_BASE");
  int from = base && *base ? std::atoi(base) : 20;
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int number = FreeDisplay(from);
    if (number < 0) return 0;
    if (const pid_t pid = StartXvfbOn(number)) return pid;
    from = number + 1;
  }
  return 0;
}

bool Listing(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  pid_t server = 0;
  if (!Listing(argc, argv)) server = StartXvfb();
  if (server) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("LESSON_TEST_XVFB", "1", 1);
  } else {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  int result = 0;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  if (server) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
  }
  return result;
}
