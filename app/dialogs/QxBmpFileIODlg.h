#pragma once
// The file dialog of image files: Qt's own dialog with a panel on the right
// holding a preview frame of the selected image, the box "プレビュー" that
// switches the preview on and off, and the image's size in pixels. The box
// keeps its last state for the rest of the run.

#include "geometry/QxImageBuffer.h"

#include <QFileDialog>
#include <QRect>
#include <QString>

#include <memory>

class QCheckBox;
class QFrame;
class QLabel;

class QxBmpFileIODlg : public QFileDialog {
    Q_OBJECT

public:
    // Flag 2 asks before overwriting a file (the callers pass 6, or 4 for
    // the animation output). `defaultExtension` without the dot; `owner` is
    // kept and not used; `initialPath` ending in "/" is the folder to start
    // in, any other non-empty path the file to start on; `filter` is
    // "name|patterns|…||".
    QxBmpFileIODlg(int flags, const QString& defaultExtension, bool open, QWidget* owner,
                   const QString& initialPath, const QString& filter, QWidget* parent = nullptr);
    ~QxBmpFileIODlg() override;

    // The state the next dialog's box starts with (unchecked at start).
    static bool previewEnabled;

    QString initialFolder() const { return initialFolder_; }
    QWidget* owner() const { return owner_; }
    bool previewOn() const { return previewOn_; }
    bool imageLoaded() const { return imageLoaded_; }
    QFrame* previewFrame() const { return previewFrame_; }

    // Where an image of w × h pixels is drawn in the frame F: scaled down
    // (never up) to fit inside F less a 1-pixel border, centred.
    static QRect previewTarget(const QRect& frame, int imageWidth, int imageHeight);

    // The selection changed: the preview follows while it is on.
    void onFileNameChange(const QString& path);
    // The box was clicked.
    void setPreviewOn(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPanel();
    void loadPreview(const QString& path);
    void clearPreview();

    QWidget* owner_;
    QString initialFolder_;
    QFrame* previewFrame_ = nullptr;
    QCheckBox* previewBox_ = nullptr;
    QLabel* sizeText_ = nullptr;
    std::unique_ptr<QxImageBuffer> previewImage_;
    bool imageLoaded_ = false;
    bool previewOn_ = false;
    QString currentPath_;
};
