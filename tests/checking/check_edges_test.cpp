// What the check says when its tools are missing, and that it leaves nothing behind, whatever the
// program made of its folder.
#include "checking/answer_check.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace lesson::checking {
namespace {

namespace fs = std::filesystem;

TEST(MissingTools, SaysWhatToInstall) {
  EXPECT_EQ(MissingToolsText({}), "");
  EXPECT_EQ(MissingToolsText({"gcc", "g++", "bwrap"}),
            "за проверката на програмите липсва gcc, g++, bwrap; инсталирайте с „sudo apt install gcc g++ bubblewrap“");
  EXPECT_EQ(MissingToolsText({"bwrap"}),
            "за проверката на програмите липсва bwrap; инсталирайте с „sudo apt install bubblewrap“");
}

// Without compilers on the PATH the answer is not compiled and its result says what is missing.
TEST(MissingTools, AnAnswerIsNotCheckedWithoutACompiler) {
  const testing::TemporaryFolder empty("no-compilers");
  const char* old = std::getenv("PATH");
  const std::optional<std::string> path = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("PATH", empty.path().c_str(), 1);
  const std::vector<std::string> missing = MissingTools();
  const CheckResult result = CheckAnswer(2, "#include <stdio.h>\nint main(void) { return 0; }\n");
  const std::string text = ResultText(result);
  path ? setenv("PATH", path->c_str(), 1) : unsetenv("PATH");
  EXPECT_EQ(missing.front(), "gcc");
  EXPECT_EQ(result.verdict, Verdict::kMissingTools);
  EXPECT_EQ(text.rfind("не е проверен: за проверката на програмите липсва gcc, g++", 0), 0u) << text;
}

TEST(CheckLeftovers, NothingStaysInTheWorkFolder) {
  if (!CanSandbox()) GTEST_SKIP() << "bubblewrap cannot make its namespaces here";
  const testing::TemporaryFolder work("check-work");
  CheckOptions options;
  options.workFolder = work.path();
  fs::permissions(work.path(),
                  fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);  // for root's nobody
  // A folder it can no longer enter or change, a link out of its folder, a file it cannot read.
  const std::string program =
      "#include <stdio.h>\n#include <sys/stat.h>\n#include <unistd.h>\n"
      "int main(void)\n{\n"
      "    mkdir(\"zaklyuchena\", 0700);\n"
      "    mkdir(\"zaklyuchena/vatre\", 0700);\n"
      "    fclose(fopen(\"zaklyuchena/vatre/fail.txt\", \"w\"));\n"
      "    chmod(\"zaklyuchena/vatre\", 0);\n"
      "    chmod(\"zaklyuchena\", 0);\n"
      "    symlink(\"/\", \"koren\");\n"
      "    fclose(fopen(\"skrit.txt\", \"w\"));\n"
      "    chmod(\"skrit.txt\", 0);\n"
      "    return 0;\n}\n";
  const CheckResult result = CheckAnswer(3, program, options);
  EXPECT_EQ(result.verdict, Verdict::kCases) << ResultText(result);
  EXPECT_TRUE(fs::is_empty(work.path()));
}

}  // namespace
}  // namespace lesson::checking
