#pragma once
// The two numbered catalogues of modal messages: Greska_Otgowor1 for the main lesson window and
// Greska_Otgowor2 for the tasks and glossary workspace.

#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lesson {

namespace message {
// Main window.
inline constexpr std::uint8_t kSettingsMissing = 1;    // no settings file, or one made for another lesson
inline constexpr std::uint8_t kExitQuestion = 2;       // "Желаете ли изход от урока?"
inline constexpr std::uint8_t kSettingsMalformed = 3;  // the settings file is not usable
inline constexpr std::uint8_t kSummaryNotWritten = 5;  // the answers summary failed: end all the same? (file)
// Workspace.
inline constexpr std::uint8_t kOtherTaskQuestion = 2;   // "Да премина ли към друга задача?"
inline constexpr std::uint8_t kHarderTaskQuestion = 3;  // a task of higher complexity was chosen
inline constexpr std::uint8_t kAnswerNotSaved = 5;      // an answer file could not be written (file)
inline constexpr std::uint8_t kNoAuthorsSolution = 6;   // "Решение на автора" without a solution (file)
inline constexpr std::uint8_t kSolutionNotSaved = 7;    // the author's solution could not be written (file)
}  // namespace message

// The title of every message box of the lesson (Windows-1251).
std::string MessageTitle();

// Shows message `code` modally and returns Yes when the student answered Yes, No otherwise (also for a
// message with the Ok button alone). A code the catalogue does not hold shows nothing and gives No.
MessageAnswer Greska_Otgowor1(Platform& platform, std::uint8_t code);
MessageAnswer Greska_Otgowor2(Platform& platform, std::uint8_t code);

// The same for the messages marked "(file)", which name the file they concern; `fileName` is
// Windows-1251 and stands where the text names the file.
MessageAnswer Greska_Otgowor1File(Platform& platform, std::uint8_t code, std::string_view fileName);
MessageAnswer Greska_Otgowor2File(Platform& platform, std::uint8_t code, std::string_view fileName);

}  // namespace lesson
