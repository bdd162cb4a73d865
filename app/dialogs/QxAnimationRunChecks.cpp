/*
 * Creates the repeat and save checks and the details button as children of the given parent, which
 * owns and deletes them, and connects the two callbacks.
 */
#include "app/dialogs/QxAnimationRunChecks.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <utility>

QxAnimationRunChecks::QxAnimationRunChecks(QWidget* parent, QVBoxLayout* layout,
                                           std::function<void()> saveToggled,
                                           std::function<void()> detailsPressed)
    : repeat_(new QCheckBox(QStringLiteral("アニメーションの繰り返し"), parent)),
      save_(new QCheckBox(QStringLiteral("動画の保存"), parent)),
      details_(new QPushButton(QStringLiteral("詳細..."), parent)) {
    repeat_->setObjectName(QStringLiteral("1422"));
    save_->setObjectName(QStringLiteral("1423"));
    details_->setObjectName(QStringLiteral("1424"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // this one.
    details_->setAutoDefault(false);
    layout->addWidget(repeat_);
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(save_);
    saveRow->addWidget(details_);
    layout->addLayout(saveRow);
    // clicked is sent for the user's action but not for setChecked, so show() can set the box
    // without running the callback. With the parent as context, the connection ends when the
    // parent is destroyed.
    QObject::connect(save_, &QCheckBox::clicked, parent, std::move(saveToggled));
    QObject::connect(details_, &QPushButton::clicked, parent, std::move(detailsPressed));
}
