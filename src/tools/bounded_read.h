#pragma once
// Reading the settings tool's input: only a regular file, and never more than such a file can be, so
// a device, a named pipe or a huge file neither hangs the tool nor exhausts its memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace lesson::tool {

inline constexpr std::size_t kLongestDescription = 1024 * 1024;

enum class ReadProblem { kNone, kMissing, kFolder, kNotRegularFile, kTooLarge, kNoPermission, kOther };

struct BoundedFile {
  ReadProblem problem = ReadProblem::kNone;
  std::string bytes;
  std::uint64_t size = 0;  // the file's size, also when it is too large to be read
};

// Reads `name` when it is a regular file of at most `most` bytes.
BoundedFile ReadBoundedFile(const std::string& name, std::size_t most);

// The same for `name` in the open folder `folder`, never through a link (a link gives kOther).
BoundedFile ReadBoundedFileAt(int folder, const std::string& name, std::size_t most);

// The same operation, replaceable in tests.
using FileReader = std::function<BoundedFile(const std::string& name, std::size_t most)>;

// "файлът „x“ не може да бъде прочетен: ..." in Bulgarian; `what` names the file ("файлът" or
// "описанието").
std::string ReadProblemText(const BoundedFile& file, const std::string& what, const std::string& name,
                            std::size_t most);

}  // namespace lesson::tool
