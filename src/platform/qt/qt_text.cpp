#include "platform/qt/qt_text.h"

#include "platform/cp1251.h"

#include <QAbstractButton>
#include <QAction>
#include <QChar>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <string>
#include <string_view>

namespace lesson::qt {

QString ToQt(const std::string& text) {
  const std::u16string u = cp1251::ToUtf16(text);
  QString out = QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return out;
}

std::string FromQt(const QString& text) {
  QString crlf = text;
  crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return cp1251::FromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(crlf.utf16()), static_cast<std::size_t>(crlf.size())));
}

QString CaptionText(const std::string& caption) {
  QString text = ToQt(caption);
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return text;
}

QString MenuText(const tk::MenuItem& item) {
  const std::string& caption = item.caption;
  if (item.mnemonic >= caption.size()) return CaptionText(caption);
  return CaptionText(caption.substr(0, item.mnemonic)) + QLatin1Char('&') + CaptionText(caption.substr(item.mnemonic));
}

char LatinKeyOf(unsigned char c) {
  // А Б В Г Д Е Ж З И Й К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Ъ Ь Ю Я, capital 0xC0 to 0xDF, small 0xE0 to 0xFF.
  static const char kKeys[] = "abwgdevzijklmnoprstufhc\0\0\0yx\0\0q";
  if (c >= 0xE0) c = static_cast<unsigned char>(c - 0x20);
  if (c < 0xC0 || c > 0xDF) return 0;
  return kKeys[c - 0xC0];
}

namespace {

// The character a Qt text marks with "&" (not "&&"); a null character when none is marked.
QChar MnemonicOf(const QString& text) {
  for (qsizetype k = 0; k + 1 < text.size(); ++k) {
    if (text[k] != QLatin1Char('&')) continue;
    if (text[k + 1] != QLatin1Char('&')) return text[k + 1];
    ++k;
  }
  return {};
}

char LatinKeyOfMnemonic(const QString& text) {
  const QChar c = MnemonicOf(text);
  if (c.isNull()) return 0;
  const std::string byte = FromQt(QString(c));
  return byte.size() == 1 ? LatinKeyOf(static_cast<unsigned char>(byte[0])) : 0;
}

// Takes the Latin letter typed on the Latin layout as the Cyrillic letter on that key of the Bulgarian
// phonetic layout: in a menu and a menu bar the letter alone (the menu's own search finds it), in a
// box of buttons Alt with the letter.
class LatinLetters : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() < Qt::Key_A || key->key() > Qt::Key_Z) return false;
    const char latin = static_cast<char>('a' + (key->key() - Qt::Key_A));
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    if (qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget)) {
      if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier && modifiers != Qt::AltModifier) return false;
      for (QAction* action : widget->actions()) {
        if (!action->isVisible() || !action->isEnabled() || LatinKeyOfMnemonic(action->text()) != latin) continue;
        QKeyEvent cyrillic(QEvent::KeyPress, 0, modifiers, QString(MnemonicOf(action->text())));
        QCoreApplication::sendEvent(widget, &cyrillic);
        return true;
      }
      return false;
    }
    if (modifiers != Qt::AltModifier) return false;
    for (QAbstractButton* button : widget->findChildren<QAbstractButton*>()) {
      if (!button->isVisible() || !button->isEnabled() || LatinKeyOfMnemonic(button->text()) != latin) continue;
      button->animateClick();
      return true;
    }
    return false;
  }
};

}  // namespace

void AddLatinMnemonics(QWidget* widget) { widget->installEventFilter(new LatinLetters(widget)); }

QString TitleText(const std::string& caption) {
  QString text = ToQt(caption);
  text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  return text;
}

}  // namespace lesson::qt
