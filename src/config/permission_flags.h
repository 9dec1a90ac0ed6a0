#pragma once
// The forty numbered permission flags: where they live and how a flag is read.

#include "store/lesson_store.h"

namespace lesson {

// Flag numbers, named after what each switches. A flag is on when its value is 1 or more.
namespace flag {
inline constexpr int kTaskList = 1;              // off: the workspace task list is disabled at start
inline constexpr int kTaskClock = 3;             // off: the remaining-time label is hidden at start
inline constexpr int kGlossary = 4;              // off: the glossary is forbidden
inline constexpr int kHints = 5;                 // on: hints are shown after their delay
inline constexpr int kAllSolutions = 6;          // off: only task 1's solution may be viewed
inline constexpr int kColourChooser = 7;         // off: "Цвят/шрифт" is disabled at start
inline constexpr int kComplexityList = 8;        // off: the complexity list of the task type window is disabled
inline constexpr int kExtraMaterial = 9;         // off: information item 1 is disabled at start
inline constexpr int kPlan = 10;                 // off: the lesson material is forbidden
inline constexpr int kSaveAnswer = 11;           // off: "Запис само решение" is disabled at start
inline constexpr int kAnswersSummary = 12;       // on: the answers summary is written at exit
inline constexpr int kTimeRibbon = 13;           // on: the time ribbon runs with each point
inline constexpr int kExtraTasks = 14;           // equal to 1: "Допълнително" is enabled at start
inline constexpr int kSaveStatementAnswer = 15;  // on: "Запис условие+решение" is shown
inline constexpr int kTasksBeforePlanDone = 16;  // equal to 1: "Задачи/Речник" opens after any finished point
inline constexpr int kFreePlanList = 17;         // off: the plan list is locked while a point's time runs
inline constexpr int kResumePoint = 18;          // equal to 0: a point chosen again restarts its full time
inline constexpr int kPlanRibbon = 19;           // on: the plan ribbon is shown and advances
inline constexpr int kInfoItems4And6 = 20;       // off: information items 4 and 6 are disabled
inline constexpr int kInfoItems5And7 = 21;       // off: information items 5 and 7 are disabled
inline constexpr int kInfoItems6And8 = 22;       // off: information items 6 and 8 are disabled
inline constexpr int kInfoItems7And9 = 23;       // off: information items 7 and 9 are disabled
inline constexpr int kFocusView = 24;            // off: both "Фокус" menus are disabled at start
inline constexpr int kHarderTaskWarning = 25;    // on: a harder task asks before it is shown
inline constexpr int kSolutionTypeList = 26;     // off: the solution-type list is disabled at start
inline constexpr int kEncipheredTasks = 31;      // on: task texts are enciphered; summary file name variant
inline constexpr int kCount = 40;
}  // namespace flag

// The value of a flag entry: the lenient number of its first character (0 for anything but a digit).
double FlagValue(const std::string& entry);

// Flag n from the main table PermissionFlags.
double GetFlag(const LessonStore& store, int n);
// Flag n from the workspace copy List_Un(4).
double GetTaskFlag(const LessonStore& store, int n);

}  // namespace lesson
