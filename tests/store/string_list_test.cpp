/*
 * Pins down how StringList reads, writes, appends and removes in plain order, and where its sorted
 * order places added entries under Bulgarian collation.
 */
#include "platform/string_list.h"
#include "platform/collation.h"
#include "platform/cp1251.h"

#include <gtest/gtest.h>

namespace lesson {
namespace {

// The steps build on each other: a, B, c, d after the append, then a, B after two removals, then
// nothing.
TEST(StringList, ReadingAndWritingRules) {
  StringList list(StringList::Order::Plain, {"a", "b", "c"});
  EXPECT_EQ(list.at(3), "");  // past the end
  EXPECT_EQ(list.at(-1), "");
  list.set(1, "B");
  EXPECT_EQ(list.at(1), "B");
  list.set(3, "d");  // at the count: appends
  EXPECT_EQ(list.count(), 4);
  EXPECT_EQ(list.at(3), "d");
  list.removeLast();
  list.removeLast();
  EXPECT_EQ(list.entries(), (std::vector<std::string>{"a", "B"}));
  list.clear();  // entry 0 goes too
  EXPECT_EQ(list.count(), 0);
  list.removeLast();  // on an empty list: nothing
  EXPECT_EQ(list.count(), 0);
}

TEST(StringList, SortedInsertionIsCaseInsensitiveWithLeadingSpacesFirst) {
  // The locale is set before the first add because the order expected below depends on it.
  SetCollationLocale("bg_BG");
  StringList plan(StringList::Order::Sorted, {W("                     Оборотен за план на урока - да са подредени")});
  for (const char* e :
       {"004 3а) файл с последователен достъп", "001 1. Определение за файл", "005 3б) файл с директен достъп",
        "003 3. Операции с файл", "002 2. Взаимодействие с ОС (операционна система)"})
    plan.add(W(e));
  // The heading given at construction plus five added lines. They arrive as 004, 001, 005, 003,
  // 002, so the loop below passes only if adding sorted them.
  ASSERT_EQ(plan.count(), 6);
  EXPECT_EQ(plan.at(0).substr(0, 21), std::string(21, ' '));
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(plan.at(k).substr(0, 3), "00" + std::to_string(k));

  // Byte order would put FGETC before break, since capitals have lower codes, and Блез before бит.
  // Ignoring case, the letters decide instead: и comes before л.
  StringList terms(StringList::Order::Sorted);
  for (const char* e : {"fwrite", "Блез Паскал", "аритметични операции", "break", "FGETC", "бит"}) terms.add(W(e));
  // Bulgarian order puts the Cyrillic alphabet before the Latin one.
  EXPECT_EQ(terms.entries(), (std::vector<std::string>{W("аритметични операции"), W("бит"), W("Блез Паскал"),
                                                       W("break"), W("FGETC"), W("fwrite")}));
}

}  // namespace
}  // namespace lesson
