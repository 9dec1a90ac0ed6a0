#pragma once
// Helpers shared by the benchmark probes: leaving the process at a window's first complete frame, the floor's window,
// answering modal message boxes at once, and measuring the CPU time of an idle stretch.

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>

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

// Calls `onFrame` once, when the named main window has flushed its first complete frame: the first
// frame after which every widget of the window that can be seen (shown, with some area not covered by
// other widgets, and taking part in painting: a widget with its updates off draws nothing) has painted
// at least once. Installed as an application event filter, it lets the window
// handle its update request (paint every dirty widget and flush the frame) and only then looks.
class FirstFrameWatcher : public QObject {
 public:
  FirstFrameWatcher(QString windowName, std::function<void()> onFrame)
      : windowName_(std::move(windowName)), onFrame_(std::move(onFrame)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (done_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Paint && BelongsToMainWindow(watched, windowName_))
      painted_.insert(static_cast<QWidget*>(watched));
    const bool frame = event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose;
    QWidget* window = frame ? TopLevelOf(watched) : nullptr;
    if (window && BelongsToMainWindow(window, windowName_)) {
      watched->event(event);  // paints and flushes this frame
      if (Complete(window)) {
        done_ = true;
        onFrame_();
      }
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // The top-level widget that an update request or an expose event is for: the widget itself, or the
  // widget shown by the native window that received it.
  static QWidget* TopLevelOf(QObject* object) {
    if (auto* widget = qobject_cast<QWidget*>(object)) return widget->isWindow() ? widget : nullptr;
    if (!object->isWindowType()) return nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (static_cast<QObject*>(top->windowHandle()) == object) return top;
    return nullptr;
  }

  bool Complete(QWidget* window) const {
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.push_back(window);
    for (QWidget* w : widgets)
      if (w->window() == window && w->isVisible() && w->updatesEnabled() && !w->visibleRegion().isEmpty() &&
          !painted_.contains(w))
        return false;
    return true;
  }

  QString windowName_;
  std::function<void()> onFrame_;
  QSet<QWidget*> painted_;
  bool done_ = false;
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

// The floor's window: a maximised main window, empty or holding one line of text in a label (in the
// lesson's default font), named "Floor"; with `menu`, also a menu bar with the lesson's six menus.
inline bool HasArgument(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == flag) return true;
  return false;
}

// The number after `flag`, or `fallback` when the flag is not given.
inline int IntArgument(int argc, char** argv, const char* flag, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == flag) return std::atoi(argv[i + 1]);
  return fallback;
}

inline void ShowFloorWindow(QMainWindow& window, bool labelled, bool menu = false) {
  window.setObjectName(QStringLiteral("Floor"));
  if (menu)
    for (const char* caption : {"Изход", "Фокус", "Цвят/шрифт", "Задачи/Речник", "Информация за урока", "Автори"})
      window.menuBar()->addMenu(QString::fromUtf8(caption))->addAction(QStringLiteral("…"));
  if (labelled) {
    auto* label = new QLabel(QStringLiteral("Файлове и взаимодействие с операционната система"), &window);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(12);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.setCentralWidget(label);
  }
  ShowMaximisedLikeTheLesson(window);
}

// CPU time of the X server's process so far, in microseconds, when the driver named it in
// LESSON_BENCH_XSERVER_PID (the scheduler's own count in nanoseconds, else user + system ticks); -1
// when unknown.
inline long long XServerCpuMicroseconds() {
  const char* pid = std::getenv("LESSON_BENCH_XSERVER_PID");
  if (!pid || !*pid) return -1;
  const std::string proc = std::string("/proc/") + pid;
  if (FILE* f = std::fopen((proc + "/schedstat").c_str(), "r")) {
    unsigned long long ns = 0;
    const int read = std::fscanf(f, "%llu", &ns);
    std::fclose(f);
    if (read == 1) return static_cast<long long>(ns / 1000);
  }
  if (FILE* f = std::fopen((proc + "/stat").c_str(), "r")) {
    char buffer[4096] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    const char* end = std::strrchr(buffer, ')');  // the command name may hold spaces
    if (n == 0 || !end) return -1;
    unsigned long long user = 0, system = 0;
    if (std::sscanf(end + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) return -1;
    return static_cast<long long>((user + system) * 1000000 / static_cast<unsigned long long>(sysconf(_SC_CLK_TCK)));
  }
  return -1;
}

// Options of an idle probe: --warmup-ms N (wait after the first paint before measuring),
// --duration-ms N (the measured stretch) and --paint-detail.
struct IdleOptions {
  int warmupMs = 2000;
  int durationMs = 30000;
  bool paintDetail = false;  // --paint-detail: paint events by widget class and name, on stderr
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
// loop, prints one line `user_us=U sys_us=S xserver_us=X wall_us=W paints=P` followed by the notes of `check` and
// leaves the process. The X server's CPU time over the same stretch is `xserver_us` (-1 when unknown). `check` runs at
// the start and at the end; it returns text for the line, or nothing. Installed as an application event filter, the
// meter also counts the paint events of the stretch.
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
    xStart_ = XServerCpuMicroseconds();
    wallStart_ = std::chrono::steady_clock::now();
    QTimer::singleShot(options_.durationMs, Qt::PreciseTimer, [this] { End(); });
  }
  void End() {
    rusage end{};
    getrusage(RUSAGE_SELF, &end);
    const long long xEnd = XServerCpuMicroseconds();
    const auto wall = std::chrono::steady_clock::now() - wallStart_;
    const std::string endNote = check_ ? check_(true) : std::string();
    std::printf("user_us=%lld sys_us=%lld xserver_us=%lld wall_us=%lld paints=%lld%s%s\n",
                Microseconds(end.ru_utime) - Microseconds(start_.ru_utime),
                Microseconds(end.ru_stime) - Microseconds(start_.ru_stime),
                xStart_ < 0 || xEnd < 0 ? -1 : xEnd - xStart_,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(wall).count()), paints_,
                startNote_.c_str(), endNote.c_str());
    std::fflush(stdout);
    for (const auto& [name, count] : paintsByClass_) std::fprintf(stderr, "paints of %s: %lld\n", name.c_str(), count);
    _exit(0);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (measuring_ && event->type() == QEvent::Paint) {
      ++paints_;
      if (options_.paintDetail)
        ++paintsByClass_[std::string(watched->metaObject()->className()) + " " + watched->objectName().toStdString()];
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
  long long xStart_ = -1;
  std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace lesson::bench
