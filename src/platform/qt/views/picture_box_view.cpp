#include "platform/qt/views/picture_box_view.h"

#include "platform/qt/qt_shape_strip.h"
#include "platform/qt/views/view_support.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFocusEvent>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

namespace lesson::qt {

namespace {

// Decoded by the reader of the picture's own format only: probing would load every image format Qt has.
QImage Decoded(const tk::PictureData& picture) {
  QByteArray bytes = QByteArray::fromRawData(picture.bytes.data(), static_cast<qsizetype>(picture.bytes.size()));
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer, QByteArray::fromStdString(picture.format));
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace

class PictureWidget : public QWidget {
 public:
  PictureWidget(QWidget* parent, ViewHost& desktop, tk::PictureBox& box)
      : QWidget(parent), desktop_(desktop), box_(box) {
    setFocusPolicy(Qt::StrongFocus);  // a click enlarges the picture; Enter or Space does the same
    setProperty(kGraphicProperty, true);
  }
  // The picture is decoded when it is first painted, so a box that is never seen costs no decoding.
  void SetPicture(const tk::Picture& picture) {
    if (picture == picture_) return;
    picture_ = picture;
    image_ = QImage();
    decoded_ = false;
    update();
  }
  void SetBack(Colour c) {
    if (c == back_) return;
    back_ = c;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToColour(back_));
    if (!decoded_ && picture_) image_ = Decoded(*picture_);
    decoded_ = true;
    if (!image_.isNull()) DrawImage(painter);
    // A picture box has a sunken frame, so an empty one still shows where it is. Its sides are filled
    // rather than stroked: on a screen scaled by a fraction, a one-pixel line along the edge can land
    // outside the box and not be drawn at all.
    const QColor shadow(64, 64, 64);
    const QColor light(224, 224, 224);
    painter.fillRect(QRectF(0, 0, width(), 1), shadow);
    painter.fillRect(QRectF(0, 0, 1, height()), shadow);
    painter.fillRect(QRectF(0, height() - 1, width(), 1), light);
    painter.fillRect(QRectF(width() - 1, 0, 1, height()), light);
    if (hasFocus()) DrawFocusFrame(painter, rect(), QColor(255, 255, 255), 2);
  }
  void DrawImage(QPainter& painter) {
    // Pictures are drawn at their own size (15 twips a pixel) and scaled down to fit the box.
    QSizeF size(desktop_.ToPixels(static_cast<float>(image_.width()) * 15),
                desktop_.ToPixels(static_cast<float>(image_.height()) * 15));
    if (size.width() > width() || size.height() > height()) size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), image_);
  }
  void mousePressEvent(QMouseEvent* e) override {
    e->accept();
    if (e->button() == Qt::LeftButton) desktop_.Dispatch([this] { box_.UserClick(); });
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!IsPickKey(e)) {
      QWidget::keyPressEvent(e);
      return;
    }
    e->accept();
    desktop_.Dispatch([this] { box_.UserClick(); });
  }
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QWidget::focusOutEvent(e);
    update();
  }

 private:
  ViewHost& desktop_;
  tk::PictureBox& box_;
  tk::Picture picture_;
  QImage image_;
  bool decoded_ = true;
  Colour back_ = 0;
};

PictureBoxView::PictureBoxView(ViewHost& d, tk::PictureBox& box, QWidget* parent) : ControlView(d, box), box_(box) {
  widget_ = new PictureWidget(parent, d, box);
}

QWidget* PictureBoxView::widget() { return widget_; }

void PictureBoxView::Sync() {
  SyncCommon({});
  widget_->SetPicture(box_.picture);
  widget_->SetBack(box_.backColour);
}

}  // namespace lesson::qt
