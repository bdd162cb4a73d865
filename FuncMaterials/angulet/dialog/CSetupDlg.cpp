/*
 * Builds the angulet's dialog and keeps its widgets and the working copy form_ in step. A user
 * action first pulls all controls into form_, then preview() sends the block and pushes the
 * possibly limited values back into the controls. Scroll bars are left out of that push, so the
 * code that changes a value by another route moves its bar itself. Widgets are looked up by
 * control id in maps filled by buildLayout(), which therefore has to run before everything else.
 */
#include "FuncMaterials/angulet/dialog/CSetupDlg.h"

#include "FuncMaterials/frame/qt/QxSetupDialogFrame.h"
#include "app/controls/QxColorFrameCtrl.h"
#include "app/controls/QxInputEdit.h"
#include "app/controls/QxStandardMessages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

using namespace angulet;

namespace {

QColor anguletDlgColor(std::uint32_t c) {
    return QColor(colorRed(c), colorGreen(c), colorBlue(c));
}

// Keeps red, green and blue only; the swatch's alpha has no place in the packed colour.
std::uint32_t anguletDlgColorRef(const QColor& c) {
    return packColor(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                     static_cast<std::uint8_t>(c.blue()));
}

} // namespace

CSetupDlg::CSetupDlg(const QxAnguletForm& form, std::int32_t index, int left, int top, int width,
                     int height)
    : form_(form), index_(index), width_(width), height_(height) {
    setWindowTitle(QStringLiteral("angulet"));
    setObjectName(QStringLiteral("2000dialog"));
    // Fills the id maps. The steps below look controls up with at(), which throws for an id that
    // is not there.
    buildLayout();
    transferToControls();
    // transferToControls() does not touch the bars, so they get their first positions here.
    for (const auto& [id, bar] : bars_) {
        bar->setValue(form_.barPosition(id));
    }
    applyEnabling();
    connectControls();
    prepareSetupDialog(*this);
    placeSetupDialog(*this, left, top);
}

// The dialog is the parent and deletes the edit; edits_ only refers to it. applyEnabling() walks
// this map, so an edit registered here follows the enabling rule without further code.
QLineEdit* CSetupDlg::addEdit(int id) {
    auto* edit = new QxInputEdit(this);
    edit->valueKind = QxInputEdit::NonNegativeReal;
    edit->setObjectName(QString::number(id));
    edits_.emplace(id, edit);
    return edit;
}

QScrollBar* CSetupDlg::addBar(int id) {
    auto* bar = new QScrollBar(Qt::Horizontal, this);
    bar->setObjectName(QString::number(id));
    // One step is a hundredth of the value, matching the factor 100 in barPosition() and scroll().
    // A rate above 1 can still be typed; its bar then stays at 100.
    bar->setRange(0, 100);
    bar->setSingleStep(1);
    bar->setPageStep(10);
    bars_.emplace(id, bar);
    return bar;
}

void CSetupDlg::buildLayout() {
    // Created without a parent; main->addLayout() below takes it over.
    auto* grid = new QGridLayout;
    int row = 0;
    // The helpers capture `row` by reference and place their widget in the row current at the
    // call, so each row's widgets have to be added before the ++row that ends it.
    auto addCheck = [&](int id, const QString& text) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QString::number(id));
        checks_.emplace(id, box);
        grid->addWidget(box, row, 0);
        return box;
    };
    auto addSwatch = [&](int id) {
        auto* swatch = new QxColorFrameCtrl(this);
        swatch->setObjectName(QString::number(id));
        swatch->setMinimumSize(40, 20);
        grid->addWidget(swatch, row, 1);
        return swatch;
    };
    addCheck(anguletIdColorOn, QStringLiteral("色"));
    colorSwatch_ = addSwatch(anguletIdColor);
    ++row;
    addCheck(anguletIdEmissionOn, QStringLiteral("発光色"));
    emissionSwatch_ = addSwatch(anguletIdEmission);
    ++row;
    addCheck(anguletIdReflectanceOn, QStringLiteral("反射率"));
    grid->addWidget(addEdit(anguletIdReflectance), row, 1);
    grid->addWidget(addBar(anguletIdReflectanceBar), row, 2);
    ++row;
    addCheck(anguletIdTransparencyOn, QStringLiteral("透明度"));
    grid->addWidget(addEdit(anguletIdTransparency), row, 1);
    grid->addWidget(addBar(anguletIdTransparencyBar), row, 2);
    ++row;

    auto addRadioGroup = [&](const QString& title, int first, const QString& firstText, int second,
                             const QString& secondText) {
        auto* group = new QGroupBox(title, this);
        auto* layout = new QVBoxLayout(group);
        // Each pair gets a button group of its own, so choosing a direction never unchecks a
        // change type.
        auto* buttons = new QButtonGroup(group);
        for (const auto& [id, text] :
             {std::pair{first, firstText}, std::pair{second, secondText}}) {
            auto* radio = new QRadioButton(text, group);
            radio->setObjectName(QString::number(id));
            radios_.emplace(id, radio);
            buttons->addButton(radio);
            layout->addWidget(radio);
        }
        // Spans all three columns and moves on to the next row itself, so no ++row follows the
        // calls.
        grid->addWidget(group, row++, 0, 1, 3);
    };
    addRadioGroup(QStringLiteral("方向："), anguletIdPerpendicular,
                  QStringLiteral("垂直方向に向かって変化"), anguletIdParallel,
                  QStringLiteral("平行方向に向かって変化"));
    addRadioGroup(QStringLiteral("変化の度合い："), anguletIdLinear, QStringLiteral("直線的"),
                  anguletIdExponential, QStringLiteral("指数"));
    rateLabel_ = new QLabel(QStringLiteral("変化率："), this);
    rateLabel_->setObjectName(QString::number(anguletIdRateLabel));
    grid->addWidget(rateLabel_, row, 0);
    grid->addWidget(addEdit(anguletIdRate), row, 1);
    grid->addWidget(addBar(anguletIdRateBar), row, 2);
    ++row;

    const QxSetupButtons buttons = makeSetupButtons(*this, QStringLiteral("キャンセル"));
    // Goes to the override below, which can refuse to close; cancel leaves through QDialog's own
    // reject() without reading the controls.
    connect(buttons.ok, &QPushButton::clicked, this, &CSetupDlg::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &CSetupDlg::reject);

    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(setupButtonRow(buttons));
}

// Connects user actions only. clicked, editingFinished and actionTriggered are not emitted by
// setChecked(), setText() or setValue(), so transferToControls() can refresh those controls during
// a preview without starting another one.
void CSetupDlg::connectControls() {
    auto previewIfTransferred = [this] {
        // When a number cannot be read, the user has already been told and no preview is sent.
        if (transferToForm(true)) {
            preview();
        }
    };
    connect(colorSwatch_, &QxColorFrameCtrl::colorAccepted, this, previewIfTransferred);
    connect(emissionSwatch_, &QxColorFrameCtrl::colorAccepted, this, previewIfTransferred);
    for (const int id : {anguletIdColorOn, anguletIdEmissionOn}) {
        connect(checks_.at(id), &QCheckBox::clicked, this, previewIfTransferred);
    }
    for (const int id : {anguletIdParallel, anguletIdPerpendicular}) {
        connect(radios_.at(id), &QRadioButton::clicked, this, previewIfTransferred);
    }
    // These two boxes also switch an edit and a bar on or off, so the enabling is renewed before
    // the preview.
    for (const int id : {anguletIdReflectanceOn, anguletIdTransparencyOn}) {
        connect(checks_.at(id), &QCheckBox::clicked, this, [this] {
            if (transferToForm(true)) {
                applyEnabling();
                preview();
            }
        });
    }
    for (const int id : {anguletIdLinear, anguletIdExponential}) {
        connect(radios_.at(id), &QRadioButton::clicked, this, [this] {
            if (transferToForm(true)) {
                preview();
            }
            // Runs even after a failed transfer: transferToForm() stores the change type whether
            // or not the numbers can be read, and the rate controls have to follow it.
            applyEnabling();
        });
    }
    // editingFinished comes on Return or when the edit loses focus, so half-typed numbers are not
    // previewed.
    connect(edits_.at(anguletIdReflectance), &QLineEdit::editingFinished, this, [this] {
        onEditLeft(anguletIdReflectance, anguletIdReflectanceBar, form_.reflectance);
    });
    connect(edits_.at(anguletIdTransparency), &QLineEdit::editingFinished, this, [this] {
        onEditLeft(anguletIdTransparency, anguletIdTransparencyBar, form_.transparency);
    });
    connect(edits_.at(anguletIdRate), &QLineEdit::editingFinished, this,
            [this] { onEditLeft(anguletIdRate, anguletIdRateBar, form_.rate); });
    for (const auto& [id, bar] : bars_) {
        const int barId = id;
        // actionTriggered is used instead of valueChanged because it arrives before the new
        // position becomes the bar's value, so the handler can still replace it.
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, barId](int action) { onBarAction(barId, action); });
    }
}

// Reads every control even if one number fails; only the failing field keeps its earlier value.
// The return value tells whether all three numbers were taken over.
bool CSetupDlg::transferToForm(bool report) {
    QLineEdit* failed = nullptr;
    auto real = [&](int id, float& field) {
        bool ok = false;
        const double v = edits_.at(id)->text().trimmed().toDouble(&ok);
        // Empty text fails through `ok`. The comparison refuses 1e39, which a double holds but a
        // float does not, and also NaN, for which it is false.
        if (ok && std::fabs(v) <= std::numeric_limits<float>::max()) { // a float holds it
            field = static_cast<float>(v);
        } else if (failed == nullptr) {
            // Only the first failure is remembered, so the message concerns one edit, in the order
            // in which they are read below.
            failed = edits_.at(id);
        }
    };
    form_.colorOn = checks_.at(anguletIdColorOn)->isChecked();
    form_.emissionOn = checks_.at(anguletIdEmissionOn)->isChecked();
    form_.reflectanceOn = checks_.at(anguletIdReflectanceOn)->isChecked();
    form_.transparencyOn = checks_.at(anguletIdTransparencyOn)->isChecked();
    form_.color = anguletDlgColorRef(colorSwatch_->color());
    form_.emission = anguletDlgColorRef(emissionSwatch_->color());
    real(anguletIdReflectance, form_.reflectance);
    real(anguletIdTransparency, form_.transparency);
    real(anguletIdRate, form_.rate);
    // A group with neither button checked keeps its byte.
    if (radios_.at(anguletIdPerpendicular)->isChecked()) {
        form_.direction = 0;
    } else if (radios_.at(anguletIdParallel)->isChecked()) {
        form_.direction = 1;
    }
    if (radios_.at(anguletIdLinear)->isChecked()) {
        form_.changeType = 0;
    } else if (radios_.at(anguletIdExponential)->isChecked()) {
        form_.changeType = 1;
    }
    // The message waits until all fields are read, so form_ is up to date for the other controls
    // by then.
    if (failed != nullptr && report) {
        refuseUnreadableNumber(*this, *failed, numberMessage());
    }
    return failed == nullptr;
}

void CSetupDlg::transferToControls() {
    checks_.at(anguletIdColorOn)->setChecked(form_.colorOn);
    checks_.at(anguletIdEmissionOn)->setChecked(form_.emissionOn);
    checks_.at(anguletIdReflectanceOn)->setChecked(form_.reflectanceOn);
    checks_.at(anguletIdTransparencyOn)->setChecked(form_.transparencyOn);
    colorSwatch_->setColor(anguletDlgColor(form_.color));
    emissionSwatch_->setColor(anguletDlgColor(form_.emission));
    // Six significant digits hide the float's rounding: a rate of 0.02 shows as 0.02 and not as
    // 0.0199999996.
    edits_.at(anguletIdReflectance)->setText(QString::number(form_.reflectance, 'g', 6));
    edits_.at(anguletIdTransparency)->setText(QString::number(form_.transparency, 'g', 6));
    edits_.at(anguletIdRate)->setText(QString::number(form_.rate, 'g', 6));
    // For any other byte neither button is checked, and transferToForm() then leaves the byte as
    // it is.
    if (form_.direction == 0 || form_.direction == 1) {
        radios_.at(form_.direction == 0 ? anguletIdPerpendicular : anguletIdParallel)
            ->setChecked(true);
    }
    if (form_.changeType == 0 || form_.changeType == 1) {
        radios_.at(form_.changeType == 0 ? anguletIdLinear : anguletIdExponential)
            ->setChecked(true);
    }
}

// Covers the edits, the bars and the rate's label; check boxes, swatches and radio buttons stay
// usable. It goes by form_, so the controls have to be transferred first.
void CSetupDlg::applyEnabling() {
    for (const auto& [id, edit] : edits_) {
        edit->setEnabled(form_.isEnabled(id));
    }
    for (const auto& [id, bar] : bars_) {
        bar->setEnabled(form_.isEnabled(id));
    }
    rateLabel_->setEnabled(form_.isEnabled(anguletIdRateLabel));
}

void CSetupDlg::preview() {
    // Limits reflectance and transparency inside form_ as well, which is why the controls are
    // refreshed afterwards: a typed reflectance of 1.5 is sent as 1 and the edit then shows 1.
    std::array<std::uint8_t, anguletBlockSize> block = form_.previewBlock();
    sendPreviewBlock(block, index_);
    transferToControls();
}

// Handles a bar's arrows, paging and dragging. At this moment value() is still the old position
// and sliderPosition() the one Qt proposes, and scroll() gets both.
void CSetupDlg::onBarAction(int id, int action) {
    // Has to come before scroll(): afterwards it would overwrite the new field with the edit's old
    // text. It is silent, so an unreadable edit simply keeps the last good value.
    transferToForm(false);
    QScrollBar* bar = bars_.at(id);
    const int position =
        form_.scroll(id, scrollRequestOf(action), bar->value(), bar->sliderPosition());
    // Replaces Qt's proposed position; Qt takes the slider position over as the value after this
    // handler returns.
    bar->setSliderPosition(position);
    transferToControls();
    preview();
}

// `field` refers to a member of form_, so it already holds the newly typed number once the
// transfer has succeeded.
void CSetupDlg::onEditLeft(int editId, int barId, const float& field) {
    (void)editId;
    if (!transferToForm(true)) {
        return;
    }
    QScrollBar* bar = bars_.at(barId);
    // Keeps setValue() from emitting signals while the bar follows the edit; a typed 0.5 moves it
    // to 50.
    const QSignalBlocker blocker(bar);
    bar->setValue(scrollPositionOf(field, 100.0));
    preview();
}

// Takes over the controls once more before closing, so that form() returns what they show. If a
// number cannot be read, the dialog stays open.
void CSetupDlg::accept() {
    if (!transferToForm(true)) {
        return;
    }
    QDialog::accept();
}
