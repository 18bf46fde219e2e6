// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An image control: one picture of an image list chosen by index, drawn in colour or greyed,
// and faded into its background by a blend percentage.
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QWidget>

struct ImageList {
    QSize size;
    QStringList pictures; // SVG resource paths
};

namespace imagelists {
extern const ImageList ImageON, Language, ImageSens, ImageKey, ImageInterval, ImageMAP, GSM, ImageSIM1,
    ImageSIM2, Level, ImageSendSmall;
// A list of one fixed picture.
ImageList single(const QString& name, int side);
} // namespace imagelists

class ImageView : public QWidget {
    Q_OBJECT
  public:
    ImageView(const ImageList& list, QWidget* parent = nullptr);

    int pictureIndex() const { return index_; }
    void setPictureIndex(int index);
    bool greyed() const { return greyed_; }
    void setGreyed(bool greyed);
    int blend() const { return blend_; }
    void setBlend(int percent);
    QSize sizeHint() const override { return list_.size; }
    // A picture that acts: it takes the keyboard focus, and Space or Enter clicks it. Screen
    // readers see it as a button; other pictures as graphics, named by their state.
    void setActivatable(bool on);
    bool activatable() const { return activatable_; }

    // The picture as it is drawn now (for tests and screenshots).
    QImage renderedImage() const;

  signals:
    void clicked();
    void doubleClicked();
    void mouseEntered();
    void mouseLeft();
    void mousePressed();
    void mouseReleased();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

  private:
    ImageList list_;
    mutable QHash<QString, QImage> rendered_; // the forms drawn so far, by index, greying and pixel ratio
    int index_ = 0;
    bool greyed_ = false;
    int blend_ = 0;
    bool activatable_ = false;
};
