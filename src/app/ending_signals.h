#pragma once
// The ends that come from outside the lesson: SIGTERM and SIGHUP (a logout, a shutdown, the end of a
// remote session), the desktop session manager ending the session, and the X server going away. Each
// runs the lesson's own ending, as "Изход" confirmed does, then the event loop ends.

#include "lesson/end_cause.h"

#include <functional>
#include <memory>

class QGuiApplication;

namespace lesson {

// Watches for those ends while it lives; `end` runs once, on the event loop's thread, never inside a
// signal handler, and is told which end came. A second signal while the lesson ends, or after, ends
// the process at once.
class EndingSignals {
 public:
  EndingSignals(QGuiApplication& app, std::function<void(EndCause)> end);
  ~EndingSignals();
  EndingSignals(const EndingSignals&) = delete;
  EndingSignals& operator=(const EndingSignals&) = delete;

 private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

}  // namespace lesson
