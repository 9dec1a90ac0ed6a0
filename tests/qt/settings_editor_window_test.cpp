// The settings editor window rendered by the Qt adapter: its check boxes and text boxes reach the model.

#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_platform.h"
#include "support/memory_files.h"
#include "tools/settings_editor.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>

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
  QTest::keyClicks(time, QStringLiteral("45"));
  EXPECT_EQ(editor.settings().tasks[0].time, 45);
}

}  // namespace
}  // namespace lesson::testing
