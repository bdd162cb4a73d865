/*
 * A small control panel that draws the main view's orientation and turns mouse drags on it into
 * rotating, zooming, panning or moving the drawing plane. A press records the starting state for
 * the current mode, moves apply the drag to the main view, and the release ends the drag and
 * redraws. Most drags are measured from the press, so rounding does not add up; the trackball turn
 * works step by step. In the modes that wrap the cursor at the screen edge, wrap counts keep the
 * drag continuous. Positions are stored in logical pixels and scaled by the device ratio where the
 * main view's pixels are needed.
 */
#include "app/dialogs/QxViewpointExRdDlg.h"

#include "app/controls/QxCtrlLayout.h"
#include "document/CMy3DViewDoc.h"
#include "geometry/QxCamera.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCameraNavigation.h"
#include "view/QxControlPanelRules.h"
#include "view/QxGLViewEngine.h"

#include <QButtonGroup>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>

static void registerPanelIcons() {
    // Must be called outside any namespace.
    Q_INIT_RESOURCE(km_panel_icons);
}

namespace {

// The mode the next panel starts in: the last destroyed panel's.
int lastModeValue = 0;

// One row of the button table. The id becomes the button's object name, and the mode its id in the
// button group.
struct PanelButton {
    int id;
    int icon;
    const char16_t* tip;
    int mode; // -1: the fit button
};

constexpr std::array<PanelButton, 5> panelButtons = {{
    {1499, 328, u"回転", QxViewpointExRdDlg::rotateMode},
    {1484, 329, u"拡大/縮小", QxViewpointExRdDlg::zoomMode},
    {1485, 330, u"拡大/縮小・移動", QxViewpointExRdDlg::zoomMoveMode},
    {1079, 331, u"フィット", -1},
    {1502, 332, u"描画平面の移動", QxViewpointExRdDlg::planeMode},
}};

constexpr int buttonSide = 24;
constexpr int margin = 4;

QxControlPanelRules::Size sizeOf(const QSize& size) {
    return {size.width(), size.height()};
}

} // namespace

QxViewpointExRdDlg::QxViewpointExRdDlg(QWidget* parent) : QWidget(parent) {
    // The static initialiser runs once, for the first panel created; later panels skip the
    // registration. It must come before the first icon is loaded.
    static const bool registered = (registerPanelIcons(), true);
    (void)registered;
    setObjectName(QStringLiteral("163"));
    setWindowTitle(QString::fromUtf16(u"コントロールパネル"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/514")));
    const int width = 160;
    const int height = 160;
    resize(width, height);

    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("1085"));
    // Lets presses on the picture fall through to the panel, whose handlers then receive them in
    // panel coordinates.
    area_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // With height 160 the area is 126 high and ends at y 130, while the buttons start at 132,
    // which leaves the 2 pixel gap.
    area_->setGeometry(margin, margin, width - 2 * margin,
                       height - 3 * margin - buttonSide + 2);

    modes_ = new QButtonGroup(this);
    modes_->setExclusive(true);
    int x = margin;
    for (const PanelButton& entry : panelButtons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::number(entry.id));
        button->setIcon(QIcon(QStringLiteral(":/icons/%1").arg(entry.icon)));
        button->setToolTip(QString::fromUtf16(entry.tip));
        button->setAutoRaise(false);
        const bool right = entry.id == 1502;
        // The first four buttons start at x 4, 30, 56 and 82; the plane button sits against the
        // right margin at 132.
        button->setGeometry(right ? width - margin - buttonSide : x, height - margin - buttonSide,
                            buttonSide, buttonSide);
        x += buttonSide + 2;
        // The fit button acts at once and stays out of the exclusive group, so pressing it does
        // not change the mode.
        if (entry.mode < 0) {
            connect(button, &QToolButton::clicked, this, [this] {
                if (manager_ != nullptr)
                    manager_->fit();
            });
        } else {
            button->setCheckable(true);
            modes_->addButton(button, entry.mode);
        }
    }
    // idClicked comes from user clicks only, not from setChecked, which is why setMode also stores
    // mode_ itself.
    connect(modes_, &QButtonGroup::idClicked, this, [this](int id) { mode_ = id; });

    layout_ = std::make_unique<QxCtrlLayout>(this);
    layout_->addControl(1085, true, true, true, true);
    for (int id : {1499, 1484, 1485, 1079})
        layout_->addControl(id, true, false, false, true);
    layout_->addControl(1502, false, false, true, true);
    // 1079 and 1502 stay 2 pixels apart, as do the area and the buttons.
    layout_->hasMinimumWidth = true;
    // Gives 136: the plane button then starts at 108, and the fit button ends at 106.
    layout_->minimumWidth = margin + 4 * (buttonSide + 2) + buttonSide + margin;
    layout_->hasMinimumHeight = true;
    // Gives 36, at which the area is still 2 pixels high.
    layout_->minimumHeight = margin + 2 + 2 + buttonSide + margin;

    // Needs the filled button group, because it checks the button that belongs to the mode.
    setMode(lastModeValue);
    setMouseTracking(false);
    hide();
}

QxViewpointExRdDlg::~QxViewpointExRdDlg() {
    // Carries the mode over to the next panel; with several panels alive, the one destroyed last
    // decides.
    lastModeValue = mode_;
}

int QxViewpointExRdDlg::lastPanelMode() {
    return lastModeValue;
}

void QxViewpointExRdDlg::setViewManager(Qx3DViewManager* manager) {
    manager_ = manager;
    update();
}

// Values outside rotateMode to planeMode are ignored and the present mode stays. The range test
// relies on these two being the lowest and highest modes.
void QxViewpointExRdDlg::setMode(int mode) {
    if (mode < rotateMode || mode > planeMode)
        return;
    mode_ = mode;
    if (QAbstractButton* button = modes_->button(mode); button != nullptr)
        button->setChecked(true);
}

QRect QxViewpointExRdDlg::drawingArea() const {
    return area_->geometry();
}

// The manager's size in device pixels, rounded: a width of 801 at ratio 1.25 is 1001.25 and gives
// 1001. Empty without a manager.
QSize QxViewpointExRdDlg::managerSize() const {
    if (manager_ == nullptr)
        return {};
    const double ratio = manager_->devicePixelRatioF();
    return {static_cast<int>(std::lround(manager_->width() * ratio)),
            static_cast<int>(std::lround(manager_->height() * ratio))};
}

void QxViewpointExRdDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize can arrive before the constructor has made the layout.
    if (layout_)
        layout_->layout();
}

// ---- Painting ----

void QxViewpointExRdDlg::repaintIndicator() {
    repaint(drawingArea());
}

// Draws the frame and the axes into areaPicture_, which paintEvent then copies to the panel. The
// caller must have checked manager_, as it is used here without a test.
void QxViewpointExRdDlg::paintArea() {
    const QRect area = drawingArea();
    // The image is kept between paints and replaced only when the area changes size.
    if (areaPicture_.size() != area.size())
        areaPicture_ = QImage(area.size(), QImage::Format_RGB32);
    // An area without width or height gives a null image, which a painter cannot open.
    if (areaPicture_.isNull())
        return;
    QPainter painter(&areaPicture_);
    painter.fillRect(areaPicture_.rect(), palette().color(QPalette::Button));
    const QxControlPanelRules::Size areaSize = sizeOf(area.size());
    const QxControlPanelRules::Size windowSize = sizeOf(manager_->size());
    // With an unusable size the picture stays plain background, since no frame or axes can be
    // scaled to it.
    if (!QxControlPanelRules::usableRatio(areaSize) ||
        !QxControlPanelRules::usableRatio(windowSize))
        return;
    const QxControlPanelRules::Rect frame = QxControlPanelRules::managerFrame(windowSize, areaSize);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    // A one-pixel pen draws an outline one pixel larger than the given size, hence the
    // subtraction.
    painter.drawRect(frame.x, frame.y, frame.width - 1, frame.height - 1);

    const Qx3DView* main = manager_->getMainView();
    // Without a main view the axes are drawn for zero angles.
    const double a1 = main != nullptr ? main->viewAngle1 : 0.0;
    const double a2 = main != nullptr ? main->viewAngle2 : 0.0;
    const double a3 = main != nullptr ? main->viewAngle3 : 0.0;
    QxControlPanelRules::IndicatorAxis axes[3];
    QxControlPanelRules::indicator(a1, a2, a3, areaSize, axes);
    const QPoint centre(area.width() / 2, area.height() / 2);
    QFont letters = font();
    // Qt reports a negative point size for a font set in pixels; then the pixel size is scaled
    // instead, and kept at 1 or more.
    if (letters.pointSizeF() > 0)
        letters.setPointSizeF(letters.pointSizeF() * 0.8);
    else
        letters.setPixelSize(std::max(1, static_cast<int>(letters.pixelSize() * 0.8)));
    painter.setFont(letters);
    const std::array<QColor, 3> colours = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    const std::array<QString, 3> names = {QStringLiteral("X"), QStringLiteral("Y"),
                                          QStringLiteral("Z")};
    for (std::size_t i = 0; i < 3; ++i) {
        const QxControlPanelRules::IndicatorAxis& axis = axes[i];
        painter.setPen(QPen(colours[i], 1, axis.dotted ? Qt::DotLine : Qt::SolidLine));
        painter.drawLine(centre, centre + QPoint(axis.dx, axis.dy));
    }
    // Letters in black on an opaque white background.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(letters);
    // A second loop, so that no axis line is drawn across a letter.
    for (std::size_t i = 0; i < 3; ++i) {
        const QPoint corner = centre + QPoint(axes[i].labelX, axes[i].labelY);
        // drawText expects the baseline; adding the ascent makes the label position the top left
        // corner of the letter.
        painter.drawText(corner.x(), corner.y() + metrics.ascent(), names[i]);
    }
}

void QxViewpointExRdDlg::paintEvent(QPaintEvent* /*event*/) {
    if (manager_ == nullptr)
        return;
    paintArea();
    QPainter painter(this);
    const QRect area = drawingArea();
    painter.drawImage(area.topLeft(), areaPicture_);
    // The zoom mode's rectangle, over the picture.
    if (dragging_ && leftDrag_ && mode_ == zoomMode) {
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        // Normalised so that a drag up or to the left still gives a proper rectangle.
        painter.drawRect(QRect(start_, last_).normalized());
    }
}

// ---- Mouse ----

QPoint QxViewpointExRdDlg::effectivePosition(const QPoint& delivered) const {
    if (!cursorWrap_)
        return delivered;
    const QScreen* screen = this->screen() != nullptr ? this->screen()
                                                      : QGuiApplication::primaryScreen();
    const QSize size = screen != nullptr ? screen->geometry().size() : QSize();
    // Adds back the screens the cursor has jumped: with wrapX_ 1 on a screen 1920 wide, a
    // delivered x of 10 counts as 1930.
    return delivered + QPoint(wrapX_ * size.width(), wrapY_ * size.height());
}

void QxViewpointExRdDlg::wrapCursor(const QPoint& global) {
    const QScreen* screen = QGuiApplication::screenAt(global);
    if (screen == nullptr)
        return;
    const QRect geometry = screen->geometry();
    // The rule works from the screen's own corner, so the origin is taken off here and added again
    // when the cursor is set.
    const QPoint local = global - geometry.topLeft();
    const QxControlPanelRules::CursorWrap wrap = QxControlPanelRules::wrapCursor(
        local.x(), local.y(), geometry.width(), geometry.height(), wrapX_, wrapY_);
    if (!wrap.moved)
        return;
    // The counts are stored before the cursor is moved, so that the move event caused by the jump
    // is already corrected with them.
    wrapX_ = wrap.countX;
    wrapY_ = wrap.countY;
    QCursor::setPos(geometry.topLeft() + QPoint(wrap.x, wrap.y));
}

void QxViewpointExRdDlg::mousePressEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Qt keeps the moves coming to the pressed window until the release.
    start_ = last_ = event->position().toPoint();
    dragging_ = true;
    leftDrag_ = button == Qt::LeftButton;
    Qx3DView* main = manager_ != nullptr ? manager_->getMainView() : nullptr;
    // Saves what the drag will be measured against. Zoom mode needs only start_ and last_, and
    // leaves cursor wrapping off.
    switch (mode_) {
    case rotateMode:
        // Turntable turns are computed from these angles, not from the ones reached during the
        // drag.
        if (main != nullptr) {
            startAngles_[0] = main->viewAngle1;
            startAngles_[1] = main->viewAngle2;
            startAngles_[2] = main->viewAngle3;
        }
        wrapX_ = wrapY_ = 0;
        cursorWrap_ = true;
        break;
    case zoomMoveMode:
        if (main != nullptr && main->engine != nullptr) {
            const QxCamera& camera = main->camera();
            // The left button zooms and the right one pans, so only the state for the pressed
            // button is saved.
            if (leftDrag_) {
                startZoom_ = camera.expandRatio;
            } else {
                startPan_[0] = camera.panX;
                startPan_[1] = camera.panY;
                main->engine->getViewBounds(startBox_[0], startBox_[1], startBox_[2],
                                            startBox_[3], startBox_[4], startBox_[5]);
            }
        }
        wrapX_ = wrapY_ = 0;
        cursorWrap_ = true;
        break;
    case planeMode:
        if (leftDrag_ && main != nullptr)
            startPlane_ = main->workingPlane;
        break;
    default:
        break;
    }
}

void QxViewpointExRdDlg::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return;
    // For a wrapped cursor this may lie far outside the panel; the drag functions rely on that to
    // go on past the screen edge.
    const QPoint position = effectivePosition(event->position().toPoint());
    switch (mode_) {
    case rotateMode:
        rotateTo(position);
        break;
    case zoomMode:
        if (leftDrag_) {
            last_ = position;
            update();
        }
        break;
    case zoomMoveMode:
        if (leftDrag_)
            zoomTo(position);
        else
            panTo(position);
        break;
    case planeMode:
        // The right button does nothing here.
        if (leftDrag_)
            movePlaneTo(position);
        break;
    default:
        break;
    }
    // Wrapping comes after the move is applied, because the position above was worked out with the
    // old counts.
    if (cursorWrap_)
        wrapCursor(event->globalPosition().toPoint());
}

// Setting 0 turns by the whole drag since the press, setting 1 by the step since the last move;
// other values leave the view alone.
void QxViewpointExRdDlg::rotateTo(const QPoint& position) {
    Qx3DView* main = manager_ != nullptr ? manager_->getMainView() : nullptr;
    if (main == nullptr)
        return;
    const double ratio = devicePixelRatioF();
    const int setting = manager_->getRotateEyeDirection();
    if (setting == 0) {
        // A drag over the main view's width (not the panel's) turns once round.
        const QPoint drag = (position - start_) * ratio;
        const QxNavigation::ViewAngles turned = QxNavigation::turntableTurn(
            {startAngles_[0], startAngles_[1], startAngles_[2]}, drag.x(), drag.y(),
            main->clientWidth(), main->clientHeight());
        manager_->set3DViewAngles(turned.first, turned.second, turned.third, true);
    } else if (setting == 1) {
        const QPoint step = (position - last_) * ratio;
        QxNavigation::AxisConversion toViewAxes;
        // Without a document the conversion stays empty.
        if (const CMy3DViewDoc* document = manager_->document(); document != nullptr)
            toViewAxes = [document](const Qx3DPoint& v) { return document->worldToUcsVector(v); };
        QxNavigation::ViewAngles turned;
        if (QxNavigation::trackballStep(main->camera(),
                                        {main->viewAngle1, main->viewAngle2, main->viewAngle3},
                                        step.x(), step.y(), main->clientWidth(),
                                        main->clientHeight(), toViewAxes, turned))
            manager_->set3DViewAngles(turned.first, turned.second, turned.third, true);
        // Moves the reference on even when the step gave no turn, so the next step starts from
        // here.
        last_ = position;
    }
}

void QxViewpointExRdDlg::zoomTo(const QPoint& position) {
    Qx3DView* main = manager_ != nullptr ? manager_->getMainView() : nullptr;
    if (main == nullptr || main->engine == nullptr)
        return;
    // Worked out from the zoom and height at the press, so repeated moves do not multiply up. Only
    // vertical travel counts, and the camera's pan is passed back unchanged.
    const double zoom =
        QxControlPanelRules::dragZoom(startZoom_, start_.y(), position.y(), drawingArea().height());
    const QxCamera& camera = main->camera();
    main->setZoomAndPan(zoom, camera.panX, camera.panY);
    main->redrawNow();
}

void QxViewpointExRdDlg::panTo(const QPoint& position) {
    Qx3DView* main = manager_ != nullptr ? manager_->getMainView() : nullptr;
    if (main == nullptr || main->engine == nullptr)
        return;
    const QSize window = managerSize();
    const double ratio = devicePixelRatioF();
    // Relates the whole panel to the manager's window, so that a short drag on the panel can stand
    // for a longer one in the main view.
    const double r = QxControlPanelRules::panelScale(
        sizeOf(window), sizeOf(size() * ratio));
    // Multiplying a QPoint by a real rounds each coordinate: a drag of 3 at ratio 1.25 is 3.75 and
    // becomes 4.
    const QPoint drag = (position - start_) * ratio;
    const int dx = QxControlPanelRules::toMainPixels(drag.x(), r);
    const int dy = QxControlPanelRules::toMainPixels(drag.y(), r);
    Qx3DPoint shift;
    if (!QxNavigation::panStep(main->camera(), 0, 0, dx, dy, window.width(), window.height(),
                               -20.0, shift))
        return;
    double box[6];
    // shiftBox changes the box it is given, so a copy is shifted and the box from the press stays
    // intact for the next move.
    std::copy(startBox_, startBox_ + 6, box);
    QxNavigation::shiftBox(box, shift);
    main->engine->setViewRangeByBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    manager_->redraw(false);
}

void QxViewpointExRdDlg::movePlaneTo(const QPoint& position) {
    if (manager_ == nullptr)
        return;
    Qx3DView* main = manager_->getMainView();
    if (main == nullptr)
        return;
    const double ratio = devicePixelRatioF();
    const QPoint drag = (position - start_) * ratio;
    const QxCamera& camera = main->camera();
    double shift = 0.0;
    // When no shift can be computed, the plane stays where the last move left it.
    if (!QxControlPanelRules::planeShift(drag.x(), drag.y(), sizeOf(managerSize()),
                                         sizeOf(drawingArea().size() * ratio), camera.left,
                                         camera.right, camera.bottom, camera.top,
                                         camera.perspective, shift))
        return;
    const Qx3DPoint& p0 = startPlane_.getVertex0();
    // The unit normal of the plane as it was at the press. For vertices (0,0,0), (1,0,0) and
    // (0,1,0) it is (0,0,1), so a shift of 5 moves the plane to z = 5.
    const Qx3DPoint normal =
        Qx3DPoint::cross(startPlane_.getVertex1() - p0, startPlane_.getVertex2() - p0).normalized();
    const Qx3DPoint offset = normal * shift;
    // All three vertices move by the same offset, so the triangle keeps its shape and the plane
    // stays parallel to itself.
    const Qx3DTriangle moved(p0 + offset, startPlane_.getVertex1() + offset,
                             startPlane_.getVertex2() + offset);
    // Each view gets the plane, not just the main one, so that they all go on sharing it.
    for (const auto& view : manager_->views()) {
        if (view != nullptr)
            view->setDrawingPlane(moved);
    }
    manager_->redraw(false);
}

// Recentres the view and changes its zoom in one go. A left release uses both corners of the drag,
// a right one only the point of release.
void QxViewpointExRdDlg::zoomRelease(const QPoint& position, bool left) {
    Qx3DView* main = manager_ != nullptr ? manager_->getMainView() : nullptr;
    if (main == nullptr || main->engine == nullptr)
        return;
    const double ratio = devicePixelRatioF();
    const QSize mainSize(main->clientWidth(), main->clientHeight());
    const double r = QxControlPanelRules::panelScale(sizeOf(managerSize()),
                                                     sizeOf(size() * ratio));
    const QPoint from = start_ * ratio;
    const QPoint to = position * ratio;
    const QxControlPanelRules::ZoomStep step =
        left ? QxControlPanelRules::zoomRelease(from.x(), from.y(), to.x(), to.y(), r,
                                                sizeOf(mainSize))
             : QxControlPanelRules::zoomOutClick(to.x(), to.y(), r);
    // Copied by value, unlike elsewhere, so that the zoom and pan used below are those from before
    // the box is changed.
    const QxCamera camera = main->camera();
    double box[6];
    main->engine->getViewBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
    QxNavigation::shiftBox(box, QxControlPanelRules::centreShift(camera, step.centreX, step.centreY,
                                                                 mainSize.width(),
                                                                 mainSize.height(), box));
    main->engine->setViewRangeByBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // The factor multiplies the present zoom: 2 with a factor of 1.5 becomes 3.
    main->setZoomAndPan(camera.expandRatio * step.factor, camera.panX, camera.panY);
    if (camera.perspective)
        manager_->set3DViewAngles(main->viewAngle1, main->viewAngle2, main->viewAngle3, false);
}

void QxViewpointExRdDlg::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Ignores a release whose press did not start a drag, or whose drag has already been ended by
    // the other button.
    if (!dragging_)
        return;
    // Zoom mode: a left drag zooms into its rectangle (or by 1.5 at a
    // click), a right click zooms out.
    if (mode_ == zoomMode && (button == Qt::RightButton || leftDrag_))
        zoomRelease(event->position().toPoint(), button == Qt::LeftButton);
    // Cleared before the repaint below, so that the zoom rectangle disappears; the next press
    // turns wrapping on again if its mode needs it.
    dragging_ = false;
    cursorWrap_ = false;
    if (manager_ != nullptr)
        manager_->redraw(false);
    update();
}
