#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

class Qx3DViewInputEdit;
class QxColorFrameCtrl;

// "新しいテクスチャ" (IDD 274): the name (1098), the width (1389, spin 1387)
// and height (1390, spin 1388) in pixels, 1 ... 4096, and the fill colour
// (1357). Size and colour of the last confirmed texture start the next
// dialog (256 x 256 white at first). OK refuses an empty name.
class QxNewTextureDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxNewTextureDlg(QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    // Back to 256 x 256 white (a new program run).
    static void resetRemembered();

    QString name;
    int width;
    int height;
    QColor color;

private:
    void readControls();
    void writeControls();

    Qx3DViewInputEdit* name_ = nullptr;
    Qx3DViewInputEdit* width_ = nullptr;
    Qx3DViewInputEdit* height_ = nullptr;
    QxColorFrameCtrl* color_ = nullptr;
};
