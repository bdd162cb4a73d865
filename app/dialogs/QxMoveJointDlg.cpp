/*
 * Shows a joint's name, type and value and turns slider movement into calls on the form. A user's
 * step goes through onSliderAction(), which stores both positions in the form and then calls
 * slidersScrolled. The end of the movement is reported by scrollEnded, either from sliderReleased
 * or from eventFilter(). showFormValues() brings the form's texts and positions back to the
 * controls. The form's callbacks may be empty and are tested before each call.
 */
#include "app/dialogs/QxMoveJointDlg.h"

#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "operations/QxMoveJointForm.h"

#include <QAbstractSlider>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QLabel* makeMoveJointText(QWidget* parent, int id) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::number(id));
    label->setMinimumWidth(160);
    return label;
}

} // namespace

QxMoveJointDlg::QxMoveJointDlg(QxMoveJointForm& form, QWidget* parent)
    : QxFormOptionDialog(QStringLiteral("関節の移動"), form, parent) {
    setObjectName(QString::number(QxMoveJointForm::dialogId));
    auto* grid = new QGridLayout;
    name_ = makeMoveJointText(this, QxMoveJointForm::nameId);
    type_ = makeMoveJointText(this, QxMoveJointForm::typeId);
    value_ = makeMoveJointText(this, QxMoveJointForm::valueId);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("名前：")), 0, 0);
    grid->addWidget(name_, 0, 1, 1, 2);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("タイプ：")), 1, 0);
    grid->addWidget(type_, 1, 1, 1, 2);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("位置：")), 2, 0);
    grid->addWidget(value_, 2, 1);
    QPushButton* zero = makeButton(QStringLiteral("0"), QxMoveJointForm::zeroId);
    grid->addWidget(zero, 2, 2);
    for (int i = 0; i < 2; ++i) {
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(QString::number(QxMoveJointForm::sliderIds[i]));
        slider->setRange(QxMoveJointForm::sliderMinimum, QxMoveJointForm::sliderMaximum);
        slider->setTickInterval(QxMoveJointForm::sliderTicks);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setSingleStep(1);
        slider->setPageStep(10);
        // Both sliders are created whatever the joint needs, so the loops over sliders_ meet no
        // null pointer. With a sliderCount of 1 the first is shown and the second stays hidden.
        // The count is read only here, so changing it later does not alter an open window.
        slider->setVisible(i < form.sliderCount);
        slider->installEventFilter(this);
        // Unlike valueChanged, actionTriggered is not emitted by setValue(), so positions set by
        // the program do not come back as user steps.
        connect(slider, &QAbstractSlider::actionTriggered, this,
                [this, i](int action) { onSliderAction(i, action); });
        // Reports the end of a handle drag; a scroll that never presses the handle is left to
        // eventFilter().
        connect(slider, &QAbstractSlider::sliderReleased, this, [this] {
            if (form_ != nullptr && form_->scrollEnded)
                form_->scrollEnded();
        });
        sliders_[static_cast<std::size_t>(i)] = slider;
        grid->addWidget(slider, 3 + i, 0, 1, 3);
    }
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("1"));
    // As the default button it takes Enter, which therefore ends in accept() just as Esc does
    // through reject().
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] { accept(); });
    connect(zero, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr && form_->zeroPressed)
            form_->zeroPressed();
    });
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(close);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    showFormValues();
    adjustSize();
}

void QxMoveJointDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    name_->setText(QString::fromStdU16String(form_->name));
    type_->setText(QString::fromStdU16String(form_->type));
    value_->setText(QString::fromStdU16String(form_->value));
    for (std::size_t i = 0; i < sliders_.size(); ++i) {
        // setValue() would emit valueChanged for a new position; the blocker keeps the refresh
        // silent and lifts at the end of each pass.
        const QSignalBlocker quiet(sliders_[i]);
        sliders_[i]->setValue(form_->sliders[i]);
    }
}

void QxMoveJointDlg::onSliderAction(int index, int action) {
    if (form_ == nullptr)
        return;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub:
    case QAbstractSlider::SliderMove:
        break;
    default:
        // Other actions only move the slider.
        return;
    }
    // The slider has its new position already; the value follows it.
    QSlider* slider = sliders_[static_cast<std::size_t>(index)];
    // While actionTriggered is being emitted, value() still holds the old number and
    // sliderPosition() the new one. With slider 0 at 90, a page step up gives a sliderPosition()
    // of 100 but a value() of 90, so 100 is stored for it. The other slider is not moving, so its
    // value() is current.
    for (std::size_t i = 0; i < sliders_.size(); ++i)
        form_->sliders[i] = sliders_[i] == slider ? slider->sliderPosition() : sliders_[i]->value();
    if (form_->slidersScrolled)
        form_->slidersScrolled();
}

bool QxMoveJointDlg::eventFilter(QObject* watched, QEvent* event) {
    // A key or a click on the groove ends its scroll at the release.
    const bool keyUp = event->type() == QEvent::KeyRelease &&
                       !static_cast<QKeyEvent*>(event)->isAutoRepeat();
    const bool mouseUp = event->type() == QEvent::MouseButtonRelease;
    // Auto-repeated key releases do not count, so a key held down over many steps ends the scroll
    // once, when it is let go.
    if ((keyUp || mouseUp) && form_ != nullptr && form_->scrollEnded) {
        auto* slider = qobject_cast<QSlider*>(watched);
        // The filter sees the release before the slider does. After a handle drag the slider still
        // counts as down, so the call is left to sliderReleased; otherwise the same scroll would
        // be ended twice.
        if (slider != nullptr && !slider->isSliderDown())
            form_->scrollEnded();
    }
    // The event is only watched here; the slider still needs it for its own release handling.
    return QxOptionDialogBase::eventFilter(watched, event);
}

// Leaves the closing to the form and does not call the base accept(), so with no closePressed set
// the window stays open.
void QxMoveJointDlg::accept() {
    if (form_ != nullptr && form_->closePressed)
        form_->closePressed();
}

void QxMoveJointDlg::reject() { accept(); }

std::unique_ptr<QxOptionWindow> openMoveJointDlg(QxMoveJointForm& form, QWidget* parent,
                                                 const QPoint& at) {
    return showOptionDialog(new QxMoveJointDlg(form, parent), at);
}
