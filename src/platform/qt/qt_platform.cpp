#include "qt_platform.h"

#include "qt_desktop.h"
#include "toolkit.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <cstdlib>

namespace lesson::qt {

MessageAnswer QtPlatform::ShowMessageBox(const MessageBoxRequest& request) {
  desktop_.Sync();
  QMessageBox box;
  box.setWindowTitle(ToQt(request.title));
  box.setText(ToQt(request.text));
  box.setIcon(request.icon == MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon);
  if (request.buttons == MessageButtons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(request.defaultButton == MessageAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
  }
  box.setWindowModality(Qt::ApplicationModal);
  // The event loop of the box keeps the lesson's timers ticking.
  const int pressed = box.exec();
  if (pressed == QMessageBox::Yes) return MessageAnswer::Yes;
  if (pressed == QMessageBox::Ok) return MessageAnswer::Ok;
  return MessageAnswer::No;
}

void QtPlatform::EmptyClipboard() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  clipboard->clear(QClipboard::Clipboard);
  if (clipboard->supportsSelection()) clipboard->clear(QClipboard::Selection);
}

std::vector<std::string> QtPlatform::InstalledFonts() {
  std::vector<std::string> names;
  for (const QString& family : QFontDatabase::families()) names.push_back(FromQt(family));
  return names;
}

void QtPlatform::PopupMenu(tk::Window&, tk::MenuItem& menu) {
  desktop_.Sync();
  QMenu popup;
  for (tk::MenuItem* item : menu.children) {
    QAction* action = popup.addAction(ToQt(item->caption));
    action->setEnabled(item->enabled);
    action->setVisible(item->visible);
    QObject::connect(action, &QAction::triggered, &popup,
                     [this, item] { desktop_.Dispatch([item] { item->UserClick(); }); });
  }
  popup.exec(QCursor::pos());
}

void QtPlatform::Quit() {
  // The lesson ends at once: no handler runs after the exit command.
  std::exit(0);
}

void InstallBulgarianTranslations() {
  auto* translator = new QTranslator(qApp);
  if (translator->load(QLocale(QLocale::Bulgarian, QLocale::Bulgaria), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

}  // namespace lesson::qt
