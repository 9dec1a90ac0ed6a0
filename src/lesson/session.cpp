#include "session.h"

#include "tavin.h"

namespace lesson {

LessonSession::LessonSession(LessonStore& store, Platform& platform, FileServices& files, tk::Desktop& desktop)
    : store(store), platform(platform), files(files), desktop(desktop), tavin_([this] {
        return std::make_unique<Tavin>(*this);
      }) {}

LessonSession::~LessonSession() = default;

Tavin& LessonSession::tavin() { return tavin_.Get(); }

}  // namespace lesson
