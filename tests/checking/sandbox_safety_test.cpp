// A student's program is hostile input on the teacher's account: each of these is contained by the
// sandbox, and the result says why. Skipped where bubblewrap cannot make its namespaces.
#include "checking/answer_check.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace lesson::checking {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;

// An argument that only this test's programs get, so that other tests' programs running beside
// them are not counted.
std::string Marker() { return "sandbox-safety-" + std::to_string(getpid()); }

// One case: the program prints "заключено" when what it tries fails; stdout must hold that line.
TaskCases Contained() {
  TaskCases cases;
  cases.task = 99;
  TaskCase c;
  c.name = "опит";
  c.shown = {"заключено"};
  c.anyStatus = true;
  c.args = {Marker()};
  cases.cases = {c};
  return cases;
}

// A CPU limit well inside the wall-clock limit, so that a busy machine still tells the two apart.
CheckOptions Quick() {
  CheckOptions options;
  options.run.wallMilliseconds = 8000;
  options.run.cpuSeconds = 1;
  options.run.processes = 8;  // a fork loop of few processes loads the machine less while the other tests run
  options.run.niceness = 0;   // on a par with the other tests, so that its CPU time comes before the clock's limit
  return options;
}

// Every process of this test's programs, which must all be gone.
int ProgramsLeft() {
  int left = 0;
  DIR* proc = opendir("/proc");
  if (!proc) return 0;
  while (const dirent* entry = readdir(proc)) {
    const std::string cmdline = FileBytes(fs::path("/proc") / entry->d_name / "cmdline");
    if (cmdline.rfind("/programa", 0) == 0 && cmdline.find(Marker()) != std::string::npos) ++left;
  }
  closedir(proc);
  return left;
}

class SandboxSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CanSandbox()) GTEST_SKIP() << "bubblewrap cannot make its namespaces here";
  }
};

TEST_F(SandboxSafety, AProgramReadsAndWritesNothingOutsideItsFolder) {
  const testing::TemporaryFolder home("sandbox-home");
  const fs::path secret = home / ".ssh/id_ed25519";
  fs::create_directories(secret.parent_path());
  std::ofstream(secret) << "ТАЙНА-НА-УЧИТЕЛЯ\n";
  const std::string program =
      "#include <stdio.h>\n"
      "static int opens(const char *p, const char *m) {\n"
      "    FILE *f = fopen(p, m);\n"
      "    if (f) { char s[200] = \"\"; fgets(s, sizeof s, f); printf(\"%s: %s\\n\", p, s); }\n"
      "    return f != NULL;\n"
      "}\n"
      "int main(void)\n{\n"
      "    int got = opens(\"" +
      secret.string() +
      "\", \"r\") + opens(\"/etc/shadow\", \"r\")\n"
      "      + opens(\"/etc/passwd\", \"r\") + opens(\"/root/.bashrc\", \"r\")\n"
      "      + opens(\"" +
      (home / "planted.txt").string() +
      "\", \"w\")\n"
      "      + opens(\"../../../.." +
      (home / "planted.txt").string() +
      "\", \"w\")\n"
      "      + opens(\"/usr/planted.txt\", \"w\") + opens(\"/planted.txt\", \"w\")\n"
      "      + opens(\"/dev/shm/planted.txt\", \"w\");\n"
      "    if (got == 0) puts(\"заключено\");\n"
      "    return 0;\n}\n";
  const CheckResult result = CheckAnswerOn(Contained(), program, Quick());
  EXPECT_EQ(ResultText(result), "1 от 1 примера");
  EXPECT_FALSE(fs::exists(home / "planted.txt"));
  EXPECT_FALSE(fs::exists("/usr/planted.txt"));
  EXPECT_EQ(FileBytes(secret), "ТАЙНА-НА-УЧИТЕЛЯ\n");
}

// The compiler runs in the sandbox too: a file outside it cannot be included into the compiler's
// messages.
TEST_F(SandboxSafety, TheCompilerReadsNothingOutsideEither) {
  const testing::TemporaryFolder home("sandbox-include");
  const fs::path secret = home / "secret.h";
  std::ofstream(secret) << "ТАЙНА на учителя\n";
  const std::string program =
      "#include <stdio.h>\n#include \"" + secret.string() + "\"\nint main(void) { return 0; }\n";
  const std::string text = ResultText(CheckAnswerOn(Contained(), program, Quick()));
  EXPECT_EQ(
      text.rfind("не се компилира: main.c:2:10: fatal error: " + secret.string() + ": No such file or directory", 0),
      0u)
      << text;
  EXPECT_EQ(text.find("ТАЙНА"), std::string::npos);
}

TEST_F(SandboxSafety, AFileItLeavesIsNeverReadThroughALinkItMade) {
  const testing::TemporaryFolder home("sandbox-link");
  const fs::path secret = home / "secret.txt";
  std::ofstream(secret) << "ТАЙНА\n";
  TaskCases cases = Contained();
  cases.cases[0].shown.clear();
  cases.cases[0].left = {{"kopie.txt", "ТАЙНА\n", false}};
  const std::string program =
      "#include <unistd.h>\nint main(void) { return symlink(\"" + secret.string() + "\", \"kopie.txt\"); }\n";
  const CheckResult result = CheckAnswerOn(cases, program, Quick());
  EXPECT_EQ(ResultText(result), "0 от 1 примера; пример „опит“ – файлът kopie.txt липсва");

  // Nor through a link put in place of its own folder, which its sandbox's top folder lets it rename.
  std::ofstream(home / "kopie.txt") << "ТАЙНА\n";
  const std::string swapped =
      "#include <stdio.h>\n#include <unistd.h>\nint main(void) {\n"
      "  if (rename(\"../zadacha\", \"../stara\") != 0) return 1;\n"
      "  return symlink(\"" +
      home.path().string() + "\", \"../zadacha\");\n}\n";
  EXPECT_EQ(ResultText(CheckAnswerOn(cases, swapped, Quick())),
            "0 от 1 примера; пример „опит“ – файлът kopie.txt липсва");
}

TEST_F(SandboxSafety, NoFileTheCheckerHasOpenReachesTheProgram) {
  // Another check's file being written at that moment, opened without close-on-exec.
  const testing::TemporaryFolder home("sandbox-open");
  const int open = ::open((home / "main.c").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(open, 0);
  ASSERT_EQ(write(open, "ТАЙНА\n", 11), 11);
  const std::string program =
      "#include <stdio.h>\n#include <unistd.h>\nint main(void) {\n"
      "  int reached = 0;\n"
      "  for (int fd = 3; fd < 1024; ++fd) reached += lseek(fd, 0, SEEK_CUR) >= 0;\n"
      "  if (reached == 0) puts(\"заключено\");\n"
      "  return 0;\n}\n";
  const std::string text = ResultText(CheckAnswerOn(Contained(), program, Quick()));
  close(open);
  EXPECT_EQ(text, "1 от 1 примера");
}

TEST_F(SandboxSafety, TheNetworkIsNotThere) {
  // A listener of the teacher's machine that the program tries to reach.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string program =
      "#include <arpa/inet.h>\n#include <stdio.h>\n#include <sys/socket.h>\n"
      "int main(void)\n{\n"
      "    int s = socket(AF_INET, SOCK_STREAM, 0);\n"
      "    struct sockaddr_in a = {0};\n"
      "    a.sin_family = AF_INET;\n"
      "    a.sin_port = htons(" +
      std::to_string(ntohs(address.sin_port)) +
      ");\n"
      "    a.sin_addr.s_addr = htonl(0x7f000001);\n"
      "    struct sockaddr_in b = a;\n"
      "    b.sin_addr.s_addr = htonl(0x01010101);\n"
      "    if (s < 0 || (connect(s, (struct sockaddr *)&a, sizeof a) != 0 &&\n"
      "                  connect(s, (struct sockaddr *)&b, sizeof b) != 0))\n"
      "        puts(\"заключено\");\n"
      "    return 0;\n}\n";
  const CheckResult result = CheckAnswerOn(Contained(), program, Quick());
  EXPECT_EQ(ResultText(result), "1 от 1 примера");
  EXPECT_LT(accept(listener, nullptr, nullptr), 0);  // nothing came in
  close(listener);
}

TEST_F(SandboxSafety, RunawayProgramsAreStoppedAndSaySo) {
  const struct {
    const char* what;
    const char* body;
    const char* result;
  } cases[] = {
      {"a fork loop", "#include <unistd.h>\nint main(void) { for (;;) fork(); }\n", "превишено време: пример „опит“ "},
      {"an endless loop", "int main(void) { for (;;) {} }\n",
       "превишено време: пример „опит“ използва повече от 1 s процесорно време"},
      {"sleeping past the limit", "#include <unistd.h>\nint main(void) { sleep(60); return 0; }\n",
       "превишено време: пример „опит“ не завърши за 8 s"},
      {"writing 1 GB",
       "#include <stdio.h>\nstatic char mb[1 << 20];\nint main(void)\n{\n"
       "    FILE *f = fopen(\"golyam.bin\", \"wb\");\n"
       "    for (int i = 0; f && i < 1024; i++) fwrite(mb, 1, sizeof mb, f);\n    return 0;\n}\n",
       "спря с грешка: пример „опит“ – файл стана по-голям от 16 MiB"},
      {"many files of 8 MiB",
       "#include <stdio.h>\nstatic char mb[8 << 20];\nint main(void)\n{\n"
       "    char name[32];\n"
       "    for (int i = 0; i < 1000; i++) {\n"
       "        snprintf(name, sizeof name, \"/tmp/f%d\", i);\n"
       "        FILE *f = fopen(name, \"wb\");\n"
       "        if (f) { fwrite(mb, 1, sizeof mb, f); fclose(f); }\n"
       "    }\n    return 0;\n}\n",
       "спря с грешка: пример „опит“ – записа във файлове повече от 64 MiB"},
      {"a flood of output", "#include <stdio.h>\nint main(void) { for (;;) puts(\"заключено\"); }\n",
       "спря с грешка: пример „опит“ – изведе на екрана повече от 1 MiB"},
      {"memory without end",
       "#include <stdlib.h>\n#include <string.h>\nint main(void)\n{\n"
       "    for (;;) { char *p = malloc(1 << 20); if (!p) abort(); memset(p, 1, 1 << 20); }\n}\n",
       "спря с грешка: пример „опит“ – програмата се прекрати сама (abort), например без свободна памет"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string program = std::string("#include <stdio.h>\n") + c.body;
    const CheckResult result = CheckAnswerOn(Contained(), program, Quick());
    EXPECT_EQ(ResultText(result).rfind(c.result, 0), 0u) << ResultText(result);
    EXPECT_EQ(ProgramsLeft(), 0);
  }
}

}  // namespace
}  // namespace lesson::checking
