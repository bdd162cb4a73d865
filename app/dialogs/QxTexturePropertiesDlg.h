#pragma once
// "テクスチャの属性" (dialog 209) over QxTexturePropertiesForm: name, size,
// filtering, the transparent and clipping colours on swatches that open the
// colour dialog, the strength with its slider, vertex displacement, a preview
// of the picture and "コピー" / "貼り付け" through the clipboard. "貼り付け" is
// enabled while the clipboard holds an image. It lives in app/ beside the
// other picture dialogs, whose preview painting it shares.

#include "commands/document/QxTexturePropertiesForm.h"

#include <QDialog>
#include <QImage>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QxColorFrameCtrl;
class QxGrayImage;
class QxImageBuffer;
class QxInputEdit;

// The clipboard picture of a texture: with a transparency image 32 bits a
// pixel (ARGB32, the transparency byte as alpha), otherwise 24 (RGB888);
// top row first, as Qt keeps images.
QImage texturePictureToImage(const QxImageBuffer& colour, const QxGrayImage* alpha);
// The other way: the colour image (bottom row first) and, for an image with
// an alpha channel, the transparency image (else `alpha` is reset). False
// for a null image.
bool imageToTexturePicture(const QImage& image, QxImageBuffer& colour,
                           std::unique_ptr<QxGrayImage>& alpha);

class QxTexturePropertiesDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxTexturePropertiesDlg(QxTexturePropertiesForm& form, QWidget* parent = nullptr);

    // "コピー": the working copy's picture onto the clipboard.
    void copyPicture();
    // "貼り付け": the clipboard's image into the working copy; nothing when
    // the clipboard holds none.
    void pastePicture();

    void accept() override;

private:
    void readFields();
    void writeFields();
    void scrollStrength(int sliderAction);
    void updatePasteButton();

    QxTexturePropertiesForm& form_;
    QLineEdit* name_ = nullptr;
    QLineEdit* size_ = nullptr;
    QCheckBox* interpolate_ = nullptr;
    QCheckBox* transparentOn_ = nullptr;
    QxColorFrameCtrl* transparentColor_ = nullptr;
    QCheckBox* clipOn_ = nullptr;
    QxColorFrameCtrl* clipColor_ = nullptr;
    QxInputEdit* strength_ = nullptr;
    QScrollBar* slider_ = nullptr;
    QCheckBox* displacement_ = nullptr;
    QWidget* preview_ = nullptr;
    QPushButton* paste_ = nullptr;
};

// The run installed for the form: the dialog, modal over the active window.
class QxTexturePropertiesDialogRunner : public QxFormDialog<QxTexturePropertiesForm> {
public:
    bool run(QxTexturePropertiesForm& form) override;
};
