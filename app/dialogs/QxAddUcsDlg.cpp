/*
 * Runs the option dialog for a new user coordinate system as a thin view over its form. Each edit
 * by the user sends all the fields to the form through readFields, and showFormValues carries the
 * form's values back. OK and the cursor button ask the form to act and get a text back: an empty
 * one means accepted, any other is shown as a refusal.
 */
#include "app/dialogs/QxAddUcsDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "view/QxDialogMessage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QxAddUcsDlg::QxAddUcsDlg(QxAddUcsForm& form, QWidget* parent)
    : QxOptionDialogBase(QStringLiteral("ユーザー座標系の追加"), parent), form_(form),
      origin_(this, QStringLiteral("原点"), QxAddUcsForm::originIds, 1670),
      xDirection_(this, QStringLiteral("X軸方向"), QxAddUcsForm::xDirectionIds, 1673),
      yDirection_(this, QStringLiteral("Ｙ軸方向"), QxAddUcsForm::yDirectionIds, 1676) {
    name_ = new Qx3DViewInputEdit(this);
    name_->setObjectName(QString::number(QxAddUcsForm::nameId));
    toggle_ = new QxIconToggleButton(this);
    toggle_->setObjectName(QString::number(QxAddUcsForm::collapseButtonId));
    connect(toggle_, &QPushButton::clicked, this, [this] {
        // The form's state is flipped first, because showCollapsed reads it to decide what is
        // visible.
        form_.toggleCollapsed();
        showCollapsed();
    });
    auto* cursor = new QPushButton(QStringLiteral("三次元カーソルの位置を入力"), this);
    cursor->setObjectName(QString::number(QxAddUcsForm::cursorButtonId));
    connect(cursor, &QPushButton::clicked, this, [this] {
        // Brings the form up to date with the typed text before it uses the cursor.
        readFields();
        // OK follows at once; a refusal leaves the dialog open.
        const std::u16string refusal = form_.useCursor();
        if (!refusal.empty()) {
            // The fields are refreshed before the message appears, so the user sees the values the
            // form now holds.
            showFormValues();
            refuse(refusal);
        }
    });

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("名前："), this));
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(toggle_);
    auto* content = new QVBoxLayout;
    content->addLayout(nameRow);
    content->addWidget(origin_.group);
    content->addWidget(xDirection_.group);
    content->addWidget(yDirection_.group);
    content->addWidget(cursor);
    addOkCancel(content);
    // Has to follow the making of the groups: it searches the labels that exist at this moment,
    // and one added later would keep its ordinary colour.
    colorAxisLabels(this);

    for (const QxCoordinateFields* fields : {&origin_, &xDirection_, &yDirection_}) {
        for (auto* edit : fields->edits)
            connect(edit, &QLineEdit::textEdited, this, [this] { readFields(); });
        watchFieldFocus(this, *fields, [this](int id) { form_.fieldFocused(id); });
    }
    // textEdited is sent for the user's typing but not for setText, so showFormValues can fill the
    // name without sending half-updated fields back to the form.
    connect(name_, &QLineEdit::textEdited, this, [this] { readFields(); });
    showFormValues();
    showCollapsed();
}

void QxAddUcsDlg::readFields() {
    form_.setTyped(name_->text().toStdU16String(), origin_.values(), xDirection_.values(),
                   yDirection_.values());
}

void QxAddUcsDlg::showFormValues() {
    name_->setText(QString::fromStdU16String(form_.name));
    origin_.show(form_.origin);
    xDirection_.show(form_.xDirection);
    yDirection_.show(form_.yDirection);
}

// Only the two direction groups are handed over for collapsing; the name, the origin and the
// cursor button stay visible in both sizes.
void QxAddUcsDlg::showCollapsed() {
    collapseLowerParts(form_.collapsed, toggle_, {xDirection_.group, yDirection_.group});
}

void QxAddUcsDlg::refuse(const std::u16string& message) {
    showDialogMessage(this, QString::fromStdU16String(message));
}

// Replaces the usual accept without calling the base, so a refusal simply leaves the dialog open;
// what follows an accepted OK is up to the form.
void QxAddUcsDlg::accept() {
    readFields();
    const std::u16string refusal = form_.pressOk();
    if (!refusal.empty())
        refuse(refusal);
}

void QxAddUcsDlg::reject() { form_.pressCancel(); }

std::unique_ptr<QxOptionWindow> openAddUcsDlg(QxAddUcsForm& form, QWidget* parent) {
    return showAtFormPlace<QxAddUcsDlg>(form, parent);
}
