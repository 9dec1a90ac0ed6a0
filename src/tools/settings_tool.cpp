// lesson-settings: the teacher's tool for the lesson's settings file. Usage() below lists the commands.
// Exit status: 0 done, 1 a file could not be read or written, 2 wrong command or a bad description.

#include "config/settings_record.h"
#include "messages/message_catalogue.h"
#include "places/class_folder.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "store/lesson_store.h"
#include "tools/answer_checks.h"
#include "tools/bounded_read.h"
#include "tools/class_answers.h"
#include "tools/class_folder_setup.h"
#include "tools/class_workbook.h"
#include "tools/encipher_command.h"
#include "tools/presets.h"
#include "tools/settings_checks.h"
#include "tools/settings_description.h"
#include "tools/settings_io.h"
#include "tools/system_install.h"
#include "tools/tool_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <unistd.h>

namespace {

using namespace lesson;
using tool::Quoted;
using tool::Shown;

// These three values are the process's exit status. ClassFolder compares the status in its report
// with kDone and returns it as it is, so SetUpClassFolder has to use the same numbering.
constexpr int kDone = 0;
constexpr int kFileTrouble = 1;
constexpr int kBadRequest = 2;

// Edit looks for this name in the folder of the running executable, not through PATH.
constexpr const char* kEditorProgram = "lesson-settings-editor";

// Messages go to stderr, so the output of template or show can be redirected into a file without
// them. The text is passed as an argument and not as the format, so a percent sign in a file name
// prints as itself.
void Say(const std::string& text) { std::fprintf(stderr, "lesson-settings: %s\n", text.c_str()); }

// Usage and Help print this same text. It repeats option names, paths and exit codes that the code
// below acts on, so a change to a command has to be made here too.
const char kUsage[] =
    "Употреба:\n"
    "  lesson-settings edit [ФАЙЛ]\n"
    "      отваря прозореца за настройки на урока; без ФАЙЛ – с файла FOS9.UFG, който урокът чете,\n"
    "      стартиран от същото място: този в текущата папка, ако го има там, иначе този в папката\n"
    "      на урока в документите (обикновено ~/Документи/FOS9 или ~/Documents/FOS9)\n"
    "  lesson-settings template [--preset ОБРАЗЕЦ]\n"
    "      извежда описание с вградените стойности на урока или с готов образец:\n"
    "      lecture45 (първи час: нов материал), class45 (втори час: задачи в кабинета),\n"
    "      test (контролна работа), revision (преговор)\n"
    "  lesson-settings write [--other-name] ОПИСАНИЕ ФАЙЛ\n"
    "      записва файла с настройки по описанието; урокът чете само FOS9.UFG, направен с кода\n"
    "      FOS9, затова друго име или друг код се приемат само нарочно, с --other-name\n"
    "  lesson-settings show ФАЙЛ\n"
    "      извежда описанието на файл с настройки\n"
    "  lesson-settings collect [ПАПКА…] [--check] [--xlsx ФАЙЛ] [--csv ФАЙЛ] [--html ФАЙЛ]\n"
    "      събира отговорите на класа от папката на класа, която fos9-lesson/lab.conf на кабинета\n"
    "      назовава (ред class-folder=ПАПКА), а с ПАПКА… – от посочените папки и всичко под тях\n"
    "      (FOS9_NN.TXT и обобщенията в домашните папки, за учител с право да ги чете), и ги извежда\n"
    "      като таблица: ученик, време, задача, брой знаци; с --xlsx ги записва като работна книга\n"
    "      (дневник и всички отговори), с --csv – за електронна таблица, с --html – като страница\n"
    "      за печат с текстовете; в папките не пише нищо; с --check компилира всеки отговор, който\n"
    "      е програма, и го пуска в пясъчник (bubblewrap) на примерите на задачата\n"
    "  lesson-settings install ФАЙЛ\n"
    "      проверява файла с настройки (не описанието: то първо се записва с write) и го записва\n"
    "      за всички потребители на компютъра като\n"
    "      /etc/xdg/fos9-lesson/FOS9.UFG (първата папка от XDG_CONFIG_DIRS); изпълнява се от\n"
    "      администратора: sudo lesson-settings install FOS9.UFG. Урокът, стартиран от менюто,\n"
    "      чете този файл, когато в папката на урока в документите на ученика няма свой FOS9.UFG;\n"
    "      отговорите остават в папката на ученика\n"
    "  lesson-settings install --mandatory ФАЙЛ\n"
    "      записва файла като задължителните настройки на кабинета, /etc/fos9-lesson/FOS9.UFG:\n"
    "      докато е там, всеки урок на компютъра чете само него, каквото и да има в папката,\n"
    "      от която е стартиран, или в домашната папка; режимът се изключва, като файлът се изтрие\n"
    "  lesson-settings class-folder ПАПКА --group ГРУПА\n"
    "      създава папката на класа (или проверява и поправя съществуваща): собственик е\n"
    "      изпълняващият, група ГРУПА (на учителите, не на учениците), права 3773 – учениците\n"
    "      оставят файлове, но не виждат чуждите; записва я в /etc/xdg/fos9-lesson/lab.conf и\n"
    "      оттогава всеки урок на компютъра оставя там копие от отговорите си при всеки край\n"
    "  lesson-settings encipher\n"
    "      шифрова редовете на задачи от стандартния вход\n"
    "  lesson-settings --help\n"
    "      извежда този текст\n"
    "Изходен код: 0 – готово, 1 – файл не може да бъде прочетен или записан,\n"
    "2 – грешна команда или описание, което урокът не може да използва (тогава нищо не се записва).\n";

// The answer to a command that matches nothing: the text goes to stderr and the status is 2, while
// Help prints it to stdout with status 0 because it was asked for.
int Usage() {
  std::fputs(kUsage, stderr);
  return kBadRequest;
}

int Help() {
  std::fputs(kUsage, stdout);
  return kDone;
}

// A null presetName asks for the built-in values; otherwise it points to the name given on the
// command line, which is only read during the call.
int Template(const LessonStore& store, const std::string* presetName) {
  if (!presetName) {
    std::fputs(tool::Describe(tool::BuiltInSettings(store), store).c_str(), stdout);
    return kDone;
  }
  const tool::Preset* preset = tool::FindPreset(*presetName);
  if (!preset) {
    std::string names;
    // The separator is empty before the first name and a comma after that, so presets a, b and c
    // give "a, b, c". Making it a std::string first lets the plus signs join text.
    for (const tool::Preset& p : tool::Presets()) names += std::string(names.empty() ? "" : ", ") + p.name;
    Say("няма образец " + Quoted(Shown(*presetName)) + "; има " + names);
    return kBadRequest;
  }
  std::fputs(tool::DescribePreset(*preset, store).c_str(), stdout);
  return kDone;
}

// Prints refusals and warnings alike and decides nothing: the caller asks HasRefusal itself. The
// map gives the description's line for a setting's key.
void Report(const std::vector<tool::SettingsProblem>& problems, const std::map<std::string, int>& lines,
            const std::string& descriptionName) {
  for (const tool::SettingsProblem& p : problems) {
    // A problem may concern a key with no line in the description; it is then reported without a
    // line number.
    const auto line = lines.find(p.key);
    const std::string where = line != lines.end() ? ", ред " + std::to_string(line->second) : "";
    // The output file's name is the command's, not the description's.
    const std::string blamed = p.key == tool::kFileNameKey
                                   ? "грешка: "
                                   : "грешка в описанието " + Quoted(Shown(descriptionName, 80)) + where + ": ";
    Say((p.warning ? "внимание: " : blamed) +
        (p.warning && !where.empty() ? "ред " + std::to_string(line->second) + ": " : "") + p.message);
  }
}

// The two path checks come before the description is read, and the settings are checked before the
// output is touched. A bad request or description gives status 2; a description that can't be read
// or an output that can't be written gives 1.
int Write(const LessonStore& store, FileServices& files, const std::string& descriptionName,
          const std::string& fileName, bool otherName) {
  // Writing the settings file over its own description would lose the teacher's text.
  std::error_code sameError;
  // This compares the files themselves and not the spelling of the paths, so "./a.txt" and
  // "a.txt", or a link and its target, count as one. An output that does not exist yet yields
  // false instead of an exception, thanks to the error argument, and the command goes on.
  if (std::filesystem::equivalent(descriptionName, fileName, sameError)) {
    Say("описанието " + Quoted(Shown(descriptionName, 80)) + " и файлът с настройки " + Quoted(Shown(fileName, 80)) +
        " са един и същ файл; файлът не е записан, за да не се загуби описанието.");
    return kBadRequest;
  }
  // A folder is no settings file: the file goes into it only under its name.
  std::error_code folderError;
  // For a path with a slash at its end, such as "out/", filename() is empty and so never equals
  // the expected name.
  if (std::filesystem::is_directory(fileName, folderError) &&
      std::filesystem::path(fileName).filename().string() != std::string(tool::FactsOf(store).lessonCode) + ".UFG") {
    // The message offers a ready command. For the folder "./out" the joined path "./out/FOS9.UFG"
    // is normalised to "out/FOS9.UFG" before it is shown.
    Say(Quoted(Shown(fileName, 80)) + " е папка, а на това място се дава името на файла с настройки; за да го " +
        "запишете в нея, изпълнете: lesson-settings write " + tool::ShellWord(Shown(descriptionName, 200)) + " " +
        tool::ShellWord(Shown((std::filesystem::path(fileName) / "FOS9.UFG").lexically_normal().string(), 200)) +
        ". Нищо не е записано.");
    return kBadRequest;
  }
  const tool::BoundedFile text = tool::ReadGivenFile(descriptionName, tool::kLongestDescription);
  if (text.problem != tool::ReadProblem::kNone) {
    Say(tool::ReadProblemText(text, "описанието", descriptionName, tool::kLongestDescription) +
        ". Файлът не е записан.");
    return kFileTrouble;
  }
  const auto parsed = tool::ReadDescription(text.bytes);
  // A line of zero or less means the error belongs to no particular line, and the message then
  // leaves the line out.
  if (const auto* error = std::get_if<tool::DescriptionError>(&parsed)) {
    const std::string where = error->line > 0 ? ", ред " + std::to_string(error->line) : "";
    Say("грешка в описанието " + Quoted(Shown(descriptionName, 80)) + where + ": " + error->message +
        ". Файлът не е записан.");
    return kBadRequest;
  }
  const auto& description = std::get<tool::ParsedDescription>(parsed);
  // WriteSettingsFile does its own checking, so nothing is checked twice here. Its problems are
  // printed before the outcome is looked at, and so warnings appear even when the file is written.
  const tool::WriteReport report =
      tool::WriteSettingsFile(description.settings, tool::FactsOf(store), files, fileName, otherName);
  Report(report.problems, description.lines, descriptionName);
  // This has to come before the test of written: a refused write also has written false, but its
  // failure text is empty, and the user would get a blank message and the wrong status.
  if (tool::HasRefusal(report.problems)) {
    Say("файлът " + Quoted(Shown(fileName, 80)) + " не е записан.");
    return kBadRequest;
  }
  if (!report.written) {
    Say(report.failure);
    return kFileTrouble;
  }
  std::printf("lesson-settings: %s\n", tool::WrittenLine(description.settings, fileName).c_str());
  return kDone;
}

// True when the code comes back unchanged through a description: what `show` prints, `write` reads back
// as the very same code (a blank at either end, which the description's reader trims, would not).
bool Printable(const LessonSettings& settings, const LessonStore& store) {
  const std::string& code = settings.lessonCode;
  const std::string utf8 = cp1251::ToUtf8(code);
  const auto back = cp1251::FromUtf8(utf8);
  // The code must survive the way from Windows-1251 to UTF-8 and back byte for byte. An empty
  // code, one with a number sign or one with a control character is turned down without building a
  // description.
  if (code.empty() || code.find('#') != std::string::npos || tool::FirstControl(utf8) || back.firstBad ||
      back.text != code)
    return false;
  // The second test goes through the very text that show would print. A code "FOS9 " with a blank
  // at its end is read back as "FOS9", differs from the original and is refused. Only the code is
  // compared, not the other settings.
  const auto reread = tool::ReadDescription(tool::Describe(settings, store));
  const auto* parsed = std::get_if<tool::ParsedDescription>(&reread);
  return parsed && parsed->settings.lessonCode == code;
}

// Nothing reaches stdout until the file is read and its code has passed Printable, so a redirected
// output never holds a description that would give another code.
int Show(const LessonStore& store, const std::string& fileName) {
  const auto read = tool::ReadSettingsFile(tool::ReadGivenFile, fileName);
  if (const auto* error = std::get_if<std::string>(&read)) {
    Say(*error);
    return kFileTrouble;
  }
  const LessonSettings& settings = std::get<LessonSettings>(read);
  if (!Printable(settings, store)) {
    Say("кодът на урока във файла " + Quoted(Shown(fileName, 80)) + " е " +
        Quoted(Shown(cp1251::ToUtf8(settings.lessonCode))) +
        " и не може да се изведе точно в описание; файлът не е направен за този урок. Нищо не е изведено.");
    return kFileTrouble;
  }
  std::fputs(tool::Describe(settings, store).c_str(), stdout);
  return kDone;
}

// Works in stages: the arguments, the folders, the export names, one gathering of the answers,
// then the table, the optional check and the exports, which all use that same gathering. Later
// stages rely on the folder list being complete.
int Collect(const LessonStore& store, FileServices& files, const std::vector<std::string>& args) {
  std::vector<std::string> folders;
  std::string csv, html, xlsx;
  bool check = false;
  // Options and folders may come in any order: "a --csv b.csv c" gives the folders a and c and the
  // CSV file b.csv.
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--check") {
      check = true;
    } else if (args[k] == "--csv" || args[k] == "--html" || args[k] == "--xlsx") {
      // An option that is the last argument has no file after it and is answered with the usage.
      if (k + 1 >= args.size()) return Usage();
      std::string& target = args[k] == "--csv" ? csv : args[k] == "--html" ? html : xlsx;
      // Moving k on here keeps the file name from being taken for a folder in the next round. An
      // option given twice keeps the later name.
      target = args[++k];
    } else if (args[k].starts_with("--")) {
      return Usage();
    } else {
      folders.push_back(args[k]);
    }
  }
  // Without folders named, the class folder that the lab's lessons hand their answers in to.
  const bool classFolder = folders.empty();
  // The flag is set before the configured folder is added, because afterwards the list is no
  // longer empty. It later also chooses the reader and the heading line.
  if (classFolder) {
    const auto setting = places::ConfiguredClassFolder(tool::LabConfigFolders());
    if (!setting) {
      Say("папката на класа не е зададена (ред class-folder=ПАПКА във fos9-lesson/lab.conf до настройките на "
          "кабинета); посочете папките с отговорите, например домашните папки на учениците.");
      return kBadRequest;
    }
    // From here the list has at least one folder, and exactly one in this case, so front() below
    // is valid and the export check covers the class folder too.
    folders.push_back(setting->folder);
  }
  // All three names are tested before any answer is read, so a bad one stops the command before
  // the gathering and before any export is written. An empty name means that the export was not
  // asked for.
  for (const std::string* out : {&csv, &html, &xlsx})
    if (!out->empty() && tool::InsideFolders(*out, folders)) {
      Say("файлът " + Quoted(Shown(*out, 80)) +
          " е в папка, от която се събират отговорите, а в тях нищо не се записва; изберете друго място.");
      return kBadRequest;
    }
  const tool::AnswerFileNames names = tool::LessonAnswerNames(store);
  // The configured class folder and folders named by hand have readers of their own: the first is
  // given the system's accounts, the second the system's file owners. Both return the same type,
  // so everything after this is common to them.
  const tool::ClassAnswers answers = classFolder
                                         ? tool::ReadClassFolder(folders.front(), store, names, tool::SystemAccounts())
                                         : tool::CollectAnswers(folders, store, names, tool::SystemOwners());
  if (classFolder) std::printf("Папка на класа: %s\n", Quoted(Shown(folders.front(), 200)).c_str());
  std::fputs(tool::AnswersTable(answers).c_str(), stdout);
  // Progress goes to stderr and the report to stdout, so redirecting the report leaves the
  // progress on the terminal.
  if (check) std::fputs(tool::CheckedAnswersReport(answers, {}, tool::TerminalProgress(stderr)).c_str(), stdout);
  // Trouble from here on only changes the status to 1; it does not stop the command. If the CSV
  // fails, the page and the workbook are still tried.
  int status = kDone;
  // Each export goes to its file as it is made, never held whole, each answer's text read again from its
  // file as it comes.
  std::string trouble;
  // The export is chosen by the address of the name, not by its text, so the argument must be csv,
  // html or xlsx itself; a copy would always give the workbook. The returned functions hold
  // references to the answers, the store and trouble, so they may run only while Collect does.
  const auto exportOf = [&](const std::string& name) -> FileServices::Pieces {
    if (&name == &csv)
      return [&](const FileServices::Put& put) { return tool::WriteAnswersCsv(answers, put, &trouble); };
    if (&name == &html)
      return [&](const FileServices::Put& put) { return tool::WriteAnswersHtml(answers, put, &trouble); };
    return [&](const FileServices::Put& put) {
      // The gradebook is built inside the function, so its cost falls only on a run that really
      // writes a workbook.
      return tool::WriteAnswersWorkbook(answers, tool::BuildGradebook(answers, tool::TasksWithStatement(store)), store,
                                        put, &trouble);
    };
  };
  for (const std::string* name : {&csv, &html, &xlsx}) {
    if (name->empty()) continue;
    // One string serves all three exports. Without clearing it, a failure of the CSV could be
    // given as the reason for a later file that failed for another cause.
    trouble.clear();
    const WriteOutcome outcome = files.ReplaceInPieces(*name, exportOf(*name));
    if (outcome) {
      std::printf("lesson-settings: записан е файлът %s\n", Quoted(Shown(*name, 200)).c_str());
    } else {
      // The exporter's own explanation wins when there is one, because it can say more than the
      // outcome's error code; the code serves when the writer left trouble empty.
      const std::string reason = trouble.empty() ? WriteErrorReason(outcome.error) : trouble;
      Say("файлът " + Quoted(Shown(*name, 80)) + " не може да бъде записан" + (reason.empty() ? "" : ": " + reason));
      status = kFileTrouble;
    }
  }
  // Whatever could not be read where a lesson writes, the folders named or below them.
  if (!answers.unreadable.empty()) status = kFileTrouble;
  return status;
}

// The one line of the usage that a command given wrongly shows, after what is wrong.
int CommandUsage(const std::string& what, const char* usage) {
  Say(what);
  std::fprintf(stderr, "Употреба: %s (lesson-settings --help казва повече)\n", usage);
  return kBadRequest;
}

// These lines are passed to CommandUsage, which shows the form of the one command instead of the
// whole help.
constexpr const char* kWriteUsage = "lesson-settings write [--other-name] ОПИСАНИЕ ФАЙЛ";
constexpr const char* kInstallUsage = "sudo lesson-settings install [--mandatory] ФАЙЛ";

// Installing starts from a finished settings file, which is read and decoded in full before either
// install function is called, so a damaged file never gets that far.
int Install(const LessonStore& store, const std::string& fileName, bool mandatory) {
  const auto read = tool::ReadSettingsFile(tool::ReadGivenFile, fileName);
  if (const auto* error = std::get_if<std::string>(&read)) {
    // A description is made into the settings file first; then that file is installed.
    if (tool::IsDescription(tool::ReadGivenFile, fileName)) {
      // The message from ReadSettingsFile already tells how to write the file from the
      // description; this adds the step after it. The file was readable but of the wrong kind, so
      // the status is 2, while other reading trouble gives 1.
      Say(*error + ", а после изпълнете " + tool::InstallCommand("FOS9.UFG", mandatory) + ". Нищо не е записано.");
      return kBadRequest;
    }
    Say(*error + ". Нищо не е записано.");
    return kFileTrouble;
  }
  const LessonSettings& settings = std::get<LessonSettings>(read);
  // Both functions take the same arguments and return the same report. The decoded settings go in
  // together with the source file's name.
  const tool::InstallReport report = mandatory ? tool::InstallMandatory(settings, tool::FactsOf(store), fileName)
                                               : tool::InstallForAllUsers(settings, tool::FactsOf(store), fileName);
  if (report.written) {
    std::printf("lesson-settings: %s\n", report.text.c_str());
    return kDone;
  }
  Say(report.text);
  // A refusal of the settings counts as a bad request, while an install that was accepted but
  // could not be completed counts as file trouble.
  return report.refused ? kBadRequest : kFileTrouble;
}

// The report carries its own exit status. It also decides the stream: stdout for success, stderr
// for anything else.
int ClassFolder(const std::string& folder, const std::string& group) {
  const tool::ClassFolderReport report = tool::SetUpClassFolder(folder, group, tool::LabKeyFileFolder());
  if (report.status == kDone)
    std::printf("lesson-settings: %s\n", report.text.c_str());
  else
    Say(report.text);
  return report.status;
}

// The editor window is a program of its own (it needs Qt, which this tool does not link), in the same
// folder as this one.
int Edit(const std::vector<std::string>& rest) {
  std::error_code error;
  // On Linux this link leads to the running executable, so the folder is found also when the tool
  // was started through PATH or a symbolic link. A tool at /usr/bin/lesson-settings gives
  // /usr/bin/lesson-settings-editor.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    Say("папката на програмата не може да бъде намерена, затова прозорецът не може да бъде отворен");
    return kFileTrouble;
  }
  const std::string editor = (self.parent_path() / kEditorProgram).string();
  // The list holds pointers into editor and rest, so both must stay alive and unchanged until
  // execv. The casts only meet its signature, as execv does not modify the strings. By convention
  // the first entry is the program's own path.
  std::vector<char*> argv{const_cast<char*>(editor.c_str())};
  for (const std::string& a : rest) argv.push_back(const_cast<char*>(a.c_str()));
  // execv finds the end of the list by this null pointer; without it, it would read past the last
  // argument.
  argv.push_back(nullptr);
  ::execv(editor.c_str(), argv.data());
  // Only a failed execv returns. On success the editor replaces this process, and the exit status
  // the caller sees is the editor's.
  Say("прозорецът за настройки " + Quoted(editor) + " не може да бъде стартиран: " + std::strerror(errno));
  return kFileTrouble;
}

}  // namespace

// Each command is matched by its name and, where its form is fixed, by the exact number of
// arguments. Commands with options of their own take their arguments apart and name the precise
// mistake; whatever matches nothing reaches Usage at the end.
int main(int argc, char** argv) {
  // The program's own name is left out, so args[0] is the command.
  std::vector<std::string> args(argv + 1, argv + argc);
  LessonStore store;
  DiskFileServices files;
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) return Help();
  if (args.size() == 1 && args[0] == "template") return Template(store, nullptr);
  // The pointer stays valid because args lives until main returns and is not changed.
  if (args.size() == 3 && args[0] == "template" && args[1] == "--preset") return Template(store, &args[2]);
  if (!args.empty() && args[0] == "write") {
    bool otherName = false;
    std::vector<std::string> names;
    // The option may stand before, between or after the names, so "write a b --other-name" means
    // the same as "write --other-name a b".
    for (std::size_t k = 1; k < args.size(); ++k) {
      if (args[k] == "--other-name")
        otherName = true;
      else
        names.push_back(args[k]);
    }
    // Exactly two names run the command, the description first and the output second. One, none or
    // more than two each get a message of their own.
    if (names.size() == 2) return Write(store, files, names[0], names[1], otherName);
    if (names.size() == 1)
      return CommandUsage("липсва името на файла с настройки, който да бъде записан (урокът го търси като FOS9.UFG)",
                          kWriteUsage);
    if (names.empty())
      return CommandUsage("липсват описанието и файлът с настройки; описание дава lesson-settings template",
                          kWriteUsage);
    return CommandUsage("командата write приема едно описание и един файл", kWriteUsage);
  }
  if (args.size() == 2 && args[0] == "show") return Show(store, args[1]);
  // The braces build a new list without the command's name, so Collect sees only folders and
  // options.
  if (!args.empty() && args[0] == "collect") return Collect(store, files, {args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "install") {
    std::vector<std::string> names;
    bool mandatory = false;
    for (std::size_t k = 1; k < args.size(); ++k) {
      if (args[k] == "--mandatory") {
        mandatory = true;
        continue;
      }
      // This is tested before the general rule for unknown options, which would otherwise catch it
      // and give a less helpful answer.
      if (args[k] == "--other-name")
        // The lesson of every user reads only FOS9.UFG with its own code: there is no other name to choose.
        return CommandUsage(
            "install не приема --other-name: файлът за всички потребители винаги е FOS9.UFG и "
            "урокът го чете само ако е направен с кода FOS9",
            kInstallUsage);
      // Any other word with two dashes in front is refused at once, so a mistyped --mandatory is
      // not taken for a file name and does not lead to an install for all users.
      if (args[k].starts_with("--")) return CommandUsage("install не познава " + Quoted(Shown(args[k])), kInstallUsage);
      names.push_back(args[k]);
    }
    if (names.size() == 1) return Install(store, names[0], mandatory);
    return CommandUsage(names.empty() ? "липсва файлът с настройки, който да бъде записан за всички потребители"
                                      : "командата install приема един файл с настройки",
                        kInstallUsage);
  }
  // The order is fixed here: the folder, then --group, then the group. With the option first,
  // nothing matches and the usage is shown.
  if (args.size() == 4 && args[0] == "class-folder" && args[2] == "--group") return ClassFolder(args[1], args[3]);
  // The streams are handed over and the returned value becomes the exit status unchanged.
  if (args.size() == 1 && args[0] == "encipher") return tool::EncipherCommand(stdin, stdout, stderr);
  // At most one file may follow. With "edit" alone the list is empty and the editor is started
  // without arguments.
  if (!args.empty() && args.size() <= 2 && args[0] == "edit") return Edit({args.begin() + 1, args.end()});
  return Usage();
}
