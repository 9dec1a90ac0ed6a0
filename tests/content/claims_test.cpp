// What the lesson's texts say holds for the student's own system and standard: a claim that is true on
// one system only names that system, a statement about the language names the standard it holds for,
// and where the lesson once taught a slip, the line that stands there now says what is right.
#include "lesson-content/embedded.h"
#include "platform/cp1251.h"
#include "support/text_lines.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace lesson {
namespace {

struct Member {
  std::string name;                // "Glos(21)"
  std::vector<std::string> lines;  // in UTF-8
};

std::vector<Member> Members() {
  std::vector<Member> members;
  for (const content::Member& m : content::Members()) {
    std::vector<std::string> lines;
    if (m.kind == content::Kind::Text) lines = testing::SplitCrLf(std::string(content::Text(m.family, m.index)));
    if (m.kind == content::Kind::List) lines = content::List(m.family, m.index);
    if (lines.empty()) continue;
    for (std::string& line : lines) line = cp1251::ToUtf8(line);
    members.push_back({std::string(m.family) + "(" + std::to_string(m.index) + ")", lines});
  }
  return members;
}

bool HoldsAll(const std::string& line, const std::vector<std::string>& words) {
  for (const std::string& w : words)
    if (line.find(w) == std::string::npos) return false;
  return true;
}

bool HoldsAny(const std::string& line, const std::vector<std::string>& words) {
  for (const std::string& w : words)
    if (line.find(w) != std::string::npos) return true;
  return false;
}

// A rule: every line that holds all the words of `where` also holds one of `says`; with `inMember`,
// a text that has such a line has one (not necessarily each) that also holds one of `says`, for a
// caveat that stands beside the claim rather than in its line.
struct Rule {
  std::vector<std::string> where, says;
  bool inMember;
  const char* why;
};

TEST(LessonClaims, WhatHoldsOnOneSystemOrStandardOnlySaysWhere) {
  const Rule rules[] = {
      {{"tmpfile"}, {"Windows"}, true, "tmpfile fails there without administrator rights"},
      {{"_IOLBF"}, {"Windows"}, true, "Windows treats line buffering as full buffering"},
      {{"stdbool.h"}, {"C23"}, false, "bool is a keyword of C23"},
      {{"unsigned long long", "най-голем"}, {"C23"}, false, "C23's _BitInt is wider"},
      {{"NTFS", "ext4", "FAT"}, {"exFAT"}, false, "the file system of today's sticks and cards"},
      {{"твърд диск", "флаш памет"}, {"SSD"}, false, "most computers store files on an SSD"},
      {{"буфер", "диск"}, {"ОС", "операционна", "систем"}, false, "a buffer goes to the system, not the disk"},
      {{"ISO/IEC 9899"}, {"9899:2024"}, false, "the current C standard"},
      {{"ISO/IEC 14882"}, {"14882:2024"}, false, "the current C++ standard"},
  };
  const std::vector<Member> members = Members();
  int met = 0;
  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.why);
    int claims = 0;
    for (const Member& m : members) {
      bool claimed = false, said = false;
      for (const std::string& line : m.lines) {
        if (!HoldsAll(line, rule.where)) continue;
        ++claims;
        claimed = true;
        if (HoldsAny(line, rule.says)) said = true;
        if (!rule.inMember) {
          EXPECT_TRUE(HoldsAny(line, rule.says)) << m.name << ": " << line;
        }
      }
      if (rule.inMember && claimed) {
        EXPECT_TRUE(said) << m.name;
      }
    }
    EXPECT_GT(claims, 0) << "no text makes the claim any more: drop the rule";
    met += claims > 0;
  }
  EXPECT_EQ(met, static_cast<int>(std::size(rules)));
}

// Lines that once taught a slip: where the text makes the claim, it now says what is right.
TEST(LessonClaims, TheMendedLinesSayWhatIsRight) {
  const struct {
    std::string member;
    std::vector<std::string> where, says;
    const char* why;
  } lines[] = {
      {"Uslowie_L(14)", {"добавете в dnevnik.txt"}, {"N на първия ред"}, "a student added needs N raised"},
      {"Uslowie_L(13)", {"uchenici.dat", "копирайте"}, {"отново"}, "the program changes its copy"},
      {"Uslowie_L(8)", {"broi[x]"}, {"2 <= x && x <= 6"}, "a mark is checked before it is counted"},
      {"Uslowie_L(12)", {"На картинката"}, {"не този от примера"}, "the picture's triangle is another one"},
      {"Awtori_M(3)", {"решението на автора"}, {"задача 1 – винаги"}, "task 1's solution always shows"},
      {"Glos(8)", {"декларацията не е оператор"}, {"начална стойност"}, "a declaration may give a value"},
      {"Glos(24)", {"%39s", "char ime[40]"}, {"байт"}, "a width counts bytes"},
      {"Glos(24)", {"UTF-8", "Александрина"}, {"24 байта"}, "a Cyrillic letter is two bytes in UTF-8"},
  };
  const std::vector<Member> members = Members();
  for (const auto& l : lines) {
    SCOPED_TRACE(l.member + ": " + l.why);
    int found = 0;
    for (const Member& m : members) {
      if (m.name != l.member) continue;
      for (const std::string& line : m.lines) {
        if (!HoldsAll(line, l.where)) continue;
        ++found;
        EXPECT_TRUE(HoldsAny(line, l.says)) << line;
      }
    }
    EXPECT_GT(found, 0);
  }
}

// Slips of the pen once in the texts, each with the wording that replaced it.
TEST(LessonClaims, TheMendedSlipsStayMended) {
  const struct {
    std::string member, slip, mended;
  } slips[] = {
      {"Uslowie_L(2)", "в същата горна папка като текущата", "стои до текущата папка"},
      {"Glos(9)", "картинката проверява", "блок-схемата проверява"},
      {"Dopyln_M(2)", "& Internet site", "Използвана литература и източници в интернет"},
      {"Glos(19)", "fflush предава буфера", "fflush изпразва буфера"},
      {"Dopyln_M(8)", "Необходими средства", "Необходими пособия"},
      {"Dopyln_M(6)", "бройни системи", "пресмятания с данни от файл"},
      {"Glos(22)", "за четене и запис", "за четене и писане"},
      {"Podtochki(2)", "вътрешен запис", "вътрешно описание"},
      {"Podtochki(5)", "Между четене и запис", "Между четене и писане"},
      {"Uslowie_L(13)", "запишете поправения запис", "поставете поправения запис"},
  };
  const std::vector<Member> members = Members();
  for (const auto& s : slips) {
    SCOPED_TRACE(s.member + ": " + s.slip);
    std::string text;
    for (const Member& m : members)
      if (m.name == s.member)
        for (const std::string& line : m.lines) text += line + "\n";
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find(s.slip), std::string::npos);
    EXPECT_NE(text.find(s.mended), std::string::npos);
  }
}

}  // namespace
}  // namespace lesson
