/*
 * Lets the user pick an installed effect plug-in and see it applied to a material before
 * accepting. refresh() fills two parallel vectors and the list widget in the same order, so a list
 * row is also the index of its identifier and name. Selecting a row stores it in selected_ and
 * renders the preview; after the dialog closes, the caller fetches the choice through
 * selectedIdentifier(). Installing or erasing files ends in another refresh(), which drops the
 * current selection.
 */
#include "app/materials/QxSetupMaterialDlg_AddKfmDlg.h"

#include "app/controls/QxDialogButtons.h"
#include "view/QxDialogMessage.h"
#include "app/materials/QxMaterialFolders.h"
#include "app/materials/QxMaterialPreviewBox.h"
#include "app/materials/QxSetupMaterialDlg_EraseKfmFileDlg.h"
#include "materials/material/QxFunctionalMaterialFiles.h"
#include "materials/plugins/QxPluginLoader.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QListWidget>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

QxSetupMaterialDlg_AddKfmDlg::QxSetupMaterialDlg_AddKfmDlg(CMy3DViewDoc& document, const QxMaterial* base,
                                                           QWidget* parent)
    : QDialog(parent), document_(document), base_(base) {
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
    auto* install = makeSideButton(QStringLiteral("ファイル指定..."), 2198, this);
    auto* erase = makeSideButton(QStringLiteral("ファイル削除..."), 2199, this);
    auto* fileButtons = new QVBoxLayout();
    fileButtons->addWidget(install);
    fileButtons->addWidget(erase);
    grid->addLayout(fileButtons, 2, 1);
    connect(install, &QPushButton::clicked, this, &QxSetupMaterialDlg_AddKfmDlg::installFile);
    connect(erase, &QPushButton::clicked, this, &QxSetupMaterialDlg_AddKfmDlg::eraseFiles);
    ok_ = makeDefaultOkButton(this);
    // OK stays disabled until a row is chosen; onSelectionChanged() enables it.
    ok_->setEnabled(false);
    auto* cancel = makeSideButton(QStringLiteral("キャンセル"), 2, this);
    grid->addWidget(ok_, 3, 0);
    grid->addWidget(cancel, 3, 1);

    // Runs only after the list, the preview and the OK button exist, because refresh() touches all
    // three.
    refresh();
    connect(list_, &QListWidget::currentRowChanged, this, &QxSetupMaterialDlg_AddKfmDlg::onSelectionChanged);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Leaves `identifier` untouched when it returns false. The range check covers both the -1 of "no
// selection" and a row past the end of the vector.
bool QxSetupMaterialDlg_AddKfmDlg::selectedIdentifier(std::u16string& identifier) const {
    if (selected_ < 0 || selected_ >= static_cast<int>(identifiers_.size())) return false;
    identifier = identifiers_[static_cast<std::size_t>(selected_)];
    return true;
}

void QxSetupMaterialDlg_AddKfmDlg::onSelectionChanged(int row) {
    selected_ = row;
    ok_->setEnabled(row >= 0);
    // Row -1 arrives when the list loses its current item; the preview is emptied instead of
    // indexing the vector with it.
    if (row < 0 || row >= static_cast<int>(identifiers_.size())) {
        preview_->clearPreview();
        return;
    }
    // The preview works on a local copy, so adding the effect never changes the caller's base
    // material. With a null base the effect is shown on a freshly constructed material.
    QxMaterial material(u"");
    if (base_ != nullptr) material.assign(*base_);
    QxPluginModuleHandle module = nullptr;
    std::u16string displayName;
    auto binding = std::make_unique<QxFunctionalMaterial>();
    // The module has to be found before it can be bound, and the && keeps that order. If either
    // step fails, the effect is not added and the preview shows the base material alone.
    if (findFunctionalMaterialPlugin(identifiers_[static_cast<std::size_t>(row)], module, displayName) &&
        QxFunctionalMaterial::bindModule(module, *binding)) {
        material.addEffect(std::move(binding));
    }
    preview_->renderMaterial(material);
}

void QxSetupMaterialDlg_AddKfmDlg::refresh() {
    identifiers_.clear();
    names_.clear();
    listFunctionalMaterialPlugins(identifiers_, names_);
    // Signals are blocked while the rows are replaced, so that onSelectionChanged() does not run
    // for a half-filled list. For that reason the selection, the OK button and the preview are
    // reset by hand below.
    list_->blockSignals(true);
    list_->clear();
    for (const std::u16string& name : names_) list_->addItem(QString::fromStdU16String(name));
    list_->blockSignals(false);
    selected_ = -1;
    ok_->setEnabled(false);
    preview_->clearPreview();
}

void QxSetupMaterialDlg_AddKfmDlg::installFile() {
    // A plug-in is executable code, so the user has to confirm with OK before the file picker
    // opens; any other answer ends the command.
    if (QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("材質効果ファイル(*.kfm)はプログラムの一種(プラグインファイル)です。\n"
                                            "信用できないファイルは危険であるため、読み込まないで下さい。"),
                             QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    QFileDialog files(this);
    files.setOption(QFileDialog::DontUseNativeDialog, true);
    files.setFileMode(QFileDialog::ExistingFile);
    files.setNameFilter(QStringLiteral("材質効果ファイル(*.kfm)"));
    files.setDefaultSuffix(QStringLiteral("kfm"));
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
    const std::string source = files.selectedFiles().front().toStdString();
    // The file is checked before the installer is called, so a wrong or damaged file gets its own
    // message and the list stays as it is.
    if (!isFunctionalMaterialFile(source)) {
        showDialogMessage(this, QStringLiteral("材質効果ファイルでないか、ファイルが壊れています。"));
        return;
    }
    // The lambda is the installer's overwrite question: it returns true only on Yes, so closing
    // the box counts as a refusal.
    const QxInstallKfmResult result = installFunctionalMaterialFile(
        document_, source, userFunctionalMaterialFolder(materialUserDataFolder()), [this] {
            return QMessageBox::question(this, windowTitle(),
                                         QStringLiteral("指定のファイルはすでにあります。上書きしますか？"),
                                         QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        });
    const std::u16string message = installKfmMessage(result);
    // An empty message means there is nothing to report, and the list is reloaded. With a message
    // the method stops here, except after copyFailed, where the list is read again as well.
    if (!message.empty()) {
        showDialogMessage(this, QString::fromStdU16String(message));
        if (result != QxInstallKfmResult::copyFailed) return;
    }
    refresh();
}

void QxSetupMaterialDlg_AddKfmDlg::eraseFiles() {
    std::vector<std::u16string> names;
    std::vector<std::string> paths;
    listUserFunctionalMaterialFiles(names, paths);
    // Tested before the vectors are moved into the dialog below, since they must not be relied on
    // afterwards.
    if (paths.empty()) {
        showDialogMessage(this, QStringLiteral("削除できるファイルがありません。"));
        return;
    }
    QxSetupMaterialDlg_EraseKfmFileDlg dialog(document_, std::move(names), std::move(paths), this);
    dialog.exec();
    // Reloads whatever the dialog's result was, because files may have been deleted before it was
    // closed.
    refresh();
}
