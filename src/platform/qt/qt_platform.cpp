#include "platform/qt/qt_platform.h"

#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/views/text_box_view.h"
#include "platform/toolkit.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

#include <unistd.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace lesson::qt {

namespace {

// A family's own name: Qt names a family that several foundries make "Family [foundry]".
QString OwnName(QString family) {
  const qsizetype foundry = family.indexOf(QStringLiteral(" ["));
  if (foundry > 0 && family.endsWith(QLatin1Char(']'))) family.truncate(foundry);
  return family;
}

bool IsGenericFamily(const QString& family) {
  static const QStringList generic = {
      QStringLiteral("Serif"),   QStringLiteral("Sans Serif"), QStringLiteral("Sans"),     QStringLiteral("Monospace"),
      QStringLiteral("Cursive"), QStringLiteral("Fantasy"),    QStringLiteral("System-ui")};
  return generic.contains(family, Qt::CaseInsensitive);
}

}  // namespace

MessageAnswer QtPlatform::ShowMessageBox(const MessageBoxRequest& request) {
  // After the end, whatever the handler still running would ask is answered as if declined, unshown.
  if (desktop_.ended()) return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
  desktop_.Sync();
  QMessageBox box;
  box.setWindowTitle(TitleText(request.title));
  box.setTextFormat(Qt::PlainText);  // a message is shown as written, never as markup
  box.setText(ToQt(request.text));
  box.setIcon(request.icon == MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon);
  if (request.buttons == MessageButtons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(request.defaultButton == MessageAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
  } else if (request.buttons == MessageButtons::SaveDiscardCancel) {
    // As desktop programs ask it, with the program's own words (Qt's translation has others).
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Запиши"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Не записвай"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отказ"));
    box.setDefaultButton(request.defaultButton == MessageAnswer::Discard  ? QMessageBox::Discard
                         : request.defaultButton == MessageAnswer::Cancel ? QMessageBox::Cancel
                                                                          : QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
  }
  box.setWindowModality(Qt::ApplicationModal);
  // A button's Cyrillic letter (&Да, &Не) works with Alt on the Latin layout too: Alt+D, Alt+N.
  AddLatinMnemonics(&box);
  // The event loop of the box keeps the lesson's timers ticking.
  const int pressed = box.exec();
  switch (pressed) {
    case QMessageBox::Yes:
      return MessageAnswer::Yes;
    case QMessageBox::Ok:
      return MessageAnswer::Ok;
    case QMessageBox::Save:
      return MessageAnswer::Save;
    case QMessageBox::Discard:
      return MessageAnswer::Discard;
    case QMessageBox::Cancel:
      return MessageAnswer::Cancel;
    default:
      break;
  }
  // Closed otherwise (the window manager's close box): no for a question, and the way back for the
  // unsaved-changes question.
  return request.buttons == MessageButtons::SaveDiscardCancel ? MessageAnswer::Cancel : MessageAnswer::No;
}

std::optional<std::string> QtPlatform::ChooseFile(const FileChoice& choice) {
  if (desktop_.ended()) return std::nullopt;
  desktop_.Sync();
  const QString filter =
      choice.filter.empty() ? QStringLiteral("Файлове с настройки (*.UFG);;Всички файлове (*)") : ToQt(choice.filter);
  const QString proposed = QString::fromLocal8Bit(choice.proposedName.c_str());
  const QString name = choice.folder      ? QFileDialog::getExistingDirectory(nullptr, ToQt(choice.title), proposed)
                       : choice.forSaving ? QFileDialog::getSaveFileName(nullptr, ToQt(choice.title), proposed, filter)
                                          : QFileDialog::getOpenFileName(nullptr, ToQt(choice.title), proposed, filter);
  if (name.isEmpty()) return std::nullopt;
  return name.toLocal8Bit().toStdString();
}

QtPlatform::QtPlatform(QtDesktop& desktop) : desktop_(desktop) {
  wayland_ = QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    selection_ = clipboard->supportsSelection();
    // Every change that the program did not make itself by taking the clipboard empty (a copy in another
    // program, or in one of the lesson's own fields) is taken back at the next emptying.
    clipboardWatch_ = QObject::connect(clipboard, &QClipboard::changed, clipboard, [this](QClipboard::Mode mode) {
      if (!taking_ && mode <= QClipboard::Selection) stale_[mode] = true;
    });
  }
}

// The clipboard outlives the platform: it must not call back into a platform that is gone.
QtPlatform::~QtPlatform() { QObject::disconnect(clipboardWatch_); }

// The clipboard (and the X selection) is emptied by owning it with nothing on it: nobody can paste
// anything while the program holds it, and whoever copies something takes it away, which the display
// server reports (a selection-clear notice to the owner, a change notice through Qt). So a tick costs no
// round trip to the display server unless something was copied since the last one. Every ten seconds
// it is taken again whatever was reported, in case a change went unnoticed.
void QtPlatform::EmptyClipboard() {
  // A paste reading the clipboard right now keeps it until the reading is over; the next call empties it.
  if (ClipboardReadInProgress()) return;
  // Natively on Wayland a program may take the clipboard only while it has the keyboard: the lesson takes
  // it once for each change it is told of (its own fields' copies), never on a schedule.
  const bool due = !wayland_ && ++callsSinceTaken_ >= kCallsBetweenTakes;
  if (due) callsSinceTaken_ = 0;
  // Asking the clipboard what it holds costs a round trip; while the program's empty data is alive and
  // no change was reported, it is still there, and most calls end here.
  const auto stillHeld = [this](QClipboard::Mode mode) { return !stale_[mode] && (wayland_ || held_[mode]); };
  if (!due && stillHeld(QClipboard::Clipboard) && (!selection_ || stillHeld(QClipboard::Selection))) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  for (QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
    if (mode == QClipboard::Selection && !selection_) continue;
    QPointer<QMimeData>& ours = held_[mode];
    if (!due && stillHeld(mode)) continue;
    auto* empty = new QMimeData;
    taking_ = true;
    clipboard->setMimeData(empty, mode);  // the clipboard owns the data from now on
    taking_ = false;
    ours = empty;
    stale_[mode] = false;
  }
}

std::vector<std::string> QtPlatform::InstalledFonts() {
  std::vector<std::string> names;
  for (const QString& family : InstalledFamilies()) names.push_back(FromQt(family));
  return names;
}

std::string QtPlatform::ShownFontFamily(const std::string& name) {
  return FromQt(OwnName(QFontInfo(QFont(ToQt(name))).family()));
}

QStringList InstalledFamilies() {
  // Qt tags families made by several foundries, and it lists the generic names "Serif", "Sans Serif"
  // and "Monospace" as families of their own. The list holds each installed family once by its own
  // name; a name Windows-1251 cannot write is left out, since it could not be chosen again.
  QStringList families;
  for (const QString& listed : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(listed)) continue;
    const QString family = OwnName(listed);
    if (family != ToQt(FromQt(family)) || families.contains(family)) continue;
    // A generic name stands for some other family; a family drawn by itself is a real one.
    if (IsGenericFamily(family) && OwnName(QFontInfo(QFont(family)).family()).compare(family, Qt::CaseInsensitive) != 0)
      continue;
    families << family;
  }
  families.sort(Qt::CaseInsensitive);
  return families;
}

void QtPlatform::PopupMenu(tk::Window& window, tk::MenuItem& menu) {
  desktop_.Sync();
  // A menu of the window's menu bar opens as itself, so that a screen reader finds the same menu in
  // both places; any other menu is built for the moment.
  if (QMenu* shown = desktop_.MenuOf(window, menu)) {
    shown->exec(QCursor::pos());
    return;
  }
  QMenu popup;
  for (tk::MenuItem* item : menu.children) {
    QAction* action = popup.addAction(CaptionText(item->caption));
    action->setEnabled(item->enabled);
    action->setVisible(item->visible);
    QObject::connect(action, &QAction::triggered, &popup,
                     [this, item] { desktop_.Dispatch([item] { item->UserClick(); }); });
  }
  popup.exec(QCursor::pos());
}

void QtPlatform::Quit() {
  // The lesson ends at once: its windows go, no handler runs after the exit command, and the event
  // loop returns, so that whoever runs the lesson destroys it in order.
  desktop_.End();
  QCoreApplication::exit(0);
}

bool HasWaylandModule() {
  QStringList folders = QString::fromLocal8Bit(qgetenv("QT_PLUGIN_PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
  for (const QString& folder : folders)
    if (!QDir(folder + QStringLiteral("/platforms")).entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty())
      return true;
  return false;
}

void InstallBulgarianTranslations() {
  auto* translator = new QTranslator(qApp);
  if (translator->load(QLocale(QLocale::Bulgarian, QLocale::Bulgaria), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray file, function, category;
  int line;
  QString text;
};

std::string startLine;
QtMessageHandler handlerBefore = nullptr;
std::vector<HeldMessage> held;

// How long reaching the desktop may take: a display that takes the connection and never answers
// would hold the program for ever, with nothing on the screen.
constexpr std::chrono::seconds kStartBound{10};
std::mutex startMutex;
std::condition_variable startEnded;
bool startOver = false;
std::thread startWatch;

[[noreturn]] void EndUnreached() {
  std::fprintf(stderr, "%s\n", startLine.c_str());
  std::fflush(stderr);
  ::_exit(1);
}

void WhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) EndUnreached();
  held.push_back({type, context.file, context.function, context.category, context.line, text});
}

}  // namespace

PlatformStartGuard::PlatformStartGuard(std::string line) {
  startLine = std::move(line);
  handlerBefore = qInstallMessageHandler(WhileStarting);
  startOver = false;
  startWatch = std::thread([] {
    std::unique_lock lock(startMutex);
    if (!startEnded.wait_for(lock, kStartBound, [] { return startOver; })) EndUnreached();
  });
}

PlatformStartGuard::~PlatformStartGuard() {
  {
    const std::lock_guard lock(startMutex);
    startOver = true;
  }
  startEnded.notify_all();
  startWatch.join();
  qInstallMessageHandler(handlerBefore);
  for (const HeldMessage& m : held)
    qt_message_output(
        m.type, QMessageLogContext(m.file.constData(), m.line, m.function.constData(), m.category.constData()), m.text);
  held.clear();
}

}  // namespace lesson::qt
