#include "app/dialogs/QxMakeMeshInPolylineDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxFormAccept.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int planeIds[5] = {1467, 1468, 1469, 1470, 1471};
constexpr int normalIds[3] = {1020, 1022, 1024};
constexpr int labelIds[3] = {1473, 1474, 1475};

} // namespace

QxMakeMeshInPolylineDlg::QxMakeMeshInPolylineDlg(QxMakeMeshInPolylineForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("ポリライン内部に三角形メッシュ作成"));
    const QString texts[5] = {QStringLiteral("自動決定"), QStringLiteral("XY平面"),
                              QStringLiteral("YZ平面"), QStringLiteral("ZX平面"),
                              QStringLiteral("指定")};
    auto* group = new QButtonGroup(this);
    auto* left = new QVBoxLayout;
    for (int k = 0; k < 5; ++k) {
        auto* radio = new QRadioButton(texts[k], this);
        radio->setObjectName(QString::number(planeIds[k]));
        group->addButton(radio, k);
        planes_[std::size_t(k)] = radio;
        left->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, [this, k] {
            form_.plane = k;
            refreshEnabled();
        });
    }

    normalGroup_ = new QGroupBox(QStringLiteral("法線の方向"), this);
    normalGroup_->setObjectName(QStringLiteral("1472"));
    auto* grid = new QGridLayout(normalGroup_);
    const QString xyz[3] = {QStringLiteral("Ｘ："), QStringLiteral("Ｙ："), QStringLiteral("Ｚ：")};
    for (int k = 0; k < 3; ++k) {
        labels_[std::size_t(k)] = makeFieldLabel(normalGroup_, xyz[k], labelIds[k], k);
        normal_[std::size_t(k)] = makeRealField(normalGroup_, normalIds[k], QxInputEdit::Real);
        grid->addWidget(labels_[std::size_t(k)], k, 0);
        grid->addWidget(normal_[std::size_t(k)], k, 1);
    }
    cursorAxis_ = new QPushButton(QStringLiteral("三次元カーソルのＺ軸"), normalGroup_);
    cursorAxis_->setObjectName(QStringLiteral("1380"));
    grid->addWidget(cursorAxis_, 3, 0, 1, 2);
    connect(cursorAxis_, &QPushButton::clicked, this, [this] {
        readFields();
        form_.takeCursorZAxis();
        writeFields();
    });
    left->addWidget(normalGroup_);

    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(makeOkCancelColumn(this));
    writeFields();
}

void QxMakeMeshInPolylineDlg::readFields() {
    for (int k = 0; k < 5; ++k) {
        if (planes_[std::size_t(k)]->isChecked())
            form_.plane = k;
    }
    for (int k = 0; k < 3; ++k)
        form_.normal[k] = readRealField(*normal_[std::size_t(k)]);
}

void QxMakeMeshInPolylineDlg::writeFields() {
    if (form_.plane >= 0 && form_.plane < 5)
        planes_[std::size_t(form_.plane)]->setChecked(true);
    for (int k = 0; k < 3; ++k)
        showRealField(*normal_[std::size_t(k)], form_.normal[k]);
    refreshEnabled();
}

void QxMakeMeshInPolylineDlg::refreshEnabled() {
    const bool on = form_.isNormalEnabled();
    normalGroup_->setEnabled(on);
    cursorAxis_->setEnabled(on);
    for (int k = 0; k < 3; ++k) {
        normal_[std::size_t(k)]->setEnabled(on);
        labels_[std::size_t(k)]->setEnabled(on);
    }
}

void QxMakeMeshInPolylineDlg::accept() {
    readFields();
    if (refusalNoneOrTold(this, form_.accept()))
        QDialog::accept();
}
