// The lesson's ending from outside: each case runs a small Qt program in a child process of its own
// and looks at how it ended.
#include "app/ending_signals.h"
#include "app/lesson_main.h"
#include "config/answers_summary.h"
#include "config/settings_file.h"
#include "config/settings_record.h"
#include "lesson/session.h"
#include "lesson/tavin.h"
#include "platform/cp1251.h"
#include "platform/files.h"
#include "store/lesson_store.h"
#include "support/temporary_folder.h"
#include "workspace/tavin_n.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lesson {
namespace {

// The real lesson ended in a test hands nothing in to a class folder that the machine's lab settings
// may name.
void KeepToThisMachine(LessonSession& session) { session.copyToClass = nullptr; }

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
  for (int waited = 0; waited < 300; ++waited) {  // a bound for a busy machine; a child that ends returns at once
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

TEST(EndingSignals, FurtherSignalsNeitherStopNorRepeatTheEnding) {
  // A logout sends SIGTERM and SIGHUP back to back; the second may come before the ending has
  // started, or while it writes the summary.
  const struct {
    const char* what;
    bool whileEnding;
  } cases[] = {{"back to back", false}, {"while the ending runs", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int status = InChild([&c](QGuiApplication& app, int& ends) {
      const EndingSignals watch(app, [&ends, &c](EndCause) {
        ++ends;
        if (!c.whileEnding) return;
        ::kill(::getpid(), SIGHUP);
        ::kill(::getpid(), SIGTERM);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      });
      QTimer::singleShot(0, [] {
        ::kill(::getpid(), SIGTERM);
        ::kill(::getpid(), SIGHUP);
      });
      const int result = app.exec();
      return result == 0 && ends == 1 ? 0 : 10 + ends;
    });
    EXPECT_EQ(status, 0);
  }
}

TEST(EndingSignals, AnEndingThatHangsEndsTheProcessAfterItsBound) {
  // A home on a file server that no longer answers: the summary's write never returns.
  const auto began = std::chrono::steady_clock::now();
  const int status = InChild([](QGuiApplication& app, int&) {
    const EndingSignals watch(
        app, [](EndCause) { std::this_thread::sleep_for(std::chrono::seconds(30)); }, std::chrono::seconds(1));
    QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
    app.exec();
    return 0;
  });
  EXPECT_EQ(status, 128 + SIGTERM);
  // Within the child's few seconds, and not before the bound.
  EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(900));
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

TEST(EndingSignals, AWriteToAClosedPipeFailsWhileTheWatchLivesInsteadOfKillingTheProgram) {
  // The X server gone at a logout: its socket's other end is closed, and the next write to it (a
  // repaint) must come back as an error for Qt to report, not end the program before its summary.
  const auto status = InChild([](QGuiApplication& app, int&) {
    const auto writeToClosedPipe = [] {
      int ends[2];
      if (::pipe(ends) != 0) return -1;
      ::close(ends[0]);
      const char byte = 'x';
      const ssize_t written = ::write(ends[1], &byte, 1);
      const int error = errno;
      ::close(ends[1]);
      return written < 0 ? error : 0;
    };
    struct sigaction before = {};
    ::sigaction(SIGPIPE, nullptr, &before);
    if (before.sa_handler != SIG_DFL) return 10;
    {
      const EndingSignals watch(app, [](EndCause) {});
      struct sigaction during = {};
      ::sigaction(SIGPIPE, nullptr, &during);
      if (during.sa_handler != SIG_IGN) return 11;
      if (writeToClosedPipe() != EPIPE) return 12;  // without the guard the signal ends the child here
    }
    // Once the watch is gone the disposition is the one it found.
    struct sigaction after = {};
    ::sigaction(SIGPIPE, nullptr, &after);
    return after.sa_handler == SIG_DFL ? 0 : 13;
  });
  EXPECT_EQ(status, 0) << "10: SIGPIPE was not at its default at first; 11: not ignored while the watch lives; "
                          "12: the write did not fail with EPIPE; 13: not given back; -1: the child was killed";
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
      return RunLesson(static_cast<QApplication&>(app), place, KeepToThisMachine);
    });
    EXPECT_EQ(status, 0);
  }
}

TEST(EndingSignals, TermAndHupBackToBackLeaveTheLessonsSummary) {
  // The real lesson in its own folder, with a settings file that asks for the summary; an answer is
  // being typed in the workspace when a logout's two signals come. Where a named pipe or a link holds
  // the summary's name, the summary is found under the first numbered name.
  for (const std::string held : {"", "pipe", "link to /dev/zero"}) {
    SCOPED_TRACE(held.empty() ? "a free name" : held);
    const testing::TemporaryCurrentFolder folder("lesson-ending");
    LessonSettings settings;
    settings.lessonCode = kLessonCode;
    settings.tasksKept = 15;
    settings.tasksListed = 15;
    for (const int n : {1, 12, 16}) settings.flags[static_cast<std::size_t>(n - 1)] = true;
    for (TaskSettings& task : settings.tasks) task = {1, 60, 600};
    std::ofstream(folder / (std::string(kLessonCode) + ".UFG"), std::ios::binary)
        << JoinSettingsFile(*EncodeSettings(settings));
    const std::string name = ContactMailbox(0);
    if (held == "pipe") {
      ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    } else if (!held.empty()) {
      ASSERT_EQ(::symlink("/dev/zero", name.c_str()), 0);
    }
    const std::string answer = "the answer typed at the bell";
    const int status = InChild([&folder, &answer](QGuiApplication& app, int&) {
      LessonPlace place;
      place.folder = folder.path();
      place.lookedIn = {folder.path()};
      place.ownFolder = true;  // saving as in the documents, whatever the temporary folder's disk
      return RunLesson(static_cast<QApplication&>(app), place, [&answer](LessonSession& session) {
        KeepToThisMachine(session);
        QTimer::singleShot(300, [&session, &answer] {
          session.tavin().mnu_Wyprosi_Click();
          session.tavin_n().Text_Un[0]->UserEdited(answer);
          ::kill(::getpid(), SIGTERM);
          ::kill(::getpid(), SIGHUP);
        });
      });
    });
    EXPECT_EQ(status, 0);
    std::ifstream summary(folder / (held.empty() ? name : KeptName(name, 1)), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(summary), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, SummaryHeader() + "\r\n" + W("Задача  1") + "\r\n" + answer + "\r\n");
  }
}

}  // namespace
}  // namespace lesson

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
