// The lesson program and the settings window started where there is no desktop, or where the desktop
// named does not answer, end with a Bulgarian reason rather than Qt's own abort.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct ProgramRun {
  int status = -1;
  std::string output;
};

// `arguments` are shell words; `streams` says which output is read (by default both).
ProgramRun RunProgram(const std::string& program, const std::string& environment, const std::string& arguments = "",
                      const std::string& streams = "2>&1") {
  // The program runs in a home of its own, removed afterwards; one that shows a window on the
  // offscreen platform is ended after a while (status 124).
  const std::string command =
      "h=$(mktemp -d) && cd \"$h\" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
      "HOME=\"$h\" " +
      environment + " timeout 30 '" + program + "' " + arguments + " " + streams +
      "; s=$?; cd / && rm -rf \"$h\"; exit $s";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST(NoDesktop, TheProgramEndsWithStatusOneAndSaysWhy) {
  const struct {
    const char* program;
    const char* said;
  } programs[] = {
      {LESSON_PROGRAM, "lesson: Няма работен плот, на който да се покаже урокът: "},
      {EDITOR_PROGRAM, "lesson-settings: Няма работен плот, на който да се покаже прозорецът с настройките: "}};
  for (const auto& p : programs) {
    // No desktop named; X asked for and none named; an X server named that does not answer (ssh without
    // working X forwarding).
    for (const std::string environment :
         {"", "QT_QPA_PLATFORM=xcb", "DISPLAY=:1999", "QT_QPA_PLATFORM=xcb DISPLAY=:1999"}) {
      SCOPED_TRACE(std::string(p.program) + " " + environment);
      const ProgramRun run = RunProgram(p.program, environment);
      EXPECT_EQ(run.status, 1) << run.output;
      EXPECT_NE(run.output.find(p.said), std::string::npos) << run.output;
      EXPECT_EQ(run.output.find("Reinstalling"), std::string::npos) << "Qt itself had its say: " << run.output;
      EXPECT_EQ(run.output.find("qt.qpa"), std::string::npos) << "Qt itself had its say: " << run.output;
      if (environment.find(":1999") != std::string::npos) {
        EXPECT_NE(run.output.find("X сървърът „:1999“ (DISPLAY) не отговаря"), std::string::npos) << run.output;
      }
    }
  }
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
