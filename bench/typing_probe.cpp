// Typing probe: the CPU time one key costs in a field holding a long answer, process and X server
// together. Lesson side: the workspace open with task 1's clock running and its answer field holding
// --kb KiB of text in lines, the caret at its end. Floor side (--plain): a maximised main window holding
// one plain text field of the same size and font with the same text. After the first complete frame and
// a warm-up, --keys keys are delivered one after the other, a letter and a backspace in turn (so the
// text keeps its length), each followed by the frame it leads to; the probe prints
// `user_us=U sys_us=S xserver_us=X keys=K` and leaves.
#include "platform/cp1251.h"
#include "probe_lesson.h"
#include "probe_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int IntArgument(int argc, char** argv, const char* flag, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == flag) return std::atoi(argv[i + 1]);
  return fallback;
}

// About `kib` KiB of Bulgarian prose in lines of some 70 characters, as UTF-8 with LF line ends; the
// field's text holds one byte a character and CR LF at each line end.
std::string Answer(int kib) {
  const std::string line = "Файлът се отваря с fopen, чете се с fgets и се затваря с fclose накрая.\n";
  const qsizetype perLine = QString::fromStdString(line).size() + 1;
  std::string text;
  for (qsizetype held = 0; held < static_cast<qsizetype>(kib) * 1024; held += perLine) text += line;
  return text;
}

// One key as a keyboard delivers it to the widget with the focus.
void Key(QWidget* target, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

// Types the keys, each followed by its frame, and prints the CPU time they took.
void TypeAndMeasure(QPlainTextEdit* field, int keys) {
  field->setFocus();
  field->moveCursor(QTextCursor::End);
  QCoreApplication::sendPostedEvents();
  rusage start{};
  getrusage(RUSAGE_SELF, &start);
  const long long xStart = lesson::bench::XServerCpuMicroseconds();
  for (int i = 0; i < keys; ++i) {
    if (i % 2 == 0)
      Key(field, Qt::Key_A, QString::fromUtf8("а"));
    else
      Key(field, Qt::Key_Backspace, QString());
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
  const int kib = IntArgument(argc, argv, "--kb", 0);
  const int keys = IntArgument(argc, argv, "--keys", 400);
  const int warmupMs = IntArgument(argc, argv, "--warmup-ms", 1000);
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
