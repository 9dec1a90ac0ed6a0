#pragma once
// The ends that come from outside the lesson: SIGTERM and SIGHUP (a logout, a shutdown, the end of a
// remote session), the desktop session manager ending the session, and the X server going away. Each
// runs the lesson's own ending, as "Изход" confirmed does, then the event loop ends.

#include "lesson/end_cause.h"

#include <chrono>
#include <functional>
#include <memory>

class QGuiApplication;

namespace lesson {

// How long an ending from outside may take before the process ends without waiting for it (a summary
// that a home on a file server no longer answering cannot take).
inline constexpr std::chrono::seconds kEndingBound{5};

// Watches for those ends while it lives; `end` runs once, with the cause, on the event loop's thread,
// never inside a signal handler. A further signal while the lesson ends, or after, changes nothing: a
// logout sends SIGTERM and SIGHUP at once. Only when the ending has not come to its end within `bound`
// of its start (of the first signal, for a signal) does the process end at once, with status 128 plus
// the first signal's number (1 for the other ends).
class EndingSignals {
 public:
  EndingSignals(QGuiApplication& app, std::function<void(EndCause)> end, std::chrono::seconds bound = kEndingBound);
  ~EndingSignals();
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

 private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

}  // namespace lesson
