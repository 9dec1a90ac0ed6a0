// The presets follow the lesson's own texts.

#include "tools/presets.h"
#include "platform/cp1251.h"
#include "store/lesson_store.h"
#include "tools/settings_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lesson::testing {
namespace {

// The course of the lesson names, per level, "задача N – M мин." pairs; the 45-minute preset gives every
// such task that level and a clock of exactly M minutes.
TEST(Presets, TheClassPresetGivesTheTimesTheCourseOfTheLessonRecommends) {
  const LessonStore store;
  const auto settings = *tool::PresetSettings("class45", store);
  // The text is turned into UTF-8 because the pattern and the searched words are UTF-8 here; in
  // Windows-1251 bytes the dash and the Cyrillic letters would not match.
  std::istringstream course(cp1251::ToUtf8(store.Dopyln_M[9]));
  const std::regex pair(R"((\d+) – (\d+) мин)");
  int named = 0;
  for (std::string line; std::getline(course, line);) {
    // The level holds for its own line only: a pair on a line without one of the two level names
    // is not looked at.
    const int level = line.find("Първо ниво:") != std::string::npos   ? 1
                      : line.find("Второ ниво:") != std::string::npos ? 2
                                                                      : 0;
    if (level == 0) continue;
    // One line can name several tasks. A pair "3 – 10 мин" gives t = 3 and minutes = 10, and the
    // preset's clock must then be 600 seconds.
    for (std::sregex_iterator m(line.begin(), line.end(), pair), end; m != end; ++m) {
      const int t = std::stoi((*m)[1]), minutes = std::stoi((*m)[2]);
      SCOPED_TRACE("task " + std::to_string(t));
      // Both bounds are asserted, not just expected, because t - 1 is used as an index right
      // after.
      ASSERT_GE(t, 1);
      ASSERT_LE(t, settings.tasksKept);
      EXPECT_EQ(settings.tasks[t - 1].level, level);
      EXPECT_EQ(tool::ClockSeconds(settings.tasks[t - 1]), minutes * 60);
      EXPECT_EQ(tool::RecommendedMinutes(t), minutes);
      ++named;
    }
  }
  // Guards against an empty pass: if the wording of the course changed and the pattern matched
  // nothing, the loop would check nothing and `named` would stay 0.
  EXPECT_EQ(named, settings.tasksKept) << "the course names a time for every task of the lesson";
}

TEST(Presets, ThePlanTakesAboutTheTimeAPresetGivesIt) {
  const LessonStore store;
  const tool::LessonFacts facts = tool::FactsOf(store);
  // The targets are the constants of the presets themselves, so a changed target needs no change
  // here.
  for (const auto& [name, seconds] :
       {std::pair{"lecture45", tool::kLecturePlanSeconds}, std::pair{"class45", tool::kClassPlanSeconds},
        std::pair{"revision", tool::kRevisionPlanSeconds}}) {
    const auto settings = *tool::PresetSettings(name, store);
    // The sum is built point by point, not from the total of characters, so it carries the
    // rounding that PointSeconds makes for a point.
    long long total = 0;
    for (std::size_t k = 0; k < facts.pointCharacters.size(); ++k)
      total += tool::PointSeconds(facts.pointCharacters[k], settings.pointFactors[k]);
    // One whole factor for all points: within half a factor's worth of the target.
    long long characters = 0;
    // A factor is seconds per 100 characters, so one step of it moves the plan by characters / 100
    // seconds, and the nearest whole factor misses by at most half of that. With 4000 characters a
    // step is 40 s and the tolerance 20 + 5 = 25 s; the 5 leaves room for rounding.
    for (const long long c : facts.pointCharacters) characters += c;
    EXPECT_LE(std::abs(total - seconds), characters / 200 + 5) << name << ": " << total << " s";
  }
}

// A class preset's steps ("5 мин ... + 10 мин ... = 45 мин") add up to its class, and the description
// states the factor and the plan's time that the preset itself gives.
TEST(Presets, TheDescriptionsNumbersAddUpAndAreThePresets) {
  const LessonStore store;
  const tool::LessonFacts facts = tool::FactsOf(store);
  for (const tool::Preset& preset : tool::Presets()) {
    SCOPED_TRACE(preset.name);
    const std::string summary = preset.summary;
    // A step is a number of minutes followed, after some text, by + or =. In "5 мин a + 40 мин b =
    // 45 мин" it finds 5 and 40; the 45 has no sign after it and is taken by the second pattern
    // alone.
    const std::regex step(R"((\d+) мин [^+=]*[+=])"), total(R"(= (\d+) мин)");
    std::smatch sum;
    if (std::regex_search(summary, sum, total)) {
      int minutes = 0;
      for (std::sregex_iterator m(summary.begin(), summary.end(), step), end; m != end; ++m)
        minutes += std::stoi((*m)[1]);
      EXPECT_EQ(minutes, std::stoi(sum[1]));
      EXPECT_EQ(minutes, 45);
    } else {
      // A summary without a total is accepted for this one preset, so a new class preset can't
      // leave out its sum unnoticed.
      EXPECT_STREQ(preset.name, "test") << "every class preset shows its arithmetic";
    }
    const auto settings = *tool::PresetSettings(preset.name, store);
    long long plan = 0;
    for (std::size_t k = 0; k < facts.pointCharacters.size(); ++k)
      plan += tool::PointSeconds(facts.pointCharacters[k], settings.pointFactors[k]);
    const std::string description = tool::DescribePreset(preset, store);
    // Built as the description writes it: 296 seconds become "4 мин 56 с", while 300 become "5
    // мин" without a seconds part.
    const std::string minutes =
        std::to_string(plan / 60) + " мин" + (plan % 60 ? " " + std::to_string(plan % 60) + " с" : "");
    // The factor of the first point speaks for the whole plan here, which fits as long as a preset
    // gives its points one common factor.
    EXPECT_NE(description.find("# Планът: по " + std::to_string(settings.pointFactors[0]) +
                               " секунди на 100 знака от текста на точка, общо " + minutes),
              std::string::npos)
        << description.substr(0, 600);
    EXPECT_NE(
        description.find("# Тук всяка точка има " + std::to_string(settings.pointFactors[0]) + " секунди на 100 знака"),
        std::string::npos);
    // Here npos is the wanted result: the phrase must not occur in the description.
    EXPECT_EQ(description.find("множител 25"), std::string::npos);
  }
}

TEST(Presets, HintsComeDuringTheTaskWhereTheyAreOn) {
  const LessonStore store;
  for (const tool::Preset& preset : tool::Presets()) {
    const auto settings = *tool::PresetSettings(preset.name, store);
    // The array counts from 0, so this is flag 5, the hints. Without it there is no hint to be
    // late.
    if (!settings.flags[4]) continue;
    for (int t = 1; t <= settings.tasksKept; ++t) {
      const TaskSettings& task = settings.tasks[t - 1];
      // Strictly less: a hint that comes together with the end of the time would be of no use to
      // the student.
      EXPECT_LT(tool::HintSeconds(task), tool::ClockSeconds(task)) << preset.name << " task " << t;
      // Up to level 1 the hint may come at most 30 seconds after half the time: with a clock of
      // 600 s, by 330 s. Level 2 is left out because there the hint can't come before the last
      // tenth.
      if (task.level <= 1) {
        EXPECT_LE(tool::HintSeconds(task) * 2, tool::ClockSeconds(task) + 60) << preset.name << " task " << t;
      }
    }
  }
}

}  // namespace
}  // namespace lesson::testing

namespace lesson::testing {
namespace {

// The README's table of the presets names everything each preset turns on, and says when the lesson
// opens "Задачи/Речник" without flag 16: only after the whole plan, with its minutes.
TEST(Presets, TheReadmesTableNamesWhatEachPresetTurnsOn) {
  std::ifstream in(std::string(LESSON_SOURCE_DIR) + "/README.md");
  // If the README can't be opened this map stays empty, and the assertion on the preset's row
  // below reports it.
  std::map<std::string, std::string> rows;
  for (std::string line; std::getline(in, line);)
    for (const tool::Preset& p : tool::Presets())
      if (line.starts_with("| `" + std::string(p.name) + "` |")) rows[p.name] = line;
  // A row that builds on another ("everything of `class45`") names that one's too.
  for (auto& [name, row] : rows)
    for (const auto& [other, text] : rows)
      if (row.find("everything of `" + other + "`") != std::string::npos) row += text;
  // The flags are numbered from 1, as teachers see them. One flag of a group being on is enough to
  // demand the word from the row.
  const std::pair<std::vector<int>, const char*> words[] = {{{1}, "task list"},
                                                            {{3}, "clock"},
                                                            {{8, 26}, "task selection"},
                                                            {{11, 15}, "saving"},
                                                            {{12}, "summary"},
                                                            {{4}, "glossary"},
                                                            {{9, 20, 21, 22, 23}, "information menus"},
                                                            {{24}, "focus"},
                                                            {{7}, "colours"},
                                                            {{5}, "hints"},
                                                            {{6}, "solution"},
                                                            {{10}, "plan"}};
  const LessonStore store;
  for (const tool::Preset& p : tool::Presets()) {
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(rows.contains(p.name)) << "the README has no row for the preset";
    const auto settings = *tool::PresetSettings(p.name, store);
    for (const auto& [flags, word] : words) {
      // The - 1 turns a flag's number into its index. A group with no flag on asks nothing of the
      // row.
      if (std::none_of(flags.begin(), flags.end(), [&](int k) { return settings.flags[k - 1]; })) continue;
      EXPECT_NE(rows[p.name].find(word), std::string::npos) << "the row leaves out the " << word;
    }
    // Flag 10 on and flag 16 off: the plan is the way to the menu, so the row has to say how long
    // it takes.
    if (settings.flags[9] && !settings.flags[15]) {
      long long plan = 0;
      const tool::LessonFacts facts = tool::FactsOf(store);
      for (std::size_t k = 0; k < facts.pointCharacters.size(); ++k)
        plan += tool::PointSeconds(facts.pointCharacters[k], settings.pointFactors[k]);
      // Whole minutes, rounded down: a plan of 296 seconds has to be named "4-minute".
      EXPECT_NE(rows[p.name].find("only after the whole " + std::to_string(plan / 60) + "-minute plan"),
                std::string::npos)
          << rows[p.name];
    }
  }
}

}  // namespace
}  // namespace lesson::testing
