// The settings editor window rendered by the Qt adapter: its check boxes and text boxes reach the model.

#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"
#include "support/memory_files.h"
#include "tools/settings_editor.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTest>

#include <map>

namespace lesson::testing {
namespace {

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
