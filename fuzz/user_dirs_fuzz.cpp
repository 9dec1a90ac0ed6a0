// ~/.config/user-dirs.dirs as the lesson reads it to find the documents folder.
#include "places/lesson_folder.h"
#include "support/temporary_folder.h"

#include <cstddef>
#include <cstdint>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lesson::testing::TemporaryFolder home("lesson-fuzz-home");
  // The static runs create_directories once. It gives false when the folder already exists, which
  // `|| true` turns into plain success.
  static const bool made = std::filesystem::create_directories(home / ".config") || true;
  (void)made;
  // trunc drops the previous input, and write with a length keeps zero bytes in the data.
  std::ofstream(home / ".config" / "user-dirs.dirs", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  lesson::DocumentsFolder(home.path(), home / ".config");
  return 0;
}
