/*
 * Lets the user pick an image file and remembers its folder for the next time. browseImageFile
 * sets up the dialog, and runFileDialogToLastFolder, which also serves other callers' dialogs,
 * runs it and stores the result.
 */
#include "app/QxImageFileBrowser.h"

#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxBmpFileIODlg.h"

#include <QFileInfo>

const char16_t imageFileFilter[] =
    u"読み込める画像ファイル|*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.tif;*tiff;*.tga|"
    u"bmpファイル(*.bmp)|*.bmp|jpegファイル(*.jpg,*.jpeg)|*.jpg;*.jpeg|pngファイル(*.png)|*.png|"
    u"gifファイル(*.gif)|*.gif|tiffファイル(*.tif;*.tiff)|*.tif;*.tiff|targaファイル(*.tga)|*tga||";

bool browseImageFile(QWidget* parent, QString& path) {
    CMy3DViewApp* app = getApp();
    QString start = path;
    // A path passed in takes precedence; the last folder is only the start for an empty one.
    if (start.isEmpty() && app != nullptr && !app->lastFolder.empty()) {
        start = QString::fromStdString(app->lastFolder);
        if (!start.endsWith(u'/'))
            start += u'/';
    }
    QxBmpFileIODlg dialog(6, QString(), true, parent, start, QString::fromUtf16(imageFileFilter),
                          parent);
    return runFileDialogToLastFolder(dialog, path);
}

bool runFileDialogToLastFolder(QxBmpFileIODlg& dialog, QString& path) {
    // On cancel or an empty selection, path and the last folder keep their values.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    if (CMy3DViewApp* app = getApp())
        app->setLastFolder(QFileInfo(path).absolutePath().toStdString());
    return true;
}
