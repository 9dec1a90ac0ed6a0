#include "app/ending_signals.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <utility>

namespace lesson {

namespace {

// The pipe from the signal handler to the event loop.
int pipeEnds[2] = {-1, -1};
// The first ending signal's number, 0 before one came.
volatile std::sig_atomic_t signalled = 0;
// The bound on an ending in whole seconds, and the status the process ends with when it runs out.
volatile std::sig_atomic_t boundSeconds = static_cast<std::sig_atomic_t>(kEndingBound.count());
volatile std::sig_atomic_t boundStatus = 1;

// An ending that did not finish within its bound: the process ends without waiting any longer.
extern "C" void OnBoundReached(int) { ::_exit(boundStatus); }

void StartBound(int status) {
  boundStatus = status;
  ::alarm(static_cast<unsigned>(boundSeconds));
}

// All a handler does: the first signal starts the bound and wakes the event loop; a later one is
// one more request for the same ending, already on its way.
extern "C" void OnEndingSignal(int number) {
  if (signalled) return;
  signalled = number;
  StartBound(128 + number);
  const char byte = static_cast<char>(number);
  [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
}

}  // namespace

struct EndingSignals::Watch {
  static Watch* living;  // the one that watches now, for the end through exit()

  std::function<void(EndCause)> end;
  bool ended = false;
  QSocketNotifier* notifier = nullptr;
  QMetaObject::Connection sessionEnd;
  struct sigaction earlierTerm = {};
  struct sigaction earlierHup = {};
  struct sigaction earlierPipe = {};
  struct sigaction earlierAlarm = {};

  // Runs the ending within its bound (started by the signal already, for a signal): the summary and the
  // hand-in to the class folder after it; once the ending returns, the rest of the way out takes the
  // time it takes.
  void RunEnding(EndCause cause) {
    ended = true;
    if (!signalled) StartBound(1);
    end(cause);
    ::alarm(0);
  }

  void End(EndCause cause) {
    if (ended) return;
    RunEnding(cause);
    // The ending may come before the event loop runs (during a start-up message), when a request to
    // leave it would be lost: this one waits for the loop.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
  }

  // When the X server goes away (the display manager ends it at a logout), Qt's X connection ends the
  // program with exit() from inside the event loop; the lesson's objects still stand then, and the
  // lesson ends as it would on SIGTERM before the process does.
  static void AtExit() {
    if (!living || living->ended) return;
    living->RunEnding(EndCause::Display);
  }
};

EndingSignals::Watch* EndingSignals::Watch::living = nullptr;

EndingSignals::EndingSignals(QGuiApplication& app, std::function<void(EndCause)> end, std::chrono::seconds bound)
    : watch_(std::make_unique<Watch>()) {
  watch_->end = std::move(end);
  signalled = 0;
  boundSeconds = static_cast<std::sig_atomic_t>(bound.count() > 0 ? bound.count() : 1);
  struct sigaction alarmAction = {};
  alarmAction.sa_handler = OnBoundReached;
  sigemptyset(&alarmAction.sa_mask);
  ::sigaction(SIGALRM, &alarmAction, &watch_->earlierAlarm);
  static const bool atExitRegistered = std::atexit(Watch::AtExit) == 0;
  if (atExitRegistered) Watch::living = watch_.get();
  // A write to an X server that has gone (a repaint, the caret's blink) must fail as an error that Qt
  // reports through exit(), not kill the program with SIGPIPE before the lesson could end.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &watch_->earlierPipe);
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) == 0) {
    watch_->notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, &app);
    QObject::connect(watch_->notifier, &QSocketNotifier::activated, watch_->notifier, [watch = watch_.get()] {
      char bytes[16];
      while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
      }
      watch->End(EndCause::Signal);
    });
    struct sigaction action = {};
    action.sa_handler = OnEndingSignal;
    // The two signals come back to back at a logout: the handler for one never interrupts the other's.
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGHUP);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &watch_->earlierTerm);
    ::sigaction(SIGHUP, &action, &watch_->earlierHup);
  }
  // The desktop's session manager asks the program to keep its data as the session ends; the lesson
  // keeps it by ending, without asking the student anything.
  watch_->sessionEnd = QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                                        [watch = watch_.get()](QSessionManager&) { watch->End(EndCause::Logout); });
}

EndingSignals::~EndingSignals() {
  Watch::living = nullptr;
  ::sigaction(SIGPIPE, &watch_->earlierPipe, nullptr);
  ::sigaction(SIGALRM, &watch_->earlierAlarm, nullptr);
  QObject::disconnect(watch_->sessionEnd);
  if (watch_->notifier) {
    ::sigaction(SIGTERM, &watch_->earlierTerm, nullptr);
    ::sigaction(SIGHUP, &watch_->earlierHup, nullptr);
    delete watch_->notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
  }
}

}  // namespace lesson
