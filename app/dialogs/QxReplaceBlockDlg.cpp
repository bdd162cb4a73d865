/*
 * Lets the user pick an existing part and a base point for replacing the selected parts. The state
 * object holds the choice and its rules, while the dialog passes clicks to it and shows its base
 * point. The form is written only at the end of a successful accept, so a cancel leaves it alone.
 */
#include "app/dialogs/QxReplaceBlockDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxDialogButtons.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "document/CMy3DViewDoc.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QxReplaceBlockDlg::QxReplaceBlockDlg(QxReplaceBlockForm& form, QWidget* parent)
    : QDialog(parent), form_(form),
      state_(form.document.getPartList(), form.selectedPartFigures, form.basePoint) {
    setWindowTitle(QStringLiteral("既存パーツの置き換え"));
    setObjectName(QStringLiteral("512"));

    auto* prompt = new QLabel(QStringLiteral("置き換えるパーツを指定して下さい。"), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QString::number(QxReplaceBlockDialogState::partListId));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->clear();
    for (const std::u16string& name : state_.partNames())
        list_->addItem(QString::fromStdU16String(name));
    // Connected once the list is filled. The handler uses ok_, which is created further down, so
    // no row may be made current before that. Qt passes -1 as the row when no item is current.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        state_.choosePart(row);
        ok_->setEnabled(state_.okEnabled());
    });

    auto* group = new QGroupBox(QStringLiteral("基準点"), this);
    auto* grid = new QGridLayout(group);
    const QString names[3] = {QStringLiteral("Ｘ："), QStringLiteral("Ｙ："), QStringLiteral("Ｚ：")};
    for (int k = 0; k < 3; ++k) {
        base_[k] = makeRealField(group, QxReplaceBlockDialogState::baseIds[k], QxInputEdit::Real);
        // The labels take the ids 1670, 1671 and 1672 in the order x, y, z, and the last argument
        // names the axis.
        grid->addWidget(makeFieldLabel(group, names[k], 1670 + k, k), k, 0);
        grid->addWidget(base_[k], k, 1);
    }
    auto* figuresCentre = makeSideButton(QStringLiteral("図形中心"), QxReplaceBlockDialogState::figuresCentreId, group);
    auto* origin = makeSideButton(QStringLiteral("原点"), QxReplaceBlockDialogState::originId, group);
    grid->addWidget(figuresCentre, 3, 0, 1, 2);
    grid->addWidget(origin, 4, 0, 1, 2);
    connect(figuresCentre, &QPushButton::clicked, this, [this] {
        state_.useFiguresCentre();
        // All three fields are rewritten from the state, so numbers typed but not yet read are
        // replaced. The same holds for the origin button.
        showFields();
    });
    connect(origin, &QPushButton::clicked, this, [this] {
        state_.useOrigin();
        showFields();
    });

    ok_ = makeDefaultOkButton(this);
    // Nothing is chosen at the start; choosing a row turns the button on when the state allows it.
    ok_->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(ok_, &QPushButton::clicked, this, &QxReplaceBlockDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QxReplaceBlockDlg::reject);

    auto* right = new QVBoxLayout;
    right->addWidget(group);
    right->addStretch(1);
    right->addWidget(ok_);
    right->addWidget(cancel);
    auto* body = new QHBoxLayout;
    body->addWidget(list_, 1);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(body);
    colorAxisLabels(this);
    // Shows the base point with which the state was built from the form.
    showFields();
}

// Called only from accept: while the dialog is open, typed numbers stay in the fields and
// state_.basePoint does not follow them.
void QxReplaceBlockDlg::readFields() {
    for (int k = 0; k < 3; ++k)
        state_.basePoint[k] = readRealField(*base_[k]);
}

void QxReplaceBlockDlg::showFields() {
    for (int k = 0; k < 3; ++k)
        showRealField(*base_[k], state_.basePoint[k]);
}

void QxReplaceBlockDlg::accept() {
    // accept can also be called other than through the button, so the condition that enables it is
    // tested again here.
    if (!state_.okEnabled())
        return;
    std::u16string message;
    // On refusal the state supplies the text to show, and the dialog stays open with the fields
    // unread and the form unchanged.
    if (!state_.accept(message)) {
        showDialogMessage(this, QString::fromStdU16String(message));
        return;
    }
    readFields();
    // By now state_.basePoint holds the typed numbers, as readFields has just run; copying before
    // it would hand over the last point set by the form or a button.
    for (int k = 0; k < 3; ++k)
        form_.basePoint[k] = state_.basePoint[k];
    form_.partIndex = state_.partIndex;
    QDialog::accept();
}

bool runReplaceBlockDlg(QxReplaceBlockForm& form, QWidget* parent) {
    QxReplaceBlockDlg dialog(form, parent);
    // The form carries the chosen index and base point back only when this is true; otherwise it
    // holds what it held before the call.
    return dialog.exec() == QDialog::Accepted;
}
