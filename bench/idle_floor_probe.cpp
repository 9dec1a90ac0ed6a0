// Idle probe, floor side: a maximised Qt main window, empty or (--label) holding one line of text, with
// two 100 ms timers running; measures the CPU time of the process and of the X server over a stretch
// after its first complete frame.
//
// With --frame the window also shows what any window showing the time passing must redraw: a strip of
// 300 x 20 pixels that paints its own background, in which a filled ellipse grows by one pixel at every
// tenth tick of the first timer; only the box the ellipse had and has is repainted. This is the least
// such a window costs with this toolkit: one small frame a second, painted and flushed to the X server.
// It is written here on its own, sharing nothing with the lesson's drawing.
#include "probe_support.h"

#include <QApplication>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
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
  int ticks = 0;
  QTimer first, second;
  QObject::connect(&first, &QTimer::timeout, &window, [&ticks, &ellipse] {
    if (++ticks % 10 == 0 && ellipse) ellipse->Grow();
  });
  QObject::connect(&second, &QTimer::timeout, &window, [] {});
  for (QTimer* timer : {&first, &second}) {
    timer->setInterval(100);
    timer->start();
  }
  lesson::bench::ShowFloorWindow(window, lesson::bench::HasArgument(argc, argv, "--label"));
  if (lesson::bench::HasArgument(argc, argv, "--frame")) {
    if (!window.centralWidget()) window.setCentralWidget(new QWidget);
    QWidget* surface = window.centralWidget();
    ellipse = new GrowingEllipse(surface);
    ellipse->move(surface->width() - 340, surface->height() / 3);
    ellipse->show();
  }
  return app.exec();
}
