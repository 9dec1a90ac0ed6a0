#pragma once
// The tasks-and-glossary workspace: glossary terms with their definitions and pictures, the task list
// with the chosen task's statement, clock, hint, solution and the student's answer.

#include "platform/numbers.h"
#include "platform/platform.h"
#include "platform/toolkit.h"
#include "workspace/window_parts.h"

#include <array>
#include <cstdint>
#include <string>

namespace lesson {

class WorkspaceSession;
class LessonStore;

class Tavin_n : public tk::Window {
 public:
  static constexpr float kDesignWidth = 11910;
  static constexpr float kDesignHeight = 8220;

  explicit Tavin_n(WorkspaceSession& session);

  void Load() { Form_Load(); }
  void Form_Load();
  void Text_Un_GotFocus(int index);
  // "Връщане към урока".
  void mnu_IzhodN_Click();
  // "Ниво/Вид на задачи": fills and shows the task type window.
  void mnu_Tip_Wid_Click();
  // "Консултант": ends the displayed task's time and shows its hint and the author's solution.
  void mnu_Konsultant_Click();

  // Glossary and task selection.
  // Handler of List_Un(0) (a term) and List_Un(1) (a task): runs for the student's clicks and for
  // every change of the selected position made by code.
  void List_Un_Click(int index);
  // Shows illustration n of the picture table PictureKind in Picture_Un(0).
  void ShowPicture(int n);
  // Asks whether to leave the displayed task, with the task clock paused; returns the position kept
  // (after selecting it again) when the student declines, 1 otherwise.
  int ConfirmTaskSwitch();
  // Asks workspace question `code` with the task clock paused, and leaves the clock as it was.
  MessageAnswer AskWithClockPaused(std::uint8_t code);
  // Displays the task selected in List_Un(1).
  void ShowTask();
  // The display text of one stored task line; deciphered when flag 31 is on.
  std::string Fn_Decrypt(const std::string& stored) const;

  // The task clock.
  void Timer_n_Timer();
  // Which of the selected task's times SetTaskTime sets, from its stored value and level.
  enum class TaskTime { kRemaining, kHintDelay };
  void SetTaskTime(TaskTime kind);
  // The clock multiplier of a complexity level.
  static double TimeFactor(double level);
  void ShowHint();
  void ShowSolution();
  void TaskTimeUp();

  // Saving the displayed task ("Запис"): item 1 statement and answer, 2 the answer, 3 the solution field.
  void mnu_ZapReshen_Click(int index);
  void BuildAnswerFileName();
  // Writes AnswerFileName; false (after telling the student) when the file could not be written, or
  // when mode 3 finds no author's solution to write; an earlier file of that name is then left as it was.
  bool WriteAnswerFile(int mode);

  // "Фокус": the last focused field's text in the statement viewer.
  void mnu_Pylen_Ekran_Click();
  // Whether the viewer shows the answer on display for editing, kept in step with the answer field.
  bool AnswerStaysInViewer() const;
  // "Допълнително": every task of the lesson in the task list, the selected task kept.
  void mnu_All_zadachi_Click();
  // A click on the illustration: opens it at full size when it does not fit the picture box.
  void Picture_Un_Click(int index);

  // Controls.
  std::array<tk::PictureBox*, 1> Picture_Un{};
  std::array<tk::ListBox*, 5> List_Un{};
  std::array<tk::TextBox*, 6> Text_Un{};
  std::array<tk::Label*, 1> Chasownik_Label{};
  tk::Timer Timer_n{"Timer_n"};

  // Menus, left to right; "Запис" holds the three save items.
  tk::MenuItem* mnu_IzhodN = nullptr;
  tk::MenuItem* mnu_Tip_Wid = nullptr;
  tk::MenuItem* mnu_Konsultant = nullptr;
  tk::MenuItem* mnu_Pylen_Ekran = nullptr;
  tk::MenuItem* mnu_All_zadachi = nullptr;
  tk::MenuItem* zap_resheshenie = nullptr;
  std::array<tk::MenuItem*, 4> mnu_ZapReshen{};  // 1 to 3

  // Workspace state.
  std::int16_t CurrentTask = 1;
  double RemainingTime = 10;
  double HintDelay = 0;
  int PictureKind = 0;
  std::string PictureNumber;
  std::uint8_t TermIndex = 0;
  std::uint8_t FocusedField = 2;
  std::string AnswerFileName;

 private:
  LessonStore& store() const;
  // What the solution field shows instead of a solution that may not be viewed.
  static std::string NoSolutionNotice();
  // What the solution field shows at the end of a task for which the author gives no solution.
  static std::string NoAuthorsSolutionNotice();
  // Whether a field's text holds something besides blanks and line breaks.
  static bool HoldsText(const std::string& text) { return text.find_first_not_of(" \t\r\n") != std::string::npos; }
  void TermSelected();
  // The answer edited in the viewer or in its own field: the other follows.
  void AnswerEditedInViewer();
  void AnswerEditedInField();
  // Ends the editing of the answer in the viewer once it no longer stays there.
  void FollowAnswerInViewer();
  void TaskSelected();
  // Selects the task on display again after the student declined to leave it.
  void KeepDisplayedTask(int position);
  // t: the selected position in List_Un(1) plus one.
  int SelectedTask() const { return List_Un[1]->selected() + 1; }
  // Line i of task t's list and the count of its lines (the empty string and 0 for a task the store
  // does not hold).
  const std::string& TaskLine(int t, int i) const;
  int TaskLineCount(int t) const;
  void BuildControls();
  void BuildMenus();

  WorkspaceSession& session_;
  ControlOwner owner_;
  // While the task on display is selected again after a declined switch.
  bool keepingTask_ = false;
  // Whether a task has been displayed since the workspace was made; until then no clock has started.
  bool taskShown_ = false;
  // The task whose answer the viewer shows for editing; 0 when it shows none.
  int answerInViewer_ = 0;
  // The numbers behind the stored texts the clock reads at every tick: flag 5 and the selected task's
  // level, hint delay and time.
  RememberedNumber hintsFlag_, taskLevel_, taskHintDelay_, taskTime_;
};

}  // namespace lesson
