// The point timer, the two ribbons and the proportional layout of the main window.
#include "config/permission_flags.h"
#include "lesson/session.h"
#include "lesson/tavin.h"
#include "platform/cp1251.h"
#include "platform/numbers.h"
#include "store/lesson_store.h"
#include "workspace/tavin_n.h"

namespace lesson {

std::vector<ProportionalLayout::Group> Tavin::LayoutGroupList(std::size_t& ribbonGroup) {
  // Each group of the main window is followed by its workspace counterpart.
  Tavin_n& w = session_.tavin_n();
  std::vector<ProportionalLayout::Group> groups;
  groups.push_back({{Text_U[0], Text_U[1]}});
  groups.push_back({{w.Text_Un[0], w.Text_Un[1], w.Text_Un[2], w.Text_Un[3], w.Text_Un[4]}});
  groups.push_back({{Label_U[0], Label_U[1], Label_U[2], Label_U[3]}});
  groups.push_back({{w.Chasownik_Label[0]}});
  groups.push_back({{Picture_Ur[0]}});
  groups.push_back({{w.Picture_Un[0]}});
  groups.push_back({{List_Ur[0]}});
  groups.push_back({{w.List_Un[0], w.List_Un[1]}});
  ribbonGroup = groups.size();
  groups.push_back({{Shape_Lenta[0], Shape_Lenta[1], Shape_Lenta[2], Shape_Lenta[3]}});
  return groups;
}

void Tavin::CaptureLayout() {
  std::size_t ribbonGroup = 0;
  const auto groups = LayoutGroupList(ribbonGroup);
  layout.CaptureLayout(groups, ribbonGroup, clientWidth(), clientHeight());
}

void Tavin::Form_Resize() {
  layout.Form_Resize(clientWidth(), clientHeight());
  // The layout puts the ribbon shapes back at their design place. The time ribbon takes up its state
  // again at the next second; the plan ribbon may never step again, so it is drawn from its state now.
  if (PointsCovered > 0) DrawPlanRibbon();
}

void Tavin::Timer1_Timer() {
  ++TickCount;
  session_.platform.EmptyClipboard();
  if (TickCount % 10 == 0) TickSecond();
}

void Tavin::TickSecond() {
  LessonStore& s = store();
  if (CurrentPoint == 0) return;
  const int p = List_Ur[0]->selected() + 1;
  if (p < 1 || p > kMaxPoints) return;
  if (PointSecondsLeft[p] <= 0) {
    ReleasePlanList();
    return;
  }
  if (GetFlag(s, flag::kTimeRibbon) > 0) {
    Shape_Lenta[0]->visible = true;
    Shape_Lenta[1]->visible = true;
    mnu_Wyprosi.enabled = false;
  }
  --PointSecondsLeft[p];
  GreyTop -= TimeStep;
  OliveHeight -= TimeStep;
  if (OliveHeight < 1) OliveHeight = 0;
  GreyHeight += TimeStep;
  Shape_Lenta[0]->geometry.height = OliveHeight;
  Shape_Lenta[1]->geometry.top = GreyTop;
  Shape_Lenta[1]->geometry.height = GreyHeight;
  if (PointSecondsLeft[p] > 0) return;
  FinishPoint(p);
}

void Tavin::FinishPoint(int p) {
  PointDone[p] = 1;
  if (PointsLeft > 0) --PointsLeft;
  if (PointsLeft == 0) mnu_Wyprosi.enabled = true;
  if (GetFlag(store(), flag::kTasksBeforePlanDone) == 1) mnu_Wyprosi.enabled = true;
  AdvancePlanRibbon();
}

void Tavin::ReleasePlanList() {
  Shape_Lenta[0]->visible = false;
  Shape_Lenta[1]->visible = false;
  List_Ur[0]->enabled = true;
}

void Tavin::ResetTimeRibbon(int i) {
  const float sh = clientHeight();
  GreyTop = layout.Top(i + 1, sh);
  OliveHeight = layout.Height(i, sh);
  GreyHeight = layout.Height(i + 1, sh);
  // A run of no seconds does not move the ribbon.
  TimeStep = RibbonSeconds > 0 ? static_cast<float>(TruncatingDivide(ToInt32(OliveHeight), RibbonSeconds)) : 0.0f;
}

void Tavin::InitRibbons() {
  if (ToInt16(GetFlag(store(), flag::kTimeRibbon)) > 0) RibbonSeconds = 10;
  const int base = layout.RibbonBase;
  ResetTimeRibbon(base);
  const float sw = clientWidth();
  RedLeft = layout.Left(base + 2, sw);
  RedWidth = layout.Width(base + 2, sw);
  GreenWidth = layout.Width(base + 3, sw);
  PointsCovered = 0;
  PlanStep = static_cast<float>(TruncatingDivide(ToInt32(layout.Width(base + 2, sw)), PlanPointCount));
}

void Tavin::AdvancePlanRibbon() {
  if (GetFlag(store(), flag::kPlanRibbon) < 1) {
    Shape_Lenta[2]->visible = false;
    Shape_Lenta[3]->visible = false;
    return;
  }
  Shape_Lenta[2]->visible = true;
  Shape_Lenta[3]->visible = true;
  Label_U[1]->tooltip =
      W(" Лявата (зелената) част представя какъв материал от плана е преминат, а дясната "
        "(червената) – оставащия ");
  if (PointsCovered > PlanPointCount - 1) return;
  ++PointsCovered;
  RedLeft += PlanStep;
  RedWidth -= PlanStep;
  if (RedWidth < 10) {
    RedWidth = 0;
    Shape_Lenta[2]->visible = false;
  }
  GreenWidth += PlanStep;
  DrawPlanRibbon();
}

void Tavin::DrawPlanRibbon() {
  // The plan ribbon's state is kept at the size the window had at start-up; it is drawn at the size the
  // window has now, so a maximised lesson keeps its ribbon across the whole window.
  const float scale = layout.capturedWidth() > 0 ? clientWidth() / layout.capturedWidth() : 1.0f;
  Shape_Lenta[2]->geometry.left = RedLeft * scale;
  Shape_Lenta[2]->geometry.width = RedWidth * scale;
  Shape_Lenta[3]->geometry.width = GreenWidth * scale;
}

}  // namespace lesson
