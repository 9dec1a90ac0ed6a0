#pragma once
// A lesson on the Qt adapter (offscreen unless told otherwise), and the helpers that answer its
// message boxes.

#include "../lesson/lesson_fixture.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"
#include "support/message_boxes.h"

namespace lesson::testing {

struct QtLesson {
  LessonStore store;
  MemoryFileServices files;
  tk::Desktop model;
  qt::QtDesktop view{model};
  qt::QtPlatform platform{view};
  LessonSession session{store, platform, files, model};
};

}  // namespace lesson::testing
