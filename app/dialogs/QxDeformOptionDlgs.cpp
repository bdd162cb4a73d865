/*
 * Builds the option windows of five drag deformations from two window classes, one with a single
 * amount and one with a horizontal and a vertical amount. The shared base holds the range and
 * profile fields, wires the buttons and handles the ways of closing, while the derived classes
 * copy values between controls and form in readControls and writeControls. A button press reads
 * the controls into the form, runs a form command and shows the form's values again. Once detach
 * has been called, the base runs no more form commands. The openers at the end supply the
 * captions, ids and profile lists that tell the five windows apart.
 */
#include "app/dialogs/QxDeformOptionDlgs.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Qt reports the main Return key and the keypad's Enter key as different codes, so both are
// tested.
bool deformEnterPressed(QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The lambdas keep a reference to the form, so they may run only while it lives; the base tests
// detached_ before calling them. Their order must match the members of Actions, because all five
// have the same type and a swapped pair would still compile.
template <class Form> QxDeformDlgBase::Actions deformActionsOf(Form& form) {
    return {[&form] { form.apply(); }, [&form] { form.zero(); }, [&form] { form.profileChanged(); },
            [&form] { form.close(); }, [&form] { form.closeBox(); }};
}

} // namespace

// ---- Shared --------------------------------------------------------------------------

QxDeformDlgBase::QxDeformDlgBase(const QString& title, const QString& id, Actions actions,
                                 QWidget* parent)
    : QxOptionDialogBase(title, parent), actions_(std::move(actions)) {
    setObjectName(id);
}

// Only creates the two fields; the derived constructor places them in its grid. It must run before
// finishLayout, which connects profile_ and fills both fields. The position of a text in
// `profiles` is the number stored in the form's profile.
void QxDeformDlgBase::makeRangeAndProfile(const QStringList& profiles) {
    range_ = makeRealField(this, 1407, QxInputEdit::NonNegativeReal);
    profile_ = new QComboBox(this);
    profile_->setObjectName(QStringLiteral("1335"));
    profile_->addItems(profiles);
}

// The detached test comes first because readControls already writes into the form.
void QxDeformDlgBase::run(const std::function<void()>& command, bool showAfter) {
    if (detached_)
        return;
    // The command works on the form's values, so what the user typed has to be stored there before
    // it runs.
    readControls();
    command();
    // With showAfter false, as for a profile change, run leaves the edits as typed instead of
    // writing the form's values over them.
    if (showAfter)
        writeControls();
}

// Has to be the last step of a derived constructor. It calls the virtual writeControls, which
// reaches the derived version from there and needs every control to exist.
void QxDeformDlgBase::finishLayout(QGridLayout* grid, std::function<void()>& readFields) {
    const ApplyZeroButtons buttons = layOutBesideApplyZeroClose(grid, 1078, 2);
    connect(buttons.apply, &QPushButton::clicked, this, [this] { run(actions_.apply, true); });
    connect(buttons.zero, &QPushButton::clicked, this, [this] { run(actions_.zero, true); });
    // The activated signal comes only from a choice by the user, so the setCurrentIndex in
    // writeControls does not run profileChanged.
    connect(profile_, &QComboBox::activated, this, [this] { run(actions_.profileChanged, false); });
    // The form receives a function bound to this window, so it may be called only while the window
    // exists.
    readFields = [this] { readControls(); };
    writeControls();
    colorAxisLabels(this);
}

// QDialog::accept is not called: the window does not hide itself but asks the form to end the
// operation. The controls are not read on this path, unlike in closeEvent.
void QxDeformDlgBase::accept() {
    if (!detached_)
        actions_.close();
}

// Escape arrives here through QDialog's key handling and ends the operation just as accept does.
void QxDeformDlgBase::reject() {
    if (!detached_)
        actions_.close();
}

void QxDeformDlgBase::closeEvent(QCloseEvent* event) {
    // A close event starts out accepted, so returning here lets a detached window close normally.
    if (detached_)
        return;
    // The operation ends and deletes this window later.
    event->ignore();
    // Brings the chosen profile and the typed values into the form before closeBox runs.
    readControls();
    actions_.closeBox();
}

// Enter is taken before the base class sees it, since QDialog would otherwise click the default
// button, if there is one, instead of ending the operation.
void QxDeformDlgBase::keyPressEvent(QKeyEvent* event) {
    if (deformEnterPressed(event)) {
        accept();
        return;
    }
    QxOptionDialogBase::keyPressEvent(event);
}

// ---- One amount -------------------------------------------------------------------

QxDirectionDeformDlg::QxDirectionDeformDlg(QxDirectionDeformForm& form, const Texts& texts,
                                           QWidget* parent)
    : QxDeformDlgBase(texts.title, texts.id, deformActionsOf(form), parent), form_(form) {
    amount_ = makeRealField(this, texts.amountId, QxInputEdit::Real);
    // The list order defines form_.profile: choosing "スプライン" here stores 2, while in the lists of
    // four the same text is 3.
    makeRangeAndProfile(
        {QStringLiteral("直線"), QStringLiteral("2次関数"), QStringLiteral("スプライン")});
    auto* grid = new QGridLayout;
    grid->addWidget(makeFieldLabel(this, texts.amountLabel), 0, 0);
    grid->addWidget(amount_, 0, 1);
    grid->addWidget(makeFieldLabel(this, texts.profileLabel), 1, 0);
    grid->addWidget(profile_, 1, 1);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("範囲：")), 2, 0);
    grid->addWidget(range_, 2, 1);
    finishLayout(grid, form_.readFields);
}

void QxDirectionDeformDlg::readControls() {
    form_.amount = readRealField(*amount_);
    form_.range = readRealField(*range_);
    form_.profile = profile_->currentIndex();
}

// Also runs from the base's finishLayout, so the amount, range and profile controls must have been
// created by then.
void QxDirectionDeformDlg::writeControls() {
    showRealField(*amount_, form_.amount);
    showRealField(*range_, form_.range);
    profile_->setCurrentIndex(form_.profile);
}

// ---- Two amounts ----------------------------------------------------------------

QxHandleDeformDlg::QxHandleDeformDlg(QxHandleDeformForm& form, const Texts& texts, QWidget* parent)
    : QxDeformDlgBase(texts.title, texts.id, deformActionsOf(form), parent), form_(form) {
    auto* group = new QGroupBox(texts.group, this);
    horizontal_ = makeRealField(group, 1389, QxInputEdit::Real);
    vertical_ = makeRealField(group, 1390, QxInputEdit::Real);
    auto* amounts = new QGridLayout(group);
    amounts->addWidget(makeFieldLabel(group, QStringLiteral("横：")), 0, 0);
    amounts->addWidget(horizontal_, 0, 1);
    amounts->addWidget(makeFieldLabel(group, QStringLiteral("縦：")), 1, 0);
    amounts->addWidget(vertical_, 1, 1);

    // The list comes from the opener, because the shear has three profiles and the taper and
    // squeeze have four.
    makeRangeAndProfile(texts.profiles);
    auto* grid = new QGridLayout;
    grid->addWidget(group, 0, 0, 1, 2);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("変形：")), 1, 0);
    grid->addWidget(profile_, 1, 1);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("範囲：")), 2, 0);
    grid->addWidget(range_, 2, 1);
    finishLayout(grid, form_.readFields);
}

void QxHandleDeformDlg::readControls() {
    form_.horizontal = readRealField(*horizontal_);
    form_.vertical = readRealField(*vertical_);
    form_.range = readRealField(*range_);
    form_.profile = profile_->currentIndex();
}

void QxHandleDeformDlg::writeControls() {
    showRealField(*horizontal_, form_.horizontal);
    showRealField(*vertical_, form_.vertical);
    showRealField(*range_, form_.range);
    profile_->setCurrentIndex(form_.profile);
}

// ---- Openers --------------------------------------------------------------------

namespace {

// Only Dialog is named by the callers; Form and Texts are deduced. Form stays the concrete type,
// such as QxTwistForm, and converts to the shared form type in the dialog's constructor.
template <class Dialog, class Form, class Texts>
std::unique_ptr<QxOptionWindow> openDeformDlg(Form& form, const Texts& texts, QWidget* parent) {
    return showOptionDialog(new Dialog(form, texts, parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}

// Splits the quadratic profile into a convex (1) and a concave (2) entry, which moves the spline
// to 3.
QStringList fourDeformProfiles() {
    return {QStringLiteral("直線"), QStringLiteral("2次関数（凸）"), QStringLiteral("2次関数（凹）"),
            QStringLiteral("スプライン")};
}

} // namespace

std::unique_ptr<QxOptionWindow> openShrinkDlg(QxShrinkForm& form, QWidget* parent) {
    return openDeformDlg<QxDirectionDeformDlg>(
        form,
        QxDirectionDeformDlg::Texts{QStringLiteral("縮める/伸ばす"), QStringLiteral("271"), 1379,
                                    QStringLiteral("縮め量："), QStringLiteral("縮み方：")},
        parent);
}

std::unique_ptr<QxOptionWindow> openTwistDlg(QxTwistForm& form, QWidget* parent) {
    return openDeformDlg<QxDirectionDeformDlg>(
        form,
        QxDirectionDeformDlg::Texts{QStringLiteral("ねじる"), QStringLiteral("266"), 1010,
                                    QStringLiteral("ねじり角度："), QStringLiteral("ねじれ方：")},
        parent);
}

std::unique_ptr<QxOptionWindow> openShearDlg(QxShearForm& form, QWidget* parent) {
    return openDeformDlg<QxHandleDeformDlg>(
        form,
        QxHandleDeformDlg::Texts{QStringLiteral("せん断"), QStringLiteral("270"),
                                 QStringLiteral("せん断"),
                                 {QStringLiteral("直線"), QStringLiteral("2次関数"),
                                  QStringLiteral("スプライン")}},
        parent);
}

std::unique_ptr<QxOptionWindow> openTaperDlg(QxTaperForm& form, QWidget* parent) {
    return openDeformDlg<QxHandleDeformDlg>(
        form,
        QxHandleDeformDlg::Texts{QStringLiteral("先細り"), QStringLiteral("268"),
                                 QStringLiteral("先細り"), fourDeformProfiles()},
        parent);
}

std::unique_ptr<QxOptionWindow> openSqueezeDlg(QxSqueezeForm& form, QWidget* parent) {
    return openDeformDlg<QxHandleDeformDlg>(
        form,
        QxHandleDeformDlg::Texts{QStringLiteral("絞る"), QStringLiteral("292"),
                                 QStringLiteral("絞り"), fourDeformProfiles()},
        parent);
}
