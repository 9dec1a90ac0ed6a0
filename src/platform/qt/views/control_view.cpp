/*
 * Pushes what every kind of control shares from the model into its Qt widget. A view's Sync calls
 * SyncCommon, and ApplyColours where its kind takes colours. Both compare with the widget or with
 * the values last pushed, so an unchanged control costs no layout or repaint.
 */
#include "platform/qt/views/control_view.h"

#include "platform/qt/qt_text.h"
#include "platform/qt/views/view_support.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QRect>
#include <QScrollBar>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace lesson::qt {

namespace {

QString AccessibleName(const std::string& caption, const std::string& tooltip) {
  return (caption.empty() ? ToQt(tooltip) : ToQt(caption)).trimmed();
}

}  // namespace

void ControlView::SyncCommon(const std::string& caption) {
  QWidget* w = widget();
  const tk::Geometry& g = control_.geometry;
  // Negative sizes become zero, so the rectangle compared below is one the widget can take.
  const QRect rect(desktop_.ToPixels(g.left), desktop_.ToPixels(g.top), std::max(0, desktop_.ToPixels(g.width)),
                   std::max(0, desktop_.ToPixels(g.height)));
  if (w->geometry() != rect) w->setGeometry(rect);
  if (w->isEnabled() != control_.enabled) w->setEnabled(control_.enabled);
  // Asked relative to the parent: in a window not yet shown, isVisible would be false for every
  // child and differ each time.
  if (w->isVisibleTo(w->parentWidget()) != control_.visible) w->setVisible(control_.visible);
  const std::string& name = control_.namedBy ? control_.namedBy->caption.get() : caption;
  if (shown_.tooltip != control_.tooltip || shown_.name != name) {
    shown_.tooltip = control_.tooltip;
    shown_.name = name;
    w->setToolTip(ToQt(*shown_.tooltip));
    w->setAccessibleName(AccessibleName(*shown_.name, *shown_.tooltip));
  }
  if (shown_.fontName != control_.fontName || shown_.fontSize != control_.fontSize) {
    shown_.fontName = control_.fontName;
    shown_.fontSize = control_.fontSize;
    QFont font(ToQt(*shown_.fontName));
    font.setPointSizeF(std::max(1.0f, *shown_.fontSize));
    w->setFont(font);
  }
}

// A label's new caption does not count as a change of the control it names, so SyncIfChanged asks
// here.
bool ControlView::NamingLabelChanged() const {
  return control_.namedBy && shown_.name != control_.namedBy->caption.get();
}

void ControlView::ApplyColours(const ColourRoles& roles, bool transparent) {
  if (shown_.back == control_.backColour && shown_.fore == control_.foreColour && shown_.transparent == transparent)
    return;
  shown_.back = control_.backColour;
  shown_.fore = control_.foreColour;
  shown_.transparent = transparent;
  QWidget* w = widget();
  QPalette palette = w->palette();
  for (const QPalette::ColorRole text : roles.text) {
    palette.setColor(text, ToColour(*shown_.fore));
    // The call above sets the colour for all groups, Disabled included, so the grey must come
    // after it.
    if (!transparent) palette.setColor(QPalette::Disabled, text, QColor(0x8c, 0x8c, 0x8c));
  }
  if (!transparent)
    for (const QPalette::ColorRole back : roles.back) palette.setColor(back, ToColour(*shown_.back));
  w->setPalette(palette);
  w->setAutoFillBackground(!transparent);
  // A field's scroll bars keep the application's colours rather than taking the field's.
  for (QScrollBar* bar : w->findChildren<QScrollBar*>()) {
    QPalette own = QApplication::palette(bar);
    // With every bit set, each role counts as chosen for the bar itself; otherwise roles would be
    // inherited from the field's palette set above.
    own.setResolveMask(~QPalette::ResolveMask{0});
    bar->setPalette(own);
  }
}

}  // namespace lesson::qt
