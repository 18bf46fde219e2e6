// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/window/trackview.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>

namespace {

// Shows a track over map tiles and lets the user move about in it. Input handlers change the view
// held by picture_ and then call redraw(), which drops the cached pixmap drawn_, so that the next
// paintEvent() draws it anew. The bar at the top takes its height off the picture, so places pass
// through mapOrigin() and mapSize() on their way between the widget's and the picture's
// coordinates. useMap() replaces the tile source as a whole, and picture_ is lent a plain pointer
// to it only while shown_ is set.
constexpr int DragPixels = 4;   // a press that moves less is a click
constexpr int TileBatchMs = 40; // tiles arriving together are drawn in one repaint

} // namespace

// The order of the last steps matters: shown_ is read before useMap(), which decides by it whether
// picture_ gets the tiles, and retranslate() runs while tiles_ is still null, leaving the bar's
// text to useMap().
TrackView::TrackView(Language language, QWidget* parent) : QWidget(parent), picture_(language) {
    setObjectName(QStringLiteral("trackView"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xfb, 0xfb, 0xf8));
    setPalette(p);
    setMinimumSize(200, 150);
    setFocusPolicy(Qt::StrongFocus);

    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("trackMapBar"));
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(6, 3, 6, 3);
    mapSwitch_ = new QCheckBox(bar_);
    mapSwitch_->setObjectName(QStringLiteral("trackMapSwitch"));
    mapSays_ = new QLabel(bar_);
    mapSays_->setObjectName(QStringLiteral("trackMapSays"));
    mapSays_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With the width ignored, a long text cannot force the bar wider: the label takes what the
    // buttons leave, and the tooltip holds the whole text.
    mapSays_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fileButton_ = new QPushButton(bar_);
    fileButton_->setObjectName(QStringLiteral("trackMapFile"));
    serverButton_ = new QPushButton(bar_);
    serverButton_->setObjectName(QStringLiteral("trackMapServer"));
    fitButton_ = new QPushButton(bar_);
    fitButton_->setObjectName(QStringLiteral("trackFit"));
    row->addWidget(mapSwitch_);
    row->addWidget(mapSays_, 1);
    row->addWidget(fileButton_);
    row->addWidget(serverButton_);
    row->addWidget(fitButton_);
    // Only the switch saves the choice; setMapShown() called from code changes the view and leaves
    // the settings as they are.
    connect(mapSwitch_, &QCheckBox::toggled, this, [this](bool on) {
        QSettings().setValue(QStringLiteral("map/show"), on);
        setMapShown(on);
    });
    connect(fileButton_, &QPushButton::clicked, this, &TrackView::pickFile);
    connect(serverButton_, &QPushButton::clicked, this, &TrackView::askServer);
    connect(fitButton_, &QPushButton::clicked, this, &TrackView::fitTrack);

    shown_ = MapTiles::shownInSettings();
    retranslate();
    useMap(MapTiles::sourceFromSettings());
}

TrackView::~TrackView() = default;

// Uses the same size hint that resizeEvent() gives the bar as its height, so the picture starts
// exactly where the bar ends, even before the first resize.
QPointF TrackView::mapOrigin() const {
    return {0, double(bar_->sizeHint().height())};
}

// The height is kept at 1 or more: a widget 20 high with a bar of 30 gives 1, not -10, so the
// picture is not handed a negative or zero height.
QSizeF TrackView::mapSize() const {
    return QSizeF(width(), std::max(1.0, height() - mapOrigin().y()));
}

void TrackView::setRows(const ArchiveTable& table, const std::vector<int>& rows) {
    picture_.setRows(table, rows);
    redraw();
}

// No redraw() here: the ring is painted over the kept picture, so a plain repaint is enough.
void TrackView::setSelectedRow(int row) {
    selectedRow_ = row;
    update();
}

// The cache folder is remembered because pickFile() and askServer() call this again and must pass
// it on; the default argument would move them to the default folder.
void TrackView::useMap(const MapTiles::Source& source, const QString& cacheFolder) {
    cacheFolder_ = cacheFolder;
    // picture_ must let go of the old tiles first: the assignment below destroys them and would
    // leave it with a dangling pointer. The old object's connections end with it.
    picture_.setTiles(nullptr);
    tiles_ = std::make_unique<MapTiles>(source, MapTiles::Fetch::Network, cacheFolder);
    connect(tiles_.get(), &MapTiles::tileArrived, this, &TrackView::tilesArrived);
    connect(tiles_.get(), &MapTiles::problemChanged, this, &TrackView::sayWhereTilesComeFrom);
    if (shown_) picture_.setTiles(tiles_.get());
    sayWhereTilesComeFrom();
    redraw();
}

bool TrackView::mapShown() const {
    return shown_;
}

// Hiding the map only takes the pointer from picture_; tiles_ stays alive, so showing it again
// needs no new source.
void TrackView::setMapShown(bool shown) {
    shown_ = shown;
    picture_.setTiles(shown && tiles_ ? tiles_.get() : nullptr);
    sayWhereTilesComeFrom();
    redraw();
}

QString TrackView::mapSays() const {
    return mapSays_->text();
}

QRectF TrackView::attributionRect() const {
    return picture_.attributionRect(mapSize(), font()).translated(mapOrigin());
}

void TrackView::fitTrack() {
    picture_.fit();
    redraw();
}

// The null pixmap is the mark paintEvent() looks for. update() only schedules a paint, so several
// calls before the event loop runs end in one drawing.
void TrackView::redraw() {
    drawn_ = QPixmap();
    update();
}

// The first tile starts the timer and those that follow within 40 ms are covered by it: tiles at
// 0, 10 and 35 ms give one redraw at about 40 ms, and one at 50 ms starts the next wait. With
// `this` as the timer's context, nothing runs after the view is destroyed.
void TrackView::tilesArrived() {
    if (redrawPending_) return;
    redrawPending_ = true;
    QTimer::singleShot(TileBatchMs, this, [this] {
        redrawPending_ = false;
        redraw();
    });
}

// The cases are tried in order of weight: no usable tiles, map switched off, tiles with a problem,
// tiles alone. A file and a server can both be set, and then both are named, the file first.
void TrackView::sayWhereTilesComeFrom() {
    const MapTiles::Source& source = tiles_->source();
    QStringList from;
    if (!source.mbtiles.isEmpty()) from << tr("файл %1").arg(QFileInfo(source.mbtiles).fileName());
    if (!source.urlTemplate.isEmpty()) from << tr("сервер %1").arg(QUrl(source.urlTemplate).host());
    const bool any = tiles_->usable();
    mapSwitch_->setEnabled(any);
    {
        // Without the blocker setChecked() would emit toggled, whose handler writes map/show: a
        // source that cannot be used would then overwrite the user's saved choice with "off".
        const QSignalBlocker quiet(mapSwitch_);
        // The box looks off while no tiles are usable, but shown_ keeps the choice, so the map
        // returns with the next usable source.
        mapSwitch_->setChecked(any && shown_);
    }
    QString text;
    if (!any)
        text = tr("Без карты: %1").arg(tiles_->problem());
    else if (!shown_)
        text = tr("Карта выключена (плитки: %1)").arg(from.join(QStringLiteral(", ")));
    else if (!tiles_->problem().isEmpty())
        text = tr("Плитки: %1; %2").arg(from.join(QStringLiteral(", ")), tiles_->problem());
    else
        text = tr("Плитки: %1").arg(from.join(QStringLiteral(", ")));
    mapSays_->setText(text);
    mapSays_->setToolTip(text);
}

void TrackView::retranslate() {
    mapSwitch_->setText(tr("Карта"));
    fileButton_->setText(tr("Файл карты…"));
    fileButton_->setToolTip(tr("Плитки без сети: файл MBTiles"));
    serverButton_->setText(tr("Сервер…"));
    serverButton_->setToolTip(tr("Плитки с сервера по адресу XYZ"));
    fitButton_->setText(tr("Весь трек"));
    fitButton_->setToolTip(tr("Показать весь трек (0); масштаб: колесо, + и −; сдвиг: перетаскивание"));
    // The constructor calls this before there are tiles, and the text of the bar depends on them.
    if (tiles_) sayWhereTilesComeFrom();
}

void TrackView::pickFile() {
    const QString file = QFileDialog::getOpenFileName(this, tr("Файл карты"), tiles_->source().mbtiles,
                                                      tr("Плитки MBTiles (*.mbtiles);;Все файлы (*)"));
    // A cancelled dialog returns an empty name, which must not replace the saved file.
    if (file.isEmpty()) return;
    QSettings().setValue(QStringLiteral("map/mbtiles"), file);
    useMap(MapTiles::sourceFromSettings(), cacheFolder_);
}

// Setting the address is the permission to fetch tiles from it; an empty one takes it back.
void TrackView::askServer() {
    bool ok = false;
    const QString url =
        QInputDialog::getText(
            this, tr("Сервер плиток"),
            tr("Адрес плиток XYZ, например https://tile.example/{z}/{x}/{y}.png.\n"
               "Задав его, вы разрешаете загружать с этого сервера плитки, видимые на экране;\n"
               "соблюдайте правила сервера. Пустой адрес: без сервера."),
            QLineEdit::Normal, tiles_->source().urlTemplate, &ok)
            .trimmed();
    // Cancel has to be told from an empty answer by `ok`: both give an empty string, but only the
    // empty answer clears the saved address.
    if (!ok) return;
    QSettings().setValue(QStringLiteral("map/tiles"), url);
    useMap(MapTiles::sourceFromSettings(), cacheFolder_);
}

void TrackView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    dragging_ = false;
    // Two places are kept: pressedAt_ stays put to measure whether this is a click, draggedTo_
    // follows the pointer to give each step of the pan.
    pressedAt_ = draggedTo_ = event->position();
}

void TrackView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) return;
    // The distance is |dx| + |dy|: a move of (2, 1) gives 3 and is still a click, (2, 2) gives 4
    // and starts a drag. Once dragging, the test is skipped, so coming back near the start does
    // not stop the map.
    if (!dragging_ && (event->position() - pressedAt_).manhattanLength() < DragPixels) return;
    if (!dragging_) setCursor(Qt::ClosedHandCursor);
    dragging_ = true;
    // On the first step draggedTo_ is still the place of the press, so the pixels spent on
    // reaching the threshold are panned too and the map stays under the pointer.
    picture_.panBy(event->position() - draggedTo_, mapSize());
    draggedTo_ = event->position();
    redraw();
}

void TrackView::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ || event->button() != Qt::LeftButton) return;
    pressed_ = false;
    // A drag ends without choosing a row, even when it is released over a point.
    if (dragging_) {
        unsetCursor();
        return;
    }
    const int row = rowAt(event->position());
    if (row >= 0) emit rowClicked(row);
}

void TrackView::wheelEvent(QWheelEvent* event) {
    // The factor computed below is 2^(angle / 240): one notch forward gives about 1.41, two
    // notches back 0.5, and a fine step of 30 from a touchpad about 1.09. The pointer's place is
    // the centre of the zoom.
    if (points().empty()) return;
    // A notch of a wheel is 120; two of them double the scale.
    picture_.zoomAt(std::pow(2.0, event->angleDelta().y() / 240.0), event->position() - mapOrigin(),
                    mapSize());
    redraw();
    event->accept();
}

void TrackView::keyPressEvent(QKeyEvent* event) {
    const QSizeF size = mapSize();
    const QPointF centre(size.width() / 2, size.height() / 2);
    switch (event->key()) {
    case Qt::Key_Plus:
    // = and _ share their keys with + and - on common layouts, so zooming works with or without
    // Shift.
    case Qt::Key_Equal:
        picture_.zoomAt(2, centre, size);
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        picture_.zoomAt(0.5, centre, size);
        break;
    case Qt::Key_0:
    case Qt::Key_Home:
        picture_.fit();
        break;
    case Qt::Key_Left:
        // A positive x moves the picture right, as in a drag, so Left brings what lies to the left
        // into view, a quarter of the width at a time: 200 pixels of 800.
        picture_.panBy({size.width() / 4, 0}, size);
        break;
    case Qt::Key_Right:
        picture_.panBy({-size.width() / 4, 0}, size);
        break;
    case Qt::Key_Up:
        picture_.panBy({0, size.height() / 4}, size);
        break;
    case Qt::Key_Down:
        picture_.panBy({0, -size.height() / 4}, size);
        break;
    default:
        // Keys not used here go to the base class, which lets the parent have them, and the kept
        // picture is not dropped.
        QWidget::keyPressEvent(event);
        return;
    }
    redraw();
}

void TrackView::resizeEvent(QResizeEvent* event) {
    // The bar is in no layout of the view, so it must be placed by hand at every resize.
    bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
    drawn_ = QPixmap();
    QWidget::resizeEvent(event);
}

// A new font, palette or language changes the picture's texts and colours.
void TrackView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    drawn_ = QPixmap();
    QWidget::changeEvent(event);
}

void TrackView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(mapOrigin());
    // Set after the translation, so the rectangle is in the picture's coordinates and keeps the
    // drawing off the bar.
    p.setClipRect(QRectF(QPointF(), mapSize()));
    const QSizeF size = mapSize();
    if (points().empty()) {
        picture_.paint(p, size, font());
        return;
    }
    // Only a raster screen keeps the picture; a PDF or a recorded picture gets the lines.
    if (p.paintEngine()->type() == QPaintEngine::Raster) {
        const qreal ratio = devicePixelRatioF();
        // The ratio is compared too, because a window moved to a screen of another density would
        // otherwise show a scaled, blurred picture.
        if (drawn_.isNull() || drawn_.devicePixelRatio() != ratio) {
            // The pixmap is sized in device pixels: 800 x 600 at a ratio of 1.5 makes 1200 x 900.
            // The ratio is set before the painter opens, so picture_ still draws in units of 800 x
            // 600.
            drawn_ = QPixmap((size * ratio).toSize());
            drawn_.setDevicePixelRatio(ratio);
            // A new pixmap's contents are undefined, so it is filled before anything is drawn on
            // it.
            drawn_.fill(palette().color(QPalette::Window));
            QPainter picture(&drawn_);
            picture.setRenderHint(QPainter::Antialiasing);
            picture_.paint(picture, size, font());
        }
        p.drawPixmap(0, 0, drawn_);
    } else {
        picture_.paint(p, size, font());
    }
    // Painted last and never into drawn_, which is what lets setSelectedRow() reuse the picture.
    picture_.paintSelection(p, size, selectedRow_);
}
