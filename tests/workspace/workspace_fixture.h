#pragma once
// A lesson started with chosen flags and the first fifteen tasks listed, with the workspace opened on
// task 1 as "Задачи/Речник" does. The task clock is stepped tick by tick.

#include "lesson_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace lesson::testing {

inline const std::string kNoAuthorsSolution = W("Авторът не е дал решение на тази задача!");

struct WorkspaceFixture : LessonFixture {
  Tavin_n* w = nullptr;

  // Task t's time value, hint delay and complexity level, as the settings file sets them.
  void SetTask(int t, const std::string& time, const std::string& delay, const std::string& level) {
    store.Wremena[1].set(t, time);
    store.Wremena[0].set(t, delay);
    store.Wremena[4].set(t, level);
  }

  Tavin_n& Open(std::initializer_list<int> flags) {
    SetFlags(flags);
    ListTasks(15);
    Start().mnu_Wyprosi_Click();
    w = &session.tavin_n();
    return *w;
  }

  void Tick(int n) {
    for (int i = 0; i < n; ++i) w->Timer_n.Tick();
  }

  // The student clicks task t; `answers` answer the questions this asks, all of which must be asked.
  void Choose(int t, std::initializer_list<MessageAnswer> answers = {}) {
    platform.answers = answers;
    w->List_Un[1]->UserClick(t - 1);
    EXPECT_TRUE(platform.answers.empty()) << "questions left unasked choosing task " << t;
  }

  // The texts of the questions asked since `from` boxes had been shown.
  std::vector<std::string> QuestionsSince(std::size_t from) const {
    std::vector<std::string> texts;
    for (std::size_t k = from; k < platform.shown.size(); ++k) texts.push_back(platform.shown[k].text);
    return texts;
  }

  // Lines first..last of task t, each after CR LF, as the statement and solution fields show them.
  std::string Lines(int t, int first, int last) const {
    std::string text;
    for (int i = first; i <= last; ++i) text += "\r\n" + store.Uslowie_L[t].at(i);
    return text;
  }
  std::string Solution(int t) const {
    return Lines(t, std::stoi(store.Redowe_L[2].at(t)), store.Uslowie_L[t].count() - 1);
  }
  // What the solution field shows once task t's solution is revealed: the solution, or the notice
  // that the author gives none.
  std::string RevealedSolution(int t) const {
    const std::string solution = Solution(t);
    return solution.find_first_not_of(" \r\n") == std::string::npos ? kNoAuthorsSolution : solution;
  }
  std::string Hint(int t, int entry = 0) const {
    return W("Имате достъп до допълнително упътване за въпроса") + "\r\n\r\n" + store.Uslowie_L[t].at(entry);
  }
};

inline const std::string kSwitchQuestion = W("Да премина ли към друга задача?");
inline const std::string kHarderQuestion = W("Задачата е с повишена трудност! \r\nСмятате ли, че ще се справите?");
inline const std::string kNoSolution = W("Нямате достъп за разглеждане на решението!");

}  // namespace lesson::testing
