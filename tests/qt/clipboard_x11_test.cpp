// The clipboard guarantee on a real X server: what another X client copies (xclip), and what is copied
// inside the lesson, is gone within one tick of the lesson's 100 ms timer.
#include "lesson/tavin.h"
#include "qt_fixture.h"
#include "x11_session.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace lesson::testing {
namespace {

constexpr qint64 kTickMs = 100;
// What the display server and the event loop may add to one tick on a quiet machine; on a busy one, the
// delay that a timer beside the lesson's meets at the same time comes on top.
constexpr qint64 kSlackMs = 60;

// A timer in the lesson's event loop beside the lesson's own: the most its 10 ms ticks came late is the
// delay that the machine and the loop put on the lesson's tick meanwhile.
class DelayProbe {
 public:
  DelayProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      const qint64 now = clock_.elapsed();
      latest_ = std::max(latest_, now - last_ - kPeriodMs);
      last_ = now;
    });
    clock_.start();
    timer_.start(kPeriodMs);
  }
  qint64 latest() const { return std::max(latest_, clock_.elapsed() - last_ - kPeriodMs); }

 private:
  static constexpr qint64 kPeriodMs = 10;
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0, latest_ = 0;
};

// Runs the event loop (the lesson's timer keeps ticking) until `done` holds or `ms` have passed.
template <typename Done>
bool SpinUntil(Done done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

// What `xclip -o` reads from the selection, with the event loop running, so that the lesson can answer
// when it owns the selection. Empty when there is nothing to paste.
QString Paste(const char* selection) {
  QProcess xclip;
  xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QLatin1String(selection)});
  SpinUntil([&] { return xclip.state() == QProcess::NotRunning; }, 5000);
  return QString::fromUtf8(xclip.readAllStandardOutput());
}

class ClipboardOnX : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!OnRealXServer()) GTEST_SKIP() << "no Xvfb";
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) GTEST_SKIP() << "no xclip";
    lesson_.view.Dispatch([this] { lesson_.session.tavin().Show(); });  // Timer1 runs from the start
    ASSERT_TRUE(lesson_.session.tavin().Timer1.enabled);
  }

  MessageBoxCloser closer_;  // the missing-settings message
  QtLesson lesson_;
};

// xclip -quiet holds the selection in the foreground until someone else takes it, then ends: the time
// from its copy (the change notice reaching the lesson) to the lesson's taking the selection is how
// long the copy survived, and xclip's end shows that the display server took it away.
TEST_P(ClipboardOnX, ACopyInAnotherClientIsGoneWithinOneTick) {
  const char* selection = GetParam();
  const QClipboard::Mode mode =
      QLatin1String(selection) == QLatin1String("primary") ? QClipboard::Selection : QClipboard::Clipboard;
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer sinceCopy;
    qint64 taken = -1;
    QObject::connect(clipboard, &QClipboard::changed, clipboard, [&](QClipboard::Mode changed) {
      const bool ours = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
      if (changed != mode) return;
      if (!sinceCopy.isValid() && !ours) sinceCopy.start();
      if (sinceCopy.isValid() && ours && taken < 0) taken = sinceCopy.elapsed();
    });
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-i"), QStringLiteral("-selection"),
                                          QLatin1String(selection)});
    ASSERT_TRUE(xclip.waitForStarted(5000));
    const DelayProbe probe;
    xclip.write(QStringLiteral("копие %1").arg(round).toUtf8());
    xclip.closeWriteChannel();
    ASSERT_TRUE(SpinUntil([&] { return xclip.state() == QProcess::NotRunning; }, 3000))
        << "the copy of round " << round << " was never taken away";
    QObject::disconnect(clipboard, &QClipboard::changed, clipboard, nullptr);
    ASSERT_TRUE(sinceCopy.isValid()) << "no change notice for round " << round;
    ASSERT_GE(taken, 0) << "the lesson never took the selection in round " << round;
    EXPECT_LE(taken, kTickMs + kSlackMs + probe.latest())
        << "round " << round << ", a timer beside the lesson's came up to " << probe.latest() << " ms late";
    EXPECT_EQ(Paste(selection), QString()) << "round " << round;
  }
}

// A copy made inside the lesson (Ctrl+C in a text box, or text selected with the mouse, which becomes
// the X selection) is gone by the next tick, for every client.
TEST_P(ClipboardOnX, ACopyInsideTheLessonIsGoneWithinOneTick) {
  const char* selection = GetParam();
  const bool primary = QLatin1String(selection) == QLatin1String("primary");
  auto* field = qobject_cast<QPlainTextEdit*>(lesson_.view.WidgetOf(*lesson_.session.tavin().Text_U[0]));
  ASSERT_NE(field, nullptr);
  field->setPlainText(QStringLiteral("тема на урока"));
  for (int round = 0; round < 3; ++round) {
    field->selectAll();
    if (primary)
      QGuiApplication::clipboard()->setText(field->textCursor().selectedText(), QClipboard::Selection);
    else
      field->copy();
    const QClipboard::Mode mode = primary ? QClipboard::Selection : QClipboard::Clipboard;
    ASSERT_EQ(QGuiApplication::clipboard()->text(mode), field->toPlainText()) << "round " << round;
    // The lesson's own data is read without a round trip: it is empty once the lesson has taken it back.
    const DelayProbe probe;
    QElapsedTimer sinceCopy;
    sinceCopy.start();
    ASSERT_TRUE(SpinUntil([&] { return QGuiApplication::clipboard()->text(mode).isEmpty(); }, 3000))
        << "the lesson's copy of round " << round << " was never emptied";
    EXPECT_LE(sinceCopy.elapsed(), kTickMs + kSlackMs + probe.latest())
        << "round " << round << ", a timer beside the lesson's came up to " << probe.latest() << " ms late";
    EXPECT_EQ(Paste(selection), QString()) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Selections, ClipboardOnX, ::testing::Values("clipboard", "primary"));

}  // namespace
}  // namespace lesson::testing
