// An answer file and a summary as collect reads them from a student's folder.
#include "store/lesson_store.h"
#include "tools/answer_files.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lesson::LessonStore store;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  lesson::tool::SummaryAnswers(bytes);
  lesson::tool::TaskAnswer(size % 16 + 1, bytes, store);
  return 0;
}
