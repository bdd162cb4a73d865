/*
 * Extends Qt's file dialog with a material preview. The constructor sets the mode, filter and
 * starting place, then puts a panel into the dialog's own grid. The currentChanged signal leads to
 * showPreviewOf, which reads the file and renders or clears the preview box. After exec, the
 * caller takes the result from chosenPath.
 */
#include "app/materials/QxMaterialIOFileDlg.h"

#include "app/materials/QxMaterialPreviewBox.h"
#include "figures/materials/QxMaterial.h"
#include "materials/material/QxMaterialFile.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

QxMaterialIOFileDlg::QxMaterialIOFileDlg(bool open, const QString& defaultExtension,
                                         const QString& initialPath, QWidget* parent)
    : QFileDialog(parent) {
    setObjectName(QStringLiteral("680"));
    // Qt's own dialog: the desktop's cannot host the preview panel.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setNameFilter(QStringLiteral("材質ファイル (*.kmm)"));
    setDefaultSuffix(defaultExtension);
    // "/m/" opens folder /m; "/m/a.kmm" opens /m with a.kmm selected; an empty path leaves Qt's
    // own starting folder.
    if (initialPath.endsWith(QLatin1Char('/'))) {
        setDirectory(initialPath);
    } else if (!initialPath.isEmpty()) {
        const QFileInfo info(initialPath);
        setDirectory(info.absolutePath());
        selectFile(info.fileName());
    }

    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->addWidget(new QLabel(QStringLiteral("材質プレビュー："), panel));
    preview_ = new QxMaterialPreviewBox(panel);
    preview_->setObjectName(QStringLiteral("1118"));
    // renderMaterial takes off 2 pixels each way, so the picture is 60 x 60.
    preview_->setFixedSize(62, 62);
    column->addWidget(preview_);
    column->addStretch(1);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // A new last column spanning all rows, so the panel stands beside Qt's own widgets.
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
    }
    connect(this, &QFileDialog::currentChanged, this, &QxMaterialIOFileDlg::showPreviewOf);
}

std::string QxMaterialIOFileDlg::chosenPath() const {
    const QStringList files = selectedFiles();
    return files.isEmpty() ? std::string() : files.front().toStdString();
}

bool QxMaterialIOFileDlg::previewShown() const { return preview_->hasPreview(); }

void QxMaterialIOFileDlg::showPreviewOf(const QString& path) {
    if (!path.isEmpty() && QFileInfo(path).suffix().compare(QStringLiteral("kmm"), Qt::CaseInsensitive) == 0) {
        QxMaterial material(u"");
        if (readMaterialFile(path.toStdString(), material) == materialFileRead) {
            preview_->renderMaterial(material);
            return;
        }
    }
    // Other suffixes and failed reads end here, so the picture of an earlier file does not stay
    // up.
    preview_->clearPreview();
}
