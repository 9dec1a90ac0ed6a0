// The class folder as the teacher's side reads it: the input is a run's record and the copy of its
// summary, which a student writes.
#include "store/lesson_store.h"
#include "support/temporary_folder.h"
#include "tools/class_answers.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lesson::LessonStore store;
  static const lesson::tool::AnswerFileNames names = lesson::tool::LessonAnswerNames(store);
  static const lesson::testing::TemporaryFolder folder("lesson-fuzz-class");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string prefix = "ivanov+lab-07+20261230-101500+";
  std::ofstream(folder / (prefix + "run.txt"), std::ios::binary | std::ios::trunc) << bytes;
  std::ofstream(folder / (prefix + names.summaryNames[1]), std::ios::binary | std::ios::trunc) << bytes;
  std::ofstream(folder / (prefix + "FOS9_03.TXT"), std::ios::binary | std::ios::trunc) << bytes;
  const lesson::tool::ClassAnswers answers =
      lesson::tool::ReadClassFolder(folder.path().string(), store, names, lesson::tool::SystemAccounts());
  lesson::tool::AnswersTable(answers);
  return 0;
}
