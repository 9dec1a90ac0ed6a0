// Typing probe: the CPU time one key costs in a field holding a long answer, process and X server
// together. Lesson side: the workspace open with task 1's clock running and its answer field holding
// --kb KiB of text in lines, the caret at its end. Floor side (--plain): a maximised main window holding
// one plain text field of the same size and font with the same text. After the first complete frame and
// a warm-up, --keys keys are sent through the X server one after the other, a letter and a backspace in
// turn (so the text keeps its length), each waited for until the field holds it and followed by the
// frame it leads to; the probe prints
// `user_us=U sys_us=S xserver_us=X keys=K` and leaves.
#include "platform/cp1251.h"
#include "probe_lesson.h"
#include "probe_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QThread>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

// After Qt's headers: Xlib defines macros (None, KeyPress, ...) that Qt's names would meet.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

// About `kib` KiB of Bulgarian prose in lines of some 70 characters, as UTF-8 with LF line ends; the
// field's text holds one byte a character and CR LF at each line end.
std::string Answer(int kib) {
  const std::string line = "Файлът се отваря с fopen, чете се с fgets и се затваря с fclose накрая.\n";
  const qsizetype perLine = QString::fromStdString(line).size() + 1;
  std::string text;
  for (qsizetype held = 0; held < static_cast<qsizetype>(kib) * 1024; held += perLine) text += line;
  return text;
}

// Keys as a keyboard gives them: through the X server's test extension to the window with the input
// focus, then through the toolkit's input handling and event loop to the field, as a student's keys go.
class XKeyboard {
 public:
  XKeyboard() : display_(XOpenDisplay(nullptr)) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (display_ && !XTestQueryExtension(display_, &event, &error, &major, &minor)) {
      XCloseDisplay(display_);
      display_ = nullptr;
    }
  }
  ~XKeyboard() {
    if (display_) XCloseDisplay(display_);
  }
  XKeyboard(const XKeyboard&) = delete;
  XKeyboard& operator=(const XKeyboard&) = delete;

  bool usable() const { return display_ != nullptr; }
  // Presses and releases the key of this key symbol.
  void Press(KeySym symbol) {
    const KeyCode code = XKeysymToKeycode(display_, symbol);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
  }

 private:
  Display* display_;
};

// Waits, in the event loop and without spinning, until `done` holds or two seconds have passed.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > 2000) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, 50);
  }
  return true;
}

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "bench: %s\n", why);
  std::fflush(stderr);
  _exit(1);
}

// Types the keys, each followed by its frame, and prints the CPU time they took.
void TypeAndMeasure(QPlainTextEdit* field, int keys) {
  XKeyboard keyboard;
  if (!keyboard.usable()) Fail("no X display with the test extension: keys cannot be sent");
  field->window()->activateWindow();
  field->setFocus();
  field->moveCursor(QTextCursor::End);
  if (!WaitFor([field] { return QGuiApplication::focusWindow() == field->window()->windowHandle(); }))
    Fail("the field's window did not get the input focus");
  QCoreApplication::sendPostedEvents();
  const int length = field->document()->characterCount();
  rusage start{};
  getrusage(RUSAGE_SELF, &start);
  const long long xStart = lesson::bench::XServerCpuMicroseconds();
  for (int i = 0; i < keys; ++i) {
    keyboard.Press(i % 2 == 0 ? XK_a : XK_BackSpace);
    const int expected = length + (i % 2 == 0 ? 1 : 0);
    if (!WaitFor([field, expected] { return field->document()->characterCount() == expected; }))
      Fail("a key sent did not reach the field");
    QCoreApplication::sendPostedEvents();  // the frame: painting into the backing store and flushing it
  }
  // The X server finishes drawing what it was sent.
  QThread::msleep(200);
  rusage end{};
  getrusage(RUSAGE_SELF, &end);
  const long long xEnd = lesson::bench::XServerCpuMicroseconds();
  std::printf("user_us=%lld sys_us=%lld xserver_us=%lld keys=%d chars=%lld\n",
              lesson::bench::Microseconds(end.ru_utime) - lesson::bench::Microseconds(start.ru_utime),
              lesson::bench::Microseconds(end.ru_stime) - lesson::bench::Microseconds(start.ru_stime),
              xStart < 0 || xEnd < 0 ? -1 : xEnd - xStart, keys,
              static_cast<long long>(field->document()->characterCount() - 1));
  std::fflush(stdout);
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int kib = lesson::bench::IntArgument(argc, argv, "--kb", 0);
  const int keys = lesson::bench::IntArgument(argc, argv, "--keys", 400);
  const int warmupMs = lesson::bench::IntArgument(argc, argv, "--warmup-ms", 1000);
  const std::string answer = Answer(kib);
  lesson::bench::ModalBoxAnswerer answerer;
  app.installEventFilter(&answerer);

  QPlainTextEdit* field = nullptr;
  const auto measure = [&] { QTimer::singleShot(warmupMs, [&] { TypeAndMeasure(field, keys); }); };

  if (lesson::bench::HasArgument(argc, argv, "--plain")) {
    static QMainWindow window;
    lesson::bench::ShowFloorWindow(window, false);
    // The answer field's place in a maximised window: 480, 6150, 11050 x 1500 of 11910 x 8220.
    field = new QPlainTextEdit(&window);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(12);
    field->setFont(font);
    const QSize size = window.size();
    field->setGeometry(size.width() * 480 / 11910, size.height() * 6150 / 8220, size.width() * 11050 / 11910,
                       size.height() * 1500 / 8220);
    field->setPlainText(QString::fromStdString(answer));
    field->show();
    static lesson::bench::FirstFrameWatcher watcher(QStringLiteral("Floor"), measure);
    app.installEventFilter(&watcher);
    return app.exec();
  }

  static lesson::bench::ProbeLesson lesson;
  lesson.PrepareWorkspace(30000, 29000);  // no hint and no end during a run
  lesson.ShowMainWindow();
  QTimer::singleShot(0, &lesson.view, [&] {
    lesson.OpenWorkspace();
    lesson::Tavin_n& w = lesson.session.tavin_n();
    if (!w.Timer_n.enabled) std::fprintf(stderr, "bench: the workspace's clock is not running\n");
    std::string held;
    for (std::size_t i = 0; i < answer.size();) {
      // The answer as the field holds it: Windows-1251 with CR LF line ends.
      const std::size_t end = answer.find('\n', i);
      held += lesson::W(answer.substr(i, end - i)) + "\r\n";
      i = end + 1;
    }
    lesson.view.Dispatch([&w, &held] { w.Text_Un[0]->SetText(held); });
    field = qobject_cast<QPlainTextEdit*>(lesson.view.WidgetOf(*w.Text_Un[0]));
    if (!field || field->isReadOnly()) {
      std::fprintf(stderr, "bench: the answer field cannot be typed in\n");
      std::exit(1);
    }
  });
  static lesson::bench::FirstFrameWatcher watcher(QStringLiteral("Tavin_n"), measure);
  app.installEventFilter(&watcher);
  return app.exec();
}
