#pragma once
// The two numbered catalogues of modal messages: Greska_Otgowor1 for the main lesson window and
// Greska_Otgowor2 for the tasks and glossary workspace.

#include "platform/files.h"
#include "platform/platform.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lesson {

namespace message {
// Main window.
inline constexpr std::uint8_t kSettingsMissing = 1;      // no settings file, or one for another lesson (line)
inline constexpr std::uint8_t kExitQuestion = 2;         // "Желаете ли изход от урока?"
inline constexpr std::uint8_t kSettingsMalformed = 3;    // the settings file is not usable (line)
inline constexpr std::uint8_t kSummaryNotWritten = 5;    // the answers summary failed: end all the same? (file)
inline constexpr std::uint8_t kSummaryImpossible = 6;    // no summary can be written here: end all the same? (reason)
inline constexpr std::uint8_t kLessonFolderTrouble = 7;  // the lesson's folder could not be used (line)
inline constexpr std::uint8_t kClassCopyDone = 8;        // the run's files went to the class folder (file)
inline constexpr std::uint8_t kClassCopyFailed = 9;      // they did not (reason)
inline constexpr std::uint8_t kSummaryElsewhere = 10;    // the summary went under a numbered name (file)
inline constexpr std::uint8_t kWaylandWithoutX = 11;     // on Wayland without X: others' copies may stay
// Workspace.
inline constexpr std::uint8_t kOtherTaskQuestion = 2;   // "Да премина ли към друга задача?"
inline constexpr std::uint8_t kHarderTaskQuestion = 3;  // a task of higher complexity was chosen
inline constexpr std::uint8_t kAnswerNotSaved = 5;      // an answer file could not be written (file)
inline constexpr std::uint8_t kNoAuthorsSolution = 6;   // "Решение на автора" without a solution (file)
inline constexpr std::uint8_t kSolutionNotSaved = 7;    // the author's solution could not be written (file)
inline constexpr std::uint8_t kSavingOff = 8;           // answers cannot be saved in this folder (reason)
}  // namespace message

// The title of every message box of the lesson (Windows-1251).
std::string MessageTitle();

// Shows message `code` modally and returns Yes when the student answered Yes, No otherwise (also for a
// message with the Ok button alone). A code the catalogue does not hold shows nothing and gives No.
MessageAnswer Greska_Otgowor1(Platform& platform, std::uint8_t code);
MessageAnswer Greska_Otgowor2(Platform& platform, std::uint8_t code);

// The same for the messages marked "(file)", which name the file they concern; `fileName` is
// Windows-1251 and stands where the text names the file. A message about a failed write says after
// the file's name why it failed, when `why` tells.
MessageAnswer Greska_Otgowor1File(Platform& platform, std::uint8_t code, std::string_view fileName,
                                  WriteError why = WriteError::kOther);
MessageAnswer Greska_Otgowor2File(Platform& platform, std::uint8_t code, std::string_view fileName,
                                  WriteError why = WriteError::kOther);

// The same for the messages marked "(reason)", which say why after their first line's text; `reason`
// is Windows-1251.
MessageAnswer Greska_Otgowor1Because(Platform& platform, std::uint8_t code, std::string_view reason);
MessageAnswer Greska_Otgowor2Because(Platform& platform, std::uint8_t code, std::string_view reason);

// The same for messages 1, 3 and 7 with the line marked "(line)": `line` (Windows-1251) is added as
// the message's last line, naming the settings file and where it was looked for, or saying why the
// lesson's folder could not be used.
MessageAnswer Greska_Otgowor1Text(Platform& platform, std::uint8_t code, std::string_view line);

// Why answers cannot be saved in the lesson's folder, in the user's words (UTF-8).
std::string SavingOffReason(SavingBlock block);

// Why a file could not be written, in the user's words (UTF-8); empty when nothing more is known.
std::string WriteErrorReason(WriteError error);

}  // namespace lesson
