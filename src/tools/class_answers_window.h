#pragma once
// "Отговори на класа": the class's answers gathered from the folders the teacher chooses, one row per
// student, run and task; choosing a row shows its text. The table is saved as CSV or as a printable
// page, never into the folders read.

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/toolkit.h"
#include "store/lesson_store.h"
#include "tools/class_answers.h"

#include <memory>
#include <string>
#include <vector>

namespace lesson::tool {

class ClassAnswersWindow : public tk::Window {
 public:
  ClassAnswersWindow(tk::Desktop& desktop, const LessonStore& store, Platform& platform, FileServices& files,
                     OwnerLookup owners);
  ~ClassAnswersWindow() override;
  void Load() {}

  // Menu commands.
  void ChooseFolder();
  void Collect(const std::vector<std::string>& folders);
  bool SaveCsv();
  bool SaveHtml();

  const ClassAnswers& answers() const { return answers_; }

  tk::Label *folderLabel, *passedLabel, *statusLabel;
  tk::ListBox* rowList;
  tk::TextBox* answerText;
  tk::MenuItem mnu_File, mnu_Folder, mnu_Csv, mnu_Html, mnu_Close;

 private:
  tk::Label* AddLabel(float left, float top, float width, float height);
  void RowChosen();
  bool Export(const char* title, const char* filter, const char* proposed, const std::string& bytes);
  void Tell(const std::string& utf8);

  struct Row {
    std::size_t file, answer;
  };
  const LessonStore& store_;
  Platform& platform_;
  FileServices& files_;
  OwnerLookup owners_;
  std::vector<std::string> folders_;
  ClassAnswers answers_;
  std::vector<Row> rows_;
  std::vector<std::unique_ptr<tk::Control>> owned_;
};

}  // namespace lesson::tool
