#include "app/dialogs/QxMakeHeightMapDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"
#include "materials/textures/QxImageFile.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int originIds[3] = {1740, 1741, 1742};
constexpr int sizeIds[3] = {1158, 1160, 1162};
constexpr int tiltIds[3] = {1181, 1183, 1184};

// Three labelled fields; label ids firstLabel + k take the axis colours.
QGroupBox* fieldGroup(const QString& title, const QString (&labels)[3], int firstLabel,
                      const int (&ids)[3], QxInputEdit::ValueKind kind,
                      std::array<Qx3DViewInputEdit*, 3>& fields, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    for (int k = 0; k < 3; ++k) {
        auto* field = makeRealField(group, ids[k], kind);
        fields[std::size_t(k)] = field;
        grid->addWidget(makeFieldLabel(group, labels[k], firstLabel + k, k), k, 0);
        grid->addWidget(field, k, 1);
    }
    return group;
}

} // namespace

QxMakeHeightMapDlg::QxMakeHeightMapDlg(QxMakeHeightMapForm& form, QxImageFileBrowser browser,
                                       QWidget* parent)
    : QDialog(parent), form_(form), browser_(std::move(browser)) {
    setWindowTitle(QStringLiteral("画像から高さマップの作成"));

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("1744"));
    name_->setMinimumWidth(240);
    auto* browseButton = new QPushButton(QStringLiteral("参照..."), this);
    browseButton->setObjectName(QStringLiteral("1427"));
    browseButton->setEnabled(static_cast<bool>(browser_));
    connect(browseButton, &QPushButton::clicked, this, &QxMakeHeightMapDlg::browse);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("画像ファイル："), this));
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(browseButton);

    const QString xyz[3] = {QStringLiteral("Ｘ："), QStringLiteral("Ｙ："), QStringLiteral("Ｚ：")};
    const QString axes[3] = {QStringLiteral("Ｘ軸："), QStringLiteral("Ｙ軸："),
                             QStringLiteral("Ｚ軸：")};
    auto* groups = new QHBoxLayout;
    groups->addWidget(
        fieldGroup(QStringLiteral("原点"), xyz, 1670, originIds, QxInputEdit::Real, origin_, this));
    groups->addWidget(fieldGroup(QStringLiteral("大きさ"), xyz, 1673, sizeIds,
                                 QxInputEdit::NonNegativeReal, size_, this));
    groups->addWidget(fieldGroup(QStringLiteral("傾き（回転角度）"), axes, 1676, tiltIds,
                                 QxInputEdit::Real, tilt_, this));

    QHBoxLayout* colourRow = nullptr;
    materialButtons_ = QxMaterialButtons::makeColourRow(this, colourRow);

    auto* left = new QVBoxLayout;
    left->addLayout(nameRow);
    left->addLayout(groups);
    left->addLayout(colourRow);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(makeOkCancelColumn(this));
    top->setSizeConstraint(QLayout::SetFixedSize);
    writeFields();
}

void QxMakeHeightMapDlg::readFields() {
    form_.imageName = name_->text().toStdString();
    for (int k = 0; k < 3; ++k) {
        const auto i = std::size_t(k);
        form_.origin[k] = readRealField(*origin_[i]);
        form_.size[k] = readRealField(*size_[i]);
        form_.tilt[k] = readRealField(*tilt_[i]);
    }
}

void QxMakeHeightMapDlg::writeFields() {
    name_->setText(QString::fromStdString(form_.imageName));
    for (int k = 0; k < 3; ++k) {
        const auto i = std::size_t(k);
        showRealField(*origin_[i], form_.origin[k]);
        showRealField(*size_[i], form_.size[k]);
        showRealField(*tilt_[i], form_.tilt[k]);
    }
    materialButtons_->bind(&form_);
}

void QxMakeHeightMapDlg::browse() {
    readFields();
    QString path = QString::fromStdString(form_.imageName);
    if (browser_ && browser_(this, path)) {
        form_.imageName = path.toStdString();
        name_->setText(path);
    }
}

void QxMakeHeightMapDlg::accept() {
    readFields();
    std::u16string message;
    {
        const QxWaitCursor wait;
        message = form_.accept();
    }
    if (!message.empty()) {
        showDialogMessage(this, QString::fromStdU16String(message));
        return;
    }
    QDialog::accept();
}

void QxMakeHeightMapDlg::done(int result) {
    form_.close();
    QDialog::done(result);
}

bool QxMakeHeightMapDialogRunner::run(QxMakeHeightMapForm& form) {
    form.setImageReader([](const std::string& path) {
        QxImageBuffer image;
        QxGrayImage alpha;
        readImageFile(path, image, alpha);
        return image;
    });
    form.setMaterialChooser(chooser_);
    QxMakeHeightMapDlg dialog(form, browser_, parent_);
    return dialog.exec() == QDialog::Accepted;
}
