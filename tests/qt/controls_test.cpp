// The adapter's controls on the offscreen platform: what reaches the model from the mouse and the
// keyboard, and what the model shows.
#include "qt_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace lesson::testing {
namespace {

// A window with one list of three entries that counts the runs of its handler.
struct ListWindow {
  QtLesson l;
  tk::Window window{l.model, "Lists", 4000, 3000};
  tk::ListBox list{window, "List", tk::Geometry{100, 100, 3000, 1500}};
  tk::TextBox other{window, "Other", tk::Geometry{100, 1800, 3000, 600}};
  std::vector<int> runs;  // the selected position at each run of the handler
  QListWidget* widget = nullptr;

  ListWindow() {
    for (const char* entry : {"first", "second", "third"}) list.list().add(entry);
    list.onClick = [this] { runs.push_back(list.selected()); };
    l.view.Dispatch([this] { window.Show(); });
    widget = qobject_cast<QListWidget*>(l.view.WidgetOf(list));
    l.view.WidgetOf(window)->activateWindow();
    QApplication::processEvents();
  }
  QPoint Entry(int row) const { return widget->visualItemRect(widget->item(row)).center(); }
  void FocusOtherThenList() {
    l.view.WidgetOf(other)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    widget->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
};

TEST(QtList, GainingTheFocusChoosesNothingAndOnlyTheStudentsKeysAndLeftClicksChoose) {
  ListWindow w;
  ASSERT_NE(w.widget, nullptr);
  w.FocusOtherThenList();
  ASSERT_TRUE(w.widget->hasFocus());
  EXPECT_TRUE(w.runs.empty());
  EXPECT_EQ(w.list.selected(), -1);

  // The first key down on a list without a selection chooses the first entry.
  QTest::keyClick(w.widget, Qt::Key_Down);
  EXPECT_EQ(w.runs, (std::vector<int>{0}));
  QTest::keyClick(w.widget, Qt::Key_End);
  QTest::keyClick(w.widget, Qt::Key_Up);
  EXPECT_EQ(w.runs, (std::vector<int>{0, 2, 1}));
  // Enter and Space pick the entry already selected again, as a click on it does; a key that moves
  // nowhere picks nothing.
  QTest::keyClick(w.widget, Qt::Key_Return);
  QTest::keyClick(w.widget, Qt::Key_Space);
  QTest::keyClick(w.widget, Qt::Key_Home);
  QTest::keyClick(w.widget, Qt::Key_Home);
  EXPECT_EQ(w.runs, (std::vector<int>{0, 2, 1, 1, 1, 0}));

  // The right and middle buttons choose nothing and leave the selection where it was.
  QTest::mouseClick(w.widget->viewport(), Qt::RightButton, {}, w.Entry(2));
  QTest::mouseClick(w.widget->viewport(), Qt::MiddleButton, {}, w.Entry(1));
  EXPECT_EQ(w.runs.size(), 6u);
  EXPECT_EQ(w.list.selected(), 0);
  EXPECT_EQ(w.widget->currentRow(), 0);
  // The left button chooses, also the entry already selected.
  QTest::mouseClick(w.widget->viewport(), Qt::LeftButton, {}, w.Entry(2));
  QTest::mouseClick(w.widget->viewport(), Qt::LeftButton, {}, w.Entry(2));
  EXPECT_EQ(w.runs, (std::vector<int>{0, 2, 1, 1, 1, 0, 2, 2}));

  // The focus leaving and coming back, with and without a selection, chooses nothing.
  w.FocusOtherThenList();
  w.l.view.Dispatch([&w] { w.list.SetSelected(-1); });
  w.FocusOtherThenList();
  EXPECT_EQ(w.runs.size(), 8u);
  EXPECT_EQ(w.list.selected(), -1);
}

TEST(QtList, InAListWhoseChoiceActsTheArrowsOnlyMoveAndEnterOrSpaceChooses) {
  ListWindow w;
  w.list.arrowsChoose = false;
  w.FocusOtherThenList();
  QTest::keyClick(w.widget, Qt::Key_Down);
  QTest::keyClick(w.widget, Qt::Key_Down);
  QTest::keyClick(w.widget, Qt::Key_Down);
  EXPECT_TRUE(w.runs.empty());
  EXPECT_EQ(w.list.selected(), -1);
  EXPECT_EQ(w.widget->currentRow(), 2);
  // A push of the model (a timer's tick, another event) leaves the entry moved to where it is.
  w.l.view.Dispatch([] {});
  w.l.view.DispatchTick([] {});
  EXPECT_EQ(w.widget->currentRow(), 2);
  QTest::keyClick(w.widget, Qt::Key_Return);
  EXPECT_EQ(w.runs, (std::vector<int>{2}));
  QTest::keyClick(w.widget, Qt::Key_Up);
  QTest::keyClick(w.widget, Qt::Key_Space);
  EXPECT_EQ(w.runs, (std::vector<int>{2, 1}));
  // A choice made by code moves the current entry with it.
  w.l.view.Dispatch([&w] { w.list.SetSelected(0); });
  EXPECT_EQ(w.widget->currentRow(), 0);
  EXPECT_EQ(w.runs, (std::vector<int>{2, 1, 0}));
}

TEST(QtWindow, EscapeReachesTheWindowFromItsControls) {
  ListWindow w;
  int escapes = 0;
  w.window.onEscape = [&escapes] { ++escapes; };
  w.FocusOtherThenList();
  QTest::keyClick(w.widget, Qt::Key_Escape);
  QTest::keyClick(w.l.view.WidgetOf(w.other), Qt::Key_Escape);
  EXPECT_EQ(escapes, 2);
  EXPECT_TRUE(w.runs.empty());
}

TEST(QtList, AHiddenWindowShownAgainChoosesNothingInItsFocusedList) {
  ListWindow w;
  w.FocusOtherThenList();
  for (int round = 0; round < 2; ++round) {
    w.l.view.Dispatch([&w] { w.window.Hide(); });
    QApplication::processEvents();
    w.l.view.Dispatch([&w] { w.window.Show(); });
    w.l.view.WidgetOf(w.window)->activateWindow();
    QApplication::processEvents();
  }
  EXPECT_TRUE(w.runs.empty());
  EXPECT_EQ(w.list.selected(), -1);
}

// The accessible names of a menu's items, as a screen reader reads them.
QStringList AccessibleItemNames(QWidget* menu) {
  QStringList names;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
  for (int i = 0; face && i < face->childCount(); ++i) names << face->child(i)->text(QAccessible::Name);
  return names;
}

TEST(QtMenus, CaptionsShowExactlyAndTheMenusFollowTheModel) {
  QtLesson l;
  tk::Window window(l.model, "Menus", 4000, 3000);
  window.caption = W("Прозорец [*] & още");
  tk::MenuItem command("command", W("Запис & изход"));
  tk::MenuItem info("info", W("Информация"));
  tk::MenuItem first("first", W("Използвана литература & Internet site"));
  tk::MenuItem second("second", W("Второ"));
  info.children = {&first, &second};
  std::vector<std::string> chosen;
  command.onClick = [&] { chosen.push_back("command"); };
  first.onClick = [&] { chosen.push_back("first"); };
  second.onClick = [&] { chosen.push_back("second"); };
  window.menuBar = {&command, &info};
  l.view.Dispatch([&] { window.Show(); });
  auto* shown = qobject_cast<QMainWindow*>(l.view.WidgetOf(window));
  ASSERT_NE(shown, nullptr);
  // The title as the window shows it (and as a screen reader reads it).
  EXPECT_EQ(QAccessible::queryAccessibleInterface(shown)->text(QAccessible::Name),
            QString::fromUtf8("Прозорец [*] & още"));

  QMenuBar* bar = shown->menuBar();
  const QList<QAction*> top = bar->actions();
  ASSERT_EQ(top.size(), 2);
  EXPECT_EQ(AccessibleItemNames(bar),
            (QStringList{QString::fromUtf8("Запис & изход"), QString::fromUtf8("Информация")}));
  QMenu* menu = top[1]->menu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(AccessibleItemNames(menu),
            (QStringList{QString::fromUtf8("Използвана литература & Internet site"), QString::fromUtf8("Второ")}));
  // No "&" is taken for a shortcut letter: the text Qt draws keeps it.
  EXPECT_EQ(menu->actions()[0]->iconText(), QString::fromUtf8("Използвана литература & Internet site"));

  // Enabled, visible and the caption follow the model; a disabled or hidden item runs nothing.
  l.view.Dispatch([&] {
    second.enabled = false;
    command.caption = W("Край & изход");
  });
  EXPECT_FALSE(menu->actions()[1]->isEnabled());
  EXPECT_EQ(AccessibleItemNames(bar)[0], QString::fromUtf8("Край & изход"));
  menu->actions()[1]->trigger();
  top[0]->trigger();
  menu->actions()[0]->trigger();
  EXPECT_EQ(chosen, (std::vector<std::string>{"command", "first"}));
  l.view.Dispatch([&] { first.visible = false; });
  EXPECT_FALSE(menu->actions()[0]->isVisible());

  // The pop-up shows the same captions exactly, runs the chosen item and returns when it closes.
  l.view.Dispatch([&] {
    first.visible = true;
    second.enabled = true;
  });
  QStringList popupNames;
  QTimer::singleShot(50, [&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    popupNames = AccessibleItemNames(popup);
    popup->actions()[1]->trigger();
    popup->close();
  });
  l.platform.PopupMenu(window, info);
  EXPECT_EQ(popupNames,
            (QStringList{QString::fromUtf8("Използвана литература & Internet site"), QString::fromUtf8("Второ")}));
  EXPECT_EQ(chosen, (std::vector<std::string>{"command", "first", "second"}));
}

// A control gets its widget when it is first shown; the widget then lies under the controls after it
// in the window's order and over those before it, and Tab reaches it in that order.
TEST(QtControls, AControlShownLaterTakesItsPlaceInTheStackAndInTheTabOrder) {
  QtLesson l;
  tk::Window window(l.model, "Later", 5000, 4000);
  tk::TextBox first(window, "First", tk::Geometry{100, 100, 3000, 600});
  tk::TextBox later(window, "Later", tk::Geometry{100, 900, 3000, 900});
  tk::TextBox last(window, "Last", tk::Geometry{100, 1500, 3000, 900});  // overlaps the later one
  later.visible = false;
  l.view.Dispatch([&] { window.Show(); });
  EXPECT_EQ(l.view.WidgetOf(later), nullptr) << "a control nobody has seen got a widget";
  l.view.Dispatch([&] { later.visible = true; });
  QWidget* shown = l.view.WidgetOf(later);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
  const QObjectList stack = shown->parentWidget()->children();  // bottom to top
  EXPECT_LT(stack.indexOf(l.view.WidgetOf(first)), stack.indexOf(shown));
  EXPECT_LT(stack.indexOf(shown), stack.indexOf(l.view.WidgetOf(last)));

  l.view.WidgetOf(window)->activateWindow();
  l.view.WidgetOf(first)->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(l.view.WidgetOf(first)->hasFocus());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(shown->hasFocus()) << "Tab skipped the control shown later";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(l.view.WidgetOf(last)->hasFocus());
}

// A menu bar too narrow for its menus offers the rest behind its extension button, which shows the
// style's arrow although its icon is looked up only when it is first drawn.
TEST(QtMenus, AMenuBarTooNarrowForItsMenusShowsItsExtensionButtonWithItsIcon) {
  QtLesson l;
  tk::Window window(l.model, "Narrow", 1500, 1500);
  window.resizable = true;
  std::vector<std::unique_ptr<tk::MenuItem>> items;
  for (const char* caption : {"Изход", "Фокус", "Цвят/шрифт", "Задачи/Речник", "Информация за урока", "Автори"}) {
    items.push_back(std::make_unique<tk::MenuItem>("item", W(caption)));
    window.menuBar.push_back(items.back().get());
  }
  l.view.Dispatch([&] { window.Show(); });
  auto* shown = qobject_cast<QMainWindow*>(l.view.WidgetOf(window));
  ASSERT_NE(shown, nullptr);
  shown->resize(160, 200);
  QApplication::processEvents();
  auto* extension = shown->menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
  ASSERT_NE(extension, nullptr);
  EXPECT_TRUE(extension->isVisible());
  EXPECT_FALSE(extension->icon().isNull());
  const QImage drawn = extension->grab().toImage();
  const QColor background = drawn.pixelColor(0, 0);
  int differing = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) differing += drawn.pixelColor(x, y) != background;
  EXPECT_GT(differing, 4) << "the extension button shows no arrow";
}

TEST(QtMessageBox, ShowsTitleAndTextAsWrittenWithTheRequestedButtons) {
  QtLesson l;
  struct Case {
    MessageBoxRequest request;
    QMessageBox::StandardButton press;
    MessageAnswer answer;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::Icon icon;
  };
  const Case cases[] = {
      {{W("Урок [*] & задачи"), W("<b>1 & 2</b>\r\nред"), MessageButtons::Ok, MessageIcon::Critical},
       QMessageBox::Ok,
       MessageAnswer::Ok,
       QMessageBox::Ok,
       QMessageBox::Ok,
       QMessageBox::Critical},
      {{W("Въпрос"), W("Да или не?"), MessageButtons::YesNo, MessageIcon::None, MessageAnswer::Yes},
       QMessageBox::No,
       MessageAnswer::No,
       QMessageBox::Yes | QMessageBox::No,
       QMessageBox::Yes,
       QMessageBox::NoIcon},
      {{W("Въпрос"), W("Да или не?"), MessageButtons::YesNo, MessageIcon::None, MessageAnswer::No},
       QMessageBox::Yes,
       MessageAnswer::Yes,
       QMessageBox::Yes | QMessageBox::No,
       QMessageBox::No,
       QMessageBox::NoIcon},
  };
  for (const Case& c : cases) {
    MessageBoxPresser presser(c.press);
    EXPECT_EQ(l.platform.ShowMessageBox(c.request), c.answer);
    EXPECT_EQ(presser.format, Qt::PlainText);
    EXPECT_EQ(presser.text, qt::ToQt(c.request.text));
    EXPECT_EQ(presser.buttons, c.buttons);
    EXPECT_EQ(presser.defaultButton, c.defaultButton);
    EXPECT_EQ(presser.icon, c.icon);
  }
  // The title as shown keeps "[*]" and "&".
  MessageBoxPresser presser(QMessageBox::Ok);
  l.platform.ShowMessageBox({W("Урок [*] & задачи"), W("текст")});
  EXPECT_EQ(presser.accessibleTitle, QString::fromUtf8("Урок [*] & задачи"));
}

// The middle of the dark pixels of a grabbed widget, as a fraction of its width.
double InkCentre(QWidget* w) {
  const QImage image = w->grab().toImage();
  double sum = 0;
  int count = 0;
  for (int y = 4; y < image.height() - 4; ++y)
    for (int x = 4; x < image.width() - 4; ++x)
      if (qGray(image.pixel(x, y)) < 100) {
        sum += x;
        ++count;
      }
  return count ? sum / count / image.width() : -1;
}

TEST(QtTextBox, DrawsItsTextLeftCentredOrRightAsTheModelAligns) {
  QtLesson l;
  tk::Window window(l.model, "Texts", 4000, 1500);
  tk::TextBox box(window, "Preview", {100, 100, 2655, 405});
  box.SetText(W("Шрифт"));
  box.readOnly = true;
  box.multiLine = false;
  box.verticalScrollBar = false;
  box.foreColour = RGB(0, 0, 0);
  l.view.Dispatch([&] { window.Show(); });
  struct Case {
    tk::TextAlignment alignment;
    double low, high;
  };
  for (const Case& c : {Case{tk::TextAlignment::Left, 0.0, 0.3}, Case{tk::TextAlignment::Centre, 0.45, 0.55},
                        Case{tk::TextAlignment::Right, 0.7, 1.0}}) {
    l.view.Dispatch([&] { box.alignment = c.alignment; });
    const double centre = InkCentre(l.view.WidgetOf(box));
    EXPECT_GT(centre, c.low) << static_cast<int>(c.alignment);
    EXPECT_LT(centre, c.high) << static_cast<int>(c.alignment);
  }
}

TEST(QtFonts, EachInstalledFamilyIsListedOnceByItsOwnNameAndTheShownFontIsAmongThem) {
  QtLesson l;
  const std::vector<std::string> fonts = l.platform.InstalledFonts();
  ASSERT_FALSE(fonts.empty());
  QStringList names;
  for (const std::string& name : fonts) names << qt::ToQt(name);
  QStringList sorted = names;
  sorted.sort(Qt::CaseInsensitive);
  EXPECT_EQ(names, sorted);
  EXPECT_EQ(names.removeDuplicates(), 0);
  for (const QString& name : names) {
    EXPECT_FALSE(name.contains(QLatin1Char('['))) << name.toStdString();
    EXPECT_TRUE(QFontInfo(QFont(name)).family().startsWith(name)) << "not a family of its own: " << name.toStdString();
  }
  for (const char* generic : {"Serif", "Sans Serif", "Monospace"}) EXPECT_FALSE(names.contains(generic)) << generic;
  // Every family Qt knows, foundry tags taken off, is there.
  for (QString family : QFontDatabase::families()) {
    family.remove(QRegularExpression(QStringLiteral(" \\[[^]]*\\]$")));
    if (!QFontInfo(QFont(family)).family().startsWith(family)) continue;  // a generic name
    EXPECT_TRUE(names.contains(family)) << family.toStdString();
  }
  // The lesson's own font name is drawn by one of the listed families.
  EXPECT_TRUE(names.contains(qt::ToQt(l.platform.ShownFontFamily("Times New Roman"))));
}

TEST(QtTextBox, APasteInsertsTheLessonsOwnClipboardTextAsTypedAndNothingWhenReadOnly) {
  QtLesson l;
  tk::Window window(l.model, "Paste", 4000, 2000);
  tk::TextBox box(window, "Answer", {100, 100, 3000, 1500});
  QPlainTextEdit* edit = ShowFocused(l, window, box);
  ASSERT_NE(edit, nullptr);
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Text put on the clipboard by someone else is not inserted.
  clipboard->setText(QStringLiteral("from elsewhere"));
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.text(), "");

  // Text copied in the field itself is, as typed (a character Windows-1251 lacks shows as "?").
  edit->insertPlainText(QString::fromUtf8("Файл→x\nред"));
  EXPECT_EQ(box.text(), W("Файл?x\r\nред"));
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.text(), W("Файл?x\r\nредФайл?x\r\nред"));
  QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
  const std::string twice = W("Файл?x\r\nредФайл?x\r\nредФайл?x\r\nред");
  EXPECT_EQ(box.text(), twice);
  // The emptied clipboard pastes nothing; a locked field takes no paste at all.
  l.platform.EmptyClipboard();
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.text(), twice);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  l.view.Dispatch([&] { box.readOnly = true; });
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.text(), twice);
}

TEST(QtTextBox, ABoxThatTakesPastesFromOtherProgramsInsertsTheirTextAsTyped) {
  QtLesson l;
  tk::Window window(l.model, "Paste", 4000, 2000);
  tk::TextBox box(window, "Value", {100, 100, 3000, 1500});
  box.pastesFromOtherPrograms = true;
  QPlainTextEdit* edit = ShowFocused(l, window, box);
  ASSERT_NE(edit, nullptr);
  QGuiApplication::clipboard()->setText(QString::fromUtf8("45 с→"));
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.text(), W("45 с?"));
  l.view.Dispatch([&] { box.readOnly = true; });
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.text(), W("45 с?"));
}

// A text box on a shown window, with the keyboard focus in it.
struct FocusedBox {
  QtLesson l;
  tk::Window window{l.model, "Typing", 4000, 2000};
  tk::TextBox box{window, "Answer", {100, 100, 3000, 1500}};
  QPlainTextEdit* edit;

  FocusedBox() : edit(ShowFocused(l, window, box)) {}
};

TEST(QtTextBox, TypedLineBreaksReachTheModelAsCrLf) {
  FocusedBox f;
  ASSERT_NE(f.edit, nullptr);
  QTest::keyClicks(f.edit, "ab");
  QTest::keyClick(f.edit, Qt::Key_Return);
  QTest::keyClicks(f.edit, "cd");
  QTest::keyClick(f.edit, Qt::Key_Enter);
  EXPECT_EQ(f.box.text(), "ab\r\ncd\r\n");
  EXPECT_EQ(f.edit->blockCount(), 3);
}

TEST(QtTextBox, AReadOnlyBoxTakesNoKeysButMovesItsCaretAndTakesThemAgainWhenUnlocked) {
  FocusedBox f;
  ASSERT_NE(f.edit, nullptr);
  QTest::keyClicks(f.edit, "ab");
  f.l.view.Dispatch([&] { f.box.readOnly = true; });
  EXPECT_TRUE(f.edit->isReadOnly());
  QTest::keyClicks(f.edit, "cd");
  QTest::keyClick(f.edit, Qt::Key_Backspace);
  EXPECT_EQ(f.box.text(), "ab");
  QTest::keyClick(f.edit, Qt::Key_Home);
  EXPECT_EQ(f.edit->textCursor().position(), 0) << "the cursor keys no longer move through a locked box";
  f.l.view.Dispatch([&] { f.box.readOnly = false; });
  EXPECT_FALSE(f.edit->isReadOnly());
  QTest::keyClicks(f.edit, "x");
  EXPECT_EQ(f.box.text(), "xab");
}

// Clipboard data whose reading takes a while, during which an emptying comes (as a timer's tick would).
class SlowData : public QMimeData {
 public:
  explicit SlowData(std::function<void()> duringRead) : duringRead_(std::move(duringRead)) {}
  QStringList formats() const override { return {QStringLiteral("text/plain")}; }

 protected:
  QVariant retrieveData(const QString& type, QMetaType) const override {
    if (!type.startsWith(QLatin1String("text/plain"))) return {};
    const std::function<void()> duringRead = duringRead_;  // an emptying that took the data deletes it
    duringRead();
    return QStringLiteral("read");
  }

 private:
  std::function<void()> duringRead_;
};

// The paste keeps the clipboard until its reading is over. The data here belongs to no lesson field,
// so the box is one that reads any program's text; every paste reads through the same path.
TEST(QtTextBox, AnEmptyingWhileAPasteReadsTheClipboardLeavesTheDataToThePaste) {
  FocusedBox f;
  ASSERT_NE(f.edit, nullptr);
  f.box.pastesFromOtherPrograms = true;
  QClipboard* clipboard = QGuiApplication::clipboard();
  QPointer<QMimeData> data;
  int reads = 0;
  bool keptDuringRead = false;
  data = new SlowData([&] {
    ++reads;
    f.l.platform.EmptyClipboard();
    keptDuringRead = data && clipboard->mimeData() == data;
  });
  clipboard->setMimeData(data);
  QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(keptDuringRead) << "the emptying took the clipboard from under the paste";
  EXPECT_EQ(f.box.text(), "read");
  // Once the reading is over, the next emptying takes it.
  f.l.platform.EmptyClipboard();
  EXPECT_TRUE(data.isNull());
  EXPECT_TRUE(clipboard->text().isEmpty());
}

// A whole drag of `text` over the middle of `edit`: entering, moving and dropping, as the window
// system delivers a drag that another program started (no drag of this program runs then).
void DragTextOver(QPlainTextEdit* edit, const QString& text) {
  QMimeData data;
  data.setText(text);
  QWidget* viewport = edit->viewport();
  const QPoint at = viewport->rect().center();
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  QApplication::processEvents();
}

TEST(QtTextBox, TextDraggedFromAnotherProgramIsNeverDropped) {
  // The student copies by hand: a drop would carry in what the clipboard's emptying keeps out. The
  // settings window's fields, which take other programs' pastes, take no drops from them either.
  QtLesson l;
  tk::Window window(l.model, "Drops", 4000, 3000);
  tk::TextBox answer(window, "Answer", {100, 100, 3000, 1000});
  tk::TextBox value(window, "Value", {100, 1300, 3000, 1000});
  value.pastesFromOtherPrograms = true;
  l.view.Dispatch([&window] { window.Show(); });
  for (tk::TextBox* box : {&answer, &value}) {
    SCOPED_TRACE(box->name());
    auto* edit = qobject_cast<QPlainTextEdit*>(l.view.WidgetOf(*box));
    ASSERT_NE(edit, nullptr);
    DragTextOver(edit, QStringLiteral("fopen(\"a.txt\", \"r\")"));
    EXPECT_EQ(box->text(), "");
    EXPECT_EQ(edit->toPlainText(), QString());
  }
  // The same drag over a plain text field of Qt's is dropped there: the events reach a field.
  QPlainTextEdit plain;
  plain.show();
  DragTextOver(&plain, QStringLiteral("fopen(\"a.txt\", \"r\")"));
  EXPECT_EQ(plain.toPlainText(), QStringLiteral("fopen(\"a.txt\", \"r\")"));
}

TEST(QtTextBox, TheContextMenuOffersPastingOnlyWhereOtherProgramsPasteIn) {
  // In the lesson the clipboard is emptied before its context menu could paste anything.
  for (const bool fromOtherPrograms : {false, true}) {
    SCOPED_TRACE(fromOtherPrograms ? "the settings window's field" : "a lesson's field");
    QtLesson l;
    tk::Window window(l.model, "Menu", 4000, 2000);
    tk::TextBox box(window, "Field", {100, 100, 3000, 1500});
    box.pastesFromOtherPrograms = fromOtherPrograms;
    l.view.Dispatch([&] { window.Show(); });
    auto* edit = qobject_cast<QPlainTextEdit*>(l.view.WidgetOf(box));
    ASSERT_NE(edit, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("copied elsewhere"));
    std::optional<bool> pasteEnabled;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) pasteEnabled = paste->isEnabled();
      menu->close();
    });
    const QPoint at = edit->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->viewport()->mapToGlobal(at));
    QApplication::sendEvent(edit->viewport(), &event);
    ASSERT_TRUE(pasteEnabled.has_value()) << "no menu with a paste item opened";
    EXPECT_EQ(*pasteEnabled, fromOtherPrograms);
  }
}

TEST(QtTextBox, ABoxShowsItsFirstShownLineAtTheTopSoFarAsTheTextReaches) {
  const struct {
    const char* what;
    float height;
    int top;  // the line shown at the top
  } cases[] = {{"one line high", 450, 2}, {"high enough for all", 3000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QtLesson l;
    tk::Window window(l.model, "Lines", 6000, 4000);
    tk::TextBox box(window, "Hint", {100, 100, 5000, c.height});
    box.readOnly = true;
    box.firstShownLine = 2;
    l.view.Dispatch([&] { window.Show(); });
    auto* edit = qobject_cast<QPlainTextEdit*>(l.view.WidgetOf(box));
    ASSERT_NE(edit, nullptr);
    QApplication::processEvents();
    // Each text set anew starts there again, also after the student scrolled away.
    for (const char* hint : {"the hint itself", "another hint"}) {
      l.view.Dispatch([&] { box.SetText(std::string("a notice\r\n\r\n") + hint); });
      QApplication::processEvents();
      EXPECT_EQ(edit->cursorForPosition(QPoint(2, 2)).blockNumber(), c.top) << hint;
      edit->verticalScrollBar()->setValue(0);
    }
  }
}

TEST(QtTextBox, AOneLineFieldReachedByTabIsSelectedWholeSoTypingReplacesIt) {
  QtLesson l;
  tk::Window window(l.model, "Tab", 4000, 2000);
  tk::TextBox first(window, "First", {100, 100, 1500, 400});
  tk::TextBox value(window, "Value", {100, 600, 1500, 400});
  tk::TextBox notes(window, "Notes", {100, 1100, 1500, 800});
  first.multiLine = false;
  value.multiLine = false;
  value.SetText("120");
  notes.SetText("ab");
  l.view.Dispatch([&] { window.Show(); });
  l.view.WidgetOf(window)->activateWindow();
  l.view.WidgetOf(first)->setFocus();
  QApplication::processEvents();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), l.view.WidgetOf(value));
  QTest::keyClicks(QApplication::focusWidget(), "300");
  EXPECT_EQ(value.text(), "300");
  // A multi-line field keeps its text when reached by Tab.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), l.view.WidgetOf(notes));
  QTest::keyClicks(QApplication::focusWidget(), "c");
  EXPECT_NE(notes.text(), "c");
  EXPECT_EQ(notes.text().size(), 3u);
}

TEST(QtMenus, F10AndAloneAltReachTheMenuBarAndTheArrowsEnterAndEscapeWorkThere) {
  QtLesson l;
  tk::Window window(l.model, "Keys", 4000, 3000);
  tk::TextBox box(window, "Field", {100, 100, 3000, 1000});
  tk::MenuItem first("first", W("Първо"));
  tk::MenuItem second("second", W("Второ"));
  tk::MenuItem group("group", W("Група"));
  tk::MenuItem inner("inner", W("Вътре"));
  group.children = {&inner};
  std::vector<std::string> chosen;
  first.onClick = [&] { chosen.push_back("first"); };
  second.onClick = [&] { chosen.push_back("second"); };
  inner.onClick = [&] { chosen.push_back("inner"); };
  window.menuBar = {&first, &second, &group};
  l.view.Dispatch([&] { window.Show(); });
  auto* shown = qobject_cast<QMainWindow*>(l.view.WidgetOf(window));
  QWidget* field = l.view.WidgetOf(box);
  shown->activateWindow();
  field->setFocus();
  QApplication::processEvents();
  QMenuBar* bar = shown->menuBar();

  QTest::keyClick(field, Qt::Key_F10);
  EXPECT_TRUE(bar->hasFocus());
  EXPECT_EQ(bar->activeAction(), bar->actions()[0]);
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(bar->activeAction(), bar->actions()[1]);
  QTest::keyClick(bar, Qt::Key_Return);
  EXPECT_EQ(chosen, (std::vector<std::string>{"second"}));
  QApplication::processEvents();
  EXPECT_TRUE(field->hasFocus());  // a command run from the menu bar gives the keyboard back

  // Alt alone, then Escape: back in the field, nothing run.
  QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(field, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_TRUE(bar->hasFocus());
  QTest::keyClick(bar, Qt::Key_Escape);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(chosen.size(), 1u);

  // Into a menu with the arrows, and its item run with Enter.
  QTest::keyClick(field, Qt::Key_F10);
  QTest::keyClick(bar, Qt::Key_Left);
  EXPECT_EQ(bar->activeAction(), bar->actions()[2]);
  QTimer::singleShot(50, [&] {
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  QTest::keyClick(bar, Qt::Key_Down);
  QTest::qWait(150);
  EXPECT_EQ(chosen, (std::vector<std::string>{"second", "inner"}));
}

// Every coloured control fills its own area with its background colour, whatever lies beneath it, and
// takes a change of colour at the next push; a transparent label fills nothing. Disabled text is grey.
TEST(QtColours, ControlsFillTheirAreaWithTheirBackgroundAndTakeItsChanges) {
  QtLesson l;
  tk::Window window{l.model, "Colours", 6000, 6000};
  tk::Label label{window, "Label", tk::Geometry{100, 100, 2000, 400}};
  tk::Label transparent{window, "Transparent", tk::Geometry{100, 600, 2000, 400}};
  tk::TextBox box{window, "Box", tk::Geometry{100, 1100, 2000, 800}};
  tk::ListBox list{window, "List", tk::Geometry{100, 2000, 2000, 800}};
  tk::OptionButton option{window, "Option", tk::Geometry{100, 2900, 2000, 400}};
  transparent.transparent = true;
  const std::vector<tk::Control*> opaque{&label, &box, &list, &option};
  l.view.Dispatch([&] { window.Show(); });
  // A point well inside the widget, away from frames and from where text would be.
  auto inside = [&](tk::Control& c) {
    const QImage image = l.view.WidgetOf(c)->grab().toImage();
    return image.pixelColor(image.width() - 8, image.height() / 2);
  };
  for (const Colour back : {RGB(0, 128, 0), RGB(125, 110, 105)}) {
    l.view.Dispatch([&] {
      for (tk::Control* c : opaque) c->backColour = back;
    });
    for (tk::Control* c : opaque) EXPECT_EQ(inside(*c), QColor(RedOf(back), GreenOf(back), BlueOf(back))) << c->name();
  }
  EXPECT_FALSE(l.view.WidgetOf(transparent)->autoFillBackground());
  // A field's scroll bars keep the application's colours.
  for (QScrollBar* bar : l.view.WidgetOf(box)->findChildren<QScrollBar*>())
    EXPECT_EQ(bar->palette().color(QPalette::Window), QApplication::palette(bar).color(QPalette::Window));
  l.view.Dispatch([&] {
    label.foreColour = RGB(255, 255, 0);
    label.enabled = false;
  });
  const QPalette palette = l.view.WidgetOf(label)->palette();
  EXPECT_EQ(palette.color(QPalette::Active, QPalette::WindowText), QColor(255, 255, 0));
  EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(0x8c, 0x8c, 0x8c));
}

// A table shows the model's cells under its captions; a left click on a cell chooses it, the arrows move
// and choose, and new contents keep the cell chosen.
TEST(QtTable, ACellIsChosenByAClickOrTheArrowsAndNewContentsKeepTheChoice) {
  QtLesson l;
  tk::Window window{l.model, "Tables", 6000, 4000};
  tk::Table table{window, "Table", tk::Geometry{100, 100, 5000, 3000}};
  std::vector<std::pair<int, int>> runs;
  table.onClick = [&] { runs.emplace_back(table.selectedRow(), table.selectedColumn()); };
  l.view.Dispatch([&] {
    table.SetContents({"Student", "Task 1", "Task 2"}, {{"ivan", "saved, 3", ""}, {"maria", "", "typed\nmore"}});
    window.Show();
  });
  auto* widget = qobject_cast<QTableWidget*>(l.view.WidgetOf(table));
  ASSERT_NE(widget, nullptr);
  ASSERT_EQ(widget->rowCount(), 2);
  ASSERT_EQ(widget->columnCount(), 3);
  EXPECT_EQ(widget->horizontalHeaderItem(1)->text(), "Task 1");
  EXPECT_EQ(widget->item(0, 1)->text(), "saved, 3");
  EXPECT_EQ(widget->item(1, 2)->text(), "typed") << "the first line in the cell";
  EXPECT_EQ(widget->item(1, 2)->toolTip(), "typed\nmore") << "all of it in its tooltip";
  EXPECT_EQ(widget->editTriggers(), QAbstractItemView::NoEditTriggers);

  const auto cellAt = [&](int row, int column) { return widget->visualItemRect(widget->item(row, column)).center(); };
  QTest::mouseClick(widget->viewport(), Qt::RightButton, {}, cellAt(1, 2));
  EXPECT_TRUE(runs.empty()) << "a right click chooses nothing";
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, cellAt(1, 2));
  ASSERT_EQ(runs, (std::vector<std::pair<int, int>>{{1, 2}}));
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, cellAt(1, 2));
  EXPECT_EQ(runs.size(), 2u) << "the cell already chosen, chosen again";
  QTest::keyClick(widget, Qt::Key_Up);
  EXPECT_EQ(runs.back(), (std::pair{0, 2}));
  EXPECT_EQ(table.selectedRow(), 0);

  l.view.Dispatch([&] {
    table.SetContents({"Student", "Task 1", "Task 2"}, {{"ivan", "saved, 3", "new"}, {"maria", "", "typed"}});
  });
  EXPECT_EQ(widget->item(0, 2)->text(), "new");
  EXPECT_EQ(widget->currentRow(), 0);
  EXPECT_EQ(widget->currentColumn(), 2);
  l.view.Dispatch([&] { table.SetSelected(-1, -1); });
  EXPECT_TRUE(widget->selectedItems().isEmpty());
}

// Tab leaves the table for the next control, as from any other control; the arrows move within it.
TEST(QtTable, TabLeavesTheTable) {
  QtLesson l;
  tk::Window window{l.model, "Tables", 6000, 5000};
  tk::Table table{window, "Table", tk::Geometry{100, 100, 5000, 2000}};
  tk::ListBox after{window, "After", tk::Geometry{100, 2200, 5000, 1000}};
  int runs = 0;
  table.onClick = [&] { ++runs; };
  l.view.Dispatch([&] {
    table.SetContents({"Student", "Task 1", "Task 2"}, {{"ivan", "saved, 3", ""}, {"maria", "", "typed"}});
    after.list().add("one");
    window.Show();
  });
  QWidget* shown = l.view.WidgetOf(window);
  shown->activateWindow();
  QApplication::processEvents();
  auto* widget = qobject_cast<QTableWidget*>(l.view.WidgetOf(table));
  ASSERT_NE(widget, nullptr);
  widget->setFocus();
  QTest::keyClick(widget, Qt::Key_Right);
  ASSERT_EQ(runs, 1) << "the arrows move within the table";
  const int column = widget->currentColumn();
  QTest::keyClick(widget, Qt::Key_Tab);
  EXPECT_EQ(runs, 1) << "Tab chose another cell";
  EXPECT_EQ(widget->currentColumn(), column);
  EXPECT_EQ(shown->focusWidget(), l.view.WidgetOf(after));
}

// A kind of control the adapter has no view for is a programming error, not a control left out.
TEST(QtControls, AControlOfAnUnknownKindFailsLoudly) {
  struct Unknown : tk::Control {
    using Control::Control;
  };
  QtLesson l;
  tk::Window window{l.model, "Unknown", 4000, 3000};
  Unknown unknown{window, "Unknown", tk::Geometry{100, 100, 1000, 500}};
  window.Show();
  EXPECT_THROW(l.view.Sync(), std::logic_error);
}

}  // namespace
}  // namespace lesson::testing
