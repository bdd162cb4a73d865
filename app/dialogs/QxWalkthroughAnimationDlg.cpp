/*
 * Presents a walkthrough animation form as a window and passes the user's actions on to it.
 * Buttons, scroll bar and timer call the form; the form answers through four callbacks that the
 * constructor installs, which refresh the widgets, start or stop the timer and place the render
 * window. The widgets keep no values of their own: showFormValues() copies them from the form. The
 * link is form_, and detach() cuts it in both directions, after which the handlers do nothing and
 * reject() falls back to the plain dialog.
 */
#include "app/dialogs/QxWalkthroughAnimationDlg.h"

#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "document/QxViewManagerServices.h"
#include "view/QxToolWindows.h"
#include "view/QxWalkthroughAnimationForm.h"
#include "view/QxWalkthroughAnimationHost.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// The form is kept by pointer and its callbacks capture this dialog, so whichever goes first,
// detach() has to run before the other is used again. The destructor covers the case where the
// dialog goes first.
QxWalkthroughAnimationDlg::QxWalkthroughAnimationDlg(QxWalkthroughAnimationForm& form,
                                                     SetupRunner runSetup, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("ウォークスルー アニメーション"), parent), form_(&form),
      runSetup_(std::move(runSetup)), timer_(new QTimer(this)) {
    auto* layout = new QVBoxLayout(this);
    pathName_ = new QLabel(this);
    pathName_->setObjectName(QStringLiteral("1697"));
    layout->addWidget(pathName_);
    position_ = new QLineEdit(this);
    position_->setObjectName(QStringLiteral("1433"));
    position_->setReadOnly(true);
    layout->addWidget(position_);
    auto* grid = new QGridLayout;
    const char16_t* const axisTexts[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    // Each axis takes two grid columns and its ids follow from k: for k = 1 the label is 1671 in
    // column 2 and the edit is 1022 in column 3.
    for (int k = 0; k < 3; ++k) {
        auto* label = new QLabel(QString::fromUtf16(axisTexts[k]), this);
        label->setObjectName(QString::number(1670 + k));
        eye_[k] = new QLineEdit(this);
        eye_[k]->setObjectName(QString::number(1020 + 2 * k));
        eye_[k]->setReadOnly(true);
        grid->addWidget(label, 0, 2 * k);
        grid->addWidget(eye_[k], 0, 2 * k + 1);
    }
    layout->addLayout(grid);
    bar_ = new QScrollBar(Qt::Horizontal, this);
    bar_->setObjectName(QStringLiteral("1416"));
    layout->addWidget(bar_);
    auto* buttons = new QHBoxLayout;
    settings_ = makeButton(QStringLiteral("設定..."), 1417);
    run_ = makeButton(QStringLiteral("実行"), 1418);
    close_ = makeButton(QStringLiteral("閉じる"), 2);
    for (QPushButton* b : {settings_, run_, close_})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    colorAxisLabels(this);

    form.valuesChanged = [this] { showFormValues(); };
    form.startTimer = [this](int milliseconds) { timer_->start(milliseconds); };
    form.stopTimer = [this] { timer_->stop(); };
    form.placeRenderWindow = [this] {
        const QxWalkthroughAnimationHost& host = walkthroughAnimationHost();
        QxRenderWindow* render = host.renderWindow ? host.renderWindow() : nullptr;
        if (render == nullptr)
            return;
        // QRect::right() and bottom() name the last pixel inside, so one is added to pass the edge
        // just past the frame: a frame at left 100 that is 300 wide has right() 399 and passes
        // 400.
        const QRect frame = frameGeometry();
        render->placeBeside(frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1);
        render->show();
    };
    connect(timer_, &QTimer::timeout, this, [this] {
        if (form_ != nullptr)
            form_->tick();
    });
    // actionTriggered comes after the slider position has moved but before the value follows, so
    // the handler can still replace the position. That lets the form choose where a step, page or
    // drag ends.
    connect(bar_, &QScrollBar::actionTriggered, this, [this](int action) {
        if (form_ == nullptr)
            return;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            form_->scrollLine(1);
            break;
        case QAbstractSlider::SliderSingleStepSub:
            form_->scrollLine(-1);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            form_->scrollPage(1);
            break;
        case QAbstractSlider::SliderPageStepSub:
            form_->scrollPage(-1);
            break;
        case QAbstractSlider::SliderMove:
            form_->scrollTrack(bar_->sliderPosition());
            break;
        default:
            return;
        }
        // The form decides the position; the bar only shows it.
        bar_->setSliderPosition(form_->position);
    });
    connect(settings_, &QPushButton::clicked, this, [this] { openSettings(); });
    connect(run_, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr)
            form_->pressRun();
    });
    connect(close_, &QPushButton::clicked, this, [this] { reject(); });
    // Must come after the widgets are built, because showFormValues() dereferences them without a
    // check.
    showFormValues();
}

QxWalkthroughAnimationDlg::~QxWalkthroughAnimationDlg() { detach(); }

// Stops the timer before dropping the form and clears the callbacks, which would otherwise keep
// calling into this dialog. A second call, such as the destructor's after an earlier detach, finds
// form_ null and merely stops the timer again.
void QxWalkthroughAnimationDlg::detach() {
    timer_->stop();
    if (form_ != nullptr) {
        form_->valuesChanged = nullptr;
        form_->startTimer = nullptr;
        form_->stopTimer = nullptr;
        form_->placeRenderWindow = nullptr;
    }
    form_ = nullptr;
}

// Does nothing while the animation runs or when no runner was given. The window edits a local
// setup form, and applySettings() takes it over on OK, so a cancelled window leaves the animation
// form's settings as they were.
void QxWalkthroughAnimationDlg::openSettings() {
    if (form_ == nullptr || form_->running || !runSetup_)
        return;
    QxWalkthroughAnimationSetupForm setup = form_->setupForm();
    QxViewManagerServices& views = form_->services();
    views.beginUpdate();
    const bool accepted = runSetup_(setup, this);
    // Pairs with beginUpdate() whatever the answer was, and comes before the settings are applied,
    // so the views are no longer frozen at that point.
    views.endUpdate();
    // form_ is tested again because the modal window runs its own event loop, during which
    // detach() may have cleared it.
    if (accepted && form_ != nullptr)
        form_->applySettings(setup);
}

void QxWalkthroughAnimationDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    pathName_->setText(QString::fromStdU16String(form_->pathName));
    position_->setText(QString::fromStdU16String(form_->positionText));
    for (int k = 0; k < 3; ++k)
        eye_[k]->setText(QString::fromStdU16String(formatReal(form_->eyeShown[k], 6)));
    // Silences the bar until the function returns, so that adjusting range and value is not
    // announced as a change.
    const QSignalBlocker quiet(bar_);
    // Positions count from 1. The range is set before the value because setValue() clamps to the
    // current range.
    bar_->setRange(1, form_->count);
    // A page is about a tenth of the way, but at least one position: 101 positions give 10, while
    // 5 give 4 / 10 = 0, raised to 1.
    bar_->setPageStep(std::max(1, (form_->count - 1) / 10));
    bar_->setValue(form_->position);
    run_->setText(form_->running ? QStringLiteral("中止") : QStringLiteral("実行"));
    settings_->setEnabled(!form_->running);
    close_->setEnabled(!form_->running);
}

void QxWalkthroughAnimationDlg::pressOk() { reject(); }

// With a form attached the dialog does not close itself; the form's pressClose() decides what
// happens. Disabling the close button does not block this path, since Enter and Escape get here
// without it.
void QxWalkthroughAnimationDlg::reject() {
    if (form_ != nullptr)
        form_->pressClose();
    else
        QDialog::reject();
}

std::unique_ptr<QxOptionWindow> openWalkthroughAnimationDlg(
    QxWalkthroughAnimationForm& form, QxWalkthroughAnimationDlg::SetupRunner runSetup,
    QWidget* parent) {
    auto* dialog = new QxWalkthroughAnimationDlg(form, std::move(runSetup), parent);
    return showOptionDialog(dialog, QPoint(form.originX, form.originY));
}
