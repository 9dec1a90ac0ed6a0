#include "lesson_store.h"

#include "cp1251.h"
#include "embedded.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lesson {

namespace {

using Order = StringList::Order;

// Initial data is written here in UTF-8 and held in Windows-1251.
using lesson::W;

StringList Plain(std::vector<std::string> entries) { return StringList(Order::Plain, std::move(entries)); }

std::vector<std::string> W(std::initializer_list<std::string_view> utf8) {
  std::vector<std::string> out;
  for (const auto s : utf8) out.push_back(W(s));
  return out;
}

// A list with caption `first` and entry k = value(k) for k = 1..last.
template <typename F>
StringList Numbered(std::string first, int last, F value) {
  std::vector<std::string> entries{std::move(first)};
  for (int k = 1; k <= last; ++k) entries.push_back(value(k));
  return Plain(std::move(entries));
}

PictureHolder Embedded(std::string_view family, int index, float width, float height) {
  PictureHolder holder{nullptr, width, height};
  const auto picture = content::Picture(family, index);
  if (!picture.bytes.empty())
    holder.picture = std::make_shared<const tk::PictureData>(
        tk::PictureData{std::string(picture.format), std::string(picture.bytes)});
  return holder;
}

std::string Text(std::string_view family, int index) { return std::string(content::Text(family, index)); }

}  // namespace

LessonStore::LessonStore() { Reset(); }

void LessonStore::Reset() {
  // Tavin.
  List_Ur[0] = Plain({});
  List_Ur[1] =
      Plain(W({"01 кой термин е избрал,02 Коя задача е избрал, 03 време на задачата", "0", "0", "0", "12", "0"}));
  List_Ur[2] = StringList(Order::Sorted, W({"                     Оборотен за план на урока - да са подредени"}));
  List_Ur[3] = Plain(W({"Номера на задачите и служебни стойности на урока", "pr", "0", "96", "0", "0", "0", "0", "0",
                        "0", "2009/10/28", "0", "0", "0", "0"}));
  Text_U = {"", W("Съдържание на избраната точка/подточка от урока\r\n"), W("Обор\r\nотно\r\n")};

  // Tavin_Dis.
  Plan_Tavin[0] = Plain(W({"Файлове и взаимодействие с ОС", "001 1. Определение за файл",
                           "002 2. Взаимодействие с ОС (операционна система)", "003 3. Операции с файл",
                           "004 3а) файл с последователен достъп", "005 3б) файл с директен достъп"}));
  for (int k = 0; k <= 5; ++k) Podtochki[k] = Text("Podtochki", k);
  for (int k = 6; k <= 9; ++k) Podtochki[k] = "    \r\n";
  Podtochki[10] = "";
  for (int k = 11; k <= 23; ++k) Podtochki[k] = "Text1";
  Dopyln_M[0] = "";
  for (int k = 1; k <= 9; ++k) Dopyln_M[k] = Text("Dopyln_M", k);

  // Tavin_Glos.
  Glos[0] = "Text1\r\n";
  for (int k = 1; k <= 24; ++k) Glos[k] = Text("Glos", k);
  for (int k = 25; k <= 28; ++k) Glos[k] = "";
  glos_All[0] = Plain(W({"В слни",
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
  Wremena[0] = Numbered(ve, 39, [](int t) { return std::to_string(t == 1 ? 5 : 84 + t); });
  Wremena[1] = Numbered(ve, 41, [](int t) {
    return std::to_string(t == 1 ? 20 : t <= 3 ? 3000 : 3000 + 200 * (t - 3));
  });
  Wremena[2] =
      Numbered(W(" Време за разглеждане на точка от урока"), 23, [](int k) { return std::to_string(8 + 2 * k); });
  Wremena[3] = StringList(Order::Sorted, W({"      Описание ниво сложност на задачи"}));
  Wremena[4] = Numbered("0 564", 18, [](int t) {
    const bool easy = t <= 3 || (t >= 5 && t <= 9) || t == 13;
    return std::string(easy ? "1" : "2");
  });
  Wremena[5] = StringList(Order::Sorted, W({"    Описание тип решение  на задачи"}));
  const std::vector<std::string> kinds =
      W({"копиране на файл", "четене ", "търсене", "запис", "числов триъгълник", "четене/запис", "дълго число"});
  Wremena[6] = Numbered(W("0-р"), 18, [&kinds](int t) {
    if (t == 1) return kinds[0];
    if (t <= 3 || (t >= 8 && t <= 11)) return kinds[1];
    if (t <= 6) return kinds[2];
    if (t == 7) return kinds[3];
    if (t == 12 || t == 18) return kinds[4];
    if (t <= 14) return kinds[5];
    return kinds[6];
  });

  // Tavin_Zad.
  {
    std::vector<std::string> labels{"15"};
    for (int t = 1; t <= 17; ++t) {
      std::string label = (t < 10 ? "0" : "") + std::to_string(t);
      if (t == 1 || t == 2 || t == 5) label += ' ';
      labels.push_back(label);
    }
    Uslowie_L[0] = Plain(std::move(labels));
  }
  for (int t = 1; t <= 35; ++t)
    Uslowie_L[t] = Plain(t <= 15 ? content::List("Uslowie_L", t) : std::vector<std::string>{});
  Redowe_L[0] = Plain({});
  Redowe_L[1] = Numbered(W("В "), 39, [](int) { return std::string("2"); });
  Redowe_L[2] = Numbered(W("В "), 41, [](int t) { return std::string(t >= 14 && t <= 16 ? "17" : "11"); });
  List_Font = Numbered("10", 15, [](int k) { return std::to_string(10 + 2 * k); });

  // Tavin_Gra.
  for (auto& holder : Grafika_G) holder = PictureHolder{};
  Grafika_G[1] = Embedded("Grafika_G", 1, 3050, 3015);
  Grafika_G[2] = Embedded("Grafika_G", 2, 3255, 3255);
  Grafika_G[3] = Embedded("Grafika_G", 3, 9100, 2625);
  Grafika_G[5] = Embedded("Grafika_G", 5, 1935, 2295);
  Grafika_G[6] = Embedded("Grafika_G", 6, 7935, 5745);
  Grafika_G[7] = Embedded("Grafika_G", 7, 6200, 3255);
  Grafika_W = {PictureHolder{}, PictureHolder{}, Embedded("Grafika_W", 2, 2775, 2976), PictureHolder{}};
  Spi_GR[0] = Numbered(W(" речник"), 35, [](int k) {
    switch (k) {
      case 3:
        return std::string("3");
      case 6:
        return std::string("6");
      case 9:
        return std::string("7");
      case 13:
        return std::string("4");
      case 14:
        return std::string("5");
      default:
        return std::string("0");
    }
  });
  Spi_GR[1] = Numbered(W("задача"), 35, [](int t) { return std::string(t == 12 ? "2" : "0"); });
  Spi_GR[2] = Numbered(kLessonCode, 35, [](int t) { return std::string(t == 12 ? "2" : "0"); });
  Spi_GR[3] = Numbered("0", 35, [](int) { return std::string("0"); });

  // Tavin_n.
  List_Un[0] = StringList(Order::Sorted);
  List_Un[1] = Plain({});
  List_Un[2] = Plain(W({"всичко това е за управление на цветове", "Times New Roman", "12", "128", "128", "0", "0",
                        "32768", "0", "128", "0", "8", "8", "0", "0", "192", "192", "0", "0"}));
  {
    std::vector<std::string> answers(98, " ");
    for (int t = 58; t <= 93; ++t) answers[t] = "";
    List_Un[3] = Plain(std::move(answers));
    std::vector<std::string> flags(99, " ");
    flags[0] = " Ne me pipaj";
    flags[1] = "nastrojki";
    for (int k = 59; k <= 94; ++k) flags[k] = "";
    List_Un[4] = Plain(std::move(flags));
  }

  // Cwiat.
  List_font[0] = StringList(Order::Sorted);
  List_font[1] = Plain({"8", "9", "10", "11", "12", "13", "14"});
  Text_Cv[0] = W("Шрифт");

  // No window.
  {
    std::vector<std::string> flags(39, "0 - ");
    flags[26] = "0 -";
    flags[27] = "1 -";
    flags[28] = "1 - ";
    flags[30] = "0  - ";
    flags[32] = "0  - ";
    for (int k = 33; k <= 38; ++k) flags[k] = W("1 - няма");
    PermissionFlags = Plain(std::move(flags));
  }
  Awtori_M = {"", Text("Awtori_M", 1), Text("Awtori_M", 2), Text("Awtori_M", 3)};
}

}  // namespace lesson
