/*
 * Finds an embedded data file by comparing names exactly, one after another.
 */
#include "checking/embedded_files.h"

namespace lesson::checking {

std::optional<std::string_view> DanniFile(std::string_view name) {
  for (const EmbeddedFile& file : DanniFiles())
    if (file.name == name) return file.bytes;
  return std::nullopt;
}

}  // namespace lesson::checking
