#pragma once
// The lesson's answer files as the teacher's side reads them back: which names are the lesson's, and the
// answers that an answer file FOS9_NN.TXT or a summary holds. Shared by the readers of the homes and of
// the class folder; the text stays as the lesson wrote it until it is shown.

#include "platform/file_access.h"
#include "store/lesson_store.h"
#include "tools/class_answers.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lesson::tool {

// The task of an answer file's name CODE_NN.TXT (any letter case, as a FAT stick may show it); 0 for
// any other name.
int AnswerTask(const std::string& name, const std::string& code);

// True for a summary's name or one of its kept copies NAME.001, NAME.002 ... NAME.1000 and on.
bool SummaryName(const std::string& name, const std::vector<std::string>& summaryNames);

// Why a folder could not be read, from the system's error number (UTF-8).
std::string FolderReason(int error);
// Why a file could not be read, from the system's error number (UTF-8).
std::string FileReason(int error);
// Why the reading of `file` failed, where it failed on an error of the system (no right, gone, the
// server): "нямате право да го четете", "сървърът не отговаря".
std::string ReadReason(const BoundedFile& file);

// One answer of task `task` from the bytes the lesson wrote (Windows-1251, CR LF).
CollectedAnswer Answer(int task, const std::string& bytes);

// A summary's answers: "Задача  N" lines in increasing N, each followed by the answer's lines; nothing
// when the bytes do not start with the summary's header line.
std::optional<std::vector<CollectedAnswer>> SummaryAnswers(const std::string& bytes);

// One task's answer file: the answer alone, or after "Условие на задачата:" the statement and then
// "Представено решение:" with the answer; marked when it is the author's solution.
CollectedAnswer TaskAnswer(int task, const std::string& bytes, const LessonStore& store);

// No answer file or summary the lesson writes comes near this; a larger file is not one of them.
inline constexpr std::size_t kLargestAnswerFile = 1024 * 1024;

// The answers of a file as they are collected: task `task`'s answer file, or for task 0 a summary
// (nothing when it lacks its header line). Each keeps its digest and its place, not its text.
std::optional<std::vector<CollectedAnswer>> FileAnswers(int task, const std::string& bytes, const LessonStore& store);

// The texts of a collected file's answers, read again from the file with the parsing that collected
// them, or those held; one per answer, in the file's order. When the file no longer gives every one of
// them as it was collected (changed, removed, a link or no ordinary file now), no text at all, and
// `trouble` (UTF-8) names the file and says to collect again.
std::optional<std::vector<std::string>> TextsOf(const CollectedFile& file, std::string* trouble = nullptr);

}  // namespace lesson::tool

namespace lesson::tool {

// Sorts the files by student, time and name, and the passed-over lists by path.
void SortCollected(ClassAnswers& answers);
// Gives each file of a home the run it belongs to: a summary is one run's end, and an answer file
// belongs to the first summary of the same student and folder written after it.
void HomeRuns(ClassAnswers& answers);
// An answer that the run's summary holds as its answer file holds it is listed once, with the file.
void MergeSummaries(ClassAnswers& answers);

}  // namespace lesson::tool
