/*
 * Lets the user pick one camera path from a list of names and returns its index. The OK button and
 * a double click both go through takeSelection, which stores the row before the dialog closes.
 * chooseCameraPath wraps the whole run and turns a cancel into -1.
 */
#include "app/dialogs/QxCameraPathChoiceDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QxCameraPathChoiceDlg::QxCameraPathChoiceDlg(const std::vector<std::u16string>& names,
                                             QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("カメラ経路の選択"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("アニメーションを行うカメラ経路を\n指定して下さい。"), this));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("1698"));
    // Names are added in the caller's order, so a row number is also an index into names. Equal
    // names remain separate rows.
    for (const std::u16string& name : names)
        list_->addItem(QString::fromStdU16String(name));
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("2"));
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The row is -1 when the list has no current item, which disables OK again.
    connect(list_, &QListWidget::currentRowChanged, this,
            [this](int row) { ok_->setEnabled(row >= 0); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { takeSelection(); });
    connect(ok_, &QPushButton::clicked, this, [this] { takeSelection(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void QxCameraPathChoiceDlg::takeSelection() {
    const int row = list_->currentRow();
    // Without a current row the dialog stays open and chosen_ keeps its -1.
    if (row < 0)
        return;
    chosen_ = row;
    accept();
}

int chooseCameraPath(const std::vector<std::u16string>& names, QWidget* parent) {
    QxCameraPathChoiceDlg dialog(names, parent);
    // The result of exec decides, so closing the dialog in any way other than accepting gives -1.
    return dialog.exec() == QDialog::Accepted ? dialog.chosenIndex() : -1;
}
