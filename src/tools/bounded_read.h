#pragma once
// Reading the settings tool's input: only a regular file, and never more than such a file can be, so
// a device, a named pipe or a huge file neither hangs the tool nor exhausts its memory. The reading
// itself is the file services' (platform/file_access.h).

#include "platform/file_access.h"

#include <cstddef>
#include <functional>
#include <string>

namespace lesson::tool {

inline constexpr std::size_t kLongestDescription = 1024 * 1024;

using ::lesson::BoundedFile;
using ::lesson::ReadProblem;

// Reads `name`, a file the user named (on the command line, in a window), when it is a regular file of at
// most `most` bytes; a link the user names is followed, as asked. Files that others name (what collect
// and the class folder hold) are read with ReadBoundedFileAt instead, never through a link.
BoundedFile ReadGivenFile(const std::string& name, std::size_t most);

// The same operation, replaceable in tests.
using FileReader = std::function<BoundedFile(const std::string& name, std::size_t most)>;

// "файлът „x“ не може да бъде прочетен: ..." in Bulgarian; `what` names the file ("файлът" or
// "описанието").
std::string ReadProblemText(const BoundedFile& file, const std::string& what, const std::string& name,
                            std::size_t most);

}  // namespace lesson::tool
