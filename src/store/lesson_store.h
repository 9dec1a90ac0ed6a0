#pragma once
// LessonStore: every list, text and picture of the lesson and of the run, addressed by member
// family and number as the windows use them (List_Ur[1], Wremena[4], Podtochki[2]...).

#include "platform/picture.h"
#include "platform/string_list.h"
#include "store/store_entries.h"

#include <array>
#include <span>
#include <string>

namespace lesson {

// A picture with the size at which it is shown, in twips.
struct PictureHolder {
  tk::Picture picture;
  float width = 3495;
  float height = 3495;
};

class LessonStore {
 public:
  LessonStore();
  // Back to the initial data.
  void Reset();

  // Main lesson window Tavin.
  std::array<StringList, 4> List_Ur;
  std::array<std::string, 3> Text_U;

  // Data window Tavin_Dis.
  std::array<StringList, 1> Plan_Tavin;
  std::array<std::string, 24> Podtochki;
  std::array<std::string, 10> Dopyln_M;

  // Task type window Tavin_Glos.
  std::array<std::string, 29> Glos;
  std::array<StringList, 1> glos_All;
  std::array<StringList, 7> Wremena;

  // Statement viewer Tavin_Zad.
  std::array<StringList, 36> Uslowie_L;
  std::array<StringList, 3> Redowe_L;
  StringList List_Font;

  // Full-size picture window Tavin_Gra.
  std::array<PictureHolder, 16> Grafika_G;
  std::array<PictureHolder, 4> Grafika_W;  // 1 to 3 are used
  std::array<StringList, 4> Spi_GR;

  // Workspace Tavin_n.
  std::array<StringList, 5> List_Un;

  // Colour and font chooser Cwiat.
  std::array<StringList, 2> List_font;
  std::array<std::string, 1> Text_Cv;

  // Members with no window.
  StringList PermissionFlags;
  std::array<std::string, 4> Awtori_M;  // 1 to 3 are used

  // Whether n (a whole number) names one of the illustrations Grafika_G(1) to Grafika_G(15).
  bool IsIllustration(double n) const { return n >= 1 && n < static_cast<double>(Grafika_G.size()); }
  // Illustration n, or the placeholder Grafika_W(1) when n names none.
  const tk::Picture& IllustrationOrPlaceholder(double n) const {
    return IsIllustration(n) ? Grafika_G[static_cast<std::size_t>(n)].picture : Grafika_W[1].picture;
  }

  // The lesson code: base name of the settings file and prefix of the answer files.
  const std::string& LessonCode() const { return Spi_GR[2].at(0); }
  // What the student typed for task t: its entry of the answers list List_Un(3), where the single
  // space that the lesson's data holds for an answer not given yet counts as nothing. The answer field
  // starts from this, so every task's answer (and its file, and the summary's count of its characters)
  // holds only what was typed.
  std::string TypedAnswer(int t) const {
    const std::string& entry = List_Un[3].at(t);
    return entry == kAnswerPlaceholder ? std::string() : entry;
  }
  static constexpr const char* kAnswerPlaceholder = " ";
};

// The entries of the store's content lists that the lesson puts into sorted lists at start-up, by their
// numbers, in the order a sorted list holds them when it compares in Bulgarian: the plan's points
// (Plan_Tavin(0) from entry 1, those longer than 6 characters) and the glossary's terms (glos_All(0)
// from entry 1). Sorted with the content, so that filling those lists compares nothing; a test holds
// them to the collator's order.
std::span<const int> PlanPointsInBulgarianOrder();
std::span<const int> GlossaryTermsInBulgarianOrder();

// The lesson's code (four upper-case letters and digits).
inline constexpr const char* kLessonCode = "FOS9";
// The task files under lesson-content/ hold plain text; a lesson built from enciphered task lines
// (lesson-settings encipher) sets this, and only such a lesson may be given flag 31.
inline constexpr bool kTaskTextsEnciphered = false;

}  // namespace lesson
