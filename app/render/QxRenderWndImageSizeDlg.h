#pragma once
// "画像の大きさ" (181): width and height of the rendered image, 1..8000, and
// "編集画面の縦横比に合わせる", which derives the height from the editing
// area's aspect ratio. An editing area without width keeps the dialog open.

#include "render/window/QxRenderImageSizeForm.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class Qx3DViewInputEdit;

class QxRenderWndImageSizeDlg : public QDialog {
    Q_OBJECT
public:
    QxRenderWndImageSizeDlg(const QxRenderImageSizeForm& values, QWidget* editingArea,
                            QWidget* parent = nullptr);
    // The values after OK.
    const QxRenderImageSizeForm& values() const { return form; }
    void accept() override;

private:
    // Check box, height, width; false (the range message shown) on a refusal.
    bool readControls();
    void showControls();
    void onKeepAspect();
    void areaSize(int& width, int& height) const;

    QxRenderImageSizeForm form;
    QPointer<QWidget> editingArea;
    QCheckBox* keepAspect;
    Qx3DViewInputEdit* heightEdit;
    Qx3DViewInputEdit* widthEdit;
};
