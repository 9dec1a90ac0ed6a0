#pragma once
// Names of the store's entries that hold working values, so that every read and write says what it
// touches. Lists with one entry per item (task, term, flag, plan point) are indexed by the item's number.

namespace lesson {

// List_Ur(1), the working values of the run. Entry 0 is a caption that nothing reads.
namespace work {
inline constexpr int kGlossaryTerm = 1;        // position of the glossary term last chosen in the workspace
inline constexpr int kCurrentTask = 2;         // the current task marker: position or number of the task
inline constexpr int kTaskTimeLeft = 3;        // remaining time of the task left when returning to the lesson
inline constexpr int kViewerFontSize = 4;      // font size last chosen in the statement viewer, as text
inline constexpr int kViewerSizePosition = 5;  // position of that size in the viewer's size list
}  // namespace work

// List_Ur(3), the lesson's service values. The entries not named here are reserved.
namespace service {
inline constexpr int kLessonCode = 1;    // the code read from the settings file
inline constexpr int kVersion = 3;       // version number times 100
inline constexpr int kReleaseDate = 10;  // release date shown in the window caption
}  // namespace service

// List_Un(2), the theme. Colour target k (0 to 3) keeps its colour in entry 4k + 3 followed by its red,
// green and blue components.
namespace theme {
inline constexpr int kFontName = 1;
inline constexpr int kFontSize = 2;       // in points
inline constexpr int kWindowColour = 3;   // target 0: window background
inline constexpr int kTextBoxColour = 7;  // target 1: text box background
inline constexpr int kTextColour = 11;    // target 2: text
inline constexpr int kButtonColour = 15;  // target 3: buttons and caption labels
inline constexpr int kTargets = 4;
inline constexpr int kComponents = 3;  // red, green, blue

// The colour entry of target k, and the entry of its component j (0 red, 1 green, 2 blue).
constexpr int TargetColour(int k) { return 4 * k + kWindowColour; }
constexpr int TargetComponent(int k, int j) { return TargetColour(k) + 1 + j; }
static_assert(TargetColour(1) == kTextBoxColour && TargetColour(2) == kTextColour && TargetColour(3) == kButtonColour);
}  // namespace theme

}  // namespace lesson
