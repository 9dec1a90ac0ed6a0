#pragma once
// The class's answers as a workbook that a spreadsheet opens as it is (.xlsx): the gradebook on one
// sheet, every answer on another. Every text goes in as text, never as a formula.

#include "store/lesson_store.h"
#include "tools/class_answers.h"

#include <optional>
#include <string>

namespace lesson::tool {

// Makes the workbook and gives its bytes to `put` in pieces; false when it could not be made (no
// temporary folder, a library failure, a file that no longer holds the text collected, which `trouble`
// then names) or `put` refused a piece.
bool WriteAnswersWorkbook(const ClassAnswers& answers, const Gradebook& book, const LessonStore& store,
                          const ExportPut& put, std::string* trouble = nullptr);
// The workbook's bytes; nothing when it could not be made (no temporary folder, a library failure).
std::optional<std::string> AnswersWorkbook(const ClassAnswers& answers, const Gradebook& book,
                                           const LessonStore& store);

}  // namespace lesson::tool
