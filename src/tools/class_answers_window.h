#pragma once
// "Отговори на класа": the class's answers, by default from the class folder that the lab's lessons
// hand them in to, or from the folders the teacher chooses (homes the teacher may read). A gradebook
// with one row per student and one column per task; a click on a cell shows the answer beside the
// task's statement, and every answer is listed below. While open it reads the folder again every few
// seconds (change notices do not cross a network file system), the reading done in the background.
// The class is saved as a workbook, a CSV table or a printable page, never into the folders read.

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/toolkit.h"
#include "store/lesson_store.h"
#include "tools/class_answers.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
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

  // One tick of the poll: takes in a reading that has finished and starts the next.
  void Poll();
  // Whether a poll reads in the background (tests read at once).
  bool background = true;
  // Milliseconds between two readings while the window is open.
  static constexpr int kPollMs = 5000;

  const ClassAnswers& answers() const { return answers_; }
  const Gradebook& gradebook() const { return book_; }

  tk::Label *folderLabel, *passedLabel, *statusLabel;
  tk::Table* gradebookTable;
  tk::ListBox* rowList;
  tk::TextBox *statementText, *answerText;
  tk::MenuItem mnu_File, mnu_ClassFolder, mnu_Folder, mnu_Xlsx, mnu_Csv, mnu_Html, mnu_Close;
  tk::Timer pollTimer{"pollTimer", kPollMs};

 private:
  struct Source {
    bool classFolder = false;
    std::vector<std::string> folders;
  };
  tk::Label* AddLabel(float left, float top, float width, float height);
  std::function<ClassAnswers()> Reader(const Source& source) const;
  void Present(const Source& source, ClassAnswers answers);
  void CellChosen();
  void RowChosen();
  void ShowAnswer(std::size_t file, std::size_t answer);
  bool Export(const char* title, const char* filter, const char* proposed, const std::optional<std::string>& bytes);
  void Tell(const std::string& utf8);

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
  std::vector<std::unique_ptr<tk::Control>> owned_;
};

}  // namespace lesson::tool
