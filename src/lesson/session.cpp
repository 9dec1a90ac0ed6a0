#include "session.h"

#include "tavin.h"

namespace lesson {

LessonSession::LessonSession(LessonStore& store, Platform& platform, FileServices& files, tk::Desktop& desktop)
    : WorkspaceSession(store, platform, files, desktop), tavin_([this] { return std::make_unique<Tavin>(*this); }) {}

LessonSession::~LessonSession() = default;

Tavin& LessonSession::tavin() { return tavin_.Get(); }

}  // namespace lesson
