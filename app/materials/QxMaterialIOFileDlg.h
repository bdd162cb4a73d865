#pragma once
// The material file dialog: Qt's own file dialog for ".kmm" files with a
// panel on the right, "材質プレビュー：" and the rendered preview (control
// 1118) of the material file under the cursor.

#include <QFileDialog>

class QxMaterialPreviewBox;

class QxMaterialIOFileDlg : public QFileDialog {
    Q_OBJECT

public:
    // `initialPath` ending in "/" is the folder to start in; any other
    // non-empty path the file to start on. `defaultExtension` without the dot.
    QxMaterialIOFileDlg(bool open, const QString& defaultExtension, const QString& initialPath,
                        QWidget* parent = nullptr);

    // The chosen path after OK (UTF-8).
    std::string chosenPath() const;
    bool previewShown() const;

private:
    void showPreviewOf(const QString& path);

    QxMaterialPreviewBox* preview_ = nullptr;
};
