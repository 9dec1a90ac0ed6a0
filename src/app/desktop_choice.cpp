/*
 * Turns three environment variables and the presence of Qt's Wayland module into one choice of
 * desktop, or into a Bulgarian explanation of why there is none. PrepareDesktop takes one snapshot
 * of the environment and gives it both to ChooseDesktop and to the text, so the reason printed
 * matches the decision. The choice reaches Qt only through QT_QPA_PLATFORM, so PrepareDesktop has
 * to run before the QApplication is constructed.
 */
#include "app/desktop_choice.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace lesson {

namespace {

// The character after the name must end it: "xcb:a=b" matches "xcb", while "wayland-egl" does not
// match "wayland" and needs its own test.
bool Names(std::string_view platform, std::string_view name) {
  // "xcb", "xcb:option=value"; a list such as "wayland;xcb" is taken at its first entry.
  return platform.starts_with(name) &&
         (platform.size() == name.size() || platform[name.size()] == ':' || platform[name.size()] == ';');
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

DesktopEnvironment EnvironmentNow(bool waylandModule) {
  return {Environment("QT_QPA_PLATFORM"), Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"), waylandModule};
}

std::string NoDesktopLines(const std::string& why, bool emptiesClipboard) {
  const std::string shown = emptiesClipboard ? "урокът" : "прозорецът с настройките";
  const std::string start = emptiesClipboard ? "урока" : "прозореца с настройките";
  return "Няма работен плот, на който да се покаже " + shown + ": " + why + "\nСтартирайте " + start +
         " от работния плот или през „ssh -X“.";
}

}  // namespace

DesktopChoice ChooseDesktop(const DesktopEnvironment& e) {
  using Kind = DesktopChoice::Kind;
  // A platform that is already named wins over what the displays suggest, and setPlatform stays
  // empty so that it is kept.
  if (!e.qtPlatform.empty()) {
    if (Names(e.qtPlatform, "xcb")) return {e.display.empty() ? Kind::kNone : Kind::kX, {}};
    if (Names(e.qtPlatform, "wayland") || Names(e.qtPlatform, "wayland-egl"))
      return {e.waylandDisplay.empty() || !e.waylandModule ? Kind::kNone : Kind::kWayland, {}};
    return {Kind::kGiven, {}};
  }
  // X is tried first: with DISPLAY=":0" and WAYLAND_DISPLAY="wayland-0" both set, the result is kX
  // and "xcb".
  if (!e.display.empty()) return {Kind::kX, "xcb"};
  if (!e.waylandDisplay.empty() && e.waylandModule) return {Kind::kWayland, "wayland"};
  return {Kind::kNone, {}};
}

// Meant for an environment where ChooseDesktop gave kNone; the branches rely on that. In the third
// one, for example, the module is present and a Wayland platform was asked for, so only
// WAYLAND_DISPLAY can be missing.
std::string NoDesktopText(const DesktopEnvironment& e, bool emptiesClipboard) {
  std::string why;
  if (Names(e.qtPlatform, "xcb"))
    why = "QT_QPA_PLATFORM иска X сървър, а DISPLAY не е зададена.";
  else if (!e.waylandModule && (!e.waylandDisplay.empty() || !e.qtPlatform.empty()))
    why = "за Wayland липсва модулът на Qt (пакетът qt6-wayland), а X сървър няма.";
  else if (!e.qtPlatform.empty())
    why = "QT_QPA_PLATFORM иска Wayland, а WAYLAND_DISPLAY не е зададена.";
  else
    why = "не са зададени нито DISPLAY, нито WAYLAND_DISPLAY.";
  return NoDesktopLines(why, emptiesClipboard);
}

std::string UnreachedDesktopText(const DesktopEnvironment& e, bool emptiesClipboard) {
  const bool x = Names(e.qtPlatform, "xcb") || (e.qtPlatform.empty() && !e.display.empty());
  const std::string why =
      x ? "X сървърът „" + e.display + "“ (DISPLAY) не отговаря или Qt не може да зареди модула си за него."
        : "Qt не може да се свърже с работния плот или да зареди модула си за него.";
  return NoDesktopLines(why, emptiesClipboard);
}

std::string WaylandClipboardText() {
  return "Урокът е на Wayland без X сървър: там той може да не успее да изпразва буфера за обмен на "
         "другите програми.";
}

std::optional<int> PrepareDesktop(const char* program, bool waylandModule, bool emptiesClipboard) {
  const DesktopEnvironment environment = EnvironmentNow(waylandModule);
  const DesktopChoice choice = ChooseDesktop(environment);
  if (choice.kind == DesktopChoice::Kind::kNone) {
    std::fprintf(stderr, "%s: %s\n", program, NoDesktopText(environment, emptiesClipboard).c_str());
    return 1;
  }
  if (!emptiesClipboard) return std::nullopt;
  // setPlatform is filled only when the variable was unset or empty; the overwrite flag 1 replaces
  // one that is set but empty.
  if (!choice.setPlatform.empty()) setenv("QT_QPA_PLATFORM", choice.setPlatform.c_str(), 1);
  return std::nullopt;
}

std::string UnreachedDesktopLine(const char* program, bool emptiesClipboard) {
  // The environment is read afresh, so an "xcb" set by PrepareDesktop is seen here. The false is
  // harmless because UnreachedDesktopText does not look at waylandModule.
  return std::string(program) + ": " + UnreachedDesktopText(EnvironmentNow(false), emptiesClipboard);
}

}  // namespace lesson
