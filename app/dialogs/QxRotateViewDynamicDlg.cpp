/*
 * Holds three view angles in degrees and offers several ways to change them: preset buttons,
 * scroll bars, edit boxes and dragging with the mouse. Each of these handlers changes angleX_,
 * angleY_ and angleZ_, then calls refresh() to bring the controls and the picture into line and
 * apply() to pass the angles to the view manager. In the other direction setAngles() takes angles
 * from outside and only refreshes, so showing a view's angles does not turn the views again. A
 * drag also keeps its start point, its last point and a count of cursor jumps from one screen edge
 * to the other.
 */
#include "app/dialogs/QxRotateViewDynamicDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "document/CMy3DViewDoc.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCameraNavigation.h"

#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

#include <charconv>
#include <cmath>

namespace {

// One preset button: its control id and the angles about X, Y and Z in degrees.
struct Preset {
    int id;
    float x, y, z;
};

// The order here sets both the caption and the place of a button, seven to a row: id 1500 has
// index 6, so it reads "7" and ends the first row, and 1501 starts the second. The ids have gaps,
// so onPreset searches for the id instead of computing an index.
constexpr std::array<Preset, 14> presets = {{
    {1493, 0, 0, 0},       {1494, 0, 0, 90},       {1495, 0, -90, -90},  {1496, 0, 0, 180},
    {1497, 0, 0, -90},     {1498, 0, 90, 90},      {1500, 0, -45, 45},   {1501, 0, -45, -45},
    {1504, 0, -45, 135},   {1506, 0, -45, -135},   {1509, 0, 135, -135}, {1511, 0, 135, 135},
    {1513, 0, 135, -45},   {1515, 0, 135, 45},
}};

// Gives the shortest text that reads back as the same float, whatever the locale: 45.0f becomes
// "45". to_chars writes no terminating zero, so the length comes from the returned pointer.
QString angleText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

// Translates Qt's slider actions into the codes of the angle rules. Actions without a counterpart,
// such as a jump to either end of the bar, become other, which the handlers ignore.
QxViewAngleRules::ScrollCode scrollCode(int action) {
    using Code = QxViewAngleRules::ScrollCode;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return Code::lineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return Code::lineDown;
    case QAbstractSlider::SliderPageStepSub:
        return Code::pageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return Code::pageDown;
    case QAbstractSlider::SliderMove:
        return Code::thumbTrack;
    default:
        return Code::other;
    }
}

} // namespace

QxRotateViewDynamicDlg::QxRotateViewDynamicDlg(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QString::fromUtf16(u"視点の角度"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);

    // Bar 0 (X) at the right, bar 1 (Y) at the left, bar 2 (Z) at the bottom.
    const std::array<int, 3> barIds = {1490, 1489, 1491};
    for (int i = 0; i < 3; ++i) {
        auto* bar = new QScrollBar(i == 2 ? Qt::Horizontal : Qt::Vertical, this);
        bar->setObjectName(QString::number(barIds[static_cast<std::size_t>(i)]));
        bar->setRange(-180, 180);
        bar->setPageStep(10);
        // actionTriggered comes from user actions and not from setValue, so refresh() cannot start
        // this handler again. Qt has already moved sliderPosition when it emits the signal, which
        // makes it the right track position for a thumb drag.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, i, bar](int action) {
            const QxViewAngleRules::ScrollCode code = scrollCode(action);
            if (code != QxViewAngleRules::ScrollCode::other)
                onScroll(i, code, bar->sliderPosition());
        });
        bars_[static_cast<std::size_t>(i)] = bar;
    }
    picture_ = new QWidget(this);
    picture_->setObjectName(QStringLiteral("1000"));
    // This widget only reserves the space: the window itself paints the axes there, in paintEvent.
    // Letting the mouse through makes a press on the picture reach the window's own drag handlers.
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture_->setMinimumSize(80, 80);
    grid->addWidget(bars_[1], 0, 0);
    grid->addWidget(picture_, 0, 1);
    grid->addWidget(bars_[0], 0, 2);
    grid->addWidget(bars_[2], 1, 1);

    auto* edits = new QHBoxLayout();
    const std::array<int, 3> editIds = {1020, 1022, 1024};
    const std::array<int, 3> labelIds = {1473, 1474, 1475};
    const std::array<const char16_t*, 3> labels = {u"Ｘ軸", u"Ｙ軸", u"Ｚ軸"};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf16(labels[i]), this);
        label->setObjectName(QString::number(labelIds[i]));
        auto* editBox = new Qx3DViewInputEdit(this);
        editBox->setObjectName(QString::number(editIds[i]));
        editBox->setMaximumWidth(60);
        connect(editBox, &QLineEdit::editingFinished, this,
                [this, i] { onEditFinished(static_cast<int>(i)); });
        edits_[i] = editBox;
        edits->addWidget(label);
        edits->addWidget(editBox);
    }
    grid->addLayout(edits, 2, 0, 1, 3);

    auto* buttons = new QGridLayout();
    buttons->setSpacing(1);
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const Preset& preset = presets[i];
        auto* button = new QToolButton(this);
        button->setObjectName(QString::number(preset.id));
        button->setText(QString::number(i + 1));
        button->setToolTip(QStringLiteral("%1, %2, %3")
                               .arg(angleText(preset.x), angleText(preset.y), angleText(preset.z)));
        connect(button, &QToolButton::clicked, this, [this, id = preset.id] { onPreset(id); });
        buttons->addWidget(button, static_cast<int>(i / 7), static_cast<int>(i % 7));
    }
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);
    refresh();
    // An explicitly hidden child stays hidden when its parent is shown, so the window waits until
    // something shows it.
    hide();
}

// Null unbinds the window; its controls then still change the angles, but no view follows. Without
// a main view the present angles stay.
void QxRotateViewDynamicDlg::setViewManager(Qx3DViewManager* manager) {
    manager_ = manager;
    if (manager_ == nullptr)
        return;
    if (const Qx3DView* view = manager_->getMainView(); view != nullptr)
        setAngles(view->viewAngle1, view->viewAngle2, view->viewAngle3);
}

// All three values are tested before the first is stored, so one bad value leaves the angles
// untouched and returns false. The test is written as a negated range so that NaN fails it too.
bool QxRotateViewDynamicDlg::setAngles(double angle1, double angle2, double angle3) {
    for (double value : {angle1, angle2, angle3}) {
        if (!(value >= -180.0 && value <= 180.0))
            return false;
    }
    angleX_ = static_cast<float>(angle1);
    angleY_ = static_cast<float>(angle2);
    angleZ_ = static_cast<float>(angle3);
    refresh();
    return true;
}

// An index other than 0 or 1 gives Z, so the callers check the range first.
float& QxRotateViewDynamicDlg::angle(int index) {
    return index == 0 ? angleX_ : index == 1 ? angleY_ : angleZ_;
}

void QxRotateViewDynamicDlg::onPreset(int controlId) {
    for (const Preset& preset : presets) {
        if (preset.id != controlId)
            continue;
        angleX_ = preset.x;
        angleY_ = preset.y;
        angleZ_ = preset.z;
        refresh();
        apply();
        return;
    }
}

void QxRotateViewDynamicDlg::onScroll(int bar, QxViewAngleRules::ScrollCode code,
                                      int trackPosition) {
    if (bar < 0 || bar > 2 || code == QxViewAngleRules::ScrollCode::other)
        return;
    float& value = angle(bar);
    // Bar positions run against the angles, so the sign is turned here and turned back on the next
    // line. The cast drops the fraction: an angle of 45.5 starts the step from position -45.
    const int position = -static_cast<int>(value);
    value = static_cast<float>(-QxViewAngleRules::scrollPosition(position, code, trackPosition));
    refresh();
    apply();
}

void QxRotateViewDynamicDlg::onEditFinished(int editIndex) {
    if (editIndex < 0 || editIndex > 2)
        return;
    const QByteArray text = edits_[static_cast<std::size_t>(editIndex)]->text().trimmed().toLatin1();
    double typed = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), typed);
    // The whole text must be a number: "12a" stops early and is refused, and isfinite keeps out
    // "inf" and "nan", which from_chars would accept. On a refusal the angle stays, and refresh()
    // puts its text back into the box.
    if (result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(typed))
        angle(editIndex) = static_cast<float>(QxViewAngleRules::wrapTypedAngle(typed));
    refresh();
    apply();
}

void QxRotateViewDynamicDlg::refresh() {
    for (int i = 0; i < 3; ++i) {
        QScrollBar* bar = bars_[static_cast<std::size_t>(i)];
        const QSignalBlocker blocker(bar);
        // A bar holds whole degrees while the box shows the full value: 12.7 puts the bar at -12
        // and the text at "12.7". The float members, not the controls, are therefore the true
        // state.
        bar->setValue(-static_cast<int>(angle(i)));
        edits_[static_cast<std::size_t>(i)]->setText(angleText(angle(i)));
    }
    update();
}

void QxRotateViewDynamicDlg::apply() {
    if (manager_ != nullptr)
        manager_->set3DViewAngles(angleX_, angleY_, angleZ_, true);
}

QRect QxRotateViewDynamicDlg::pictureRect() const {
    return picture_->geometry();
}

void QxRotateViewDynamicDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect area = pictureRect();
    painter.fillRect(area, palette().color(QPalette::Button));
    QxViewAngleRules::AxisLine lines[3];
    // The rules return the line ends and label places as offsets from the centre of the picture,
    // so the centre is added when they are drawn.
    QxViewAngleRules::axisPicture({angleX_, angleY_, angleZ_}, area.width(), area.height(), lines);
    const QPoint centre(area.x() + area.width() / 2, area.y() + area.height() / 2);
    QFont labelFont = font();
    labelFont.setPointSizeF(labelFont.pointSizeF() * 0.8);
    painter.setFont(labelFont);
    const std::array<QColor, 3> colours = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
    const std::array<QString, 3> names = {QStringLiteral("X"), QStringLiteral("Y"),
                                          QStringLiteral("Z")};
    for (std::size_t i = 0; i < 3; ++i) {
        const QxViewAngleRules::AxisLine& line = lines[i];
        painter.setPen(QPen(colours[i], 1, line.dotted ? Qt::DotLine : Qt::SolidLine));
        painter.drawLine(centre, centre + QPoint(line.dx, line.dy));
        painter.setPen(palette().color(QPalette::WindowText));
        const QPoint label = centre + QPoint(static_cast<int>(line.labelX),
                                             static_cast<int>(line.labelY));
        painter.drawText(QRect(label, QSize(40, 40)), Qt::AlignLeft | Qt::AlignTop, names[i]);
    }
}

void QxRotateViewDynamicDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    (event->button() == Qt::LeftButton ? leftDragging_ : rightDragging_) = true;
    // The two points serve the two ways of turning: the turntable measures from press_, the
    // trackball from previous_, which moves on with each event.
    press_ = previous_ = event->position().toPoint();
    zAtPress_ = angleZ_;
    yAtPress_ = angleY_;
    dragging_ = true;
    // Cursor jumps are counted afresh for each drag.
    wrapX_ = wrapY_ = 0;
    // Qt keeps the moves coming to the pressed window until the release.
}

// Undoes the jumps made by keepCursorOnScreen, so that a drag sees one unbroken path. On a screen
// 1920 wide, a cursor at 1919 is put at 3 and wrapX_ becomes 1; the next position is then 3 + 1920
// = 1923, just beyond where it left.
QPoint QxRotateViewDynamicDlg::wrappedPosition(const QPoint& position) const {
    const QScreen* screen = this->screen() != nullptr ? this->screen()
                                                      : QGuiApplication::primaryScreen();
    const QSize size = screen != nullptr ? screen->geometry().size() : QSize();
    return position + QPoint(wrapX_ * size.width(), wrapY_ * size.height());
}

void QxRotateViewDynamicDlg::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || (!leftDragging_ && !rightDragging_))
        return;
    const QPoint position = wrappedPosition(event->position().toPoint());
    const bool turntable = manager_ == nullptr || manager_->getRotateEyeDirection() == 0;
    if (leftDragging_ && turntable) {
        // The angles about Y and Z are those at the press, matching the full distance from press_
        // that is passed along. Using the current ones would add the same movement again at every
        // event.
        const QxViewAngleRules::Angles turned = QxViewAngleRules::turntableDrag(
            {angleX_, yAtPress_, zAtPress_}, press_.x(), press_.y(), position.x(), position.y());
        angleX_ = static_cast<float>(turned.x);
        angleY_ = static_cast<float>(turned.y);
        angleZ_ = static_cast<float>(turned.z);
    } else if (manager_ != nullptr && manager_->getMainView() != nullptr) {
        // The right button comes here in either mode, and the left one when the turntable is off.
        // Each call turns by the movement since the last event, starting from the current angles;
        // if the step fails they stay as they were. Without a document the axis conversion stays
        // empty.
        const QxCamera& camera = manager_->getMainView()->camera();
        QxNavigation::AxisConversion toViewAxes;
        if (const CMy3DViewDoc* document = manager_->document(); document != nullptr)
            toViewAxes = [document](const Qx3DPoint& v) { return document->worldToUcsVector(v); };
        QxNavigation::ViewAngles turned;
        if (QxNavigation::trackballStep(camera, {angleX_, angleY_, angleZ_},
                                        position.x() - previous_.x(), position.y() - previous_.y(),
                                        manager_->width(), manager_->height(), toViewAxes, turned)) {
            angleX_ = static_cast<float>(turned.first);
            angleY_ = static_cast<float>(turned.second);
            angleZ_ = static_cast<float>(turned.third);
        }
    }
    // The unwrapped position is kept, so a jump across the screen does not count as a huge step in
    // the next event.
    previous_ = position;
    refresh();
    apply();
    // Comes last because it may change the wrap counts, which must apply only to positions after
    // the jump.
    keepCursorOnScreen(event->globalPosition().toPoint());
}

void QxRotateViewDynamicDlg::keepCursorOnScreen(const QPoint& global) {
    const QScreen* screen = QGuiApplication::screenAt(global);
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    const int width = area.width();
    const int height = area.height();
    QPoint local = global - area.topLeft();
    bool jumped = false;
    if (local.x() < 1) {
        // The landing places, width - 2 on this side and 3 on the other, lie inside the limits
        // tested here, so on a screen of ordinary size a jump does not set off another one back.
        local.setX(width - 2);
        --wrapX_;
        jumped = true;
    } else if (local.x() > width - 2) {
        local.setX(3);
        ++wrapX_;
        jumped = true;
    }
    if (local.y() < 1) {
        local.setY(height - 2);
        --wrapY_;
        jumped = true;
    } else if (local.y() > height - 2) {
        local.setY(3);
        ++wrapY_;
        jumped = true;
    }
    if (jumped)
        QCursor::setPos(area.topLeft() + local);
}

// Releasing either button ends the whole drag: moves made with the other one still held are
// ignored until the next press.
void QxRotateViewDynamicDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        leftDragging_ = false;
    else if (event->button() == Qt::RightButton)
        rightDragging_ = false;
    else
        return;
    dragging_ = false;
}
