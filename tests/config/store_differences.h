/*
 * Lets a test assert that a store was left untouched and see where it was not. StoreDifferences
 * has one local helper for each shape of member, and all of them append to the same result, which
 * is empty when the compared members agree. Labels come in the order of the calls at its end, and
 * a member without a call there is not compared.
 */
#pragma once
// Test helpers for the settings reader: files held in memory, and a member-by-member comparison of two
// stores.

#include "store/lesson_store.h"
#include "support/memory_files.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lesson::testing {

using MemoryFiles = MemoryFileServices;

// Names of the members (with entry numbers for lists) in which the two stores differ.
inline std::vector<std::string> StoreDifferences(const LessonStore& a, const LessonStore& b) {
  std::vector<std::string> out;
  // Reports only the first differing entry of a list, so one inserted line does not flood the
  // result.
  const auto list = [&out](const std::string& name, const StringList& x, const StringList& y) {
    if (x.entries() == y.entries()) return;
    const int most = std::max(x.count(), y.count());
    // Runs to the longer count: lists of 3 and 5 entries that agree in the first three differ at
    // entry 3. The count checks stand first so that at() is not asked for an entry past the end.
    for (int k = 0; k < most; ++k)
      if (k >= x.count() || k >= y.count() || x.at(k) != y.at(k)) {
        out.push_back(name + " entry " + std::to_string(k));
        return;
      }
  };
  const auto lists = [&list](const std::string& name, const auto& x, const auto& y) {
    for (std::size_t k = 0; k < x.size(); ++k) list(name + "(" + std::to_string(k) + ")", x[k], y[k]);
  };
  const auto texts = [&out](const std::string& name, const auto& x, const auto& y) {
    for (std::size_t k = 0; k < x.size(); ++k)
      if (x[k] != y[k]) out.push_back(name + "(" + std::to_string(k) + ")");
  };
  const auto pictures = [&out](const std::string& name, const auto& x, const auto& y) {
    for (std::size_t k = 0; k < x.size(); ++k)
      if (x[k].picture != y[k].picture || x[k].width != y[k].width || x[k].height != y[k].height)
        out.push_back(name + "(" + std::to_string(k) + ")");
  };
  lists("List_Ur", a.List_Ur, b.List_Ur);
  texts("Text_U", a.Text_U, b.Text_U);
  lists("Plan_Tavin", a.Plan_Tavin, b.Plan_Tavin);
  texts("Podtochki", a.Podtochki, b.Podtochki);
  texts("Dopyln_M", a.Dopyln_M, b.Dopyln_M);
  texts("Glos", a.Glos, b.Glos);
  lists("glos_All", a.glos_All, b.glos_All);
  lists("Wremena", a.Wremena, b.Wremena);
  lists("Uslowie_L", a.Uslowie_L, b.Uslowie_L);
  lists("Redowe_L", a.Redowe_L, b.Redowe_L);
  // List_Font is a single list, while List_font further down is an array of lists; the names
  // differ only in case.
  list("List_Font", a.List_Font, b.List_Font);
  pictures("Grafika_G", a.Grafika_G, b.Grafika_G);
  pictures("Grafika_W", a.Grafika_W, b.Grafika_W);
  lists("Spi_GR", a.Spi_GR, b.Spi_GR);
  lists("List_Un", a.List_Un, b.List_Un);
  lists("List_font", a.List_font, b.List_font);
  texts("Text_Cv", a.Text_Cv, b.Text_Cv);
  list("PermissionFlags", a.PermissionFlags, b.PermissionFlags);
  texts("Awtori_M", a.Awtori_M, b.Awtori_M);
  return out;
}

}  // namespace lesson::testing
