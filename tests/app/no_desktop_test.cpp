// The lesson program started where there is no desktop ends with a Bulgarian reason, before Qt starts.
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

ProgramRun RunLesson(const std::string& environment) {
  // The program's error output is read; it runs in a home of its own, removed afterwards.
  const std::string command =
      "h=$(mktemp -d) && cd \"$h\" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
      "HOME=\"$h\" " +
      environment + " '" LESSON_PROGRAM "' 2>&1; s=$?; cd / && rm -rf \"$h\"; exit $s";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST(NoDesktop, TheLessonEndsWithStatusOneAndSaysWhy) {
  for (const std::string environment : {"", "QT_QPA_PLATFORM=xcb"}) {
    SCOPED_TRACE(environment);
    const ProgramRun run = RunLesson(environment);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("lesson: Няма работен плот, на който да се покаже урокът: "), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Reinstalling"), std::string::npos) << "Qt itself had its say: " << run.output;
    EXPECT_EQ(run.output.find("qt.qpa"), std::string::npos) << "Qt itself had its say: " << run.output;
  }
}

}  // namespace
