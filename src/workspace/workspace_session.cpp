/*
 * Ties the workspace windows to one shared session: each slot gets a factory that passes the
 * session to its window, and the accessors create or return that window through the slot.
 */
#include "workspace/workspace_session.h"

#include "workspace/tavin_glos.h"
#include "workspace/tavin_gra.h"
#include "workspace/tavin_n.h"
#include "workspace/tavin_zad.h"

namespace lesson {

// The factories capture this, which stays valid because the session cannot be copied.
WorkspaceSession::WorkspaceSession(LessonStore& store, Platform& platform, FileServices& files, tk::Desktop& desktop)
    : store(store),
      platform(platform),
      files(files),
      desktop(desktop),
      tavin_n_([this] { return std::make_unique<Tavin_n>(*this); }),
      tavin_Zad_([this] { return std::make_unique<Tavin_Zad>(*this); }),
      tavin_Glos_([this] { return std::make_unique<Tavin_Glos>(*this); }),
      tavin_Gra_([this] { return std::make_unique<Tavin_Gra>(*this); }) {}

// Defined here, where the window classes are complete; the header only declares them.
WorkspaceSession::~WorkspaceSession() = default;

Tavin_n& WorkspaceSession::tavin_n() { return tavin_n_.Get(); }
Tavin_Zad& WorkspaceSession::tavin_Zad() { return tavin_Zad_.Get(); }
Tavin_Glos& WorkspaceSession::tavin_Glos() { return tavin_Glos_.Get(); }
// Asks the slot without calling Get, so the question itself creates no window.
bool WorkspaceSession::TaskTypeWindowExists() const { return tavin_Glos_.Exists(); }
bool WorkspaceSession::ViewerExists() const { return tavin_Zad_.Exists(); }
Tavin_Gra& WorkspaceSession::tavin_Gra() { return tavin_Gra_.Get(); }
bool WorkspaceSession::FullSizeViewExists() const { return tavin_Gra_.Exists(); }

}  // namespace lesson
