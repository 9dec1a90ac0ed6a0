// The embedded lesson: shape of the tasks, first lines of the texts, and the build's refusal of bad
// content files.
#include "lesson-content/embedded.h"
#include "platform/cp1251.h"
#include "store/lesson_store.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace lesson {
namespace {

// Without a CR LF, find gives npos and the whole text is returned.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find("\r\n")); }

TEST(LessonContent, TasksHaveTheirEntryCountsHintsAndSolutions) {
  const LessonStore s;
  // Entry 0 is a placeholder, so that counts[t] belongs to task t.
  const int counts[16] = {0, 38, 6, 9, 6, 4, 5, 5, 5, 5, 7, 6, 7, 6, 15, 93};
  for (int t = 1; t <= 15; ++t) {
    const StringList& task = s.Uslowie_L[t];
    EXPECT_EQ(task.count(), counts[t]) << "task " << t;
    EXPECT_FALSE(task.at(0).empty()) << "task " << t << " has a hint";
    // Entry 1 is the empty line between the hint and the statement.
    EXPECT_EQ(task.at(1), "") << "task " << t;
    EXPECT_FALSE(task.at(2).empty()) << "task " << t << " has a statement";
  }
  // The array has more places than the lesson has tasks, and the rest must stay empty.
  for (int t = 16; t <= 35; ++t) EXPECT_EQ(s.Uslowie_L[t].count(), 0) << "task " << t;
  EXPECT_EQ(s.Uslowie_L[1].at(10), "");  // the statement of task 1 ends with an empty line
  // The authors' solutions start where the statements end.
  EXPECT_FALSE(s.Uslowie_L[1].at(11).empty());
  EXPECT_FALSE(s.Uslowie_L[15].at(16).empty());
  EXPECT_FALSE(s.Uslowie_L[15].at(17).empty());
}

TEST(LessonContent, TextsBeginAsTheWindowsExpect) {
  const LessonStore s;
  // The title of a point must match its line in the plan: the first four characters of the plan
  // entry are dropped and five spaces put in their place.
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(FirstLine(s.Podtochki[k]), "     " + s.Plan_Tavin[0].at(k).substr(4)) << "point " << k;
  // Point 0 is a single line, unlike the points with a heading.
  EXPECT_EQ(s.Podtochki[0].find("\r\n"), std::string::npos);
  EXPECT_FALSE(s.Podtochki[0].empty());
  EXPECT_EQ(FirstLine(s.Dopyln_M[1]), W("ДОПЪЛНИТЕЛНО"));
  EXPECT_EQ(FirstLine(s.Dopyln_M[4]), W("Продължителност на урока"));
  for (int k = 1; k <= 9; ++k) EXPECT_GT(s.Dopyln_M[k].size(), 50u) << "information " << k;
  EXPECT_EQ(s.Dopyln_M[0], "");
  // rfind with position 0 can only match at the very start, so this is a prefix test.
  EXPECT_EQ(s.Awtori_M[1].rfind(W("   Място за рекламно послание от спонсора."), 0), 0u);
  EXPECT_GT(s.Awtori_M[2].size(), 100u);
  EXPECT_GT(s.Awtori_M[3].size(), 1500u);
  // Every definition is headed by its term's name (letter case aside).
  for (int k = 1; k <= 24; ++k) {
    // Trailing spaces of the list entry are not part of the name and would spoil the comparison.
    std::string term = s.glos_All[0].at(k);
    while (!term.empty() && term.back() == ' ') term.pop_back();
    const std::string heading = FirstLine(s.Glos[k]);
    // Only the first character may differ, so it is left out on both sides and the rest must match
    // exactly. Both strings need at least one character, since substr(1) throws on an empty one.
    EXPECT_EQ(heading.substr(1), term.substr(1)) << "term " << k;
    EXPECT_GE(s.Glos[k].size(), 215u) << "term " << k;
    EXPECT_LE(s.Glos[k].size(), 4200u) << "term " << k;
  }
}

// Every member of the content manifest reaches the store, and nothing else of the store is content.
TEST(LessonContent, TheStoreHoldsEveryMemberOfTheManifest) {
  const LessonStore s;
  int texts = 0, lists = 0, pictures = 0;
  for (const content::Member& m : content::Members()) {
    SCOPED_TRACE(std::string(m.family) + "(" + std::to_string(m.index) + ")");
    const auto k = static_cast<std::size_t>(m.index);
    switch (m.kind) {
      case content::Kind::Text: {
        // Any family other than the first three is looked up in Awtori_M, so a new text family
        // needs its own branch here.
        const std::string& held = m.family == "Podtochki"  ? s.Podtochki.at(k)
                                  : m.family == "Dopyln_M" ? s.Dopyln_M.at(k)
                                  : m.family == "Glos"     ? s.Glos.at(k)
                                                           : s.Awtori_M.at(k);
        EXPECT_EQ(held, content::Text(m.family, m.index));
        EXPECT_FALSE(held.empty());
        ++texts;
        break;
      }
      case content::Kind::List:
        // Tasks are the only lists in the manifest; the assertion stops the test before another
        // family is compared with Uslowie_L.
        ASSERT_EQ(m.family, "Uslowie_L");
        EXPECT_EQ(s.Uslowie_L.at(k).entries(), content::List(m.family, m.index));
        ++lists;
        break;
      case content::Kind::Picture: {
        const PictureHolder& held = m.family == "Grafika_G" ? s.Grafika_G.at(k) : s.Grafika_W.at(k);
        const content::EmbeddedPicture picture = content::Picture(m.family, m.index);
        // Has to be an assertion that ends the test, because the next line dereferences the
        // picture.
        ASSERT_TRUE(held.picture);
        EXPECT_EQ(held.picture->bytes, picture.bytes);
        EXPECT_EQ(held.width, picture.width);
        EXPECT_EQ(held.height, picture.height);
        ++pictures;
        break;
      }
    }
  }
  // Points 0 to 5, information 1 to 9, terms 1 to 24, authors 1 to 3; tasks 1 to 15; seven pictures.
  EXPECT_EQ(texts, 6 + 9 + 24 + 3);
  EXPECT_EQ(lists, 15);
  EXPECT_EQ(pictures, 7);
}

// Runs the build's content tool; returns its exit status and what it said.
int Embed(const std::string& folder, const std::string& item, std::string& said) {
  const testing::TemporaryFolder scratch("lesson-embed");
  const std::string out = (scratch / "embed-test.cpp").string();
  // The item goes into the command unquoted, so it may carry several arguments, as "--manifest"
  // with its path does below. This also means that the paths must not contain spaces. Error output
  // joins the pipe so that the messages can be checked.
  const std::string command = std::string(EMBED_CONTENT_TOOL) + " " + out + " " + folder + " " + item + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[512];
  said.clear();
  while (fgets(buffer, sizeof buffer, pipe)) said += buffer;
  // pclose gives a wait status, in which a normal exit with 0 is 0; callers therefore only compare
  // it with 0.
  return pclose(pipe);
}

TEST(LessonContent, TheBuildRefusesMissingFilesAndCharactersWindows1251Lacks) {
  const std::string data = LESSON_TEST_DATA "/bad-content";
  std::string said;
  EXPECT_NE(Embed(data, "text:Podtochki:0:Podtochki/0.txt", said), 0);
  // The message has to give a position after the file name, not just the name.
  EXPECT_NE(said.find("Podtochki/0.txt:2:11"), std::string::npos) << said;
  EXPECT_NE(Embed(data, "text:Glos:1:Glos/1.txt", said), 0);
  EXPECT_NE(said.find("Glos/1.txt: cannot open"), std::string::npos) << said;
  // A good file through the same tool shows that the refusals above do not come from a tool that
  // cannot run at all.
  EXPECT_EQ(Embed(LESSON_SOURCE_DIR "/src/lesson-content", "list:Uslowie_L:2:Uslowie_L/2.txt", said), 0) << said;
  EXPECT_NE(Embed(data, "--manifest " + data + "/manifest.txt", said), 0);
  EXPECT_NE(said.find("manifest.txt:3: a size is WIDTHxHEIGHT"), std::string::npos) << said;
  EXPECT_EQ(Embed(LESSON_SOURCE_DIR "/src/lesson-content",
                  "--manifest " LESSON_SOURCE_DIR "/src/lesson-content/manifest.txt", said),
            0)
      << said;
}

}  // namespace
}  // namespace lesson
