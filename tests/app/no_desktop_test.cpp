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

ProgramRun RunProgram(const std::string& program, const std::string& environment) {
  // The program's error output is read; it runs in a home of its own, removed afterwards.
  const std::string command =
      "h=$(mktemp -d) && cd \"$h\" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
      "HOME=\"$h\" " +
      environment + " '" + program + "' 2>&1; s=$?; cd / && rm -rf \"$h\"; exit $s";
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

}  // namespace
