/*
 * Reads a file the user named within a size limit and words the failure in Bulgarian. The message
 * is built from the BoundedFile that the reading returned, so both calls need the same name and
 * limit for it to be true.
 */
#include "tools/bounded_read.h"

#include "tools/settings_checks.h"
#include "tools/tool_text.h"

namespace lesson::tool {

BoundedFile ReadGivenFile(const std::string& name, std::size_t most) {
  return ReadBoundedFile(name, most, LastLink::kFollowed);
}

std::string ReadProblemText(const BoundedFile& file, const std::string& what, const std::string& name,
                            std::size_t most) {
  // "описанието" is neuter, "файлът" masculine.
  const std::string start =
      what + " " + Quoted(Shown(name, 80)) + " не може да бъде " + (what.ends_with("то") ? "прочетено" : "прочетен");
  switch (file.problem) {
    // Success gives an empty text, so the result is a message only after a failure.
    case ReadProblem::kNone:
      return {};
    case ReadProblem::kMissing:
      return start + ": няма такъв файл";
    case ReadProblem::kFolder:
      return start + ": това е папка, а не файл";
    case ReadProblem::kNotRegularFile:
      return start + ": това не е обикновен файл (а устройство, канал или друг специален файл)";
    case ReadProblem::kTooLarge:
      return start + ": има " + ByteCount(static_cast<long long>(file.size)) + ", а може да има най-много " +
             std::to_string(most);
    case ReadProblem::kNoPermission:
      return start + ": нямате право да го четете";
    case ReadProblem::kLink:
      return start + ": това е връзка, а връзките не се следват";
    // No specific reason is known here, so the sentence ends without a colon and explanation.
    case ReadProblem::kOther:
      break;
  }
  return start;
}

}  // namespace lesson::tool
