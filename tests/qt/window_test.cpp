// Windows on the offscreen platform: sizes reported to the model, timers, and the main window's
// ribbons drawn from the model's state.
#include "qt_fixture.h"

#include "platform/qt/qt_shape_strip.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace lesson::testing {
namespace {

TEST(QtWindow, ReportsItsClientSizeWhileShownAndTheSettledSizeWhenShownAgain) {
  QtLesson l;
  tk::Window window(l.model, "Sized", 4000, 3000);
  window.resizable = true;
  std::vector<float> widths;
  window.onResize = [&] { widths.push_back(window.clientWidth()); };
  l.view.Dispatch([&] { window.Show(); });
  auto* shown = qobject_cast<QMainWindow*>(l.view.WidgetOf(window));
  ASSERT_NE(shown, nullptr);
  QWidget* surface = shown->centralWidget();
  const auto reported = widths.size();

  shown->resize(500, 400);
  QApplication::processEvents();
  ASSERT_EQ(widths.size(), reported + 1);
  EXPECT_EQ(window.clientWidth(), l.view.ToTwips(surface->width()));
  EXPECT_EQ(window.clientHeight(), l.view.ToTwips(surface->height()));
  EXPECT_EQ(surface->width(), 500);

  // A window manager changes a hidden window's size when it takes its frame away: nothing reaches
  // the model until the window is shown again, and then only the size it settles at.
  l.view.Dispatch([&] { window.Hide(); });
  shown->resize(520, 420);
  QApplication::processEvents();
  EXPECT_EQ(widths.size(), reported + 1);
  l.view.Dispatch([&] { window.Show(); });
  QTest::qWait(450);
  ASSERT_EQ(widths.size(), reported + 2);
  EXPECT_EQ(window.clientWidth(), l.view.ToTwips(520));
}

TEST(QtWindow, TimersTickTheModelOnlyWhileEnabledAndAtTheirInterval) {
  QtLesson l;
  tk::Window window(l.model, "Timed", 2000, 1000);
  tk::Timer fast("fast", 20), off("off", 20);
  int fastTicks = 0, offTicks = 0;
  fast.onTick = [&] { ++fastTicks; };
  off.onTick = [&] { ++offTicks; };
  fast.enabled = true;
  window.timers = {&fast, &off};
  l.view.Dispatch([&] { window.Show(); });
  QTest::qWait(300);
  EXPECT_GE(fastTicks, 5);
  EXPECT_LE(fastTicks, 16);
  EXPECT_EQ(offTicks, 0);
  // Switched by a handler: the other timer runs, this one stands still.
  l.view.Dispatch([&] {
    fast.enabled = false;
    off.enabled = true;
  });
  const int stopped = fastTicks;
  QTest::qWait(200);
  EXPECT_EQ(fastTicks, stopped);
  EXPECT_GE(offTicks, 3);
}

TEST(QtControls, AProgressBarFollowsTheModelAndTakesNoFocus) {
  QtLesson l;
  tk::Window window(l.model, "Working", 5000, 2000);
  tk::ProgressBar bar(window, "Progress", {100, 100, 3000, 210});
  bar.maximum = 8;
  bar.value = 3;
  l.view.Dispatch([&] { window.Show(); });
  auto* shown = qobject_cast<QProgressBar*>(l.view.WidgetOf(bar));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->maximum(), 8);
  EXPECT_EQ(shown->value(), 3);
  EXPECT_EQ(shown->focusPolicy(), Qt::NoFocus);
  l.view.Dispatch([&] {
    bar.value = 8;
    bar.visible = false;
  });
  EXPECT_EQ(shown->value(), 8);
  EXPECT_FALSE(shown->isVisible());
}

TEST(QtControls, TrackBarMovesAndOptionClicksReachTheModelAndTheModelReachesThem) {
  QtLesson l;
  tk::Window window(l.model, "Chooser", 5000, 2000);
  tk::TrackBar bar(window, "Slider", {100, 100, 3000, 315});
  std::vector<int> moves;
  bar.onScroll = [&] { moves.push_back(bar.value); };
  std::vector<tk::OptionButton*> options;
  std::vector<std::unique_ptr<tk::OptionButton>> owned;
  std::vector<std::unique_ptr<tk::Label>> labels;
  std::vector<int> clicks;
  for (int k = 0; k < 3; ++k) {
    const float top = 600 + 400.0f * static_cast<float>(k);
    owned.push_back(std::make_unique<tk::OptionButton>(window, "Option", tk::Geometry{100, top, 345, 285}));
    owned.back()->onClick = [&clicks, k] { clicks.push_back(k); };
    labels.push_back(std::make_unique<tk::Label>(window, "Name", tk::Geometry{440, top, 1155, 285}));
    labels.back()->caption = W(k == 0 ? "Цвят форма" : k == 1 ? "Фон текст" : "Цвят текст");
    options.push_back(owned.back().get());
  }
  options[0]->checked = true;
  l.view.Dispatch([&] { window.Show(); });
  l.view.WidgetOf(window)->activateWindow();

  auto* slider = qobject_cast<QSlider*>(l.view.WidgetOf(bar));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 255);
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_Right);   // a step of 1
  QTest::keyClick(slider, Qt::Key_PageUp);  // a step of 10
  QTest::keyClick(slider, Qt::Key_End);
  EXPECT_EQ(moves, (std::vector<int>{1, 11, 255}));
  // Dragging reports every move on the way, not only where the thumb is let go.
  slider->setSliderDown(true);
  slider->setValue(200);
  slider->setValue(100);
  slider->setSliderDown(false);
  EXPECT_EQ(moves, (std::vector<int>{1, 11, 255, 200, 100}));
  l.view.Dispatch([&] { bar.value = 42; });
  EXPECT_EQ(slider->value(), 42);
  EXPECT_EQ(moves.size(), 5u);  // a value set by code is no move

  auto* third = qobject_cast<QRadioButton*>(l.view.WidgetOf(*options[2]));
  auto* first = qobject_cast<QRadioButton*>(l.view.WidgetOf(*options[0]));
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(first->isChecked());
  QTest::mouseClick(third, Qt::LeftButton);
  EXPECT_EQ(clicks, (std::vector<int>{2}));
  EXPECT_TRUE(options[2]->checked);
  EXPECT_FALSE(options[0]->checked);
  EXPECT_TRUE(third->isChecked());
  EXPECT_FALSE(first->isChecked());
  QTest::mouseClick(third, Qt::LeftButton);  // a checked option runs its handler again
  EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
  EXPECT_TRUE(third->isChecked());
  // An option without a caption is named by the label beside it.
  EXPECT_EQ(third->accessibleName(), QString::fromUtf8("Цвят текст"));
  EXPECT_EQ(first->accessibleName(), QString::fromUtf8("Цвят форма"));
}

// The plan ribbon's two shapes as drawn, in pixels, and as the model holds them.
struct RibbonView {
  QRect red, green;
  bool redShown, greenShown;
};
// A shape's widget is the strip that draws it with the shapes beside it.
const qt::ShapeStrip& StripOf(QtLesson& l, const tk::Shape& shape) {
  return dynamic_cast<const qt::ShapeStrip&>(*l.view.WidgetOf(shape));
}
RibbonView Drawn(QtLesson& l, const Tavin& t) {
  const tk::Shape &red = *t.Shape_Lenta[2], &green = *t.Shape_Lenta[3];
  return {StripOf(l, red).Box(red), StripOf(l, green).Box(green), StripOf(l, red).Drawn(red),
          StripOf(l, green).Drawn(green)};
}
RibbonView Model(QtLesson& l, const Tavin& t) {
  auto rect = [&l](const tk::Geometry& g) {
    return QRect(l.view.ToPixels(g.left), l.view.ToPixels(g.top), l.view.ToPixels(g.width), l.view.ToPixels(g.height));
  };
  return {rect(t.Shape_Lenta[2]->geometry), rect(t.Shape_Lenta[3]->geometry), t.Shape_Lenta[2]->visible,
          t.Shape_Lenta[3]->visible};
}
void ExpectDrawnAsModel(QtLesson& l, const Tavin& t, const char* when) {
  const RibbonView drawn = Drawn(l, t), model = Model(l, t);
  EXPECT_EQ(drawn.red, model.red) << when;
  EXPECT_EQ(drawn.green, model.green) << when;
  EXPECT_EQ(drawn.redShown, model.redShown) << when;
  EXPECT_EQ(drawn.greenShown, model.greenShown) << when;
  // The finished part is painted green where the model puts it.
  if (model.greenShown && model.green.width() > 4) {
    QWidget* strip = l.view.WidgetOf(*t.Shape_Lenta[3]);
    const QImage image = strip->grab(model.green.translated(-strip->pos())).toImage();
    const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_EQ(middle, QColor(0, 192, 0)) << when;
  }
}

TEST(QtRibbons, ThePlanRibbonIsDrawnFromTheModelAfterARoundTripAndAResize) {
  QtLesson l;
  MessageBoxCloser closer;
  for (int n : {10, 16, 19}) {
    l.store.PermissionFlags.set(n, "1");
    l.store.List_Un[4].set(n, "1");
  }
  l.store.Wremena[2].set(1, "1");  // point 1 takes one second
  l.view.Dispatch([&l] { l.session.tavin().Show(); });
  Tavin& t = l.session.tavin();
  l.view.Dispatch([&] {
    for (int n : {10, 16, 19}) l.store.PermissionFlags.set(n, "1");
    t.List_Ur[0]->enabled = true;
    t.mnu_Wyprosi.enabled = true;
  });
  auto* plan = qobject_cast<QListWidget*>(l.view.WidgetOf(*t.List_Ur[0]));
  QTest::mouseClick(plan->viewport(), Qt::LeftButton, {}, plan->visualItemRect(plan->item(0)).center());
  ASSERT_EQ(t.CurrentPoint, 1);
  for (int i = 0; i < 20; ++i) l.view.Dispatch([&t] { t.Timer1.Tick(); });
  ASSERT_EQ(t.PointsCovered, 1);
  ExpectDrawnAsModel(l, t, "after the first point");
  EXPECT_GT(Drawn(l, t).green.width(), 4);

  for (int round = 0; round < 2; ++round) {
    l.view.Dispatch([&t] { t.mnu_Wyprosi.UserClick(); });
    l.view.Dispatch([&l] { l.session.tavin_n().mnu_IzhodN->UserClick(); });
    QApplication::processEvents();
    ExpectDrawnAsModel(l, t, "after a round trip to the workspace");
  }
  EXPECT_EQ(t.PointsCovered, 1);
  auto* window = qobject_cast<QMainWindow*>(l.view.WidgetOf(t));
  window->resize(window->width() - 200, window->height() - 100);
  QApplication::processEvents();
  ExpectDrawnAsModel(l, t, "after a resize");
}

// A solid oval's own drawing looks like the general path's antialiased ellipse with its one-pixel
// border: long ovals either way, a round one, ovals a few pixels thick, scaled screens. Every drawing is
// premultiplied, as the painter takes it.
TEST(QtRibbons, ASolidOvalsDrawingIsTheGeneralEllipseOfItsBox) {
  struct Case {
    int width, height;
    double scale;
    double meanLevels, coverage, ink;  // how far it may stray: mean difference, share of area and of ink
  };
  const Case cases[] = {
      {21, 580, 1, 4, 0.02, 0.03},    {21, 581, 1, 4, 0.02, 0.03}, {800, 21, 1, 4, 0.02, 0.03},
      {21, 300, 1.5, 10, 0.03, 0.04}, {21, 21, 1, 12, 0.05, 0.25}, {21, 40, 2, 4, 0.03, 0.15},
      {4, 60, 1, 20, 0.06, 0.05},     {60, 3, 1, 50, 0.1, 0.1},
  };
  const Colour fill = RGB(224, 224, 224);
  for (const Case& c : cases) {
    const std::string name =
        std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.scale);
    const QSize pixels = (QSizeF(c.width, c.height) * c.scale).toSize();
    const QImage own = qt::ShapeStrip::OvalDrawing(pixels, c.scale, fill);
    QImage general(pixels, QImage::Format_ARGB32_Premultiplied);
    general.fill(Qt::transparent);
    {
      QPainter painter(&general);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.scale(c.scale, c.scale);
      QPen pen(QColor(0, 0, 0), 1);
      pen.setCosmetic(true);
      painter.setPen(pen);
      painter.setBrush(QColor(224, 224, 224));
      painter.drawEllipse(QRectF(0, 0, c.width, c.height).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    ASSERT_EQ(own.size(), general.size()) << name;
    double difference = 0, ownArea = 0, generalArea = 0, ownInk = 0, generalInk = 0;
    bool premultiplied = true;
    for (int y = 0; y < own.height(); ++y)
      for (int x = 0; x < own.width(); ++x) {
        const QRgb a = own.pixel(x, y), b = general.pixel(x, y);
        difference += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        premultiplied = premultiplied && std::max({qRed(a), qGreen(a), qBlue(a)}) <= qAlpha(a);
        ownArea += qAlpha(a);
        generalArea += qAlpha(b);
        ownInk += qAlpha(a) - qGreen(a) * 255.0 / 224;  // what of the pixel is border, not fill
        generalInk += qAlpha(b) - qGreen(b) * 255.0 / 224;
      }
    EXPECT_TRUE(premultiplied) << name;
    EXPECT_LE(difference / (own.width() * own.height()), c.meanLevels) << name;
    EXPECT_NEAR(ownArea / generalArea, 1, c.coverage) << name;
    EXPECT_NEAR(ownInk / generalInk, 1, c.ink) << name;
    // Inside, both are the fill itself.
    EXPECT_EQ(own.pixel(own.width() / 2, own.height() / 2), qRgba(224, 224, 224, 255)) << name;
  }
  // Boxes too small for an inside still show a mark of the border, and nothing else.
  for (const QSize small : {QSize(1, 1), QSize(2, 2), QSize(21, 1), QSize(1, 21), QSize(21, 2)}) {
    const QImage own = qt::ShapeStrip::OvalDrawing(small, 1, fill);
    ASSERT_EQ(own.size(), small);
    int inked = 0;
    for (int y = 0; y < small.height(); ++y)
      for (int x = 0; x < small.width(); ++x) inked += qAlpha(own.pixel(x, y)) > 0 ? 1 : 0;
    EXPECT_GT(inked, 0) << small.width() << "x" << small.height();
  }
}

// The ribbons repaint only what each step changes: what reaches the screen after every step is what
// drawing the whole window afresh gives.
// The main window with these flags on and plan point 1 of `seconds` chosen, its timer stopped: the test
// delivers the ticks itself.
struct PointChosen {
  MessageBoxCloser closer;  // the missing-settings message
  QtLesson l;
  bool prepared;  // the store holds the flags and times before the window is made
  Tavin& t;
  QMainWindow* window;
  QTimer* timer1;
  PointChosen(std::initializer_list<int> flags, const char* seconds)
      : prepared(Prepare(l.store, flags, seconds)), t(l.session.tavin()) {
    l.view.Dispatch([this] { t.Show(); });
    window = qobject_cast<QMainWindow*>(l.view.WidgetOf(t));
    Settle();
    l.view.Dispatch([this] { t.List_Ur[0]->UserClick(0); });
    timer1 = window->findChildren<QTimer*>().front();
    timer1->stop();
  }
  static bool Prepare(LessonStore& store, std::initializer_list<int> flags, const char* seconds) {
    for (int n : flags) store.PermissionFlags.set(n, "1");
    store.Wremena[2].set(1, seconds);
    store.Wremena[2].set(2, "3");
    return true;
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
};

TEST(QtRibbons, AfterEveryStepTheScreenShowsWhatDrawingTheWholeWindowGives) {
  PointChosen p({10, 13, 16, 19}, "4");
  auto& [closer, l, prepared, t, window, timer1] = p;
  const auto settle = &PointChosen::Settle;
  QImage previous;
  int steps = 0;
  for (int tick = 1; tick <= 110; ++tick) {
    QMetaObject::invokeMethod(timer1, "timeout", Qt::DirectConnection);
    if (tick == 60) l.view.Dispatch([&t] { t.List_Ur[0]->UserClick(1); });
    if (tick % 10 != 0) continue;
    settle();
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    EXPECT_EQ(shown, window->grab().toImage()) << "second " << tick / 10;
    if (!previous.isNull() && shown != previous) ++steps;
    previous = shown;
  }
  EXPECT_GE(steps, 7);  // both ribbons moved, and the point changed
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Each step of the time ribbon repaints the ribbon alone: it paints the window's background beneath
// its shapes itself, and the transparent label over it, which draws nothing, takes no part. A control
// put beneath the ribbon shows through it again. The screen shows what drawing the whole window gives
// throughout.
TEST(QtRibbons, AStepRepaintsTheRibbonAloneUnlessSomethingLiesBeneathIt) {
  PointChosen p({10, 13}, "20");
  auto& [closer, l, prepared, t, window, timer1] = p;
  const auto settle = &PointChosen::Settle;
  const auto seconds = [&](int count) {
    for (int second = 0; second < count; ++second) {
      for (int tick = 0; tick < 10; ++tick) QMetaObject::invokeMethod(timer1, "timeout", Qt::DirectConnection);
      settle();
    }
  };
  seconds(1);
  QWidget* strip = l.view.WidgetOf(*t.Shape_Lenta[1]);
  QWidget* surface = window->centralWidget();
  QWidget* label = l.view.WidgetOf(*t.Label_U[2]);
  ASSERT_TRUE(strip->isVisible());
  ASSERT_TRUE(label->isVisible());
  ASSERT_TRUE(label->geometry().intersects(strip->geometry()));
  PaintCounter onStrip, onSurface, onLabel;
  strip->installEventFilter(&onStrip);
  surface->installEventFilter(&onSurface);
  label->installEventFilter(&onLabel);
  const auto screen = [window] { return window->screen()->grabWindow(window->winId()).toImage(); };
  seconds(3);
  EXPECT_GE(onStrip.paints, 3);
  EXPECT_EQ(onSurface.paints, 0);
  EXPECT_EQ(onLabel.paints, 0);
  EXPECT_EQ(screen(), window->grab().toImage());
  EXPECT_FALSE(label->toolTip().isEmpty());  // it still tells what the ribbon shows

  // A plain coloured panel beneath the ribbon, as any control could be.
  auto* beneath = new QLabel(surface);
  beneath->setAutoFillBackground(true);
  QPalette palette = beneath->palette();
  palette.setColor(QPalette::Window, QColor(0, 0, 255));
  beneath->setPalette(palette);
  beneath->setGeometry(strip->geometry().adjusted(-4, -4, 4, 4));
  beneath->stackUnder(strip);
  beneath->show();
  seconds(2);
  ASSERT_TRUE(strip->isVisible());
  ASSERT_GT(t.PointSecondsLeft[1], 0);
  const QImage shown = screen();
  EXPECT_EQ(shown, window->grab().toImage());
  const QPoint corner = strip->mapTo(window, QPoint(0, 0));  // outside the oval: what lies beneath
  EXPECT_EQ(shown.pixelColor(corner), QColor(0, 0, 255));
}

}  // namespace
}  // namespace lesson::testing
