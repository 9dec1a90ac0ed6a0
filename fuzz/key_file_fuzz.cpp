// lab.conf as the lesson reads it at its end, to find the class folder.
#include "places/class_folder.h"
#include "support/temporary_folder.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lesson::testing::TemporaryFolder lab("lesson-fuzz-lab");
  static const bool made = std::filesystem::create_directories(lab / "fos9-lesson") || true;
  (void)made;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // The stream is a temporary that closes at the end of this statement, so the bytes are in the
  // file before the next call.
  std::ofstream(lab / "fos9-lesson" / "lab.conf", std::ios::binary | std::ios::trunc) << bytes;
  lesson::places::ConfiguredClassFolder({lab.path().string()});
  lesson::places::WithKey(bytes, lesson::places::kClassFolderKey, "/srv/klas");
  return 0;
}
