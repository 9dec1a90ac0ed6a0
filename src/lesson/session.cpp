/*
 * Builds the lesson's two windows through slots, each with its own factory, and connects the
 * chooser's save to a repaint of the main window.
 */
#include "lesson/session.h"

#include "appearance/cwiat.h"
#include "lesson/tavin.h"

namespace lesson {

LessonSession::LessonSession(LessonStore& store, Platform& platform, FileServices& files, tk::Desktop& desktop)
    : WorkspaceSession(store, platform, files, desktop),
      tavin_([this] { return std::make_unique<Tavin>(*this); }),
      cwiat_([this] {
        auto chooser = std::make_unique<Cwiat>(this->desktop, this->store, this->platform);
        chooser->onSave = [this] {
          // IfExists, not Get: a save must not create the main window just to paint it.
          if (Tavin* main = tavin_.IfExists()) main->ApplyTheme();
        };
        return chooser;
      }) {}

LessonSession::~LessonSession() = default;

Tavin& LessonSession::tavin() { return tavin_.Get(); }
Cwiat& LessonSession::cwiat() { return cwiat_.Get(); }
bool LessonSession::ChooserExists() const { return cwiat_.Exists(); }

}  // namespace lesson
