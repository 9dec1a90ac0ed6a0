#pragma once
// The main lesson window: topic, plan, content of the chosen point, its picture, the two ribbons and
// the menus. Its load procedure is the program's start-up sequence.

#include "appearance/proportional_layout.h"
#include "lesson/end_cause.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "workspace/window_parts.h"

#include <array>
#include <cstdint>

namespace lesson {

class LessonSession;
class LessonStore;

class Tavin : public tk::Window {
 public:
  static constexpr float kDesignWidth = 11880;
  static constexpr float kDesignHeight = 8190;
  static constexpr int kMaxPoints = 50;

  explicit Tavin(LessonSession& session);

  // The start-up sequence.
  void Load() { Form_Load(); }
  void Form_Load();
  void ApplyPermissions();
  void FillGlossaryList();
  // "Задачи/Речник": hands the student over to the workspace.
  void mnu_Wyprosi_Click();
  // Tells the student once, as the workspace first opens, why the answers cannot be kept when the
  // lesson's folder allows no saving and the settings would save them.
  void TellWhySavingIsOff();
  // "Изход": ends the program after the student confirms, leaving the answers summary.
  void Izhod_Click();
  // The one way the lesson ends, for "Изход" as for the ends from outside: writes the answers
  // summary, then ends the program. After "Изход" the student is asked first whether to end all the
  // same when typed answers would be lost (no summary possible here, or its write failed), and may
  // stay; any other end asks nothing and ends whatever happens. Runs once. An end from outside may
  // come while a question or another window waits for the student: the answer in the workspace's
  // field goes under the task on display, and what the open question would have done is not waited for.
  // The run's files then go to the class folder, when one is set (tavin_class_copy.cpp).
  void EndLesson(EndCause cause);
  // Writes the summary of the answers typed during the lesson when flag 12 asks for it and saving is
  // possible in the lesson's folder; an earlier summary's answers are never lost (see
  // tavin_exit.cpp). Fails only when the file could not be written, and says why. `placedAs` gets the
  // name it went under: its own, or the first free numbered one after it when a folder, a link or
  // another special file holds its own.
  WriteOutcome WriteAnswersSummary(std::string& placedAs);
  // Whether the summary is written at all: flag 12 asks for it and saving is possible here.
  bool SummaryWanted();
  // Some task holds an answer long enough for the summary.
  bool HoldsListedAnswers() const;
  void FillPlanList();
  void List_Ur_Click();
  void Sydyrv_pla_Click(int index);
  void awtori_Click(int index);
  void Form_MouseDown(int button);
  void Form_Resize();
  // "Цвят/шрифт": records the window's look in the theme list and opens the chooser.
  void mnu_Cwqt_Click();
  void StoreCurrentTheme();
  // Paints the lesson's windows from the theme list (the chooser's "Запис").
  void ApplyTheme();
  // A click on the picture box: the picture in the full-size window when it is larger than the box.
  void Picture_Ur_Click();
  // "Фокус": the content text in the statement viewer.
  void mnu_Fokus_Click();

  // Point timer and ribbons.
  void Timer1_Timer();
  void TickSecond();
  void ResetTimeRibbon(int index);
  void ReleasePlanList();
  // Point p's viewing time has run out.
  void FinishPoint(int p);
  void AdvancePlanRibbon();
  // Puts the plan ribbon's shapes where its state says, at the window's size now.
  void DrawPlanRibbon();
  void InitRibbons();

  // Controls.
  std::array<tk::Label*, 4> Label_U{};
  std::array<tk::TextBox*, 3> Text_U{};
  std::array<tk::ListBox*, 4> List_Ur{};
  std::array<tk::PictureBox*, 1> Picture_Ur{};
  std::array<tk::Shape*, 4> Shape_Lenta{};
  tk::Timer Timer1{"Timer1"};

  // Menus, left to right.
  tk::MenuItem Izhod{"Izhod", ""};
  tk::MenuItem mnu_Fokus{"mnu_Fokus", ""};
  tk::MenuItem mnu_Cwqt{"mnu_Cwqt", ""};
  tk::MenuItem mnu_Wyprosi{"mnu_Wyprosi", ""};
  tk::MenuItem mnu_Sydyrv_plan{"mnu_Sydyrv_plan", ""};
  std::array<tk::MenuItem*, 10> Sydyrv_pla{};  // 1 to 9
  tk::MenuItem awtor0{"awtor0", ""};
  std::array<tk::MenuItem*, 4> awtori{};  // 1 to 3

  // Window state, kept for the whole run.
  std::int16_t PlanPointCount = 0;
  std::int32_t TickCount = 0;
  std::int16_t RibbonSeconds = 1;
  std::int16_t CurrentPoint = 0;
  std::array<std::int16_t, kMaxPoints + 1> PointSecondsLeft{};  // 1 to 50
  std::array<std::uint8_t, kMaxPoints + 1> PointDone{};         // 1 to 50
  std::uint8_t PointsLeft = 0;
  double ShownPicture = 0;
  std::uint8_t ShownPictureKind = 0;

  // Ribbon state.
  float GreyTop = 0, OliveHeight = 0, GreyHeight = 0, TimeStep = 0;
  float RedLeft = 0, RedWidth = 0, GreenWidth = 0, PlanStep = 0;
  int PointsCovered = 0;

  ProportionalLayout layout;

 private:
  LessonStore& store() const;
  void BuildControls();
  void BuildMenus();
  // The proportional-layout groups in processing order, and the index of the ribbon group.
  std::vector<ProportionalLayout::Group> LayoutGroupList(std::size_t& ribbonGroup);
  void CaptureLayout();
  void InitPointTiming();
  void ShowPointPicture(const std::string& number);
  void ComposeCaption();
  // Hands the run's files in to the class folder and, when `mayTell`, tells the student how it went.
  // `summaryName` is the name the summary went under, empty when none was written.
  void CopyToClassFolder(EndCause cause, const std::string& summaryName, bool mayTell);

  LessonSession& session_;
  ControlOwner owner_;
  // Why saving was off at start-up, and whether the student has been told.
  SavingBlock savingBlock_ = SavingBlock::kNone;
  bool savingOffTold_ = false;
  bool ending_ = false;
};

}  // namespace lesson
