// The pages of the environment settings sheet: their controls, their
// enabling rules and the exchange of their values.

#include "app/QxEnvSheetPages.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxColorFrameCtrl.h"
#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"

#include <QAbstractSlider>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <charconv>

namespace {

// Sets the control id as object name and returns the same pointer, so a control is built, named
// and stored in one expression. QxEnvColorPage::swatch finds its controls by this name, so ids
// must stay unique within that page.
template <typename W> W* named(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// The minimum is switched on in each case, the maximum only with bounded: integerEdit(this, 1658,
// 1) asks for 1 or more with no upper limit, integerEdit(this, 2076, 1, 20, true) for 1 to 20.
Qx3DViewInputEdit* integerEdit(QWidget* parent, int id, int minimum, int maximum = 0,
                               bool bounded = false) {
    auto* edit = named(new Qx3DViewInputEdit(parent), id);
    edit->valueKind = QxInputEdit::NonNegativeInteger;
    edit->hasMinimum = true;
    edit->intMinimum = minimum;
    edit->hasMaximum = bounded;
    edit->intMaximum = maximum;
    return edit;
}

// Narrows to float first, the type of the settings fields, so to_chars gives the shortest text
// that reads back as the same float: 0.10000000149011612 shows as 0.1. to_chars writes no
// terminating zero, hence the length taken from the end pointer.
QString numberText(double value) {
    std::array<char, 32> buffer{};
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<float>(value)).ptr;
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

bool readNumber(const QLineEdit* edit, float& out) {
    bool ok = false;
    const double value = edit->text().trimmed().toDouble(&ok);
    if (ok)
        out = static_cast<float>(value);
    return ok;
}

// Text that is not an integer, empty text included, reads as 0 with no sign of the failure.
// QxEnvDrawPage::validate calls toInt with its own flag because it has to tell the two apart.
int readInt(const QLineEdit* edit) {
    return edit->text().trimmed().toInt();
}

// Red is in the low byte, the reverse of Qt's QRgb, so the channels are picked apart by hand:
// 0x00FF8040 becomes red 64, green 128, blue 255. The top byte is ignored.
QColor toColor(std::uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xff), static_cast<int>((rgb >> 8) & 0xff),
                  static_cast<int>((rgb >> 16) & 0xff));
}

// Inverse of toColor for the low 24 bits. Alpha is dropped and the top byte comes out 0.
std::uint32_t toRgb(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) |
           (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
}

// The layout is made without a parent; the page's addLayout call takes ownership. The trailing
// stretch keeps the widgets at the left when the page widens.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
    return layout;
}

QLabel* label(QWidget* parent, const char16_t* text, int id = -1) {
    auto* l = new QLabel(QString::fromUtf16(text), parent);
    if (id >= 0)
        l->setObjectName(QString::number(id));
    return l;
}

} // namespace

// ---- Save ------------------------------------------------------------------

QxEnvSavePage::QxEnvSavePage(QWidget* parent) : QxEnvPage(parent) {
    enabled = named(new QCheckBox(QStringLiteral("自動保存を行う"), this), 1655);
    interval = integerEdit(this, 1658, 1);
    fileNumber = integerEdit(this, 1908, 1);
    QLabel* intervalLabel = label(this, u"時間間隔：", 1902);
    QLabel* minutes = label(this, u"分", 1903);
    QLabel* countLabel = label(this, u"保存ファイルの個数：", 1906);
    QLabel* namePrefix = label(this, u"ファイル名~", 1907);
    QLabel* nameSuffix = label(this, u".kmeまで", 1909);
    dependents = {intervalLabel, minutes, interval, countLabel, namePrefix, nameSuffix, fileNumber};

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(enabled);
    layout->addLayout(row({intervalLabel, interval, minutes}));
    layout->addLayout(row({countLabel, namePrefix, fileNumber, nameSuffix}));
    layout->addStretch(1);
    // setChecked does not emit clicked, so load has to call updateEnabling itself.
    connect(enabled, &QCheckBox::clicked, this, [this] { updateEnabling(); });
}

void QxEnvSavePage::updateEnabling() {
    for (QWidget* widget : dependents)
        widget->setEnabled(enabled->isChecked());
}

void QxEnvSavePage::load(const QxEnvSettingsValues& v) {
    enabled->setChecked(v.autoSaveEnabled == 1);
    interval->setText(QString::number(v.autoSaveInterval));
    fileNumber->setText(QString::number(v.autoSaveFileNumber));
    updateEnabling();
}

// The numbers are read even while their edits are disabled, so switching auto-save off does not
// lose the interval and the file count.
void QxEnvSavePage::store(QxEnvSettingsValues& v) const {
    v.autoSaveEnabled = enabled->isChecked() ? 1 : 0;
    v.autoSaveInterval = readInt(interval);
    v.autoSaveFileNumber = readInt(fileNumber);
}

// ---- Edit history --------------------------------------------------------------

QxEnvEditPage::QxEnvEditPage(QWidget* parent) : QxEnvPage(parent) {
    // Both buttons have the page as parent, so Qt's auto-exclusive rule pairs them without a
    // button group.
    unlimited = named(new QRadioButton(QStringLiteral("編集履歴をすべて保持"), this), 1910);
    limited = named(new QRadioButton(QStringLiteral("指定の回数だけ保持"), this), 1911);
    count = named(new Qx3DViewInputEdit(this), 1914);
    count->valueKind = QxInputEdit::NonNegativeInteger;
    QLabel* countLabel = label(this, u"回数：", 1912);
    QLabel* times = label(this, u"回", 1913);
    dependents = {countLabel, count, times};

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(unlimited);
    layout->addWidget(limited);
    layout->addLayout(row({countLabel, count, times}));
    layout->addStretch(1);
    // clicked comes from the pressed button alone, so both are connected to catch a switch in
    // either direction.
    connect(unlimited, &QRadioButton::clicked, this, [this] { updateEnabling(); });
    connect(limited, &QRadioButton::clicked, this, [this] { updateEnabling(); });
}

void QxEnvEditPage::updateEnabling() {
    for (QWidget* widget : dependents)
        widget->setEnabled(limited->isChecked());
}

// Checking one button unchecks the other, so one call sets the pair. The count is filled in even
// for an unlimited history, ready for the user to switch over.
void QxEnvEditPage::load(const QxEnvSettingsValues& v) {
    (v.limitUndoHistory != 0 ? limited : unlimited)->setChecked(true);
    count->setText(QString::number(v.maxUndoRecords));
    updateEnabling();
}

// The state of limited alone decides the flag. The count is stored in both cases, so choosing
// unlimited does not discard it.
void QxEnvEditPage::store(QxEnvSettingsValues& v) const {
    v.limitUndoHistory = limited->isChecked() ? 1 : 0;
    v.maxUndoRecords = readInt(count);
}

// ---- Display -------------------------------------------------------------------

QxEnvDrawPage::QxEnvDrawPage(bool multiSampleAvailable, QWidget* parent) : QxEnvPage(parent) {
    pointRect = named(new QCheckBox(QStringLiteral("四角形で表示"), this), 2074);
    pointSize = integerEdit(this, 2076, 1, 20, true);
    pointSlider = named(new QSlider(Qt::Horizontal, this), 2077);
    // The slider covers 1 to 10 while the edit is given a maximum of 20, so the edit holds the
    // real size and the slider follows it within its own range.
    pointSlider->setRange(1, 10);
    arcAngle = integerEdit(this, 2108, 1, 180, true);
    controlPointSize = integerEdit(this, 1661, 1, 15, true);
    controlPointCube = named(new QCheckBox(QStringLiteral("立方体で表示"), this), 1775);
    controlPointThisSide = named(new QCheckBox(QStringLiteral("常に手前に表示"), this), 1776);
    jointThisSide = named(new QCheckBox(QStringLiteral("常に手前に表示"), this), 1779);
    updateAfterMoving = named(new QCheckBox(QStringLiteral("移動終了時に更新"), this), 2127);
    multiSample = named(new QCheckBox(QStringLiteral("編集画面の描画品質の向上"), this), 2229);
    doubleBuffer = named(
        new QCheckBox(QStringLiteral("ダブルバッファを使用（本ソフトウェアの再起動が必要です。）"),
                      this),
        1842);
    // Hidden, but still loaded and stored, so a setting of 0 or 1 passes through the sheet
    // unchanged.
    doubleBuffer->hide();
    QLabel* note =
        label(this,
              multiSampleAvailable ? u"KalvenModellerの再起動が必要です。また、\nマルチスレッド描画"
                                     u"の表示がおかしくなることがあります。"
                                   : u"このコンピューターでは、描画品質を上げることは出来ません。",
              2230);
    // Disabling the box leaves its check mark alone: load still sets it and store writes it back,
    // so the setting survives where multisampling is not available.
    multiSample->setEnabled(multiSampleAvailable);

    auto* points = new QGroupBox(QStringLiteral("点"), this);
    auto* pointsLayout = new QVBoxLayout(points);
    pointsLayout->addWidget(pointRect);
    pointsLayout->addLayout(row({label(points, u"表示の大きさ："), pointSize, pointSlider}));
    auto* arcs = new QGroupBox(QStringLiteral("円弧"), this);
    auto* arcsLayout = new QVBoxLayout(arcs);
    arcsLayout->addLayout(row({label(arcs, u"表示時の分割角度："), arcAngle, label(arcs, u"度")}));
    auto* handles = new QGroupBox(QStringLiteral("制御点"), this);
    auto* handlesLayout = new QVBoxLayout(handles);
    handlesLayout->addLayout(row({label(handles, u"表示の大きさ："), controlPointSize}));
    handlesLayout->addWidget(controlPointCube);
    handlesLayout->addWidget(controlPointThisSide);
    auto* joints = new QGroupBox(QStringLiteral("関節"), this);
    (new QVBoxLayout(joints))->addWidget(jointThisSide);
    auto* moving = new QGroupBox(QStringLiteral("形状移動時の更新"), this);
    (new QVBoxLayout(moving))->addWidget(updateAfterMoving);

    auto* layout = new QGridLayout(this);
    layout->addWidget(points, 0, 0);
    layout->addWidget(arcs, 1, 0);
    layout->addWidget(handles, 0, 1);
    layout->addWidget(joints, 1, 1);
    layout->addWidget(moving, 2, 0);
    layout->addWidget(multiSample, 3, 0, 1, 2);
    layout->addWidget(note, 4, 0, 1, 2);
    layout->addWidget(doubleBuffer, 5, 0, 1, 2);
    layout->setRowStretch(6, 1);

    // actionTriggered is not emitted by setValue, so load can place the slider without touching
    // the edit. With valueChanged, loading a size of 15 could move the slider to 10 and overwrite
    // the 15.
    connect(pointSlider, &QAbstractSlider::actionTriggered, this,
            [this](int action) { onSliderAction(action); });
}

// Steps start from the number in the edit, not from the slider, since the edit can hold more than
// the slider shows. A page step counts as 1, like a single step. From 15 a step down leaves 14 in
// the edit and the slider at 10; an empty edit reads as 0, so a step either way gives 1.
void QxEnvDrawPage::onSliderAction(int action) {
    int value = readInt(pointSize);
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub:
        value = std::max(value - 1, 1);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd:
        value = std::min(value + 1, 10);
        break;
    case QAbstractSlider::SliderMove:
    case QAbstractSlider::SliderToMinimum:
    case QAbstractSlider::SliderToMaximum:
        // For a drag or a jump to an end, Qt has already put the new position in sliderPosition,
        // while value() may still be the old one.
        value = pointSlider->sliderPosition();
        break;
    default:
        return;
    }
    // The slider is given the value before it takes its own step.
    pointSlider->setSliderPosition(std::clamp(value, 1, 10));
    pointSize->setText(QString::number(value));
}

void QxEnvDrawPage::load(const QxEnvSettingsValues& v) {
    pointRect->setChecked(v.pointRect == 1);
    pointSize->setText(QString::number(v.pointSize));
    // Clamped for the slider only: a size of 15 stays 15 in the edit and is stored back as 15 if
    // nobody changes it.
    pointSlider->setValue(std::clamp(v.pointSize, 1, 10));
    arcAngle->setText(QString::number(v.arcDivAngle));
    controlPointSize->setText(QString::number(v.controlPointSize));
    controlPointCube->setChecked(v.controlPointCube == 1);
    controlPointThisSide->setChecked(v.controlPointThisSide == 1);
    jointThisSide->setChecked(v.jointThisSide == 1);
    updateAfterMoving->setChecked(v.drawFigureUpdateAfterMoving == 1);
    multiSample->setChecked(v.multiSample == 1);
    doubleBuffer->setChecked(v.doubleBuffer == 1);
}

void QxEnvDrawPage::store(QxEnvSettingsValues& v) const {
    v.pointRect = pointRect->isChecked() ? 1 : 0;
    v.pointSize = readInt(pointSize);
    v.arcDivAngle = readInt(arcAngle);
    v.controlPointSize = readInt(controlPointSize);
    v.controlPointCube = controlPointCube->isChecked() ? 1 : 0;
    v.controlPointThisSide = controlPointThisSide->isChecked() ? 1 : 0;
    v.jointThisSide = jointThisSide->isChecked() ? 1 : 0;
    v.drawFigureUpdateAfterMoving = updateAfterMoving->isChecked() ? 1 : 0;
    v.multiSample = multiSample->isChecked() ? 1 : 0;
    v.doubleBuffer = doubleBuffer->isChecked() ? 1 : 0;
}

// The bounds repeat the 1 and 15 given to integerEdit for this control and must change with them.
// For abc the number message appears; 16 parses but gets the range message, and ok is cleared so
// that both refusals share the focus step.
bool QxEnvDrawPage::validate() {
    bool ok = false;
    const int size = controlPointSize->text().trimmed().toInt(&ok);
    if (!ok) {
        showDialogMessage(this, numberMessage());
    } else if (size < 1 || size > 15) {
        showDialogMessage(this, rangeMessage(1, 15));
        ok = false;
    }
    if (!ok) {
        controlPointSize->setFocus();
        controlPointSize->selectAll();
    }
    return ok;
}

// ---- Initial state ---------------------------------------------------------------

QxEnvInitPage::QxEnvInitPage(Sources given, QWidget* parent)
    : QxEnvPage(parent), sources(std::move(given)) {
    // Each id list runs X, Y, Z, matching the index k below and the three-element arrays of the
    // settings struct.
    const std::array<int, 3> minimalIds{1056, 1058, 1060};
    const std::array<int, 3> maximalIds{1062, 1064, 1066};
    const std::array<int, 3> centerIds{1827, 1828, 1829};
    const std::array<int, 3> sizeIds{1830, 1831, 1832};
    auto* area = new QGroupBox(QStringLiteral("描画範囲"), this);
    auto* cursor = new QGroupBox(QStringLiteral("三次元カーソル"), this);
    auto* areaLayout = new QGridLayout(area);
    auto* cursorLayout = new QGridLayout(cursor);
    const char16_t* axes[3] = {u"X", u"Y", u"Z"};
    for (int k = 0; k < 3; ++k) {
        areaLayout->addWidget(label(area, axes[k]), 0, k + 1);
        cursorLayout->addWidget(label(cursor, axes[k]), 0, k + 1);
        areaMinimal[k] = named(new QLineEdit(area), minimalIds[k]);
        areaMaximal[k] = named(new QLineEdit(area), maximalIds[k]);
        cursorCenter[k] = named(new Qx3DViewInputEdit(cursor), centerIds[k]);
        cursorSize[k] = named(new Qx3DViewInputEdit(cursor), sizeIds[k]);
        cursorCenter[k]->valueKind = QxInputEdit::Real;
        cursorSize[k]->valueKind = QxInputEdit::Real;
        areaLayout->addWidget(areaMinimal[k], 1, k + 1);
        areaLayout->addWidget(areaMaximal[k], 2, k + 1);
        cursorLayout->addWidget(cursorCenter[k], 1, k + 1);
        cursorLayout->addWidget(cursorSize[k], 2, k + 1);
    }
    areaLayout->addWidget(label(area, u"最小"), 1, 0);
    areaLayout->addWidget(label(area, u"最大"), 2, 0);
    cursorLayout->addWidget(label(cursor, u"中心位置"), 1, 0);
    cursorLayout->addWidget(label(cursor, u"大きさ"), 2, 0);
    auto* areaNow = named(new QPushButton(QStringLiteral("現在の状態"), area), 1825);
    auto* cursorNow = named(new QPushButton(QStringLiteral("現在の状態"), cursor), 1826);
    areaLayout->addWidget(areaNow, 3, 3);
    cursorLayout->addWidget(cursorNow, 3, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(area);
    layout->addWidget(cursor);
    layout->addStretch(1);

    connect(areaNow, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function would throw, so a page built without this source ignores
        // the button.
        if (!sources.drawingArea)
            return;
        // Zeroed because a source may return without writing, as the sheet's does when there is no
        // main view; the fields then show 0.
        double box[6] = {0, 0, 0, 0, 0, 0};
        sources.drawingArea(box);
        for (int k = 0; k < 3; ++k) {
            // The maximum comes first: for k = 1, box[1] is the maximum Y and box[4] the minimum
            // Y.
            areaMaximal[k]->setText(numberText(box[k]));
            areaMinimal[k]->setText(numberText(box[k + 3]));
        }
    });
    connect(cursorNow, &QPushButton::clicked, this, [this] {
        if (!sources.cursor)
            return;
        double centre[3] = {0, 0, 0};
        double size[3] = {0, 0, 0};
        sources.cursor(centre, size);
        for (int k = 0; k < 3; ++k) {
            // Only the edits are filled; the settings follow when the sheet stores its pages.
            cursorCenter[k]->setText(numberText(centre[k]));
            cursorSize[k]->setText(numberText(size[k]));
        }
    });
}

void QxEnvInitPage::load(const QxEnvSettingsValues& v) {
    for (int k = 0; k < 3; ++k) {
        areaMinimal[k]->setText(numberText(v.drawingAreaMinimal[k]));
        areaMaximal[k]->setText(numberText(v.drawingAreaMaximal[k]));
        cursorCenter[k]->setText(numberText(v.initialCursorCenter[k]));
        cursorSize[k]->setText(numberText(v.initialCursorSize[k]));
    }
}

// The result of readNumber is not looked at: a field that does not parse leaves what v already
// holds, which the sheet seeds from the values it was given. A cursor centre loaded as 2.5 whose
// text is now abc is stored as 2.5.
void QxEnvInitPage::store(QxEnvSettingsValues& v) const {
    for (int k = 0; k < 3; ++k) {
        readNumber(areaMinimal[k], v.drawingAreaMinimal[k]);
        readNumber(areaMaximal[k], v.drawingAreaMaximal[k]);
        readNumber(cursorCenter[k], v.initialCursorCenter[k]);
        readNumber(cursorSize[k], v.initialCursorSize[k]);
    }
}

// Goes through the minimum X, Y, Z, then the maximum, and stops at the first field that does not
// parse, so one message appears and the focus lands on that field. The parsed number is thrown
// away, as store reads the text again.
bool QxEnvInitPage::validate() {
    for (auto* fields : {&areaMinimal, &areaMaximal}) {
        for (QLineEdit* field : *fields) {
            float value = 0;
            if (!readNumber(field, value)) {
                showDialogMessage(this, numberMessage());
                field->setFocus();
                field->selectAll();
                return false;
            }
        }
    }
    return true;
}

// ---- Colours -------------------------------------------------------------------

namespace {

// Ties a control id and a caption to the settings field they edit, through a pointer to member.
// The constructor, load and store walk the same table, so a new colour needs just a row here and
// its field in the struct.
struct ColorRow {
    int id;
    const char16_t* text;
    std::uint32_t QxEnvSettingsValues::*value;
};

constexpr ColorRow colorRows[] = {
    {1650, u"選択された図形：", &QxEnvSettingsValues::selectionColor},
    {1651, u"部分選択された図形：", &QxEnvSettingsValues::partSelectionColor},
    {1652, u"制御点：", &QxEnvSettingsValues::controlPointColor},
    {1653, u"選択された制御点：", &QxEnvSettingsValues::selectedControlPointColor},
    {1662, u"図形の枠：", &QxEnvSettingsValues::figureFrameColor},
    {1665, u"描画平面：", &QxEnvSettingsValues::drawingPlaneColor},
    {1656, u"ウインドウのＸ：", &QxEnvSettingsValues::axisColorX},
    {1657, u"ウインドウのＹ：", &QxEnvSettingsValues::axisColorY},
    {1659, u"ウインドウのＺ：", &QxEnvSettingsValues::axisColorZ},
    {1654, u"レンダリング範囲：", &QxEnvSettingsValues::renderingRectColor},
    {1663, u"関節：", &QxEnvSettingsValues::jointColor},
    {1664, u"アニメーションで移動する制御点：", &QxEnvSettingsValues::controlPointAnimationColor},
};

} // namespace

QxEnvColorPage::QxEnvColorPage(QWidget* parent) : QxEnvPage(parent) {
    auto* layout = new QGridLayout(this);
    int line = 0;
    for (const ColorRow& r : colorRows) {
        auto* swatchCtrl = named(new QxColorFrameCtrl(this), r.id);
        swatchCtrl->setMinimumSize(40, 16);
        layout->addWidget(label(this, r.text), line, 0);
        layout->addWidget(swatchCtrl, line, 1);
        ++line;
    }
    // line is now one past the last colour, so an empty row takes the spare height and the colours
    // stay at the top.
    layout->setRowStretch(line, 1);
}

// The lookup gives null for an id without a control. load and store use the result unchecked,
// which holds because they pass ids from colorRows and the constructor made a control for each
// row.
QxColorFrameCtrl* QxEnvColorPage::swatch(int id) const {
    return findChild<QxColorFrameCtrl*>(QString::number(id));
}

void QxEnvColorPage::load(const QxEnvSettingsValues& v) {
    // The member pointer picks the field: for id 1650, v.*r.value is v.selectionColor.
    for (const ColorRow& r : colorRows)
        swatch(r.id)->setColor(toColor(v.*r.value));
}

void QxEnvColorPage::store(QxEnvSettingsValues& v) const {
    for (const ColorRow& r : colorRows)
        v.*r.value = toRgb(swatch(r.id)->color());
}

// ---- Window --------------------------------------------------------------------

QxEnvWndPage::QxEnvWndPage(QWidget* parent) : QxEnvPage(parent) {
    field = named(new Qx3DViewInputEdit(this), 1195);
    field->valueKind = QxInputEdit::NonNegativeInteger;
    // With typing off, the number changes through showValue alone and store never has to parse the
    // text.
    field->setReadOnly(true);
    // The up-down control: only its arrows are used; up adds 1.
    upDown = named(new QSpinBox(this), 1771);
    // One step wider than 1 to 10 at each end, so a step past a limit still emits valueChanged and
    // is clamped in the slot: 10 steps to 11, then showValue(10) puts the control back to 10.
    upDown->setRange(0, 11);
    upDown->setFixedWidth(upDown->sizeHint().height());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row({label(this, u"ミニ3D画面の最大表示数："), field, upDown}));
    layout->addStretch(1);
    connect(upDown, &QSpinBox::valueChanged, this,
            [this](int stepped) { showValue(std::clamp(stepped, 1, 10)); });
}

// Sets the stored number, its text and the spin box together, so the next arrow step starts from
// the number shown.
void QxEnvWndPage::showValue(int shown) {
    value = shown;
    field->setText(QString::number(value));
    if (upDown->value() != value) {
        // Without the block, correcting the spin box would emit valueChanged and enter this method
        // again from within itself.
        const QSignalBlocker block(upDown);
        upDown->setValue(value);
    }
}

void QxEnvWndPage::load(const QxEnvSettingsValues& v) {
    // Passed on as it is: the clamp to 1 to 10 belongs to the arrow steps, not to loading.
    showValue(v.maxCameraWindows);
}

void QxEnvWndPage::store(QxEnvSettingsValues& v) const {
    v.maxCameraWindows = value;
}

// ---- Mouse ---------------------------------------------------------------------

QxEnvMousePage::QxEnvMousePage(QWidget* parent) : QxEnvPage(parent) {
    // The group box is the parent of both radio buttons, which makes them an exclusive pair.
    auto* group = new QGroupBox(QStringLiteral("視線方向の回転"), this);
    twoAxes = named(new QRadioButton(QStringLiteral("2軸回転（傾きなし）"), group), 1469);
    freeRotation = named(new QRadioButton(QStringLiteral("自由回転"), group), 1301);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(twoAxes);
    groupLayout->addWidget(freeRotation);
    exchangeButtons =
        named(new QCheckBox(QStringLiteral("中ボタンと右ボタンの機能を交換"), this), 2293);
    reverseWheel = named(new QCheckBox(QStringLiteral("ホイールの拡大/縮小を反転"), this), 2345);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(exchangeButtons);
    layout->addWidget(reverseWheel);
    layout->addStretch(1);
}

// Mode 1 selects free rotation. Other values fall to the two-axis button, and store then writes 0
// for them.
void QxEnvMousePage::load(const QxEnvSettingsValues& v) {
    (v.eyeRotationMode == 1 ? freeRotation : twoAxes)->setChecked(true);
    exchangeButtons->setChecked(v.exchangeRightAndMiddleButton == 1);
    reverseWheel->setChecked(v.reverseWheelZoom == 1);
}

void QxEnvMousePage::store(QxEnvSettingsValues& v) const {
    v.eyeRotationMode = freeRotation->isChecked() ? 1 : 0;
    v.exchangeRightAndMiddleButton = exchangeButtons->isChecked() ? 1 : 0;
    v.reverseWheelZoom = reverseWheel->isChecked() ? 1 : 0;
}
