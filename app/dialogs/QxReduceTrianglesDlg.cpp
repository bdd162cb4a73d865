/*
 * Drives the triangle reduction from a modeless window. The scroll bar, the spin buttons and "適用"
 * each hand their input to the form, which works out the new state, and showFormValues then copies
 * position, count and percentage back to the controls. Typing a count only stores it. The handlers
 * do nothing once form_ is null.
 */
#include "app/dialogs/QxReduceTrianglesDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "app/dialogs/QxSpinButtons.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

QxReduceTrianglesDlg::QxReduceTrianglesDlg(QxReduceTrianglesForm& form, QWidget* parent)
    : QxFormOptionDlg(QStringLiteral("三角形数の削減"), form, parent) {
    setObjectName(QString::number(QxReduceTrianglesForm::dialogId));
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    scrollBar_->setObjectName(QString::number(QxReduceTrianglesForm::scrollBarId));
    scrollBar_->setRange(0, 100);
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(10);
    auto* countLabel = new QLabel(QStringLiteral("三角形数："), this);
    count_ = makeCountField(this, QxReduceTrianglesForm::countId, 0);
    QWidget* spin = makeSpinButtons(this, QxReduceTrianglesForm::spinId, [this](int change) {
        if (form_ == nullptr)
            return;
        // Takes over the typed count before stepping, so that the step starts from the number on
        // display.
        readCount();
        form_->spin(change);
        showFormValues();
    });
    QPushButton* apply = makeButton(QStringLiteral("適用"), QxReduceTrianglesForm::applyId);
    percent_ = new QLineEdit(this);
    percent_->setObjectName(QString::number(QxReduceTrianglesForm::percentId));
    percent_->setReadOnly(true);
    QPushButton* ok = makeButton(QStringLiteral("OK"), 1);
    ok->setDefault(true);
    QPushButton* cancel = makeButton(QStringLiteral("ｷｬﾝｾﾙ"), 2);

    auto* layout = new QGridLayout(this);
    layout->addWidget(scrollBar_, 0, 0, 1, 4);
    layout->addWidget(countLabel, 1, 0);
    layout->addWidget(count_, 1, 1);
    layout->addWidget(spin, 1, 2);
    layout->addWidget(ok, 1, 3);
    layout->addWidget(apply, 2, 1);
    layout->addWidget(percent_, 2, 2);
    layout->addWidget(cancel, 2, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // actionTriggered comes from user actions such as dragging, arrows and page clicks, before the
    // bar's value changes. Setting the value from code does not emit it, so showFormValues cannot
    // start another scroll.
    connect(scrollBar_, &QScrollBar::actionTriggered, this, [this](int) {
        if (form_ == nullptr)
            return;
        // The slider already stands where the action asked it to go.
        form_->scroll(scrollBar_->sliderPosition());
        // Qt takes the bar's new value from the slider position after this handler, so the form's
        // answer has to be put there. If a page click at 50 asks for 60 and the form settles on
        // 55, the bar ends at 55.
        scrollBar_->setSliderPosition(form_->scrollPosition);
        showFormValues();
    });
    // textEdited reports only the user's typing, so the text written by showFormValues is not read
    // back.
    connect(count_, &QLineEdit::textEdited, this, [this] { readCount(); });
    connect(apply, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr)
            return;
        form_->applyCount(readCountField(*count_));
        showFormValues();
    });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Runs last because it writes to the scroll bar, the count and the percentage, which must all
    // exist by now.
    showFormValues();
}

void QxReduceTrianglesDlg::readCount() {
    if (form_ != nullptr)
        form_->triangleCount = readCountField(*count_);
}

void QxReduceTrianglesDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    // Keeps setValue from announcing a change that came from the form and not from the user.
    const QSignalBlocker blocker(scrollBar_);
    scrollBar_->setValue(form_->scrollPosition);
    showCountField(*count_, form_->triangleCount);
    percent_->setText(QString::fromStdU16String(form_->percentText));
}

// Does not call QDialog::accept: the count is read and the rest is left to the form's pressOk.
// Without a form the call does nothing.
void QxReduceTrianglesDlg::accept() {
    if (form_ == nullptr)
        return;
    readCount();
    form_->pressOk();
}

void QxReduceTrianglesDlg::closeEvent(QCloseEvent* event) {
    // The close box keeps the result like OK.
    event->ignore();
    // The event is refused above, so Qt does not close the window by itself. The default handling
    // in QDialog would go through reject, which is the path of "ｷｬﾝｾﾙ".
    accept();
}

std::unique_ptr<QxOptionWindow> openReduceTrianglesDlg(QxReduceTrianglesForm& form,
                                                      QWidget* parent) {
    return showAtFormPlace<QxReduceTrianglesDlg>(form, parent);
}
