#include "platform/qt/views/label_view.h"

#include "platform/qt/qt_text.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>

namespace lesson::qt {

class ModelLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }  // a click on a label is not a click on the window
  // A label without caption or frame draws nothing of its own (a background it has is filled before):
  // its paint is skipped.
  void paintEvent(QPaintEvent* e) override {
    if (text().isEmpty() && frameShape() == QFrame::NoFrame) return;
    QLabel::paintEvent(e);
  }
};

LabelView::LabelView(ViewHost& d, tk::Label& label, QWidget* parent) : ControlView(d, label), label_(label) {
  widget_ = new ModelLabel(parent);
  widget_->setWordWrap(true);
  widget_->setTextFormat(Qt::PlainText);  // a caption is shown as written, never as markup
}

QWidget* LabelView::widget() { return widget_; }

void LabelView::Sync() {
  SyncCommon(label_.caption);
  if (caption_ != label_.caption) {
    caption_ = label_.caption;
    widget_->setText(ToQt(*caption_));
  }
  const Qt::Alignment alignment = label_.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop;
  if (widget_->alignment() != alignment) widget_->setAlignment(alignment);
  const QFrame::Shape frame = label_.border ? QFrame::Box : QFrame::NoFrame;
  if (widget_->frameShape() != frame) widget_->setFrameShape(frame);
  ApplyColours(kLabelRoles, label_.transparent);
  // A transparent label without caption or frame (the ones over the ribbons, there for their tooltips)
  // draws nothing at all: it takes no part in painting, so that a step of the ribbon beneath repaints
  // the ribbon alone.
  const bool draws = !label_.transparent || !widget_->text().isEmpty() || frame != QFrame::NoFrame;
  if (widget_->updatesEnabled() != draws) widget_->setUpdatesEnabled(draws);
}

}  // namespace lesson::qt
