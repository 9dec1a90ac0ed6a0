#pragma once
// Helpers shared by the benchmark probes: leaving the process at a window's first paint, answering
// modal message boxes at once, and measuring the CPU time of an idle stretch.

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace lesson::bench {

// True for a widget of the main window with this object name, or for the window itself. A window whose
// surface is covered by opaque children may never get a paint event of its own, so the first paint of
// any of its widgets counts as the window's first paint.
inline bool BelongsToMainWindow(QObject* object, const QString& windowName) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return false;
  QWidget* window = widget->window();
  return qobject_cast<QMainWindow*>(window) && window->objectName() == windowName;
}

// Calls `onFirstPaint` once, at the first paint event of the named main window.
class FirstPaintWatcher : public QObject {
 public:
  FirstPaintWatcher(QString windowName, std::function<void()> onFirstPaint)
      : windowName_(std::move(windowName)), onFirstPaint_(std::move(onFirstPaint)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!seen_ && event->type() == QEvent::Paint && BelongsToMainWindow(watched, windowName_)) {
      seen_ = true;
      onFirstPaint_();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QString windowName_;
  std::function<void()> onFirstPaint_;
  bool seen_ = false;
};

// Leaves the process at once, printing nothing and running no destructors.
inline void ExitNow() { _exit(0); }

// Answers every modal message box as soon as it is shown: its escape button, else its default button,
// else its first button. The box text goes to stderr, so that a driver can tell a run that met one.
class ModalBoxAnswerer : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        QPointer<QMessageBox> held(box);
        QTimer::singleShot(0, box, [held] {
          if (!held) return;
          QWidget* modal = QApplication::activeModalWidget();
          QMessageBox* target = qobject_cast<QMessageBox*>(modal) ? qobject_cast<QMessageBox*>(modal) : held.data();
          const QString text = target->text().simplified();
          std::fprintf(stderr, "bench: answered a message box: %s\n", text.toUtf8().constData());
          QAbstractButton* button = target->escapeButton();
          if (!button) button = target->defaultButton();
          if (!button && !target->buttons().isEmpty()) button = target->buttons().front();
          if (button)
            button->click();
          else
            target->close();
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

// Shows a main window the way the lesson's adapter shows a maximised one: the screen's available area
// taken at once (there may be no window manager to maximise it), then maximised.
inline void ShowMaximisedLikeTheLesson(QMainWindow& window) {
  if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
}

// Options of an idle probe: --warmup-ms N (wait after the first paint before measuring),
// --duration-ms N (the measured stretch) and --paint-detail.
struct IdleOptions {
  int warmupMs = 2000;
  int durationMs = 30000;
  bool paintDetail = false;  // --paint-detail: paint events by widget class, on stderr
};

inline IdleOptions ParseIdleOptions(int argc, char** argv) {
  IdleOptions options;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--warmup-ms") options.warmupMs = std::atoi(argv[++i]);
    if (arg == "--duration-ms") options.durationMs = std::atoi(argv[++i]);
  }
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--paint-detail") options.paintDetail = true;
  return options;
}

inline long long Microseconds(const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec; }

// Measures the process's own CPU time (every thread, user and system) over one stretch of the event
// loop, prints one line `user_us=U sys_us=S wall_us=W paints=P` followed by the notes of `check` and
// leaves the process. `check` runs at the start and at the end; it returns text for the line, or nothing.
// Installed as an application event filter, the meter also counts the paint events of the stretch.
class IdleMeter : public QObject {
 public:
  IdleMeter(IdleOptions options, std::function<std::string(bool atEnd)> check = {})
      : options_(options), check_(std::move(check)) {}

  // Starts the warm-up, then the measured stretch.
  void Start() {
    QTimer::singleShot(options_.warmupMs, Qt::PreciseTimer, [this] { Begin(); });
  }

 private:
  void Begin() {
    if (check_) startNote_ = check_(false);
    measuring_ = true;
    getrusage(RUSAGE_SELF, &start_);
    wallStart_ = std::chrono::steady_clock::now();
    QTimer::singleShot(options_.durationMs, Qt::PreciseTimer, [this] { End(); });
  }
  void End() {
    rusage end{};
    getrusage(RUSAGE_SELF, &end);
    const auto wall = std::chrono::steady_clock::now() - wallStart_;
    const std::string endNote = check_ ? check_(true) : std::string();
    std::printf("user_us=%lld sys_us=%lld wall_us=%lld paints=%lld%s%s\n",
                Microseconds(end.ru_utime) - Microseconds(start_.ru_utime),
                Microseconds(end.ru_stime) - Microseconds(start_.ru_stime),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(wall).count()), paints_,
                startNote_.c_str(), endNote.c_str());
    std::fflush(stdout);
    for (const auto& [name, count] : paintsByClass_) std::fprintf(stderr, "paints of %s: %lld\n", name.c_str(), count);
    _exit(0);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (measuring_ && event->type() == QEvent::Paint) {
      ++paints_;
      if (options_.paintDetail) ++paintsByClass_[watched->metaObject()->className()];
    }
    return QObject::eventFilter(watched, event);
  }

  IdleOptions options_;
  std::function<std::string(bool)> check_;
  bool measuring_ = false;
  long long paints_ = 0;
  std::map<std::string, long long> paintsByClass_;
  std::string startNote_;
  rusage start_{};
  std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace lesson::bench
