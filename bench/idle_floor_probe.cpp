// Idle probe, floor side: a maximised Qt main window, empty or (--label) holding one line of text, with
// two 100 ms timers running; measures the CPU time of the process and of the X server over a stretch
// after its first complete frame.
//
// With --frame the window also shows what any window showing the time passing must redraw: a strip of
// 300 x 20 pixels that paints its own background, in which a filled ellipse grows by one pixel at every
// tenth tick of the first timer; only the box the ellipse had and has is repainted. This is the least
// such a window costs with this toolkit: one small frame a second, painted and flushed to the X server.
// It is written here on its own, sharing nothing with the lesson's drawing.
//
// --clock adds what a window showing a running clock repaints besides: a label holding a time as mm:ss,
// counting down by one second at every tenth tick of the first timer. --field adds a plain text field
// of the answer field's size and place holding the keyboard focus, its caret blinking. --no-timers runs
// no timer at all: the bare window.
#include "probe_support.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>

namespace {

class GrowingEllipse : public QWidget {
 public:
  explicit GrowingEllipse(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(kWidth, kHeight);
  }
  void Grow() {
    const int before = width_;
    width_ = width_ < kWidth ? width_ + 1 : 10;
    update(0, 0, std::max(before, width_), kHeight);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(128, 0, 0));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(192, 192, 0));
    painter.drawEllipse(QRectF(0.5, 0.5, width_ - 1, kHeight - 1));
  }

 private:
  static constexpr int kWidth = 300, kHeight = 20;
  int width_ = 10;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const lesson::bench::IdleOptions options = lesson::bench::ParseIdleOptions(argc, argv);
  lesson::bench::IdleMeter meter(options);
  lesson::bench::FirstFrameWatcher watcher(QStringLiteral("Floor"), [&meter] { meter.Start(); });
  app.installEventFilter(&watcher);
  app.installEventFilter(&meter);

  QMainWindow window;
  GrowingEllipse* ellipse = nullptr;
  QLabel* clock = nullptr;
  int ticks = 0, clockSeconds = 3599;
  QTimer first, second;
  QObject::connect(&first, &QTimer::timeout, &window, [&] {
    if (++ticks % 10 != 0) return;
    if (ellipse) ellipse->Grow();
    if (clock) {
      clockSeconds = clockSeconds > 0 ? clockSeconds - 1 : 3599;
      clock->setText(QStringLiteral("%1:%2")
                         .arg(clockSeconds / 60, 2, 10, QLatin1Char('0'))
                         .arg(clockSeconds % 60, 2, 10, QLatin1Char('0')));
    }
  });
  QObject::connect(&second, &QTimer::timeout, &window, [] {});
  if (!lesson::bench::HasArgument(argc, argv, "--no-timers")) {
    for (QTimer* timer : {&first, &second}) {
      timer->setInterval(100);
      timer->start();
    }
  }
  lesson::bench::ShowFloorWindow(window, lesson::bench::HasArgument(argc, argv, "--label"));
  const bool withClock = lesson::bench::HasArgument(argc, argv, "--clock");
  const bool withField = lesson::bench::HasArgument(argc, argv, "--field");
  if (lesson::bench::HasArgument(argc, argv, "--frame") || withClock || withField) {
    if (!window.centralWidget()) window.setCentralWidget(new QWidget);
    QWidget* surface = window.centralWidget();
    ellipse = new GrowingEllipse(surface);
    ellipse->move(surface->width() - 340, surface->height() / 3);
    ellipse->show();
    const QSize size = window.size();
    // The places of the workspace's clock and answer field in a maximised window (of 11910 x 8220).
    const auto place = [&size](QWidget* widget, int left, int top, int width, int height) {
      widget->setGeometry(size.width() * left / 11910, size.height() * top / 8220, size.width() * width / 11910,
                          size.height() * height / 8220);
    };
    if (withClock) {
      clock = new QLabel(QStringLiteral("59:59"), surface);
      clock->setAlignment(Qt::AlignCenter);
      clock->setAutoFillBackground(true);
      QPalette palette = clock->palette();
      palette.setColor(QPalette::Window, QColor(0, 255, 0));
      clock->setPalette(palette);
      place(clock, 480, 3750, 1095, 375);
      clock->show();
    }
    if (withField) {
      auto* field = new QPlainTextEdit(surface);
      QFont font(QStringLiteral("Times New Roman"));
      font.setPointSizeF(12);
      field->setFont(font);
      place(field, 480, 6150, 11050, 1500);
      field->show();
      window.activateWindow();
      field->setFocus(Qt::OtherFocusReason);
    }
  }
  return app.exec();
}
