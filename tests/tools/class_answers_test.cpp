// The class's answers gathered from folders that lesson runs wrote into, as "lesson-settings collect"
// does after a class.

#include "tools/class_answers.h"
#include "lesson/session.h"
#include "lesson/tavin.h"
#include "places/sha256.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "support/memory_files.h"
#include "support/run_as.h"
#include "support/scripted_platform.h"
#include "support/temporary_folder.h"
#include "tools/answer_files.h"
#include "tools/settings_editor.h"
#include "workspace/tavin_n.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace lesson::testing {
namespace {

namespace fs = std::filesystem;
using enum MessageAnswer;

// An account without any right of its own here.
constexpr std::uint32_t kNobody = 65534;

// The real disk, counted as the local disk a school machine's lesson folder lies on.
struct LocalDisk : DiskFileServices {
  DriveType CurrentDriveType() override { return kDriveFixed; }
};

// One lesson run in `folder`: for each task, the answer typed and the save command used (1 statement and
// answer, 2 the answer, 3 the author's solution after "Консултант"); then "Изход" with the summary.
struct Step {
  int task;
  const char* answer;
  int save;
};
void RunLesson(const fs::path& folder, const std::vector<Step>& steps) {
  fs::create_directories(folder);
  const fs::path earlier = fs::current_path();
  fs::current_path(folder);
  {
    LessonStore store;
    ScriptedPlatform platform;
    LocalDisk files;
    tk::Desktop desktop;
    LessonSession session{store, platform, files, desktop};
    for (int n : {1, 11, 12, 15}) {
      store.PermissionFlags.set(n, "1");
      store.List_Un[4].set(n, "1");
    }
    for (int t = 1; t <= 15; ++t) store.List_Un[1].add(store.Uslowie_L[0].at(t));
    session.tavin().mnu_Wyprosi_Click();
    Tavin_n& w = session.tavin_n();
    for (const Step& step : steps) {
      platform.answers = {Yes, Yes};
      w.List_Un[1]->UserClick(step.task - 1);
      w.Text_Un[0]->UserEdited(W(step.answer));
      if (step.save == 3) w.mnu_Konsultant->UserClick();
      w.mnu_ZapReshen_Click(step.save);
    }
    w.mnu_IzhodN->UserClick();  // back to the lesson, which keeps the answer typed last
    platform.answers = {Yes};
    session.tavin().Izhod_Click();
    EXPECT_TRUE(platform.quitRequested);
  }
  fs::current_path(earlier);
}

std::set<std::string> Tree(const fs::path& root) {
  std::set<std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(root))
    entries.insert(e.path().string() + " " + std::to_string(e.is_regular_file() ? e.file_size() : 0));
  return entries;
}

class ClassAnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Machine 1: two runs, so the first run's summary is kept as NAME.001; the student consulted task 15
    // and saved the author's solution.
    RunLesson(root / "pc01", {{1, "fopen отваря файла", 2}, {15, "не знам", 3}});
    RunLesson(root / "pc01", {{1, "втори опит с fclose", 2}});
    // A home on a server: the lesson folder in the documents; a statement saved with its answer.
    RunLesson(root / "maria" / "Документи" / "FOS9", {{2, "режимът \"r\" е за четене", 1}});
    std::ofstream(root / "maria" / "Документи" / "FOS9" / "бележки.odt") << "x";
    std::ofstream(root / "maria" / "снимка.png") << "not beside the lesson's files";
  }

  const TemporaryFolder scratch_{"lesson-collect-test"};
  const fs::path root = scratch_.path();
  const LessonStore store;
  const tool::AnswerFileNames names = tool::LessonAnswerNames(store);
};

TEST_F(ClassAnswersTest, EveryRunsAnswersAreFoundWithTheirStudent) {
  const auto before = Tree(root);
  const tool::ClassAnswers found = tool::CollectAnswers({root.string()}, store, names, nullptr);
  EXPECT_EQ(Tree(root), before) << "nothing is written into the folders read";

  // Student, file, task, characters and the answer's first word; the author's solution is marked.
  std::vector<std::string> rows;
  for (const auto& file : found.files) {
    // Each text read again from its file, where it stays until it is needed.
    const auto texts = tool::TextsOf(file);
    ASSERT_TRUE(texts) << file.path;
    for (std::size_t k = 0; k < file.answers.size(); ++k) {
      const tool::CollectedAnswer& a = file.answers[k];
      EXPECT_FALSE(a.text) << "no text is held once collected";
      const std::string& text = (*texts)[k];
      rows.push_back(file.student + " " + fs::path(file.path).filename().string() + " " + std::to_string(a.task) + " " +
                     (a.authorsSolution ? "author's solution"
                                        : std::to_string(a.characters) + " " + text.substr(0, text.find(' '))) +
                     (a.alsoInSummary ? " and in the summary" : ""));
    }
  }
  std::sort(rows.begin(), rows.end());
  const std::string summary = names.summaryNames[1];
  EXPECT_EQ(rows, (std::vector<std::string>{
                      // An answer both saved and in its run's summary is one entry.
                      "maria FOS9_02.TXT 2 23 режимът and in the summary",
                      "pc01 FOS9_01.TXT 1 19 втори and in the summary",
                      "pc01 FOS9_15.TXT 15 author's solution",
                      "pc01 " + summary + ".001 1 18 fopen",
                      "pc01 " + summary + ".001 15 7 не",
                  }));

  std::vector<std::string> skipped;
  for (const auto& s : found.skipped) skipped.push_back(fs::path(s.path).filename().string());
  EXPECT_EQ(skipped, std::vector<std::string>{"бележки.odt"}) << "only what lies beside the lesson's files";
  EXPECT_TRUE(found.unreadable.empty());

  // Files in the folder given itself are named by that folder, also when it is given as ".".
  const fs::path earlier = fs::current_path();
  fs::current_path(root / "pc01");
  const tool::ClassAnswers here = tool::CollectAnswers({"."}, store, names, nullptr);
  fs::current_path(earlier);
  ASSERT_FALSE(here.files.empty());
  for (const auto& file : here.files) EXPECT_EQ(file.student, "pc01");
}

TEST_F(ClassAnswersTest, AnAccountNamesItsStudentAndExportsCarryEveryRow) {
  const auto owners = [](std::uint32_t) { return tool::Owner{"ivan", "Иван Петров"}; };
  const tool::ClassAnswers found = tool::CollectAnswers({(root / "pc01").string()}, store, names, owners);
  ASSERT_FALSE(found.files.empty());
  for (const auto& file : found.files) EXPECT_EQ(file.student, "ivan (Иван Петров)");
  EXPECT_EQ(tool::FullNameOfComment("Иван Петров,стая 12,,"), "Иван Петров");

  const std::string csv = tool::AnswersCsv(found);
  EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFУченик;Акаунт;Име;Време;Задача;Знаци;Бележка;Файл;Отговор\r\n"));
  EXPECT_NE(csv.find("ivan (Иван Петров);ivan;Иван Петров;"), std::string::npos) << csv;
  std::size_t rows = 0;
  for (const auto& file : found.files) rows += file.answers.size();
  // A typed answer with line breaks or quotes stays one quoted field.
  EXPECT_EQ(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\r')), rows + 1);
  const std::string html = tool::AnswersHtml(found);
  EXPECT_NE(html.find("<pre>fopen отваря файла</pre>"), std::string::npos);
  EXPECT_NE(html.find("решението на автора"), std::string::npos);
}

// The command's own lookups, in the system's account database: a student's file is named by its
// account, and a file of the teacher's own (folders the teacher copied) by its folder, never by the
// teacher's name.
TEST_F(ClassAnswersTest, TheSystemsAccountsNameTheStudentsAndTheTeachersOwnFilesGoByTheirFolder) {
  const passwd* nobody = ::getpwnam("nobody");
  if (!nobody) GTEST_SKIP() << "this system has no account nobody to look up";
  const std::uint32_t nobodyId = nobody->pw_uid;
  const std::string nobodyComment = nobody->pw_gecos ? nobody->pw_gecos : "";
  const bool asNobody = ::getuid() == nobodyId;
  const bool giveAway = ::geteuid() == 0;
  if (giveAway) {
    for (const auto& entry : fs::recursive_directory_iterator(root / "maria"))
      ASSERT_EQ(::lchown(entry.path().c_str(), nobodyId, nobodyId), 0) << entry.path();
  } else {
    std::printf("[   NOTE   ] not root: every file stays the test's own, none is another account's\n");
  }

  const tool::ClassAnswers found = tool::CollectAnswers({root.string()}, store, names, tool::SystemOwners());
  ASSERT_FALSE(found.files.empty());
  for (const auto& file : found.files) {
    const bool maria = file.path.find("/maria/") != std::string::npos;
    SCOPED_TRACE(file.path);
    if (maria && giveAway) {
      EXPECT_EQ(file.account, "nobody");
      EXPECT_EQ(file.fullName, tool::FullNameOfComment(nobodyComment));
    } else {
      EXPECT_EQ(file.account, "");
      EXPECT_EQ(file.student, maria ? "maria" : "pc01");
    }
  }
  const tool::OwnerLookup owners = tool::SystemOwners();
  EXPECT_FALSE(owners(::getuid())) << "the teacher's own account names no student";
  if (!asNobody) {
    EXPECT_EQ(owners(nobodyId).value_or(tool::Owner{}).account, "nobody");
  }

  // The class folder's files name their account, which is looked up by its login name.
  const tool::AccountLookup accounts = tool::SystemAccounts();
  const auto account = accounts("nobody");
  ASSERT_TRUE(account);
  EXPECT_EQ(account->uid, nobodyId);
  EXPECT_FALSE(accounts("no-such-account-in-the-lab"));
}

TEST_F(ClassAnswersTest, TheCommandWritesItsExportsOnlyOutsideTheFoldersRead) {
  const TemporaryFolder out{"lesson-collect-out"};
  const auto before = Tree(root);
  const auto run = [&](const std::string& args) {
    const std::string command =
        "'" LESSON_SETTINGS_TOOL "' collect " + args + " >'" + (out / "log").string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  EXPECT_EQ(run("'" + root.string() + "' --csv '" + (root / "pc01" / "a.csv").string() + "'"), 2);
  EXPECT_EQ(Tree(root), before);
  EXPECT_EQ(run("'" + root.string() + "' '" + (root / "missing").string() + "' --csv '" + (out / "a.csv").string() +
                "' --html '" + (out / "a.html").string() + "'"),
            1);
  std::ifstream log(out / "log");
  const std::string text(std::istreambuf_iterator<char>(log), {});
  EXPECT_NE(text.find("Ученик"), std::string::npos) << text;
  EXPECT_NE(text.find("missing: няма такава папка"), std::string::npos) << text;
  EXPECT_TRUE(fs::exists(out / "a.csv")) << text;
  EXPECT_TRUE(fs::exists(out / "a.html"));
  EXPECT_EQ(Tree(root), before);
}

// A student's documents folder made a link to "/" (or another's home) is not followed: reading the
// class would otherwise walk the whole disk.
TEST_F(ClassAnswersTest, ALinkToAnotherAccountsFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another account is made by root";
  const TemporaryFolder homes{"lesson-collect-link-home"};
  fs::create_directories(homes / "dana");
  fs::create_directory_symlink("/", homes / "dana" / "Документи");
  ASSERT_EQ(::lchown((homes / "dana" / "Документи").c_str(), 65534, 65534), 0);
  const tool::ClassAnswers found = tool::CollectAnswers({homes.path().string()}, store, names, nullptr);
  ASSERT_EQ(found.skipped.size(), 1u);
  EXPECT_EQ(found.skipped[0].path, (homes / "dana" / "Документи").string());
  EXPECT_EQ(found.skipped[0].reason, "това е връзка към папка на друг акаунт; не се следва");
  EXPECT_TRUE(found.unreadable.empty());
}

// Homes kept partly elsewhere, and a school year of kept summaries.
TEST_F(ClassAnswersTest, LinkedDocumentsAndLessonFoldersAndEveryKeptCopyAreRead) {
  const TemporaryFolder elsewhere{"lesson-collect-elsewhere"};
  RunLesson(elsewhere / "ivan-documents" / "FOS9", {{4, "документите са другаде", 2}});
  fs::create_directories(root / "ivan");
  fs::create_directory_symlink(elsewhere / "ivan-documents", root / "ivan" / "Документи");
  RunLesson(elsewhere / "georgi-lesson", {{6, "папката на урока е другаде", 2}});
  fs::create_directories(root / "georgi" / "Documents");
  fs::create_directory_symlink(elsewhere / "georgi-lesson", root / "georgi" / "Documents" / "FOS9");
  // A link that leads nowhere is named, not passed over in silence.
  fs::create_directories(root / "nikola");
  fs::create_directory_symlink(elsewhere / "missing", root / "nikola" / "Документи");
  // A link to the lesson folder that is also read directly is read once.
  fs::create_directory_symlink(root / "pc01", root / "maria" / "Документи" / "FOS9" / "FOS9");
  const std::string summary = names.summaryNames[1];
  for (const char* kept : {".1000", ".12345"})
    fs::copy_file(root / "pc01" / (summary + ".001"), root / "pc01" / (summary + kept));

  const tool::ClassAnswers found = tool::CollectAnswers({root.string()}, store, names, nullptr);
  std::multiset<std::string> files;
  for (const auto& file : found.files) files.insert(file.student + " " + fs::path(file.path).filename().string());
  EXPECT_EQ(files.count("ivan FOS9_04.TXT"), 1u);
  EXPECT_EQ(files.count("georgi FOS9_06.TXT"), 1u);
  EXPECT_EQ(files.count("pc01 " + summary + ".1000"), 1u);
  EXPECT_EQ(files.count("pc01 " + summary + ".12345"), 1u);
  EXPECT_EQ(files.count("pc01 FOS9_01.TXT"), 1u);
  std::vector<std::string> skipped;
  for (const auto& s : found.skipped) skipped.push_back(s.path.substr(root.string().size()) + ": " + s.reason);
  EXPECT_EQ(skipped, (std::vector<std::string>{"/maria/Документи/FOS9/бележки.odt: не е файл с отговори: името не е "
                                               "като FOS9_NN.TXT или обобщение",
                                               "/nikola/Документи: това е връзка, която не води до папка"}));
}

// What cannot be read is named only where a lesson writes, and makes the status 1 wherever it lies.
TEST_F(ClassAnswersTest, OnlyUnreadableLessonPlacesAreNamedAndTheyEndWithStatusOne) {
  if (!MayRunAs(kNobody, LESSON_SETTINGS_TOOL))
    GTEST_SKIP() << "the account that acts as the teacher cannot reach " << LESSON_SETTINGS_TOOL;
  const TemporaryFolder homes{"lesson-collect-homes"};
  const fs::path dana = homes / "dana";
  for (const char* folder : {".cache", "Снимки", "Документи/FOS9"}) fs::create_directories(dana / folder);
  RunLesson(homes / "emil" / "Документи" / "FOS9", {{1, "отговор на Емил", 2}});
  fs::permissions(homes.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
  for (const auto& entry : fs::recursive_directory_iterator(homes.path()))
    fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec | fs::perms::group_read,
                    fs::perm_options::add);
  for (const char* folder : {".cache", "Снимки", "Документи/FOS9"}) fs::permissions(dana / folder, fs::perms::none);
  // The administrator reads everything; the command runs as a teacher who may not.
  std::ofstream(homes / "log").close();
  fs::permissions(homes / "log", fs::perms::others_write, fs::perm_options::add);
  const int status = RunShellAs(
      kNobody, {},
      "'" LESSON_SETTINGS_TOOL "' collect '" + homes.path().string() + "' >'" + (homes / "log").string() + "' 2>&1");
  for (const char* folder : {".cache", "Снимки", "Документи/FOS9"})
    fs::permissions(dana / folder, fs::perms::owner_all);
  std::ifstream log(homes / "log");
  const std::string text(std::istreambuf_iterator<char>(log), {});
  EXPECT_EQ(status, 1) << text;
  EXPECT_NE(text.find("FOS9_01.TXT"), std::string::npos) << text;
  EXPECT_NE(text.find("dana/Документи/FOS9: нямате право да я четете"), std::string::npos) << text;
  EXPECT_EQ(text.find(".cache"), std::string::npos) << text;
  EXPECT_EQ(text.find("Снимки"), std::string::npos) << text;
}

// A student swaps the answer file's name between the file and a link to a file of someone else's, as
// fast as a loop can, while the class is read again and again: no reading ever shows the other file's
// text as the student's answer.
TEST(ClassAnswersSwapped, AnAnswerFileSwappedForALinkIsNeverFollowed) {
  const TemporaryFolder homes{"lesson-collect-swap"};
  const TemporaryFolder elsewhere{"lesson-collect-secret"};
  std::ofstream(elsewhere / "secret", std::ios::binary) << "someone else's text";
  const fs::path pc = homes / "pc09";
  fs::create_directories(pc);
  std::ofstream(pc / "FOS9_01.TXT", std::ios::binary) << "my own answer";
  fs::create_symlink(elsewhere / "secret", pc / ".swap");
  const LessonStore store;
  const tool::AnswerFileNames names = tool::LessonAnswerNames(store);
  std::atomic<bool> done{false};
  std::atomic<int> swaps{0};
  std::thread student([&] {
    const std::string answer = (pc / "FOS9_01.TXT").string(), link = (pc / ".swap").string();
    while (!done) {
      ::renameat2(AT_FDCWD, answer.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
      ++swaps;
    }
  });
  while (swaps < 100) std::this_thread::yield();
  int runs = 0, own = 0, leaked = 0;
  const int first = swaps;
  // On until the answer has also been read as the file: on a busy machine with few cores the student's
  // loop may stop for a whole time slice with the name a link.
  for (; (runs < 300 || swaps - first < 600 || own == 0) && runs < 100000; ++runs) {
    const tool::ClassAnswers found = tool::CollectAnswers({homes.path().string()}, store, names, nullptr);
    // What was collected, known by its digest: the texts stay in the files.
    for (const tool::CollectedFile& file : found.files)
      for (const tool::CollectedAnswer& answer : file.answers) {
        if (answer.digest == places::Sha256("someone else's text")) ++leaked;
        if (answer.digest == places::Sha256("my own answer")) ++own;
      }
  }
  done = true;
  student.join();
  EXPECT_EQ(leaked, 0) << "of " << runs << " readings";
  EXPECT_GT(own, 0) << "the answer itself is read whenever it is the file";
}

// The answer file changes again and again while the command collects and exports: each export either
// holds the very text whose length the table gave, or is refused on standard error with the file named
// and status 1, the earlier export kept.
TEST(ClassAnswersChanging, TheCommandNeverExportsAnotherTextThanTheOneCollected) {
  const TemporaryFolder homes{"lesson-collect-changing"};
  const TemporaryFolder other{"lesson-collect-changing-other"};
  const TemporaryFolder out{"lesson-collect-changing-out"};
  fs::create_directories(homes / "pc01");
  const std::string answer = (homes / "pc01" / "FOS9_01.TXT").string(), swapped = (other / "FOS9_01.TXT").string();
  std::ofstream(answer, std::ios::binary) << "aaa";
  std::ofstream(swapped, std::ios::binary) << "bbbbbbb";
  std::atomic<bool> done{false};
  std::thread student([&] {
    while (!done) ::renameat2(AT_FDCWD, answer.c_str(), AT_FDCWD, swapped.c_str(), RENAME_EXCHANGE);
  });
  const std::string csv = (out / "class.csv").string(), log = (out / "log").string();
  const std::string command = "'" LESSON_SETTINGS_TOOL "' collect '" + homes.path().string() + "' --csv '" + csv +
                              "' >'" + log + "' 2>'" + log + ".err'";
  const std::string refused = "lesson-settings: файлът „" + csv + "“ не може да бъде записан: файлът с отговори „" +
                              answer + "“ е променен, след като отговорите бяха събрани; съберете отговорите отново\n";
  int written = 0, refusals = 0, runs = 0;
  for (; (written == 0 || refusals == 0) && runs < 2000; ++runs) {
    std::ofstream(csv, std::ios::binary) << "earlier";
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream table(log), said(log + ".err"), exported(csv, std::ios::binary);
    const std::string printed(std::istreambuf_iterator<char>(table), {});
    const std::string error(std::istreambuf_iterator<char>(said), {});
    const std::string bytes(std::istreambuf_iterator<char>(exported), {});
    const bool three = printed.find(" 1      3      FOS9_01.TXT") != std::string::npos;
    const bool seven = printed.find(" 1      7      FOS9_01.TXT") != std::string::npos;
    ASSERT_TRUE(three != seven) << printed;
    if (status == 0) {
      ++written;
      ASSERT_NE(bytes.find(three ? ";1;3;;" + answer + ";aaa\r\n" : ";1;7;;" + answer + ";bbbbbbb\r\n"),
                std::string::npos)
          << printed << bytes;
    } else {
      ++refusals;
      ASSERT_EQ(status, 1) << error;
      ASSERT_EQ(error, refused);
      ASSERT_EQ(bytes, "earlier");
    }
  }
  done = true;
  student.join();
  EXPECT_GT(written, 0) << runs << " runs";
  EXPECT_GT(refusals, 0) << runs << " runs";
}

// Folders "d" one in another, 3,000 deep: far past the longest path the system takes.
void MakeDeep(const fs::path& top, int depth, const std::set<int>& besideAt) {
  fs::create_directory(top);
  int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (int level = 1; level <= depth; ++level) {
    ASSERT_EQ(::mkdirat(fd, "d", 0755), 0) << level;
    if (besideAt.count(level)) {
      // A folder beside the way down, with an answer of its own.
      ASSERT_EQ(::mkdirat(fd, "s", 0755), 0);
      const int beside = ::openat(fd, "s", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      const int file = ::openat(beside, "FOS9_05.TXT", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      ASSERT_EQ(::write(file, "beside", 6), 6);
      ::close(file);
      ::close(beside);
    }
    const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = next;
    ASSERT_GE(fd, 0);
  }
  const int file = ::openat(fd, "FOS9_03.TXT", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  ASSERT_EQ(::write(file, "the deepest answer", 18), 18);
  ::close(file);
  ::close(fd);
}

// Removes such a tree: cut into pieces that a path can name, each removed as usual.
void RemoveDeep(const fs::path& top) {
  std::vector<fs::path> pieces{top};
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    int fd = ::open(pieces[p].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < 500 && fd >= 0; ++level) {
      const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      ::close(fd);
      fd = next;
    }
    if (fd < 0) continue;
    const fs::path cut = top.parent_path() / ("cut-" + std::to_string(p));
    if (::renameat(fd, "d", AT_FDCWD, cut.c_str()) == 0) pieces.push_back(cut);
    ::close(fd);
  }
  for (const fs::path& piece : pieces) fs::remove_all(piece);
}

TEST(ClassAnswersDeep, ATreeDeeperThanAnyPathIsReadToTheBottom) {
  const TemporaryFolder homes{"lesson-collect-deep"};
  constexpr int kDepth = 3000;
  const std::set<int> beside = {3, 70, 700, 1500, 2200, 2999};
  MakeDeep(homes / "deep", kDepth, beside);
  const LessonStore store;
  const tool::ClassAnswers found =
      tool::CollectAnswers({homes.path().string()}, store, tool::LessonAnswerNames(store), nullptr);
  // Read again by a path longer than the system takes, as an export reads it.
  std::vector<std::string> texts;
  for (const tool::CollectedFile& file : found.files)
    texts.push_back(tool::TextsOf(file).value_or(std::vector<std::string>{"not read again"}).at(0));
  RemoveDeep(homes / "deep");
  EXPECT_TRUE(found.unreadable.empty()) << found.unreadable.front().path.size() << ": "
                                        << found.unreadable.front().reason;
  std::size_t deepest = 0, besideFound = 0;
  for (std::size_t f = 0; f < found.files.size(); ++f) {
    const tool::CollectedFile& file = found.files[f];
    ASSERT_EQ(file.answers.size(), 1u);
    const std::string& text = texts[f];
    if (text == "the deepest answer") {
      ++deepest;
      EXPECT_GT(file.path.size(), static_cast<std::size_t>(PATH_MAX));
      EXPECT_TRUE(file.path.ends_with("/d/d/FOS9_03.TXT")) << file.path.substr(file.path.size() - 40);
    }
    if (text == "beside") ++besideFound;
  }
  EXPECT_EQ(deepest, 1u);
  EXPECT_EQ(besideFound, beside.size());
}

// A student's folder named with a terminal's control sequences, a carriage return and a mark that
// reverses the line reaches the teacher's terminal escaped, in the table as in the lists below it.
TEST(ClassAnswersShown, AFolderNameFromOutsideIsPrintedEscaped) {
  const TemporaryFolder homes{"lesson-collect-names"};
  const std::string odd = "ana\x1B]0;owned\x07\x1B[2J\rfake\xE2\x80\xAEtxt";
  fs::create_directories(homes / odd);
  std::ofstream(homes / odd / "FOS9_01.TXT", std::ios::binary) << "answer";
  std::ofstream(homes / odd / ("x\x1B[31m" + std::string(".txt")), std::ios::binary) << "beside";
  const std::string command =
      "'" LESSON_SETTINGS_TOOL "' collect '" + homes.path().string() + "' >'" + (homes / "log").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream log(homes / "log", std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(log), {});
  EXPECT_EQ(text.find('\x1B'), std::string::npos) << text;
  EXPECT_EQ(text.find('\r'), std::string::npos) << text;
  EXPECT_EQ(text.find("\xE2\x80\xAE"), std::string::npos) << text;
  EXPECT_NE(text.find("ana\\x1B]0;owned\\x07\\x1B[2J\\x0Dfake\\u202Etxt "), std::string::npos) << text;
  EXPECT_NE(text.find("x\\x1B[31m.txt: не е файл с отговори"), std::string::npos) << text;
}

TEST_F(ClassAnswersTest, TheSettingsWindowShowsTheRowsAndTheTextOfTheRowChosen) {
  tk::Desktop desktop;
  ScriptedPlatform platform;
  MemoryFileServices files;
  tool::SettingsEditor editor(desktop, store, platform, files, tool::ReadGivenFile);
  editor.classSources = {nullptr, nullptr, nullptr};  // every file is named by its folder; no class folder
  editor.Load("FOS9.UFG");
  editor.Show();
  platform.chosenFiles = {root.string()};
  editor.mnu_Answers.UserClick();
  ASSERT_TRUE(platform.fileChoices.back().folder);
  tool::ClassAnswersWindow& window = editor.answersWindow.Get();
  EXPECT_TRUE(window.visible());
  // The folder is read beside the window and shown at a later tick.
  for (int tick = 0; tick < 2000 && window.reading(); ++tick) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    window.readingTimer.Tick();
  }
  ASSERT_EQ(window.rowList->count(), 5);
  int consulted = -1;
  for (int k = 0; k < window.rowList->count(); ++k)
    if (cp1251::ToUtf8(window.rowList->list().at(k)).find("FOS9_15.TXT  РЕШЕНИЕ НА АВТОРА") != std::string::npos)
      consulted = k;
  ASSERT_GE(consulted, 0);
  window.rowList->UserClick(consulted);
  EXPECT_NE(cp1251::ToUtf8(window.answerText->text()).find("в него е решението на автора, а не написаното от ученика"),
            std::string::npos);
  window.rowList->UserClick(0);
  EXPECT_TRUE(cp1251::ToUtf8(window.answerText->text()).ends_with("\r\n\r\nрежимът \"r\" е за четене"))
      << cp1251::ToUtf8(window.answerText->text());

  // Never into the folders read; elsewhere the same bytes as the command's.
  platform.chosenFiles = {(root / "pc01" / "class.csv").string(), "/elsewhere/class.csv"};
  EXPECT_FALSE(window.SaveCsv());
  EXPECT_NE(cp1251::ToUtf8(platform.shown.back().text).find("в нея нищо не се записва"), std::string::npos);
  EXPECT_TRUE(files.files.empty());
  EXPECT_TRUE(window.SaveCsv());
  EXPECT_EQ(files.files.at("/elsewhere/class.csv"), tool::AnswersCsv(window.answers()));
}

}  // namespace
}  // namespace lesson::testing
