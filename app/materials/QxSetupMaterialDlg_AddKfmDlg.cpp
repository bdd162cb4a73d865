#include "app/materials/QxSetupMaterialDlg_AddKfmDlg.h"

#include "app/materials/QxMaterialPreviewBox.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

QxSetupMaterialDlg_AddKfmDlg::QxSetupMaterialDlg_AddKfmDlg(const QxMaterial* base, QWidget* parent)
    : QDialog(parent), base_(base) {
    setObjectName(QStringLiteral("658"));
    setWindowTitle(QStringLiteral("材質効果の追加"));
    auto* grid = new QGridLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("2115"));
    grid->addWidget(list_, 0, 0, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("材質プレビュー："), this), 0, 1);
    preview_ = new QxMaterialPreviewBox(this);
    preview_->setObjectName(QStringLiteral("1118"));
    preview_->setFixedSize(92, 92);
    grid->addWidget(preview_, 1, 1);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setDefault(true);
    ok_->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setAutoDefault(false);
    grid->addWidget(ok_, 3, 0);
    grid->addWidget(cancel, 3, 1);

    listFunctionalMaterialPlugins(identifiers_, names_);
    for (const std::u16string& name : names_) list_->addItem(QString::fromStdU16String(name));
    connect(list_, &QListWidget::currentRowChanged, this, &QxSetupMaterialDlg_AddKfmDlg::onSelectionChanged);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool QxSetupMaterialDlg_AddKfmDlg::selectedIdentifier(std::u16string& identifier) const {
    if (selected_ < 0 || selected_ >= static_cast<int>(identifiers_.size())) return false;
    identifier = identifiers_[static_cast<std::size_t>(selected_)];
    return true;
}

void QxSetupMaterialDlg_AddKfmDlg::onSelectionChanged(int row) {
    selected_ = row;
    ok_->setEnabled(row >= 0);
    if (row < 0 || row >= static_cast<int>(identifiers_.size())) {
        preview_->clearPreview();
        return;
    }
    QxMaterial material(u"");
    if (base_ != nullptr) material.assign(*base_);
    QxPluginModuleHandle module = nullptr;
    std::u16string displayName;
    auto binding = std::make_unique<QxFunctionalMaterial>();
    if (findFunctionalMaterialPlugin(identifiers_[static_cast<std::size_t>(row)], module, displayName) &&
        QxFunctionalMaterial::bindModule(module, *binding)) {
        material.addEffect(std::move(binding));
    }
    preview_->renderMaterial(material);
}
