/*
 * Fills the lesson store with its starting state: lists, texts, numbers kept as text, and
 * pictures. Reset() first gives groups of members their built-in values, empty contents or
 * placeholders, and then lays the embedded lesson content over them, so a member that the content
 * manifest names ends up with that content and the others keep their defaults. Many lists hold a
 * caption at entry 0, which lets entry k stand for item k. Two fixed tables at the end give the
 * display order of plan points and glossary terms by number.
 */
#include "store/lesson_store.h"

#include "lesson-content/embedded.h"
#include "platform/cp1251.h"

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace lesson {

namespace {

using Order = StringList::Order;

// Initial data is written here in UTF-8 and held in Windows-1251.
using lesson::W;

StringList Plain(std::vector<std::string> entries) { return StringList(Order::Plain, std::move(entries)); }

// Converts a whole list, one string at a time. The using-declaration above keeps the single-string
// W visible here; without it this overload would hide that one and the call in the loop would not
// find it.
std::vector<std::string> W(std::initializer_list<std::string_view> utf8) {
  std::vector<std::string> out;
  for (const auto s : utf8) out.push_back(W(s));
  return out;
}

// A list with caption `first` and entry k = value(k) for k = 1..last.
template <typename F>
StringList Numbered(std::string first, int last, F value) {
  // The caption takes position 0, so value(k) lands at entry k and the list has last + 1 entries:
  // 19 for a last of 18.
  std::vector<std::string> entries{std::move(first)};
  for (int k = 1; k <= last; ++k) entries.push_back(value(k));
  return Plain(std::move(entries));
}

PictureHolder Embedded(const content::EmbeddedPicture& picture) {
  PictureHolder holder{nullptr, picture.width, picture.height};
  // A picture without bytes keeps its width and height but leaves the pointer null.
  if (!picture.bytes.empty())
    holder.picture =
        std::make_shared<const tk::PictureData>(tk::PictureData{std::string(picture.format), picture.bytes});
  return holder;
}

// A family of store members as the content manifest names it.
template <typename T>
struct Family {
  // Spans let arrays of different lengths share one type; they refer to the store's own members,
  // so assigning through them changes the store.
  std::string_view name;
  std::span<T> members;
};

template <typename T>
T& MemberOf(std::initializer_list<Family<T>> families, const content::Member& m) {
  // Finds the family by name and returns the member itself for the caller to assign. The index is
  // tested for being negative before the cast, which would turn -1 into a huge number.
  for (const Family<T>& f : families)
    if (f.name == m.family && m.index >= 0 && static_cast<std::size_t>(m.index) < f.members.size())
      return f.members[static_cast<std::size_t>(m.index)];
  // Reached when no family has that name or the index lies past its end. The store's constructor
  // runs this code too, so such a manifest entry keeps a store from being created.
  throw std::logic_error("the lesson content names " + std::string(m.family) + "(" + std::to_string(m.index) +
                         "), which the store does not have");
}

// Every member the content manifest lists, into its place.
void PlaceContent(LessonStore& s) {
  for (const content::Member& m : content::Members()) {
    switch (m.kind) {
      case content::Kind::Text:
        MemberOf<std::string>(
            {{"Podtochki", s.Podtochki}, {"Dopyln_M", s.Dopyln_M}, {"Glos", s.Glos}, {"Awtori_M", s.Awtori_M}}, m) =
            std::string(content::Text(m.family, m.index));
        break;
      case content::Kind::List:
        MemberOf<StringList>({{"Uslowie_L", s.Uslowie_L}}, m) = Plain(content::List(m.family, m.index));
        break;
      case content::Kind::Picture:
        MemberOf<PictureHolder>({{"Grafika_G", s.Grafika_G}, {"Grafika_W", s.Grafika_W}}, m) =
            Embedded(content::Picture(m.family, m.index));
        break;
    }
  }
}

// Text members beyond the lesson's content hold placeholders: members `from` to `to` of `family`.
struct Placeholder {
  std::span<std::string> family;
  // Both ends are included.
  std::size_t from, to;
  const char* text;
};

void ResetTavin(LessonStore& s) {
  s.List_Ur[0] = Plain({});
  s.List_Ur[1] =
      Plain(W({"01 кой термин е избрал,02 Коя задача е избрал, 03 време на задачата", "0", "0", "0", "12", "0"}));
  s.List_Ur[2] = StringList(Order::Sorted, W({"                     Оборотен за план на урока - да са подредени"}));
  // Plain, so the values keep the positions written here: the caption at 0, "pr" at 1, "96" at 3,
  // up to entry 14.
  s.List_Ur[3] = Plain(W({"Номера на задачите и служебни стойности на урока", "pr", "0", "96", "0", "0", "0", "0", "0",
                          "0", "2009/10/28", "0", "0", "0", "0"}));
  s.Text_U = {"", W("Съдържание на избраната точка/подточка от урока\r\n"), W("Обор\r\nотно\r\n")};
  s.Plan_Tavin[0] = Plain(W({"Файлове и взаимодействие с ОС", "001 1. Определение за файл",
                             "002 2. Взаимодействие с ОС (операционна система)", "003 3. Операции с файл",
                             "004 3а) файл с последователен достъп", "005 3б) файл с директен достъп"}));
}

void ResetTavinGlos(LessonStore& s) {
  // The caption is entry 0 and the terms are 1 to 24. GlossaryTermsInBulgarianOrder() refers to
  // them by these numbers, so inserting or moving a term here means changing that table too.
  s.glos_All[0] = Plain(W({"В слни",
                           "аритметични операции",
                           "аритметични функции",
                           "логически операции",
                           "присвояване",
                           "релации между две променливи",
                           "тип на променливи",
                           "тригонометрични функции",
                           "оператори",
                           "циклични процеси",
                           "коментар",
                           "break",
                           "continue",
                           "дистанция",
                           "Блез Паскал",
                           "fwrite",
                           "fgetc",
                           "fgets",
                           "spool ",
                           "freopen",
                           "fprintf",
                           "tmpnam",
                           "fseek",
                           "time - системна дата и време",
                           "fscanf и fprintf - форматиран вход/изход от файл"}));
  const std::string ve = W(" В");
  // Entry 1 is 5; from there 84 + t gives 86 for entry 2 up to 123 for entry 39.
  s.Wremena[0] = Numbered(ve, 39, [](int t) { return std::to_string(t == 1 ? 5 : 84 + t); });
  // Entry 1 is 20, entries 2 and 3 are 3000, and each later one adds 200: entry 4 is 3200 and
  // entry 41 is 10600.
  s.Wremena[1] = Numbered(ve, 41, [](int t) {
    return std::to_string(t == 1 ? 20 : t <= 3 ? 3000 : 3000 + 200 * (t - 3));
  });
  s.Wremena[2] =
      Numbered(W(" Време за разглеждане на точка от урока"), 23, [](int k) { return std::to_string(8 + 2 * k); });
  s.Wremena[3] = StringList(Order::Sorted, W({"      Описание ниво сложност на задачи"}));
  // Complexity level and kind of solution of tasks 1 to 18.
  const char levels[] = "111211111222122222";
  // Character t - 1 belongs to task t, so task 4 gets "2". The string needs at least as many
  // characters as the 18 passed here, since the lookup checks no bounds; the same holds for the
  // kinds below.
  s.Wremena[4] = Numbered("0 564", 18, [&levels](int t) { return std::string(1, levels[t - 1]); });
  s.Wremena[5] = StringList(Order::Sorted, W({"    Описание тип решение  на задачи"}));
  const std::vector<std::string> kinds =
      W({"копиране на файл", "четене ", "четене ", "търсене", "търсене", "търсене", "запис", "четене ", "четене ",
         "четене ", "четене ", "числов триъгълник", "четене/запис", "четене/запис", "дълго число", "дълго число",
         "дълго число", "числов триъгълник"});
  s.Wremena[6] = Numbered(W("0-р"), 18, [&kinds](int t) { return kinds[static_cast<std::size_t>(t - 1)]; });
}

void ResetTavinZad(LessonStore& s) {
  // Labels have two digits, and those of tasks 1, 2 and 5 also end in a space: 5 gives "05 " and
  // 12 gives "12".
  s.Uslowie_L[0] = Numbered("15", 17, [](int t) {
    const std::string label = std::string(t < 10 ? "0" : "") + std::to_string(t);
    return t == 1 || t == 2 || t == 5 ? label + ' ' : label;
  });
  // Starts at 1 to leave the label list in element 0 alone. Emptying the rest first keeps old
  // entries out of lists that the manifest does not name.
  for (std::size_t t = 1; t < s.Uslowie_L.size(); ++t) s.Uslowie_L[t] = Plain({});
  s.Redowe_L[0] = Plain({});
  s.Redowe_L[1] = Numbered(W("В "), 39, [](int) { return std::string("2"); });
  s.Redowe_L[2] = Numbered(W("В "), 41, [](int t) { return std::string(t >= 14 && t <= 16 ? "17" : "11"); });
  s.List_Font = Numbered("10", 15, [](int k) { return std::to_string(10 + 2 * k); });
}

void ResetTavinGra(LessonStore& s) {
  for (auto& holder : s.Grafika_G) holder = PictureHolder{};
  for (auto& holder : s.Grafika_W) holder = PictureHolder{};
  // The illustrations of glossary terms 3, 6, 9, 13 and 14.
  const std::map<int, const char*> termPictures = {{3, "3"}, {6, "6"}, {9, "7"}, {13, "4"}, {14, "5"}};
  // A term missing from the map gets "0": term 9 gives "7", term 10 gives "0".
  s.Spi_GR[0] = Numbered(W(" речник"), 35, [&termPictures](int k) {
    const auto it = termPictures.find(k);
    return std::string(it == termPictures.end() ? "0" : it->second);
  });
  s.Spi_GR[1] = Numbered(W("задача"), 35, [](int t) { return std::string(t == 12 ? "2" : "0"); });
  s.Spi_GR[2] = Numbered(kLessonCode, 35, [](int t) { return std::string(t == 12 ? "2" : "0"); });
  s.Spi_GR[3] = Numbered("0", 35, [](int) { return std::string("0"); });
}

void ResetTavinN(LessonStore& s) {
  s.List_Un[0] = StringList(Order::Sorted);
  s.List_Un[1] = Plain({});
  s.List_Un[2] = Plain(W({"всичко това е за управление на цветове", "Times New Roman", "12", "128", "128", "0", "0",
                          "32768", "0", "128", "0", "8", "8", "0", "0", "192", "192", "0", "0"}));
  std::vector<std::string> answers(98, " ");
  // The end of the range is excluded, so entries 58 to 93 become empty strings while the others
  // stay a single space.
  std::fill(answers.begin() + 58, answers.begin() + 94, "");
  s.List_Un[3] = Plain(std::move(answers));
  std::vector<std::string> flags(99, " ");
  flags[0] = " Ne me pipaj";
  flags[1] = "nastrojki";
  // Lies one position later than in the list before: entries 59 to 94 are the empty ones.
  std::fill(flags.begin() + 59, flags.begin() + 95, "");
  s.List_Un[4] = Plain(std::move(flags));
}

void ResetWithoutWindow(LessonStore& s) {
  std::vector<std::string> flags(39, "0 - ");
  flags[26] = "0 -";
  flags[27] = "1 -";
  flags[28] = "1 - ";
  flags[30] = "0  - ";
  flags[32] = "0  - ";
  // Covers entries 33 to 38, the last six, after the single exceptions above have been set.
  std::fill(flags.begin() + 33, flags.end(), W("1 - няма"));
  s.PermissionFlags = Plain(std::move(flags));
}

void ResetTexts(LessonStore& s) {
  for (const std::span<std::string> family : {std::span<std::string>(s.Podtochki), std::span<std::string>(s.Dopyln_M),
                                              std::span<std::string>(s.Glos), std::span<std::string>(s.Awtori_M)})
    std::fill(family.begin(), family.end(), std::string());
  const Placeholder placeholders[] = {
      {s.Podtochki, 6, 9, "    \r\n"},
      {s.Podtochki, 11, 23, "Text1"},
      {s.Glos, 0, 0, "Text1\r\n"},
  };
  // Runs after all texts were emptied, so what lies between the ranges stays empty, such as
  // Podtochki 10. The span checks no bounds, so Podtochki must have at least 24 members.
  for (const Placeholder& p : placeholders)
    for (std::size_t k = p.from; k <= p.to; ++k) p.family[k] = p.text;
}

}  // namespace

std::span<const int> PlanPointsInBulgarianOrder() {
  static constexpr int kOrder[] = {1, 2, 3, 4, 5};
  return kOrder;
}

std::span<const int> GlossaryTermsInBulgarianOrder() {
  // The term numbers of glos_All[0] in alphabetical order, Cyrillic before Latin: 14 and 13 come
  // third and fourth, and 11 (break) opens the Latin part. The array is static so that the
  // returned span stays valid.
  static constexpr int kOrder[] = {1,  2,  14, 13, 10, 3,  8,  4,  5,  6,  7,  9,
                                   11, 12, 16, 17, 20, 19, 24, 22, 15, 18, 23, 21};
  return kOrder;
}

LessonStore::LessonStore() { Reset(); }

void LessonStore::Reset() {
  ResetTavin(*this);
  ResetTexts(*this);
  ResetTavinGlos(*this);
  ResetTavinZad(*this);
  ResetTavinGra(*this);
  ResetTavinN(*this);
  // List_font is a different member from List_Font, which ResetTavinZad() fills; only the case of
  // one letter tells them apart.
  List_font[0] = StringList(Order::Sorted);
  List_font[1] = Plain({"8", "9", "10", "11", "12", "13", "14"});
  Text_Cv[0] = W("Шрифт");
  ResetWithoutWindow(*this);
  // Has to come last: the resets above empty or overwrite the same texts, task lists and pictures
  // that this fills.
  PlaceContent(*this);
}

}  // namespace lesson
