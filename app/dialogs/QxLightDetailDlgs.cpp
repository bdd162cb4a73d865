/*
 * Edits the finer settings of a light source in five modal dialogs that share one values object by
 * reference. Each constructor fills its controls from the values; each accept reads and checks its
 * fields into locals first and writes to the values only when all of them passed, so a refused or
 * cancelled dialog changes nothing. The runner at the end creates the dialog asked for and returns
 * true when it was accepted.
 */
#include "app/dialogs/QxLightDetailDlgs.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxStandardMessages.h"
#include "app/dialogs/QxDialogNumberFields.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "app/dialogs/QxMetaDialogParts.h" // metaScrollAction
#include "view/QxDialogMessage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

// Compared with the light's kindName as whole strings, so they have to match the names used there
// character by character.
const QString spotKindName = QStringLiteral("スポットライト");
const QString beamKindName = QStringLiteral("ビーム光源");

// The detail dialogs' edits show their text in the dialog's text colour.
void useDialogTextColour(QWidget* parent, Qx3DViewInputEdit* edit) {
    // The colour is taken from the parent's palette at the time of this call.
    edit->setTextColor(parent->palette().color(QPalette::WindowText));
}

Qx3DViewInputEdit* detailRealEdit(QWidget* parent, int id) {
    Qx3DViewInputEdit* edit = makeRealField(parent, id, QxInputEdit::NonNegativeReal);
    useDialogTextColour(parent, edit);
    return edit;
}

QCheckBox* detailCheck(QWidget* parent, int id, const QString& text, bool checked) {
    auto* check = new QCheckBox(text, parent);
    check->setObjectName(QString::number(id));
    check->setChecked(checked);
    return check;
}

// Six significant digits, as the float exchange shows them.
void showDetailReal(QLineEdit* edit, float value) {
    // to_chars ignores the locale and writes no terminating zero, so the length comes from
    // result.ptr. In the general format 0.1f gives "0.1" and 1234567 gives "1.23457e+06"; with six
    // digits the text fits well within 40 characters.
    char buffer[40];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    edit->setText(QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer)));
}

void showDetailInteger(QLineEdit* edit, long long value) {
    edit->setText(QString::number(value));
}

QLabel* detailLabel(QWidget* parent, const QString& text, int id = 0) {
    return makeFieldLabel(parent, text, id);
}

} // namespace

// ---- 240 -------------------------------------------------------------------------

QxLightAttenuationDlg::QxLightAttenuationDlg(QxLightPropertyValues& values, QWidget* parent)
    : QDialog(parent), values_(values) {
    setWindowTitle(QStringLiteral("光源の減衰の詳細"));
    const QString kind = QString::fromStdU16String(values.kindName);
    // Only these two kinds can use the fall-off from the centre; for other kinds its controls are
    // shown but disabled.
    spotKind_ = kind == spotKindName || kind == beamKindName;

    fallOff_ = detailCheck(this, 1281, QStringLiteral("中心からずれるに従って減衰"),
                           values.spotAttenuationEnabled != 0);
    fallOffNote_ = new QLabel(QStringLiteral("（スポットライトおよびビーム光源）"), this);
    fallOffNote_->setObjectName(QStringLiteral("1287"));
    startLabel_ = detailLabel(this, QStringLiteral("減衰の始まる割合："), 1516);
    start_ = detailRealEdit(this, 1518);
    start_->hasMinimum = true;
    start_->hasMaximum = true;
    start_->realMinimum = 0.0;
    start_->realMaximum = 100.0;
    percentSign_ = new QLabel(QStringLiteral("％"), this);
    percentSign_->setObjectName(QStringLiteral("1517"));
    // One whole percentage feeds both the field and the bar, so they agree when the dialog opens.
    barPosition_ = static_cast<int>(lightStartPercent(values.spotAttenuationStartRatio));
    showDetailInteger(start_, barPosition_);
    startBar_ = new QScrollBar(Qt::Horizontal, this);
    startBar_->setObjectName(QStringLiteral("1514"));
    startBar_->setRange(0, 100);
    startBar_->setSingleStep(1);
    startBar_->setPageStep(10);
    startBar_->setValue(barPosition_);
    connect(fallOff_, &QCheckBox::clicked, this, &QxLightAttenuationDlg::enableStart);
    // actionTriggered arrives after the slider position has moved but before the value follows, so
    // the handler can still replace the position.
    connect(startBar_, &QScrollBar::actionTriggered, this, &QxLightAttenuationDlg::scrollStart);

    auto* spotGroup = new QVBoxLayout;
    spotGroup->addWidget(fallOff_);
    spotGroup->addWidget(fallOffNote_);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(startLabel_);
    startRow->addWidget(start_);
    startRow->addWidget(percentSign_);
    spotGroup->addLayout(startRow);
    spotGroup->addWidget(startBar_);

    static const char16_t* const coefficientLabels[3] = {u"定数減衰：", u"一次減衰：",
                                                         u"二次減衰："};
    auto* distance = new QGroupBox(QStringLiteral("光の減衰の仕方"), this);
    auto* grid = new QGridLayout(distance);
    for (int i = 0; i < 3; ++i) {
        // The control ids follow the index: 1283 for the constant, 1284 for the linear and 1285
        // for the quadratic coefficient.
        coefficients_[i] = detailRealEdit(distance, 1283 + i);
        showDetailReal(coefficients_[i], static_cast<float>(values.attenuation[i]));
        grid->addWidget(detailLabel(distance, QString::fromStdU16String(coefficientLabels[i])), i,
                        0);
        grid->addWidget(coefficients_[i], i, 1);
    }
    auto* fields = new QVBoxLayout;
    fields->addLayout(spotGroup);
    fields->addWidget(distance);
    layOutBesideOkCancel(this, fields);

    // The distance coefficients are not touched here and stay editable for every kind of light.
    fallOff_->setEnabled(spotKind_);
    fallOffNote_->setEnabled(spotKind_);
    // Called once by hand, because setChecked does not emit clicked and the start controls would
    // otherwise ignore the initial state.
    enableStart();
}

void QxLightAttenuationDlg::enableStart() {
    // Both conditions are needed: a light of another kind may have the option set in its values,
    // yet its start controls must stay disabled.
    const bool on = spotKind_ && fallOff_->isChecked();
    startLabel_->setEnabled(on);
    start_->setEnabled(on);
    percentSign_->setEnabled(on);
    startBar_->setEnabled(on);
}

void QxLightAttenuationDlg::scrollStart(int sliderAction) {
    const QxScrollAction action = metaScrollAction(sliderAction);
    // Actions that are not mapped to a scroll step leave the position and the field alone.
    if (action == QxScrollAction::Other)
        return;
    // The new position is computed from the last one kept in barPosition_, with the slider's
    // current position passed along. It is then set on the bar and shown in the field, so the
    // three stay in step while scrolling.
    barPosition_ = scrolledSoftnessPosition(barPosition_, action, startBar_->sliderPosition());
    startBar_->setSliderPosition(barPosition_);
    showDetailInteger(start_, barPosition_);
}

void QxLightAttenuationDlg::accept() {
    long long percent = 0;
    // The percentage is read even while its field is disabled, so its text has to be valid for
    // every kind of light.
    if (!parseWholeDialogNumber(start_->text(), percent)) {
        refuseDialogField(this, start_, numberMessage());
        return;
    }
    // Both ends are allowed: 0 and 100 pass, 101 is refused. The check also ensures that the later
    // cast to unsigned keeps the number.
    if (percent < 0 || percent > 100) {
        refuseDialogField(this, start_, rangeMessage(0, 100));
        return;
    }
    // Held here until all three are read; if the third fails, the first two have not reached
    // values_.
    float coefficients[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!readDialogRealField(this, coefficients_[i], coefficients[i]))
            return;
    values_.spotAttenuationEnabled = fallOff_->isChecked() ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        values_.attenuation[i] = coefficients[i];
    // The values hold a ratio, not a percentage; lightStartPercent in the constructor and
    // lightStartRatio here convert between them.
    values_.spotAttenuationStartRatio = lightStartRatio(static_cast<unsigned>(percent));
    QDialog::accept();
}

// ---- 449 -------------------------------------------------------------------------

QxSpotLightDetailDlg::QxSpotLightDetailDlg(QxLightPropertyValues& values, QWidget* parent)
    : QDialog(parent), values_(values) {
    setWindowTitle(QStringLiteral("スポットライトの詳細"));
    spread_ = detailRealEdit(this, 1274);
    // The limits 0 and 180 belong to the field itself; accept has no range check of its own and
    // relies on the field reader's result.
    spread_->hasMinimum = true;
    spread_->hasMaximum = true;
    spread_->realMinimum = 0.0;
    spread_->realMaximum = 180.0;
    showDetailReal(spread_, values.spotExtentDegrees);
    square_ = detailCheck(this, 1596, QStringLiteral("四角"), values.squareLight != 0);
    auto* fields = new QGridLayout;
    fields->addWidget(detailLabel(this, QStringLiteral("拡がり：")), 0, 0);
    fields->addWidget(spread_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("度"), this), 0, 2);
    fields->addWidget(square_, 1, 1, 1, 2);
    layOutBesideOkCancel(this, fields);
}

void QxSpotLightDetailDlg::accept() {
    float spread = 0.0f;
    // A failed read returns without closing, and the square option is not stored either.
    if (!readDialogRealField(this, spread_, spread))
        return;
    values_.spotExtentDegrees = spread;
    values_.squareLight = square_->isChecked() ? 1 : 0;
    QDialog::accept();
}

// ---- 450 -------------------------------------------------------------------------

QxBeamLightDetailDlg::QxBeamLightDetailDlg(QxLightPropertyValues& values, QWidget* parent)
    : QDialog(parent), values_(values) {
    setWindowTitle(QStringLiteral("ビーム光源の詳細"));
    // Created empty, because its wording depends on the square check box; relabel at the end of
    // the constructor fills it in.
    sizeLabel_ = detailLabel(this, QString(), 1694);
    size_ = detailRealEdit(this, 1143);
    showDetailReal(size_, values.size);
    square_ = detailCheck(this, 1596, QStringLiteral("四角"), values.squareLight != 0);
    connect(square_, &QCheckBox::clicked, this, &QxBeamLightDetailDlg::relabel);
    auto* fields = new QGridLayout;
    fields->addWidget(sizeLabel_, 0, 0);
    fields->addWidget(size_, 0, 1);
    fields->addWidget(square_, 1, 1);
    layOutBesideOkCancel(this, fields);
    relabel();
}

// A square beam is measured by its length, a round one by its radius. The same size field serves
// both, so switching changes the label and not the number.
void QxBeamLightDetailDlg::relabel() {
    sizeLabel_->setText(square_->isChecked() ? QStringLiteral("長さ：") : QStringLiteral("半径："));
}

void QxBeamLightDetailDlg::accept() {
    float size = 0.0f;
    if (!readDialogRealField(this, size_, size))
        return;
    // The field accepts non-negative numbers, so 0 gets this far and is refused here. Written as a
    // negation, the test also turns away a NaN, which size <= 0 would let through. The message
    // names the quantity that the label shows at that moment.
    if (!(size > 0.0f)) {
        showDialogMessage(this, square_->isChecked()
                                    ? QStringLiteral("長さは、0より大きな値を指定して下さい。")
                                    : QStringLiteral("半径は、0より大きな値を指定して下さい。"));
        return;
    }
    values_.size = size;
    values_.squareLight = square_->isChecked() ? 1 : 0;
    QDialog::accept();
}

// ---- 451 -------------------------------------------------------------------------

namespace {

constexpr int lightSizeId = 1143;
constexpr int lightPrecisionId = 1344;

// The precision of the line and area lights, at least 1.
QxFormRow lightPrecisionRow(std::u16string_view label) {
    // Shared by the line and area dialogs, which differ only in the label. The row carries the
    // lower bound of 1, since a non-negative field alone would admit 0.
    return QxFormRow::edit(QxFormRowKind::NonNegativeInteger, lightPrecisionId, label).atLeast(1);
}

void colourDetailFields(QWidget* dialog, const QxFormRowsLayout& rows,
                        std::initializer_list<int> ids) {
    // Looks the fields up by id, so the rows must already be built; both callers have rows_ ready
    // from their initialiser lists.
    for (int id : ids)
        useDialogTextColour(dialog, rows.field(id));
}

} // namespace

QxLineLightDetailDlg::QxLineLightDetailDlg(QxLightPropertyValues& values, QWidget* parent)
    : QDialog(parent), values_(values), rows_(this, {lightPrecisionRow(u"計算の精度：")}) {
    setWindowTitle(QStringLiteral("線光源の詳細"));
    colourDetailFields(this, rows_, {lightPrecisionId});
    showDetailInteger(rows_.field(lightPrecisionId), values.areaLightPrecision);
    layOutBesideOkCancel(this, rows_.layout());
}

void QxLineLightDetailDlg::accept() {
    int precision = 0;
    // The only field, so a failed read leaves both the values and the dialog as they are.
    if (!readDialogIntegerField(this, rows_.field(lightPrecisionId), precision))
        return;
    values_.areaLightPrecision = precision;
    QDialog::accept();
}

// ---- 452 -------------------------------------------------------------------------

QxAreaLightDetailDlg::QxAreaLightDetailDlg(QxLightPropertyValues& values, QWidget* parent)
    : QDialog(parent), values_(values),
      rows_(this, {QxFormRow::edit(QxFormRowKind::NonNegativeReal, lightSizeId, u"一辺の長さ："),
                   lightPrecisionRow(u"計算精度：")}) {
    // The rows were created in the initialiser list; from here on the fields are reached through
    // their ids.
    setWindowTitle(QStringLiteral("面光源の詳細"));
    colourDetailFields(this, rows_, {lightSizeId, lightPrecisionId});
    showDetailReal(rows_.field(lightSizeId), values.size);
    showDetailInteger(rows_.field(lightPrecisionId), values.areaLightPrecision);
    layOutBesideOkCancel(this, rows_.layout());
}

void QxAreaLightDetailDlg::accept() {
    float size = 0.0f;
    int precision = 0;
    // The size is read first, and the precision only if that succeeded, so one OK reports at most
    // one bad field.
    if (!readDialogRealField(this, rows_.field(lightSizeId), size) ||
        !readDialogIntegerField(this, rows_.field(lightPrecisionId), precision))
        return;
    values_.size = size;
    values_.areaLightPrecision = precision;
    QDialog::accept();
}

// ---- The runner ------------------------------------------------------------------

namespace {

// The dialog lives on the stack for the length of exec and holds a reference to values, which
// therefore has to stay alive until this returns. A dialog type needs only a constructor taking
// values and parent to be run this way.
template <class Dialog> bool runLightDetailDialog(QxLightPropertyValues& values, QWidget* parent) {
    Dialog dialog(values, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// As with the other four runners, false means that values is unchanged, so the caller needs no
// copy to restore.
bool QxLightDetailDialogRunner::runAttenuation(QxLightPropertyValues& values) {
    return runLightDetailDialog<QxLightAttenuationDlg>(values, parent_);
}

bool QxLightDetailDialogRunner::runSpotDetails(QxLightPropertyValues& values) {
    return runLightDetailDialog<QxSpotLightDetailDlg>(values, parent_);
}

bool QxLightDetailDialogRunner::runBeamDetails(QxLightPropertyValues& values) {
    return runLightDetailDialog<QxBeamLightDetailDlg>(values, parent_);
}

bool QxLightDetailDialogRunner::runLineDetails(QxLightPropertyValues& values) {
    return runLightDetailDialog<QxLineLightDetailDlg>(values, parent_);
}

bool QxLightDetailDialogRunner::runAreaDetails(QxLightPropertyValues& values) {
    return runLightDetailDialog<QxAreaLightDetailDlg>(values, parent_);
}
