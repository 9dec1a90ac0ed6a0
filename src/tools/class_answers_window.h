#pragma once
// "Отговори на класа": the class's answers, by default from the class folder that the lab's lessons
// hand them in to, or from the folders the teacher chooses (homes the teacher may read). A gradebook
// with one row per student and one column per task; a click on a cell shows the answer beside the
// task's statement, and every answer is listed below. While open it reads the folder again every few
// seconds (change notices do not cross a network file system), the reading done in the background.
// The class is saved as a workbook, a CSV table or a printable page, never into the folders read.
// "Провери програмите" compiles and runs each cell's answer on its task's cases in a sandbox, beside
// the window, with its progress shown and a command that stops it; each cell then says how its answer
// did, and a click shows the whole result. A result holds for its task and text, across readings.

#include "checking/answer_check.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/toolkit.h"
#include "store/lesson_store.h"
#include "tools/class_answers.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lesson::tool {

// Whose files are whose, and where the class folder is.
struct ClassSources {
  OwnerLookup owners;                                       // the owner of a home's file
  AccountLookup accounts;                                   // the account a class folder's file names
  std::function<std::optional<std::string>()> classFolder;  // the lab's class folder, when it has one
};

// The system's accounts and the class folder that the lab's lab.conf names.
ClassSources SystemClassSources();

class ClassAnswersWindow : public tk::Window {
 public:
  ClassAnswersWindow(tk::Desktop& desktop, const LessonStore& store, Platform& platform, FileServices& files,
                     ClassSources sources);
  ~ClassAnswersWindow() override;
  // Reads the class folder when the lab names one.
  void Load();

  // Menu commands.
  bool ReadClassFolder();
  void ChooseFolder();
  void Collect(const std::vector<std::string>& folders);
  bool SaveXlsx();
  bool SaveCsv();
  bool SaveHtml();
  // Starts the check of the gradebook's answers that have no result yet; false when there is none to
  // check or a check runs.
  bool CheckPrograms();
  void StopCheck();
  bool checking() const { return check_ != nullptr; }

  // One tick of the poll: takes in a reading that has finished and starts the next.
  void Poll();
  // One look at a reading that runs: takes it in when it has finished.
  void ReadingPoll();
  bool reading() const { return pending_.valid(); }
  // Whether the readings run in the background, those of the menu's commands too (tests read at once).
  bool background = true;
  // Milliseconds between two readings while the window is open.
  static constexpr int kPollMs = 5000;
  // Milliseconds between two looks at a reading that runs.
  static constexpr int kReadingPollMs = 100;
  // Milliseconds between two looks at a running check.
  static constexpr int kCheckPollMs = 250;
  // The limits each check runs under.
  checking::CheckOptions checkOptions;

  const ClassAnswers& answers() const { return answers_; }
  const Gradebook& gradebook() const { return book_; }

  tk::Label *folderLabel, *statusLabel, *checkLabel;
  tk::Table* gradebookTable;
  tk::ProgressBar* checkProgress;  // shown while a check runs
  tk::ListBox* rowList;
  tk::TextBox *statementText, *answerText;
  tk::TextBox* passedText;  // the files passed over and what could not be read, with the reasons
  tk::MenuItem mnu_File, mnu_ClassFolder, mnu_Folder, mnu_Xlsx, mnu_Csv, mnu_Html, mnu_Close;
  tk::MenuItem mnu_Check, mnu_CheckPrograms, mnu_StopCheck;
  tk::Timer pollTimer{"pollTimer", kPollMs};
  tk::Timer checkTimer{"checkTimer", kCheckPollMs};
  tk::Timer readingTimer{"readingTimer", kReadingPollMs};

 private:
  struct Source {
    bool classFolder = false;
    std::vector<std::string> folders;
  };
  tk::Label* AddLabel();
  // Places the controls in the window's client area as large as it is now.
  void Arrange();
  std::function<ClassAnswers()> Reader(const Source& source) const;
  // Reads `source`: beside the window in the background, shown when it has finished.
  void Read(const Source& source);
  // Takes in the reading that has finished; false while it runs.
  bool TakeInReading();
  // The folders of `source` as the window names them (UTF-8).
  static std::string Where(const Source& source);
  void Present(const Source& source, ClassAnswers answers);
  void CellChosen();
  void RowChosen();
  void ShowAnswer(std::size_t file, std::size_t answer);
  // Makes an export piece by piece; false when it cannot, with the trouble when a file that gave an
  // answer no longer holds its text.
  using ExportContent = std::function<bool(const FileServices::Put& put, std::string* trouble)>;
  // Writes the export that `content` makes, piece by piece, to the file the teacher chooses.
  bool Export(const char* title, const char* filter, const char* proposed, const ExportContent& content);
  void Tell(const std::string& utf8);
  // One look at the running check: its progress, or its results taken in when it has ended.
  void CheckPoll();
  // The answer's check result, when there is one.
  const checking::CheckResult* CheckOf(const CollectedAnswer& answer) const;
  struct RunningCheck;

  struct Row {
    std::size_t file, answer;
  };
  const LessonStore& store_;
  Platform& platform_;
  FileServices& files_;
  ClassSources sources_;
  Source source_;
  ClassAnswers answers_;
  Gradebook book_;
  std::vector<Row> rows_;
  std::future<ClassAnswers> pending_;
  Source pendingSource_;
  // Readings of a folder the teacher has left before they ended: dropped once they have, so that
  // nothing waits for them meanwhile.
  std::vector<std::future<ClassAnswers>> abandoned_;
  std::string readingSaid_;  // the status line while a reading of the menu runs
  std::string troubleSaid_;  // the status line naming what the last reading could not read
  std::vector<std::unique_ptr<tk::Control>> owned_;
  // The results of the checks, by task and the digest of the answer's text.
  std::map<std::pair<int, TextDigest>, checking::CheckResult> checked_;
  std::string missingTools_;  // what the last check said to install (UTF-8), empty when nothing
  std::unique_ptr<RunningCheck> check_;
};

}  // namespace lesson::tool
