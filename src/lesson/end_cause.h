#pragma once
// How a lesson ended.

namespace lesson {

enum class EndCause {
  Exit,     // "Изход", confirmed
  Logout,   // the desktop's session manager ended the session
  Signal,   // SIGTERM or SIGHUP
  Display,  // the X server went away
};

// The name a run record gives the end: exit, logout, signal or display.
constexpr const char* EndCauseName(EndCause cause) {
  switch (cause) {
    case EndCause::Exit:
      return "exit";
    case EndCause::Logout:
      return "logout";
    case EndCause::Signal:
      return "signal";
    case EndCause::Display:
      return "display";
  }
  return "exit";
}

}  // namespace lesson
