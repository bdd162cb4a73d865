#include "app/dialogs/QxMetaBallPropertyDlg.h"

#include "app/dialogs/QxFormAccept.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/controls/QxNumberText.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMetaDialogParts.h"
#include "app/dialogs/QxMetaWarpDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>


namespace {

float readReal(const QLineEdit* edit) {
    return static_cast<float>(parseLeadingReal(edit->text().toStdU16String()));
}

Qx3DViewInputEdit* makeEdit(QWidget* parent, int id, QxInputEdit::ValueKind kind) {
    auto* edit = new Qx3DViewInputEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->valueKind = kind;
    return edit;
}

QLabel* rightLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

QxMetaBallPropertyDlg::QxMetaBallPropertyDlg(QxMetaBallPropertyForm& form,
                                             QxDocumentServices& document,
                                             QxMaterialChooser* chooser, QWidget* parent)
    : QDialog(parent), form_(form), document_(document), chooser_(chooser) {
    setWindowTitle(QStringLiteral("メタボールの属性"));
    warpRun = QxMetaWarpDlg::runner(this);
    colourRun = metaColourDialogRun(this);

    const QxMetaCommonControls common =
        makeMetaCommonControls(this, new QxMetaSwatch<QxMetaBallPropertyForm>(form_, this),
                               chooser_ != nullptr, form_.canEditWarp(), form_.scrollPosition(), 48);
    swatch_ = common.swatch;
    softness_ = common.softness;
    scroll_ = common.softnessBar;
    connect(common.changeColour, &QPushButton::clicked, this,
            &QxMetaBallPropertyDlg::onChangeColour);
    connect(common.chooseMaterial, &QPushButton::clicked, this,
            &QxMetaBallPropertyDlg::onChooseMaterial);
    connect(common.ok, &QPushButton::clicked, this, &QxMetaBallPropertyDlg::accept);
    connect(common.cancel, &QPushButton::clicked, this, &QxMetaBallPropertyDlg::reject);
    connect(scroll_, &QScrollBar::actionTriggered, this, &QxMetaBallPropertyDlg::onScroll);
    connect(common.warp, &QPushButton::clicked, this, &QxMetaBallPropertyDlg::onEditWarp);

    // Centre group.
    auto* centreBox = new QGroupBox(QStringLiteral("中心"), this);
    auto* centreGrid = new QGridLayout(centreBox);
    static const char16_t* const axisLabels[3] = {u"Ｘ：", u"Ｙ：", u"Ｚ："};
    for (int axis = 0; axis < 3; ++axis) {
        auto* label = rightLabel(QString::fromUtf16(axisLabels[axis]), centreBox);
        label->setObjectName(QString::number(1670 + axis));
        centre_[axis] = makeEdit(centreBox, 1140 + axis, QxInputEdit::Real);
        centre_[axis]->setEnabled(!form_.centreLocked);
        centreGrid->addWidget(label, axis, 0);
        centreGrid->addWidget(centre_[axis], axis, 1);
    }
    colorAxisLabels(centreBox);

    // Radius and weight.
    radius_ = makeEdit(this, 1143, QxInputEdit::NonNegativeReal);
    weight_ = makeEdit(this, 1394, QxInputEdit::Real);
    auto* valueGrid = new QGridLayout;
    valueGrid->addWidget(rightLabel(QStringLiteral("半径："), this), 0, 0);
    valueGrid->addWidget(radius_, 0, 1);
    valueGrid->addWidget(rightLabel(QStringLiteral("強度："), this), 1, 0);
    valueGrid->addWidget(weight_, 1, 1);
    valueGrid->setRowStretch(2, 1);

    auto* softnessGrid = new QGridLayout;
    softnessGrid->addWidget(rightLabel(QStringLiteral("柔らかさ："), this), 0, 0);
    softnessGrid->addWidget(softness_, 0, 1);
    softnessGrid->addWidget(scroll_, 0, 2, 1, 2);
    softnessGrid->addWidget(new QLabel(QStringLiteral("硬い"), this), 1, 2, Qt::AlignLeft);
    softnessGrid->addWidget(new QLabel(QStringLiteral("柔らかい"), this), 1, 3, Qt::AlignRight);

    auto* top = new QHBoxLayout;
    top->addLayout(common.colourRow, 1);
    top->addLayout(common.buttonColumn);
    auto* middle = new QHBoxLayout;
    middle->addWidget(centreBox);
    middle->addLayout(valueGrid);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(softnessGrid);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(common.warp);
    bottom->addStretch(1);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Typing into a field takes its value even where the figures differ.
    for (int axis = 0; axis < 3; ++axis) {
        connect(centre_[axis], &QLineEdit::textEdited, this,
                [this, axis] { form_.centreVaries[axis] = false; });
    }
    connect(radius_, &QLineEdit::textEdited, this, [this] { form_.radiusVaries = false; });
    connect(weight_, &QLineEdit::textEdited, this, [this] { form_.weightVaries = false; });
    writeEdits();
}

void QxMetaBallPropertyDlg::writeEdits() {
    for (int axis = 0; axis < 3; ++axis) {
        if (!form_.centreVaries[axis])
            centre_[axis]->setText(metaRealText(form_.centre[axis]));
    }
    if (!form_.radiusVaries)
        radius_->setText(metaRealText(form_.radius));
    if (!form_.weightVaries)
        weight_->setText(metaRealText(form_.weight));
    if (!form_.softnessVaries)
        softness_->setText(metaSoftnessText(form_.softness));
}

void QxMetaBallPropertyDlg::readEdits() {
    for (int axis = 0; axis < 3; ++axis) {
        if (!form_.centreVaries[axis])
            form_.centre[axis] = readReal(centre_[axis]);
    }
    if (!form_.radiusVaries)
        form_.radius = readReal(radius_);
    if (!form_.weightVaries)
        form_.weight = readReal(weight_);
}

void QxMetaBallPropertyDlg::onScroll(int action) {
    scrollMetaSoftness(form_, *scroll_, action, [this] { readEdits(); }, [this] { writeEdits(); });
}

void QxMetaBallPropertyDlg::onChangeColour() {
    if (changeMetaColour(form_, document_, colourRun))
        swatch_->update();
}

void QxMetaBallPropertyDlg::onChooseMaterial() {
    if (chooseMetaMaterial(form_, document_, chooser_))
        swatch_->update();
}

void QxMetaBallPropertyDlg::onEditWarp() {
    readEdits();
    form_.editWarp(warpRun);
}

void QxMetaBallPropertyDlg::accept() {
    readEdits();
    if (!refusalNoneOrTold(this, form_.accept())) {
        radius_->setFocus();
        radius_->selectAll();
        return;
    }
    QDialog::accept();
}

bool QxMetaBallPropertyDialogRunner::run(QxMetaBallPropertyForm& form,
                                         QxDocumentServices& document) {
    QxMetaBallPropertyDlg dialog(form, document, chooser_, parent_);
    return dialog.exec() == QDialog::Accepted;
}
