#pragma once
// Files the build embeds into the checking library: the tasks' cases (src/lesson-content/cases) and
// the tasks' data files (the danni folder, its binary files made by the glossary's programs).

#include <optional>
#include <span>
#include <string_view>

namespace lesson::checking {

struct EmbeddedFile {
  std::string_view name;  // "05.txt", "chisla.bin"
  std::string_view bytes;
};

// The tasks' data files, as the danni folder ships them.
std::span<const EmbeddedFile> DanniFiles();
// The cases files of the tasks, named by the task's number in two digits ("05.txt").
std::span<const EmbeddedFile> CasesFiles();

// A data file by its name; nothing when the danni folder has none.
std::optional<std::string_view> DanniFile(std::string_view name);

}  // namespace lesson::checking
