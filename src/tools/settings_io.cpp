/*
 * Turns checked lesson settings into the bytes of a settings file and such bytes back into
 * settings, with the messages a teacher sees when either fails. Writing goes through the checks,
 * the encoding into records and one replacement of the file, and stops at the first stage that
 * fails. Reading goes the other way: the exact size, then the records' defects, and only then the
 * decoding. No state is kept between calls; the reader and the file services come from the caller.
 */
#include "tools/settings_io.h"

#include "messages/message_catalogue.h"
#include "platform/cp1251.h"
#include "tools/tool_text.h"

#include <utility>

namespace lesson::tool {

namespace {

// The record number always opens the text, so a defect without a case of its own in the switch
// still says which record is damaged.
std::string DefectText(const FileDefect& defect) {
  const std::string record = "запис " + std::to_string(defect.record) + ": ";
  switch (defect.defect) {
    case RecordDefect::kTextTooLong:
      return record + "текстът е по-дълъг от " + std::to_string(kRecordTextBytes) + " знака";
    case RecordDefect::kNegativeTaskCount:
      return record + "броят на задачите е отрицателен";
  }
  return record;
}

}  // namespace

bool IsDescription(const FileReader& read, const std::string& fileName) {
  const BoundedFile file = read(fileName, kLongestDescription);
  // A file of exactly the settings size counts as a settings file whatever it holds.
  // ReadSettingsFile asks here only about other sizes, so the two agree.
  if (file.problem != ReadProblem::kNone || file.bytes.size() == kSettingsFileSize) return false;
  const DescriptionText text = DescriptionFromBytes(file.bytes);
  // Every description names the lesson's code; a settings file's text fields are scrambled.
  return !text.error && text.utf8.find("lesson-code") != std::string::npos && text.utf8.find('\0') == std::string::npos;
}

std::vector<SettingsProblem> WriteChecks(const LessonSettings& settings, const LessonFacts& lesson,
                                         const std::string& fileName, bool otherNameWanted) {
  std::vector<SettingsProblem> problems = CheckFileName(settings, lesson, fileName, otherNameWanted);
  for (SettingsProblem& p : CheckSettings(settings, lesson)) problems.push_back(std::move(p));
  return problems;
}

WriteReport WriteSettingsFile(const LessonSettings& settings, const LessonFacts& lesson, FileServices& files,
                              const std::string& fileName, bool otherNameWanted) {
  WriteReport report;
  report.problems = WriteChecks(settings, lesson, fileName, otherNameWanted);
  // Warnings pass this test and stay in the report, so a caller can show them after a successful
  // write too.
  if (HasRefusal(report.problems)) return report;
  const auto records = EncodeSettings(settings);
  if (!records) {  // the description's reader and the window refuse such a code before
    report.failure = "кодът на урока не се събира във файла";
    return report;
  }
  const WriteOutcome outcome = files.Replace(fileName, JoinSettingsFile(*records));
  if (!outcome) {
    // An empty reason drops its colon as well, so the sentence goes straight on to the full stop.
    const std::string reason = WriteErrorReason(outcome.error);
    report.failure = "файлът " + Quoted(Shown(fileName, 80)) + " не може да бъде записан" +
                     (reason.empty() ? "" : ": " + reason) + ". По-ранният файл е непроменен.";
    return report;
  }
  report.written = true;
  return report;
}

std::string WrittenLine(const LessonSettings& settings, const std::string& fileName) {
  return "записан е файлът с настройки " + Quoted(Shown(fileName, 200)) + " за урок " +
         Quoted(Shown(cp1251::ToUtf8(settings.lessonCode))) + "; урокът го търси в своята папка под името " +
         Quoted(Shown(LookedForName(settings)));
}

std::variant<LessonSettings, std::string> ReadSettingsFile(const FileReader& read, const std::string& fileName) {
  // The limit is the one valid size: a longer file comes back as kTooLarge, a shorter one fails
  // the size comparison below. IsDescription therefore reads the file again under its own limit.
  const BoundedFile file = read(fileName, kSettingsFileSize);
  const std::string name = Quoted(Shown(fileName, 80));
  if (file.problem == ReadProblem::kTooLarge ||
      (file.problem == ReadProblem::kNone && file.bytes.size() != kSettingsFileSize)) {
    // A description given where the settings file belongs: say how to make the file from it.
    if (IsDescription(read, fileName))
      return "файлът " + name + " е описание на настройките, а не файлът с настройки (точно " +
             ByteCount(kSettingsFileSize) + "), който урокът чете; направете файла от описанието с " +
             "lesson-settings write " + ShellWord(Shown(fileName, 200)) + " FOS9.UFG";
    return "файлът " + name + " има " + ByteCount(static_cast<long long>(file.size)) + ", а трябва да има точно " +
           ByteCount(kSettingsFileSize);
  }
  if (file.problem != ReadProblem::kNone) return ReadProblemText(file, "файлът", fileName, kSettingsFileSize);
  const SettingsRecords records = SplitSettingsFile(file.bytes);
  // Defects are looked for before decoding, so DecodeSettings gets only records in which
  // FindDefect found nothing.
  if (const auto defect = FindDefect(records)) return "файлът " + name + " е повреден (" + DefectText(*defect) + ")";
  return DecodeSettings(records);
}

}  // namespace lesson::tool
