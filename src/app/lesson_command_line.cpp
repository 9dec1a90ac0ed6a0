/*
 * Sorts the arguments first and acts on them afterwards: ReadLessonCommandLine only records what
 * it saw, and AnswerLessonCommandLine prints and picks the exit status.
 */
#include "app/lesson_command_line.h"

#include "tools/tool_text.h"

#include <cstdio>
#include <string_view>

namespace lesson {

std::string LessonUsage() {
  return "Употреба: lesson [--help]\n"
         "Електронен урок „Файлове и взаимодействие с ОС“ за 9. клас. Урокът няма други параметри:\n"
         "какво може да използва класът, решава файлът с настройки на учителя. Къде урокът го търси\n"
         "и къде записва отговорите, описва „man lesson“.\n"
         "  --help, -h  извежда този текст\n";
}

LessonCommandLine ReadLessonCommandLine(int argc, const char* const* argv) {
  LessonCommandLine line;
  for (int k = 1; k < argc; ++k) {
    // A null entry is read as an empty argument, which is refused like any other unknown one.
    const std::string_view argument = argv[k] ? argv[k] : "";
    if (argument != "--help" && argument != "-h") {
      line.refused = tool::Shown(argument);
      break;
    }
    line.help = true;
  }
  return line;
}

std::optional<int> AnswerLessonCommandLine(int argc, const char* const* argv) {
  const LessonCommandLine line = ReadLessonCommandLine(argc, argv);
  // Refusal is tested before help, since both can be set: "--help x" sets help, then refuses "x"
  // and ends with 2.
  if (line.refused) {
    std::fprintf(stderr, "lesson: урокът не приема параметъра %s\n%s", tool::Quoted(*line.refused).c_str(),
                 LessonUsage().c_str());
    return 2;
  }
  if (line.help) {
    std::fputs(LessonUsage().c_str(), stdout);
    return 0;
  }
  return std::nullopt;
}

}  // namespace lesson
