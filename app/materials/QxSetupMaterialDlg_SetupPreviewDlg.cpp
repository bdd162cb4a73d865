/*
 * Edits a sphere radius and a background choice, with form_ holding the values and the widgets
 * only displaying them. User input goes through readControls() into the form, and showValues()
 * writes the form back into the widgets. The default and cursor buttons change the form directly
 * and then call showValues(). Cancelling tells the form first and then closes the dialog.
 */
#include "app/materials/QxSetupMaterialDlg_SetupPreviewDlg.h"

#include "app/controls/QxDialogButtons.h"
#include "view/Qx3DViewManager.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QxSetupMaterialDlg_SetupPreviewDlg::QxSetupMaterialDlg_SetupPreviewDlg(float radius, int background, QPoint rightTop,
                                                                       Qx3DViewManager* views,
                                                                       std::function<void(float, int)> notify,
                                                                       QWidget* parent)
    : QDialog(parent), form_(radius, background, std::move(notify)), views_(views), rightTop_(rightTop) {
    setObjectName(QStringLiteral("407"));
    setWindowTitle(QStringLiteral("材質プレビューの設定"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("球の半径："), this), 0, 0);
    radius_ = new QLineEdit(this);
    radius_->setObjectName(QStringLiteral("1143"));
    grid->addWidget(radius_, 0, 1);
    auto* defaults = makeSideButton(QStringLiteral("デフォルト"), 1643, this);
    auto* cursor = makeSideButton(QStringLiteral("三次元カーソル"), 1380, this);
    grid->addWidget(defaults, 1, 0);
    grid->addWidget(cursor, 1, 1);
    auto* group = new QGroupBox(QStringLiteral("背景"), this);
    auto* row = new QHBoxLayout(group);
    // The position in these arrays is the background number used by the form: 0 checker, 1 white,
    // 2 black.
    static const int ids[3] = {2218, 2288, 2287};
    static const char16_t* texts[3] = {u"チェック", u"白", u"黒"};
    for (int i = 0; i < 3; ++i) {
        backgrounds_[i] = new QRadioButton(QString::fromStdU16String(texts[i]), group);
        backgrounds_[i]->setObjectName(QString::number(ids[i]));
        row->addWidget(backgrounds_[i]);
        // clicked is emitted for user actions but not by setChecked(), so showValues() does not
        // lead back into readControls().
        connect(backgrounds_[i], &QRadioButton::clicked, this, [this] { readControls(); });
    }
    grid->addWidget(group, 2, 0, 1, 2);
    auto* ok = makeDefaultOkButton(this);
    auto* cancel = makeSideButton(QStringLiteral("ｷｬﾝｾﾙ"), 2, this);
    grid->addWidget(ok, 3, 0);
    grid->addWidget(cancel, 3, 1);
    showValues();

    connect(radius_, &QLineEdit::editingFinished, this, [this] { readControls(); });
    connect(defaults, &QPushButton::clicked, this, [this] {
        form_.setDefaultRadius();
        showValues();
    });
    connect(cursor, &QPushButton::clicked, this, [this] {
        // Without a view manager there is no cursor to read, and the button does nothing.
        if (views_ == nullptr) return;
        double centre[3], angles[3], size[3];
        views_->get3DCursor(centre, angles, size);
        // Only the cursor's size is used; its centre and angles are fetched because the call
        // returns all three.
        form_.setRadiusFromCursor(size);
        showValues();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // Takes over the text still in the radius field before the dialog closes.
        readControls();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QxSetupMaterialDlg_SetupPreviewDlg::reject);
}

void QxSetupMaterialDlg_SetupPreviewDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The width including the window frame is used, so the outer right edge meets the given point:
    // with x = 800 and a width of 240 the dialog starts at 560. It is done on showing, when the
    // dialog has its layout size.
    move(rightTop_.x() - frameGeometry().width(), rightTop_.y());
}

void QxSetupMaterialDlg_SetupPreviewDlg::readControls() {
    bool ok = false;
    const float radius = radius_->text().toFloat(&ok);
    int background = 0;
    for (int i = 0; i < 3; ++i)
        if (backgrounds_[i]->isChecked()) background = i;
    // Text that is no number keeps the form's present radius, and showValues() then puts that
    // radius back into the field.
    form_.setValues(ok ? radius : form_.radius(), background);
    showValues();
}

void QxSetupMaterialDlg_SetupPreviewDlg::showValues() {
    radius_->setText(QString::number(form_.radius()));
    // The background is used as an array index, so the form has to hold 0, 1 or 2.
    backgrounds_[form_.background()]->setChecked(true);
}

// Overrides the virtual slot, so Escape and the window's close button also cancel the form, not
// just the button.
void QxSetupMaterialDlg_SetupPreviewDlg::reject() {
    form_.cancel();
    QDialog::reject();
}
