/*
 * Shows a texture's image in a tool window and turns mouse, scroll bar and menu input into calls
 * on one paint form. The frame owns that form and the canvas works on the same object by
 * reference. The form does the painting and answers with the client rectangle to repaint. After a
 * change of texture or zoom the form is updated first and showFormState then copies its ranges and
 * positions to the scroll bars. Image buffers hold the bottom row first, so pictures are flipped
 * on their way to and from Qt.
 */
#include "app/dialogs/Qx3DPaintBitmapPaintFrame.h"

#include "figures/materials/QxTexture.h"
#include "geometry/QxException.h"
#include "materials/paint/QxPaintSessionHandler.h"
#include "materials/textures/QxImageFile.h"
#include "view/QxOperationCursors.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <cstring>

namespace {

QString paintFrameText(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The image top row first, as the screen and the clipboard want it.
QImage paintFrameImageOf(const QxImageBuffer& image) {
    if (image.isEmpty())
        return {};
    // Borrows the buffer's pixels without copying them, so the buffer has to stay alive and
    // unchanged while bottomUp is in use.
    const QImage bottomUp(image.pixels(), image.width(), image.height(), image.stride(),
                          QImage::Format_BGR888);
    return bottomUp.mirrored(false, true);
}

// A picture from outside as the program's bottom-up buffer.
QxImageBuffer paintFrameBufferOf(const QImage& picture) {
    // Gives three bytes per pixel, blue first, and drops any alpha channel.
    const QImage rgb = picture.convertToFormat(QImage::Format_BGR888);
    QxImageBuffer image;
    // A null picture or a size that create refuses ends here, before any row is copied.
    if (rgb.isNull() || !image.create(rgb.width(), rgb.height()))
        return image;
    const std::size_t rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
    // Rows are copied one by one because the strides can differ: a row 5 pixels wide has 15 bytes,
    // which Qt pads to 16. With a height of 4, row 0 of the picture lands in row 3 of the buffer.
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(image.pixels() + static_cast<std::size_t>(rgb.height() - 1 - y) * image.stride(),
                    rgb.constScanLine(y), rowBytes);
    return image;
}

void paintFrameWarning(QWidget* parent, const std::u16string& text) {
    QMessageBox::warning(parent, QStringLiteral("KalvenModeller"), paintFrameText(text));
}

} // namespace

const char16_t Qx3DPaintBitmapPaintFrame::saveFilter[] =
    u"ビットマップファイル (*.bmp)|*.bmp|jpegファイル (*.jpg,*.jpeg)|*.jpg;*.jpeg|"
    u"pngファイル (*.png)|*.png|gifファイル(*.gif)|*.gif|tiffファイル(*.tif)|*.tif||";

Qx3DPaintBitmapPaintFrame::FileDialogs& Qx3DPaintBitmapPaintFrame::fileDialogs() {
    // One set for all frames, made on the first call. Both functions are empty until assigned,
    // which is why the commands test them before calling.
    static FileDialogs dialogs;
    return dialogs;
}

// ---- The image area ----

QxPaintFrameCanvas::QxPaintFrameCanvas(QxPaintFrameForm& frameForm, QWidget* parent)
    : QAbstractScrollArea(parent), form(frameForm), sprayTimer(new QTimer(this)) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, Qt reports moves only while a button is held, and updateCursor would not
    // run as the mouse passes over the image.
    viewport()->setMouseTracking(true);
    sprayTimer->setInterval(50);
    // The timer keeps the spray going, 20 times a second, while the mouse rests and sends no
    // moves.
    connect(sprayTimer, &QTimer::timeout, this, [this] {
        repaintRect(form.sprayTick(viewport()->width(), viewport()->height()));
    });
}

void QxPaintFrameCanvas::showFormState() {
    // setRange and setValue can move a bar and so call scrollContentsBy. The flag stops that call
    // from writing positions back into the form while one bar is set and the other still holds its
    // old value.
    settingBars = true;
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        const bool horizontal = bar == horizontalScrollBar();
        bar->setSingleStep(1);
        bar->setPageStep(10);
        // The range goes first, since setValue clamps to the range in force.
        bar->setRange(0, horizontal ? form.horizontalRange() : form.verticalRange());
        bar->setValue(horizontal ? form.horizontalPosition() : form.verticalPosition());
    }
    settingBars = false;
    viewport()->update();
}

void QxPaintFrameCanvas::repaintRect(const QxPaintFrameRect& rect) {
    // The form's right and bottom edges are exclusive, while a QRect made from two points includes
    // both. Left 10 and right 20 thus repaint columns 10 to 19.
    if (!rect.isEmpty())
        viewport()->update(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
}

void QxPaintFrameCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    const QxTexture* texture = form.texture();
    if (texture == nullptr)
        return;
    const double zoom = form.zoom();
    // Scroll positions count image pixels, so they are scaled before being taken from the origin:
    // at zoom 2, origin 0 and scroll 10 the left edge is -20. The added 1 keeps a broken last
    // pixel covered after truncation: 101 pixels at zoom 0.5 give 51, not 50.
    const QRect target(static_cast<int>(form.originX() - form.scrollX() * zoom),
                       static_cast<int>(form.originY() - form.scrollY() * zoom),
                       static_cast<int>(form.imageWidth() * zoom + 1),
                       static_cast<int>(form.imageHeight() * zoom + 1));
    // Pixels stay sharp edged at every zoom.
    painter.drawImage(target, paintFrameImageOf(texture->getImage()));
}

void QxPaintFrameCanvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The form needs the new viewport size before showFormState asks it for the bar ranges.
    form.resize(viewport()->width(), viewport()->height());
    showFormState();
}

void QxPaintFrameCanvas::mousePressEvent(QMouseEvent* event) {
    // The form knows the buttons as 1 for left and 0 for right. Others are dropped here and in the
    // release handler, which must use the same numbers.
    const int side = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 0 : -1;
    if (side < 0)
        return;
    const QPoint p = event->position().toPoint();
    if (form.press(side, p.x(), p.y()) && form.isSpraying())
        sprayTimer->start();
    viewport()->update();
}

void QxPaintFrameCanvas::mouseMoveEvent(QMouseEvent* event) {
    // The tool is read from the form afresh at each move, so a tool chosen elsewhere shows its
    // cursor on the next move over the canvas.
    updateCursor();
    const QPoint p = event->position().toPoint();
    repaintRect(form.move(p.x(), p.y()));
}

void QxPaintFrameCanvas::mouseReleaseEvent(QMouseEvent* event) {
    const int side = event->button() == Qt::LeftButton ? 1 : event->button() == Qt::RightButton ? 0 : -1;
    if (side < 0)
        return;
    const QPoint p = event->position().toPoint();
    repaintRect(form.release(side, p.x(), p.y()));
    // Asked after release, so that it tells the state left behind: the timer runs on while the
    // form still reports a drag.
    if (!form.isDragging())
        sprayTimer->stop();
}

void QxPaintFrameCanvas::mouseDoubleClickEvent(QMouseEvent*) {}

void QxPaintFrameCanvas::scrollContentsBy(int, int) {
    if (settingBars)
        return;
    // The deltas are not used. Both bars' absolute values go to the form, and the whole viewport
    // is painted again instead of being shifted.
    form.scrollTo(true, horizontalScrollBar()->value());
    form.scrollTo(false, verticalScrollBar()->value());
    viewport()->update();
}

void QxPaintFrameCanvas::updateCursor() {
    int cursorId = 0;
    switch (form.currentTool()) {
    case kPaintPen:
        cursorId = paintPenCursorId;
        break;
    case kPaintSpray:
        cursorId = paintSprayCursorId;
        break;
    case kPaintColourPick:
        cursorId = paintColourPickCursorId;
        break;
    default:
        break;
    }
    // Tools without a case look up id 0. When there is no picture, the viewport falls back to the
    // cursor it inherits.
    if (const QCursor* picture = operationCursorPicture(cursorId))
        viewport()->setCursor(*picture);
    else
        viewport()->unsetCursor();
}

// ---- The frame ----

Qx3DPaintBitmapPaintFrame::Qx3DPaintBitmapPaintFrame(QxPaintSessionHandler& handler,
                                                     QxTexture* texture, int toolWindowWidth,
                                                     const QRect& area, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), session(handler), form_(handler),
      canvas_(new QxPaintFrameCanvas(form_, this)) {
    setObjectName(QStringLiteral("Qx3DPaintBitmapPaintFrame"));
    setCentralWidget(canvas_);
    buildMenu();
    // Multiplied before dividing, as 2 / 3 alone is 0 in integers: a tool window 300 wide gives a
    // side of 200.
    const int side = 2 * toolWindowWidth / 3;
    resize(side, side);
    move(area.left(), area.bottom() - side);
    setTexture(texture);
}

Qx3DPaintBitmapPaintFrame::~Qx3DPaintBitmapPaintFrame() { form_.cancelDrag(); }

void Qx3DPaintBitmapPaintFrame::buildMenu() {
    // The id becomes the action's object name, which is how action() finds it again later.
    auto addCommand = [this](QMenu* menu, int id, const QString& text, auto handler) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::number(id));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル"));
    addCommand(file, 33008, QStringLiteral("画像ファイルの読み込み..."), [this] { loadImageFile(); });
    addCommand(file, 33009, QStringLiteral("画像ファイルの書き出し..."), [this] { writeImageFile(); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集"));
    addCommand(edit, 33010, QStringLiteral("画像をクリップボードにコピー"), [this] { copyToClipboard(); });
    addCommand(edit, 33016, QStringLiteral("クリップボードから画像を貼りつける"),
               [this] { pasteFromClipboard(); });
    QMenu* view = menuBar()->addMenu(QStringLiteral("表示"));
    QAction* automatic = addCommand(view, 33020, QStringLiteral("自動"), [this] {
        form_.toggleAutomatic(canvas_->viewport()->width(), canvas_->viewport()->height());
        canvas_->showFormState();
        updateMenuStates();
    });
    // Qt flips a checkable action by itself when it is triggered. The updateMenuStates call in the
    // handler then sets the check from the form, so choosing the zoom already in force does not
    // leave it unchecked.
    automatic->setCheckable(true);
    const struct {
        int id;
        double zoom;
        const char* text;
    } zooms[] = {{33011, 0.5, "50%"}, {33012, 1.0, "100%"}, {33013, 2.0, "200%"},
                 {33014, 4.0, "400%"}, {33015, 8.0, "800%"}};
    for (const auto& z : zooms) {
        // The zoom is captured by value because the table is local and gone by the time the action
        // runs.
        QAction* action = addCommand(view, z.id, QString::fromLatin1(z.text), [this, value = z.zoom] {
            form_.setZoom(value, canvas_->viewport()->width(), canvas_->viewport()->height());
            canvas_->showFormState();
            updateMenuStates();
        });
        action->setCheckable(true);
    }
    for (QMenu* menu : {file, edit, view})
        connect(menu, &QMenu::aboutToShow, this, [this] { updateMenuStates(); });
    // The paste (and its shortcut) follow the clipboard's content.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { updateMenuStates(); });
    // Has to follow the creation of all actions, since updateMenuStates uses the looked-up
    // pointers without testing them.
    updateMenuStates();
}

QAction* Qx3DPaintBitmapPaintFrame::action(int id) const {
    return findChild<QAction*>(QString::number(id));
}

void Qx3DPaintBitmapPaintFrame::updateMenuStates() {
    action(33020)->setChecked(form_.isAutomatic());
    // Repeats the ids and factors of the table in buildMenu. A zoom added there needs its entry
    // here too, or its check mark will not follow the form.
    const std::pair<int, double> zooms[] = {{33011, 0.5}, {33012, 1.0}, {33013, 2.0}, {33014, 4.0},
                                            {33015, 8.0}};
    for (const auto& [id, zoom] : zooms)
        action(id)->setChecked(form_.isZoomChecked(zoom));
    action(33016)->setEnabled(canPaste());
}

// Also called with the same texture after its image was replaced, so that the form and the bars
// take up the new image. A null texture empties the title.
void Qx3DPaintBitmapPaintFrame::setTexture(QxTexture* texture) {
    form_.setTexture(texture, canvas_->viewport()->width(), canvas_->viewport()->height());
    setWindowTitle(texture != nullptr ? paintFrameText(texture->name) : QString());
    canvas_->showFormState();
}

void Qx3DPaintBitmapPaintFrame::invalidateTextureRect(int x0, int y0, int x1, int y1) {
    canvas_->repaintRect(form_.clientRectOfPixels(x0, y0, x1, y1, canvas_->viewport()->width(),
                                                  canvas_->viewport()->height()));
}

void Qx3DPaintBitmapPaintFrame::loadImageFile() {
    QString path;
    if (!fileDialogs().open || !fileDialogs().open(this, path))
        return;
    QxImageBuffer colour;
    QxGrayImage alpha;
    try {
        // A failed read shows its message and returns before replaceImage, so the texture keeps
        // its image.
        readImageFile(path.toStdString(), colour, alpha);
    } catch (const QxException<int>& error) {
        paintFrameWarning(this, error.message());
        return;
    }
    if (form_.replaceImage(colour, alpha))
        setTexture(form_.texture());
}

void Qx3DPaintBitmapPaintFrame::writeImageFile() {
    const QxTexture* texture = form_.texture();
    if (texture == nullptr)
        return;
    QString path;
    if (!fileDialogs().save || !fileDialogs().save(this, path))
        return;
    // The leading :: picks the free function; inside this class the plain name means this method.
    // The alpha image passed is empty, so only the colours are handed over.
    try {
        ::writeImageFile(path.toStdString(), texture->getImage(), QxGrayImage(), false);
    } catch (const QxException<int>& error) {
        paintFrameWarning(this, error.message());
    }
}

void Qx3DPaintBitmapPaintFrame::copyToClipboard() {
    const QxTexture* texture = form_.texture();
    if (texture == nullptr)
        return;
    QApplication::clipboard()->setImage(paintFrameImageOf(texture->getImage()));
}

bool Qx3DPaintBitmapPaintFrame::canPaste() const {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return form_.texture() != nullptr && data != nullptr && data->hasImage();
}

void Qx3DPaintBitmapPaintFrame::pasteFromClipboard() {
    // Tested again here because the method is public and can be called without going through the
    // menu's enabled state.
    if (!canPaste())
        return;
    const QxImageBuffer colour = paintFrameBufferOf(QApplication::clipboard()->image());
    // A pasted picture carries no transparency.
    if (form_.replaceImage(colour, QxGrayImage()))
        setTexture(form_.texture());
}

void Qx3DPaintBitmapPaintFrame::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing the window, so the frame and its form live on and
    // can be shown again. onClosed runs after hiding and may be empty.
    event->ignore();
    hide();
    if (onClosed)
        onClosed();
}
