// Idle probe, floor side: a maximised Qt main window, empty or (--label) holding one line of text, with
// two 100 ms timers running; measures the CPU time of the process and of the X server over a stretch
// after its first complete frame.
//
// With --frame the window also shows what the lesson must redraw every second while a point counts down:
// a small filled ellipse, drawn as the lesson draws its time ribbon, whose box grows by one pixel at every
// tenth tick of the first timer. This is the least a window that shows the time passing costs with this
// toolkit: one frame a second, painted and flushed to the X server.
#include "probe_support.h"

#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QTimer>

namespace {

class Ellipse : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(QColor(192, 192, 0));
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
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
  Ellipse* ellipse = nullptr;
  int ticks = 0;
  QTimer first, second;
  QObject::connect(&first, &QTimer::timeout, &window, [&ticks, &ellipse] {
    if (++ticks % 10 == 0 && ellipse) {
      const QRect box = ellipse->geometry();
      ellipse->setGeometry(box.adjusted(0, 0, 0, box.height() < 400 ? 1 : 10 - box.height()));
    }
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
    ellipse = new Ellipse(surface);
    ellipse->setGeometry(surface->width() - 50, surface->height() / 3, 20, 10);
    ellipse->show();
  }
  return app.exec();
}
