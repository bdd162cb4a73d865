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

QComboBox* deformProfileBox(QWidget* parent, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("1335"));
    box->addItems(items);
    return box;
}

bool deformEnterPressed(QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

QVBoxLayout* deformButtonColumn(QPushButton* apply, QPushButton* zero, QPushButton* close) {
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(apply);
    buttons->addWidget(zero);
    buttons->addWidget(close);
    buttons->addStretch(1);
    return buttons;
}

} // namespace

// ---- One amount -------------------------------------------------------------------

QxDirectionDeformDlg::QxDirectionDeformDlg(QxDirectionDeformForm& form, const Texts& texts,
                                           QWidget* parent)
    : QxOptionDialogBase(texts.title, parent), form_(form) {
    setObjectName(texts.id);
    amount_ = makeRealField(this, texts.amountId, QxInputEdit::Real);
    range_ = makeRealField(this, 1407, QxInputEdit::NonNegativeReal);
    profile_ = deformProfileBox(this, {QStringLiteral("直線"), QStringLiteral("2次関数"),
                                       QStringLiteral("スプライン")});
    auto* grid = new QGridLayout;
    grid->addWidget(makeFieldLabel(this, texts.amountLabel), 0, 0);
    grid->addWidget(amount_, 0, 1);
    grid->addWidget(makeFieldLabel(this, texts.profileLabel), 1, 0);
    grid->addWidget(profile_, 1, 1);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("範囲：")), 2, 0);
    grid->addWidget(range_, 2, 1);

    auto* apply = makeButton(QStringLiteral("適用"), 1078);
    auto* zero = makeButton(QStringLiteral("0"), 1621);
    auto* close = makeButton(QStringLiteral("閉じる"), 2);
    connect(apply, &QPushButton::clicked, this, [this] {
        if (detached_)
            return;
        readControls();
        form_.apply();
        writeControls();
    });
    connect(zero, &QPushButton::clicked, this, [this] {
        if (detached_)
            return;
        readControls();
        form_.zero();
        writeControls();
    });
    connect(profile_, &QComboBox::activated, this, [this] {
        if (detached_)
            return;
        readControls();
        form_.profileChanged();
    });
    connect(close, &QPushButton::clicked, this, &QxDirectionDeformDlg::reject);
    form_.readFields = [this] { readControls(); };

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(deformButtonColumn(apply, zero, close));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    writeControls();
    colorAxisLabels(this);
}

void QxDirectionDeformDlg::readControls() {
    form_.amount = readRealField(*amount_);
    form_.range = readRealField(*range_);
    form_.profile = profile_->currentIndex();
}

void QxDirectionDeformDlg::writeControls() {
    showRealField(*amount_, form_.amount);
    showRealField(*range_, form_.range);
    profile_->setCurrentIndex(form_.profile);
}

void QxDirectionDeformDlg::accept() {
    if (!detached_)
        form_.close();
}

void QxDirectionDeformDlg::reject() {
    if (!detached_)
        form_.close();
}

void QxDirectionDeformDlg::closeEvent(QCloseEvent* event) {
    if (detached_)
        return;
    // The operation ends and deletes this window later.
    event->ignore();
    readControls();
    form_.closeBox();
}

void QxDirectionDeformDlg::keyPressEvent(QKeyEvent* event) {
    if (deformEnterPressed(event)) {
        accept();
        return;
    }
    QxOptionDialogBase::keyPressEvent(event);
}

// ---- Two amounts ----------------------------------------------------------------

QxHandleDeformDlg::QxHandleDeformDlg(QxHandleDeformForm& form, const Texts& texts,
                                     QWidget* parent)
    : QxOptionDialogBase(texts.title, parent), form_(form) {
    setObjectName(texts.id);
    auto* group = new QGroupBox(texts.group, this);
    horizontal_ = makeRealField(group, 1389, QxInputEdit::Real);
    vertical_ = makeRealField(group, 1390, QxInputEdit::Real);
    auto* amounts = new QGridLayout(group);
    amounts->addWidget(makeFieldLabel(group, QStringLiteral("横：")), 0, 0);
    amounts->addWidget(horizontal_, 0, 1);
    amounts->addWidget(makeFieldLabel(group, QStringLiteral("縦：")), 1, 0);
    amounts->addWidget(vertical_, 1, 1);

    range_ = makeRealField(this, 1407, QxInputEdit::NonNegativeReal);
    profile_ = deformProfileBox(this, texts.profiles);
    auto* grid = new QGridLayout;
    grid->addWidget(group, 0, 0, 1, 2);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("変形：")), 1, 0);
    grid->addWidget(profile_, 1, 1);
    grid->addWidget(makeFieldLabel(this, QStringLiteral("範囲：")), 2, 0);
    grid->addWidget(range_, 2, 1);

    auto* apply = makeButton(QStringLiteral("適用"), 1078);
    auto* zero = makeButton(QStringLiteral("0"), 1621);
    auto* close = makeButton(QStringLiteral("閉じる"), 2);
    connect(apply, &QPushButton::clicked, this, [this] {
        if (detached_)
            return;
        readControls();
        form_.apply();
        writeControls();
    });
    connect(zero, &QPushButton::clicked, this, [this] {
        if (detached_)
            return;
        readControls();
        form_.zero();
        writeControls();
    });
    connect(profile_, &QComboBox::activated, this, [this] {
        if (detached_)
            return;
        readControls();
        form_.profileChanged();
    });
    connect(close, &QPushButton::clicked, this, &QxHandleDeformDlg::reject);
    form_.readFields = [this] { readControls(); };

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(deformButtonColumn(apply, zero, close));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    writeControls();
    colorAxisLabels(this);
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

void QxHandleDeformDlg::accept() {
    if (!detached_)
        form_.close();
}

void QxHandleDeformDlg::reject() {
    if (!detached_)
        form_.close();
}

void QxHandleDeformDlg::closeEvent(QCloseEvent* event) {
    if (detached_)
        return;
    event->ignore();
    readControls();
    form_.closeBox();
}

void QxHandleDeformDlg::keyPressEvent(QKeyEvent* event) {
    if (deformEnterPressed(event)) {
        accept();
        return;
    }
    QxOptionDialogBase::keyPressEvent(event);
}

// ---- Openers --------------------------------------------------------------------

namespace {

template <class Dialog, class Form, class Texts>
std::unique_ptr<QxOptionWindow> openDeformDlg(Form& form, const Texts& texts, QWidget* parent) {
    return showOptionDialog(new Dialog(form, texts, parent),
                            QPoint(form.windowPlace.x, form.windowPlace.y));
}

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
