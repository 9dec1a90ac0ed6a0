// The settings editor window rendered by the Qt adapter: its check boxes and text boxes reach the model.

#include "platform/cp1251.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"
#include "support/memory_files.h"
#include "tools/settings_editor.h"

#include <gtest/gtest.h>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>
#include <utility>

namespace lesson::testing {
namespace {

tool::BoundedFile Missing(const std::string&, std::size_t) {
  tool::BoundedFile missing;
  missing.problem = tool::ReadProblem::kMissing;
  return missing;
}

struct ShownEditor {
  LessonStore store;
  MemoryFileServices files;
  tk::Desktop model;
  qt::QtDesktop view{model};
  qt::QtPlatform platform{view};
  tool::SettingsEditor editor{model, store, platform, files, Missing};
  ShownEditor() {
    view.Dispatch([&] {
      editor.Load("FOS9.UFG");
      editor.Show();
    });
  }
  QWidget* window() { return view.WidgetOf(editor); }
};

// Every text of the window is shown whole at the widths of a lab's screens: each check box as wide as
// its caption, each label tall enough for its wrapped lines, and nothing beyond the window's width.
TEST(QtSettingsEditor, EveryTextIsShownWholeAtTheScreensWidths) {
  ShownEditor e;
  auto* area = e.window()->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr) << "the window scrolls what does not fit";
  // A long status line, as after a save into a deep folder.
  e.view.Dispatch([&] {
    e.editor.statusLabel->caption =
        qt::FromQt(QStringLiteral("Готово: записан е файлът „") + QString(150, QLatin1Char('x')) +
                   QStringLiteral("/FOS9.UFG“. Инсталираният урок, стартиран от менюто, "
                                  "ще го намери: това е папката на урока в документите."));
  });
  for (const int width : {1000, 1300, 1420}) {
    SCOPED_TRACE(width);
    e.window()->resize(width, 700);
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
    e.view.Sync();
    QApplication::processEvents();
    QWidget* surface = area->widget();
    EXPECT_LE(surface->minimumWidth(), area->viewport()->width()) << "the window would scroll sideways";
    for (QCheckBox* box : surface->findChildren<QCheckBox*>()) {
      if (!box->isVisibleTo(surface)) continue;
      EXPECT_LE(box->sizeHint().width(), box->width()) << box->text().toStdString();
      EXPECT_LE(box->geometry().right(), surface->width()) << box->text().toStdString();
    }
    for (QLabel* label : surface->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(surface) || label->text().isEmpty()) continue;
      const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
      EXPECT_LE(needed, label->height()) << label->text().toStdString();
      if (!label->wordWrap()) {
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
      }
    }
  }
}

// A screen reader hears every field by the label before it, and knows that label as the field's.
TEST(QtSettingsEditor, EveryFieldIsNamedByItsLabel) {
  ShownEditor e;
  const std::pair<tk::TextBox*, const char*> fields[] = {
      {e.editor.codeBox, "Код на урока"},
      {e.editor.versionBox, "Версия (x 100)"},
      {e.editor.dateBox, "Дата"},
      {e.editor.keptBox, "Задачи в урока"},
      {e.editor.listedBox, "от тях в списъка отначало"},
      {e.editor.levelBox, "ниво"},
      {e.editor.hintBox, "подсказка след (мин:с)"},
      {e.editor.timeBox, "време за отговор (мин:с)"},
      {e.editor.factorBox, "Точка 1: секунди на 100 знака"},
  };
  for (const auto& [box, name] : fields) {
    SCOPED_TRACE(name);
    QWidget* field = e.view.WidgetOf(*box);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->accessibleName(), QString::fromUtf8(name));
    const auto labels = e.window()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) {
      return l->buddy() == field && l->text() == QString::fromUtf8(name);
    })) << "no label is the field's";
  }
  // A label whose caption follows the chosen point names its field anew.
  e.view.Dispatch([&] { e.editor.pointList->UserClick(2); });
  EXPECT_EQ(e.view.WidgetOf(*e.editor.factorBox)->accessibleName(), QStringLiteral("Точка 3: секунди на 100 знака"));
}

// On a Latin layout the letters of a menu and Alt with a button's letter work as the Cyrillic ones.
TEST(QtSettingsEditor, LatinKeysReachTheCyrillicLettersOfMenusAndQuestions) {
  ShownEditor e;
  qt::InstallBulgarianTranslations();  // "&Да" and "&Не"
  QMenu* file = e.view.MenuOf(e.editor, e.editor.mnu_File);
  ASSERT_NE(file, nullptr);
  file->popup(QPoint(0, 0));
  QApplication::processEvents();
  QTest::keyClick(file, Qt::Key_Z);  // "З" of "&Запиши"
  QApplication::processEvents();
  EXPECT_EQ(e.files.files.count("FOS9.UFG"), 1u) << "the letter did not run \"Запиши\"";

  const struct {
    MessageButtons buttons;
    Qt::Key key;
    MessageAnswer answer;
  } cases[] = {{MessageButtons::YesNo, Qt::Key_D, MessageAnswer::Yes},
               {MessageButtons::YesNo, Qt::Key_N, MessageAnswer::No},
               {MessageButtons::SaveDiscardCancel, Qt::Key_Z, MessageAnswer::Save},
               {MessageButtons::SaveDiscardCancel, Qt::Key_N, MessageAnswer::Discard}};
  for (const auto& c : cases) {
    QStringList shown;
    QTimer::singleShot(50, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      for (QAbstractButton* b : box->buttons()) shown << b->text();
      QTest::keyClick(box, c.key, Qt::AltModifier);
      // Whatever the key did not close is closed, so that nothing hangs.
      QTimer::singleShot(500, [box = QPointer<QMessageBox>(box)] {
        if (box && box->isVisible()) box->reject();
      });
    });
    MessageBoxRequest request{W("Въпрос"), W("Въпрос?"), c.buttons};
    EXPECT_EQ(e.platform.ShowMessageBox(request), c.answer) << shown.join(QLatin1Char(' ')).toStdString();
    if (c.buttons == MessageButtons::SaveDiscardCancel) {
      shown.sort();
      EXPECT_EQ(shown,
                (QStringList{QStringLiteral("&Запиши"), QStringLiteral("&Не записвай"), QStringLiteral("Отказ")}));
    }
  }
}

TEST(QtSettingsEditor, CheckBoxesAndFieldsReachTheModel) {
  LessonStore store;
  MemoryFileServices files;
  tk::Desktop model;
  qt::QtDesktop view(model);
  qt::QtPlatform platform(view);
  tool::SettingsEditor editor(model, store, platform, files, [](const std::string&, std::size_t) {
    tool::BoundedFile missing;
    missing.problem = tool::ReadProblem::kMissing;
    return missing;
  });
  view.Dispatch([&] {
    editor.Load("FOS9.UFG");
    editor.Show();
  });
  auto* glossary = qobject_cast<QCheckBox*>(view.WidgetOf(*editor.flagBoxes[3]));
  ASSERT_NE(glossary, nullptr);
  EXPECT_FALSE(glossary->isChecked());
  EXPECT_TRUE(glossary->text().startsWith(QStringLiteral("4 – речникът")));
  EXPECT_EQ(glossary->accessibleName(), glossary->text());
  QTest::mouseClick(glossary, Qt::LeftButton, {}, QPoint(6, glossary->height() / 2));
  EXPECT_TRUE(editor.settings().flags[3]);
  EXPECT_TRUE(glossary->isChecked());
  EXPECT_TRUE(view.WidgetOf(editor)->windowTitle().endsWith(QStringLiteral("FOS9.UFG *")));

  auto* time = qobject_cast<QPlainTextEdit*>(view.WidgetOf(*editor.timeBox));
  ASSERT_NE(time, nullptr);
  time->selectAll();
  QTest::keyClicks(time, QStringLiteral("0:45"));
  EXPECT_EQ(editor.settings().tasks[0].time, 45);

  // A one-line field: Enter adds no line, Alt with a letter types nothing, a copied cell comes without
  // its line end.
  QTest::keyClick(time, Qt::Key_Return);
  QTest::keyClick(time, Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(time->toPlainText(), QStringLiteral("0:45"));
  QGuiApplication::clipboard()->setText(QStringLiteral("15:00\r\n"));
  time->selectAll();
  QTest::keyClick(time, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(time->toPlainText(), QStringLiteral("15:00"));
  EXPECT_EQ(editor.settings().tasks[0].time, 900);

  // The window's own menus have their letters and the file commands their keys.
  QMenu* file = view.MenuOf(editor, editor.mnu_File);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->menuAction()->text(), QStringLiteral("&Файл"));
  std::map<QString, QString> keys;
  for (QAction* action : file->actions()) keys[action->text()] = action->shortcut().toString();
  EXPECT_EQ(keys, (std::map<QString, QString>{
                      {QStringLiteral("&Отвори…"), QStringLiteral("Ctrl+O")},
                      {QStringLiteral("&Запиши"), QStringLiteral("Ctrl+S")},
                      {QStringLiteral("Запиши &като…"), QStringLiteral("Ctrl+Shift+S")},
                      {QStringLiteral("За&твори"), QStringLiteral("Ctrl+W")},
                      {QStringLiteral("Запиши за &всички потребители на този компютър"), QString()}}));
  // Alt with the Latin key the letter lies on opens the menu on a Latin layout too.
  QStringList latin;
  for (QShortcut* key : view.WidgetOf(editor)->findChildren<QShortcut*>()) latin << key->key().toString();
  latin.sort();
  EXPECT_EQ(latin, (QStringList{QStringLiteral("Alt+F"), QStringLiteral("Alt+G"), QStringLiteral("Alt+O")}));
}

}  // namespace
}  // namespace lesson::testing
