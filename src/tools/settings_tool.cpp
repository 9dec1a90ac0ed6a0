// lesson-settings: the teacher's tool for the lesson's settings file.
//   lesson-settings template                 the description of the lesson's built-in values
//   lesson-settings write DESCRIPTION FILE   the settings file FILE from a description
//   lesson-settings show FILE                the description of the settings file FILE
//   lesson-settings encipher                 the stored form of task lines read on standard input
// Exit status: 0 done, 1 a file could not be read or written, 2 wrong command or a bad description.

#include "cp1251.h"
#include "encipher_command.h"
#include "files.h"
#include "lesson_store.h"
#include "settings_description.h"
#include "settings_record.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace {

using namespace lesson;

constexpr int kDone = 0;
constexpr int kFileTrouble = 1;
constexpr int kBadRequest = 2;

void Say(const std::string& text) { std::fprintf(stderr, "lesson-settings: %s\n", text.c_str()); }

std::string Quoted(std::string_view text) { return "„" + std::string(text) + "“"; }

int Usage() {
  std::fputs(
      "Употреба:\n"
      "  lesson-settings template                  извежда описание с вградените стойности на урока\n"
      "  lesson-settings write ОПИСАНИЕ ФАЙЛ       записва файла с настройки по описанието\n"
      "  lesson-settings show ФАЙЛ                 извежда описанието на файл с настройки\n"
      "  lesson-settings encipher                  шифрова редовете на задачи от стандартния вход\n",
      stderr);
  return kBadRequest;
}

int Template(const LessonStore& store) {
  std::fputs(tool::Describe(tool::BuiltInSettings(store), store).c_str(), stdout);
  return kDone;
}

std::string DefectText(const FileDefect& defect) {
  const std::string record = "запис " + std::to_string(defect.record) + ": ";
  switch (defect.defect) {
    case RecordDefect::kTextTooLong:
      return record + "текстът е по-дълъг от " + std::to_string(kRecordTextBytes) + " знака";
    case RecordDefect::kNegativeTaskCount:
      return record + "броят на задачите е отрицателен";
    case RecordDefect::kTooManyListedTasks:
      return record + "в списъка има повече от " + std::to_string(kMostListedTasks) + " задачи";
  }
  return record;
}

int Write(const LessonStore& store, FileServices& files, const std::string& descriptionName,
          const std::string& fileName) {
  const auto text = files.ReadAll(descriptionName);
  if (!text) {
    Say("описанието " + Quoted(descriptionName) + " не може да бъде прочетено");
    return kFileTrouble;
  }
  const auto parsed = tool::ParseDescription(*text);
  if (const auto* error = std::get_if<tool::DescriptionError>(&parsed)) {
    const std::string where = error->line > 0 ? ", ред " + std::to_string(error->line) : "";
    Say("грешка в описанието " + Quoted(descriptionName) + where + ": " + error->message + ". Файлът не е записан.");
    return kBadRequest;
  }
  const LessonSettings& settings = std::get<LessonSettings>(parsed);
  const auto records = EncodeSettings(settings);
  if (!records) {  // the description's reader has already refused such a code
    Say("кодът на урока не се събира в файла. Файлът не е записан.");
    return kBadRequest;
  }
  if (!files.Replace(fileName, JoinSettingsFile(*records))) {
    Say("файлът " + Quoted(fileName) + " не може да бъде записан");
    return kFileTrouble;
  }
  const std::string code = cp1251::ToUtf8(settings.lessonCode);
  if (settings.lessonCode != store.LessonCode())
    Say("внимание: кодът " + Quoted(code) + " не е кодът на този урок (" + cp1251::ToUtf8(store.LessonCode()) +
        "), затова урокът няма да приеме файла");
  if (std::filesystem::path(fileName).filename().string() != code + ".UFG")
    Say("внимание: урокът търси файла си под името " + Quoted(code + ".UFG") + " в своята папка");
  return kDone;
}

int Show(const LessonStore& store, FileServices& files, const std::string& fileName) {
  const auto bytes = files.ReadAll(fileName);
  if (!bytes) {
    Say("файлът " + Quoted(fileName) + " не може да бъде прочетен");
    return kFileTrouble;
  }
  if (bytes->size() != kSettingsFileSize) {
    Say("файлът " + Quoted(fileName) + " има " + std::to_string(bytes->size()) + " байта, а трябва да има точно " +
        std::to_string(kSettingsFileSize));
    return kFileTrouble;
  }
  const SettingsRecords records = SplitSettingsFile(*bytes);
  if (const auto defect = FindDefect(records)) {
    Say("файлът " + Quoted(fileName) + " е повреден (" + DefectText(*defect) + ")");
    return kFileTrouble;
  }
  const LessonSettings settings = DecodeSettings(records);
  const std::string code = cp1251::ToUtf8(settings.lessonCode);
  const auto encodedBack = cp1251::FromUtf8(code);
  if (code.empty() || code.find_first_of("#\r\n") != std::string::npos || code.front() == ' ' || code.back() == ' ' ||
      encodedBack.firstBad || encodedBack.text != settings.lessonCode)
    Say("внимание: кодът на урока във файла не може да се запише точно в описание");
  std::fputs(tool::Describe(settings, store).c_str(), stdout);
  return kDone;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  LessonStore store;
  DiskFileServices files;
  if (args.size() == 1 && args[0] == "template") return Template(store);
  if (args.size() == 3 && args[0] == "write") return Write(store, files, args[1], args[2]);
  if (args.size() == 2 && args[0] == "show") return Show(store, files, args[1]);
  if (args.size() == 1 && args[0] == "encipher") return tool::EncipherCommand(stdin, stdout, stderr);
  return Usage();
}
