#pragma once
// Which desktop the lesson is shown on, decided before Qt starts. The lesson empties the clipboard of
// every program only as an X client, so wherever an X server answers (XWayland included) it runs as one.
// A Wayland session without X runs it natively, where other programs' copies stay. With no desktop at
// all the lesson says so and ends, before Qt could end it with a message of its own.

#include <optional>
#include <string>

namespace lesson {

// What the environment offers: QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY (empty when unset), and
// whether Qt has its Wayland platform module.
struct DesktopEnvironment {
  std::string qtPlatform;
  std::string display;
  std::string waylandDisplay;
  bool waylandModule = false;
};

struct DesktopChoice {
  enum class Kind {
    kX,        // an X client
    kWayland,  // natively on Wayland: other programs' clipboard cannot be emptied
    kGiven,    // the platform QT_QPA_PLATFORM names (the test platforms among others)
    kNone,     // nothing to show the lesson on
  };
  Kind kind = Kind::kNone;
  // The value QT_QPA_PLATFORM is to be given; empty when it is to stay as it is.
  std::string setPlatform;
};

DesktopChoice ChooseDesktop(const DesktopEnvironment& environment);

// The lines the lesson writes on its error output (UTF-8, Bulgarian): why it ends, and what it may not
// be able to do natively on Wayland.
// `emptiesClipboard`: the lesson itself, rather than the settings window.
std::string NoDesktopText(const DesktopEnvironment& environment, bool emptiesClipboard = true);
std::string WaylandClipboardText();
// Why the lesson ends when Qt cannot reach the desktop the environment names (an X server that does
// not answer, as over ssh without working X forwarding).
std::string UnreachedDesktopText(const DesktopEnvironment& environment, bool emptiesClipboard = true);

// Reads the environment and sets QT_QPA_PLATFORM as chosen; returns the exit status when there is
// nothing to show the lesson on, after saying so. `waylandModule` tells whether Qt's Wayland module is
// installed. A program that leaves the clipboard alone (the settings window) is shown wherever Qt
// chooses; only the end without a desktop applies to it. The Wayland notice waits until Qt has reached
// the desktop: a Wayland display that cannot be reached is a desktop missing, said once.
std::optional<int> PrepareDesktop(const char* program, bool waylandModule, bool emptiesClipboard = true);

// The line said when Qt cannot reach the desktop chosen (read after PrepareDesktop), program named.
std::string UnreachedDesktopLine(const char* program, bool emptiesClipboard = true);

}  // namespace lesson
