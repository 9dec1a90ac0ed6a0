// The lesson's ending from outside: each case runs a small Qt program in a child process of its own
// and looks at how it ended.
#include "app/ending_signals.h"
#include "app/lesson_main.h"
#include "support/temporary_folder.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace lesson {
namespace {

// Runs `body` in a child process with a Qt application and the watch in place; gives the child's exit
// status (-1 when it did not end by itself within a few seconds).
int InChild(const std::function<int(QGuiApplication&, int& ends)>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int argc = 1;
    char name[] = "ending";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    int ends = 0;
    ::_exit(body(app, ends));
  }
  int status = 0;
  for (int waited = 0; waited < 100; ++waited) {
    if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return -1;
}

TEST(EndingSignals, TermAndHupRunTheEndingOnceAndLeaveTheEventLoop) {
  for (const int number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(number);
    const int status = InChild([number](QGuiApplication& app, int& ends) {
      const EndingSignals watch(app, [&ends](EndCause cause) { ends += cause == EndCause::Signal ? 1 : 100; });
      QTimer::singleShot(0, [number] { ::kill(::getpid(), number); });
      const int result = app.exec();
      return result == 0 && ends == 1 ? 0 : 10 + ends;
    });
    EXPECT_EQ(status, 0);
  }
}

TEST(EndingSignals, ASecondSignalWhileTheLessonEndsEndsTheProcessAtOnce) {
  const int status = InChild([](QGuiApplication& app, int& ends) {
    const EndingSignals watch(app, [&ends](EndCause) {
      ++ends;
      ::kill(::getpid(), SIGHUP);  // the second one comes while the summary is being written
      std::this_thread::sleep_for(std::chrono::seconds(2));
    });
    QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
    app.exec();
    return 0;  // the ending ran to its end: the second signal was not heeded
  });
  EXPECT_EQ(status, 128 + SIGHUP);
}

TEST(EndingSignals, AnExitFromInsideTheEventLoopIsTheDisplaysEnd) {
  // Qt's X connection ends the program with exit() when the X server goes away.
  const int status = InChild([](QGuiApplication& app, int&) {
    const EndingSignals watch(app, [](EndCause cause) { ::_exit(cause == EndCause::Display ? 0 : 20); });
    QTimer::singleShot(0, [] { std::exit(7); });
    app.exec();
    return 30;
  });
  EXPECT_EQ(status, 0);
}

TEST(EndingSignals, AnEndWhileAStartUpMessageIsOpenEndsTheLesson) {
  // Without a settings file the main window's start-up shows its message; with a trouble about the
  // lesson's folder, a message comes even before the main window is made. Either waits for an answer
  // that nobody gives when the session ends.
  for (const bool trouble : {false, true}) {
    SCOPED_TRACE(trouble ? "before the main window" : "during its start-up");
    const testing::TemporaryCurrentFolder folder("lesson-ending");
    const int status = InChild([trouble, &folder](QGuiApplication& app, int&) {
      LessonPlace place;
      place.folder = folder.path();
      place.lookedIn = {folder.path()};
      if (trouble) place.trouble = "the lesson's folder could not be made";
      QTimer::singleShot(300, [] { ::kill(::getpid(), SIGTERM); });
      return RunLesson(static_cast<QApplication&>(app), place);
    });
    EXPECT_EQ(status, 0);
  }
}

}  // namespace
}  // namespace lesson

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
