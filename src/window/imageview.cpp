// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/imageview.h"

#include "window/accessible.h"
#include "window/iconpicture.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace imagelists {

// Builds the lists of picture paths and shows one picture of a list in a widget. The setters store
// index, greying and blend and ask for a repaint; paintEvent then takes the image from
// renderedImage, which has picture() draw a form the first time and finds it in rendered_
// afterwards. The blend is applied only while painting, so fading adds nothing to rendered_. Mouse
// and key events leave the widget as signals.
static QStringList paths(const QString& stem, int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral(":/icons/%1%2.svg").arg(stem).arg(i);
    return list;
}

// The files are numbered from 0, so ("usb", 2) gives usb0.svg and usb1.svg, and a picture index
// equals the number in the file name.
const ImageList ImageON{{72, 72}, paths("usb", 2)};
const ImageList Language{{45, 45}, {":/icons/flag_ru.svg", ":/icons/flag_gb.svg"}};
const ImageList ImageSens{{72, 72}, paths("sens", 4)};
const ImageList ImageKey{{72, 72}, paths("key", 3)};
const ImageList ImageInterval{{72, 72}, paths("interval", 2)};
const ImageList ImageMAP{{56, 56}, paths("map", 3)};
const ImageList GSM{{48, 48}, paths("gsm", 3)};
const ImageList ImageSIM1{{84, 84}, paths("sim1_", 3)};
const ImageList ImageSIM2{{84, 84}, paths("sim2_", 3)};
const ImageList Level{{84, 60}, paths("level", 12)};
const ImageList ImageSendSmall{{48, 48}, paths("send", 5)};

ImageList single(const QString& name, int side) {
    return {{side, side}, {QStringLiteral(":/icons/%1.svg").arg(name)}};
}

} // namespace imagelists

namespace {

// Drawn at the screen's device pixel ratio, so pictures stay sharp on scaled screens.
QImage picture(const QString& path, QSize size, bool greyed, qreal ratio) {
    // A 72 by 72 picture at ratio 1.5 gets 108 by 108 pixels.
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    drawIcon(image, path);
    if (greyed) {
        // Plain grey, lighter than the coloured form, alpha kept.
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // The stored channels are already multiplied by alpha; without undoing that,
                // half-transparent edges would get the wrong grey.
                const QRgb px = qUnpremultiply(line[x]);
                // Maps black to 96 and white to 96 + 159 = 255, so the result stays within a byte.
                const int grey = 96 + qGray(px) * 5 / 8;
                line[x] = qPremultiply(qRgba(grey, grey, grey, qAlpha(px)));
            }
        }
    }
    // Set last, so that drawIcon works in plain pixels; from here on the 108 pixels count as 72
    // when painted.
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

ImageView::ImageView(const ImageList& list, QWidget* parent) : QWidget(parent), list_(list) {
    installAccessibleControls();
    setFixedSize(list.size);
}

void ImageView::setActivatable(bool on) {
    activatable_ = on;
    // Without the focus policy the keys handled in keyPressEvent would not reach the widget by Tab
    // or click.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void ImageView::setPictureIndex(int index) {
    // The index is not checked against the list here: one outside it makes renderedImage return a
    // null image, and nothing is painted.
    if (index == index_) return;
    index_ = index;
    update();
}

void ImageView::setGreyed(bool greyed) {
    if (greyed == greyed_) return;
    greyed_ = greyed;
    update();
}

void ImageView::setBlend(int percent) {
    percent = qBound(0, percent, 100);
    if (percent == blend_) return;
    blend_ = percent;
    update();
}

QImage ImageView::renderedImage() const {
    if (index_ < 0 || index_ >= list_.pictures.size()) return {};
    // Each form is drawn once; a status report only switches between them.
    const qreal ratio = devicePixelRatioF();
    // Gives keys such as "2g1.5". The ratio belongs in it because the window can move to a screen
    // with another scale.
    const QString key = QString::number(index_) + (greyed_ ? "g" : "c") + QString::number(ratio);
    auto it = rendered_.constFind(key);
    if (it == rendered_.constEnd())
        it = rendered_.insert(key, picture(list_.pictures.at(index_), list_.size, greyed_, ratio));
    return *it;
}

void ImageView::paintEvent(QPaintEvent*) {
    const QImage image = renderedImage();
    if (image.isNull()) return;
    QPainter painter(this);
    // Blend 0 paints the picture in full, 25 at opacity 0.75, and 100 leaves it invisible.
    painter.setOpacity((100 - blend_) / 100.0);
    const QSizeF shown = image.deviceIndependentSize();
    painter.drawImage(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), image);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame stays at full strength however far the picture has faded.
        painter.setOpacity(1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void ImageView::keyPressEvent(QKeyEvent* e) {
    if (activatable_ &&
        (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        emit clicked();
        return;
    }
    // The base class ignores keys it has no use for, so they go on to the parent.
    QWidget::keyPressEvent(e);
}

void ImageView::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
}

void ImageView::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

void ImageView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit mousePressed();
}

void ImageView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    emit mouseReleased();
    // Letting go outside the picture takes the click back; mouseReleased has been sent in either
    // case.
    if (rect().contains(e->position().toPoint())) emit clicked();
}

void ImageView::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends press, release, double-click, release, so a double-click also emits clicked twice,
    // while mousePressed comes only once.
    if (e->button() == Qt::LeftButton) emit doubleClicked();
}

void ImageView::enterEvent(QEnterEvent*) {
    emit mouseEntered();
}
void ImageView::leaveEvent(QEvent*) {
    emit mouseLeft();
}
