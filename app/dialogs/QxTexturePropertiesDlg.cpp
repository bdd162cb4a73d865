/*
 * Edits a texture's name, flags, colours, strength and picture in a form held by reference. The
 * controls are copied to the form by readFields and back by writeFields; an action that changes
 * the form reads first and writes afterwards, so that edits not yet stored survive the refresh.
 * Pictures travel through the clipboard by way of two converters between QImage and the program's
 * bottom-up buffers. The strength has its own path: the slider sets it through the form, and typed
 * text is parsed on OK.
 */
#include "app/dialogs/QxTexturePropertiesDlg.h"
#include "app/controls/QxDialogButtons.h"
#include "app/dialogs/QxOkCancelButtons.h"

#include "app/controls/QxDibPreview.h"
#include "app/controls/QxColorFrameCtrl.h"
#include "app/controls/QxInputEdit.h"
#include "app/controls/QxStandardMessages.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMetaDialogParts.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <cstdint>

namespace {

constexpr int previewSide = 189;

// Red sits in the lowest byte: 0xff8040 gives red 0x40, green 0x80 and blue 0xff. Anything above
// the low 24 bits is ignored.
QColor textureDlgColour(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xffu), static_cast<int>((bgr >> 8) & 0xffu),
                  static_cast<int>((bgr >> 16) & 0xffu));
}

// The inverse of textureDlgColour; the top byte is 0 and the colour's alpha is dropped.
std::uint32_t textureDlgBgr(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.red()) |
           (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

// The working copy's colour image, scaled by one factor to fit and centred
// along the other axis.
class QxTexturePreview : public QWidget {
public:
    // Keeps a reference to the form instead of a copy of the picture, so a repaint after a paste
    // shows the new one. The form must outlive the widget.
    QxTexturePreview(const QxTexturePropertiesForm& form, QWidget* parent)
        : QWidget(parent), form_(form) {
        setObjectName(QString::number(QxTexturePropertiesForm::previewId));
        setFixedSize(previewSide, previewSide);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Painted before the test for an empty image, so the square is then plain window colour.
        painter.fillRect(rect(), palette().window());
        const QxImageBuffer& image = form_.pictureColour();
        if (image.isEmpty())
            return;
        // The smaller factor wins, so that both sides fit. An image of 378 x 200 has the factors
        // 0.945 for the height and 0.5 for the width; at 0.5 it becomes 189 x 100 and starts 44
        // pixels down.
        const double scale = std::min(static_cast<double>(height()) / image.height(),
                                      static_cast<double>(width()) / image.width());
        const int w = static_cast<int>(image.width() * scale);
        const int h = static_cast<int>(image.height() * scale);
        paintDibPreview(painter, (width() - w) / 2, (height() - h) / 2, w, h, image, rect());
    }

private:
    const QxTexturePropertiesForm& form_;
};

QCheckBox* textureDlgCheck(const QString& text, int id, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::number(id));
    return box;
}

} // namespace

// An empty picture gives a null QImage. The result owns its pixels and does not refer to the
// buffers.
QImage texturePictureToImage(const QxImageBuffer& colour, const QxGrayImage* alpha) {
    if (colour.isEmpty())
        return {};
    const int w = colour.width();
    const int h = colour.height();
    // Alpha of another size is ignored and the picture goes out opaque; reading it with the
    // colour's coordinates could run past its end.
    const bool withAlpha = alpha != nullptr && alpha->width() == w && alpha->height() == h;
    QImage image(w, h, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        // Buffers keep the bottom row first.
        const int row = h - 1 - y;
        // The row is widened before the multiplication, so the offset of a large picture is not
        // computed in int. Rows are stepped by the stride, which may exceed three bytes per pixel
        // times the width.
        const std::uint8_t* source = colour.pixels() + static_cast<std::ptrdiff_t>(row) * colour.stride();
        uchar* target = image.scanLine(y);
        if (withAlpha) {
            const std::uint8_t* a = alpha->pixels() + static_cast<std::ptrdiff_t>(row) * alpha->stride();
            auto* argb = reinterpret_cast<QRgb*>(target);
            for (int x = 0; x < w; ++x)
                argb[x] = qRgba(source[3 * x + 2], source[3 * x + 1], source[3 * x], a[x]);
        } else {
            for (int x = 0; x < w; ++x) {
                // The buffer stores blue, green, red and Format_RGB888 wants red, green, blue, so
                // the outer bytes change places.
                target[3 * x] = source[3 * x + 2];
                target[3 * x + 1] = source[3 * x + 1];
                target[3 * x + 2] = source[3 * x];
            }
        }
    }
    return image;
}

// Fills `colour` and, for an image with an alpha channel, `alpha`; otherwise `alpha` ends up null.
// A null image returns false with `colour` untouched but `alpha` already cleared.
bool imageToTexturePicture(const QImage& image, QxImageBuffer& colour,
                           std::unique_ptr<QxGrayImage>& alpha) {
    alpha.reset();
    if (image.isNull())
        return false;
    const int w = image.width();
    const int h = image.height();
    const bool withAlpha = image.hasAlphaChannel();
    // Either format stores one 32-bit QRgb per pixel, so the loop below can read lines the same
    // way whatever the source format was. ARGB32 is not premultiplied, so the colours keep their
    // full values beside the alpha.
    const QImage source = image.convertToFormat(withAlpha ? QImage::Format_ARGB32
                                                          : QImage::Format_RGB32);
    QxImageBuffer pixels(w, h);
    std::unique_ptr<QxGrayImage> transparency =
        withAlpha ? std::make_unique<QxGrayImage>(w, h) : nullptr;
    for (int y = 0; y < h; ++y) {
        const int row = h - 1 - y;
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        std::uint8_t* target = pixels.pixels() + static_cast<std::ptrdiff_t>(row) * pixels.stride();
        for (int x = 0; x < w; ++x) {
            target[3 * x] = static_cast<std::uint8_t>(qBlue(line[x]));
            target[3 * x + 1] = static_cast<std::uint8_t>(qGreen(line[x]));
            target[3 * x + 2] = static_cast<std::uint8_t>(qRed(line[x]));
        }
        if (transparency) {
            std::uint8_t* a =
                transparency->pixels() + static_cast<std::ptrdiff_t>(row) * transparency->stride();
            for (int x = 0; x < w; ++x)
                a[x] = static_cast<std::uint8_t>(qAlpha(line[x]));
        }
    }
    // The results are handed over only when complete, by moving the buffers instead of copying the
    // pixels.
    colour = std::move(pixels);
    alpha = std::move(transparency);
    return true;
}

// Builds the controls, connects them and only then fills them from the form, which must outlive
// the dialog. `row` advances with the last widget of each grid line.
QxTexturePropertiesDlg::QxTexturePropertiesDlg(QxTexturePropertiesForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setWindowTitle(QStringLiteral("テクスチャの属性"));
    setObjectName(QString::number(QxTexturePropertiesForm::dialogId));

    auto* fields = new QGridLayout;
    int row = 0;
    fields->addWidget(new QLabel(QStringLiteral("テクスチャの名前："), this), row, 0);
    name_ = new QLineEdit(this);
    name_->setObjectName(QString::number(QxTexturePropertiesForm::nameId));
    fields->addWidget(name_, row++, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("大きさ："), this), row, 0);
    size_ = new QLineEdit(this);
    size_->setObjectName(QString::number(QxTexturePropertiesForm::sizeId));
    size_->setReadOnly(true);
    fields->addWidget(size_, row++, 1, 1, 2);
    interpolate_ = textureDlgCheck(QStringLiteral("テクスチャを補間する。"),
                                   QxTexturePropertiesForm::interpolateId, this);
    fields->addWidget(interpolate_, row++, 0, 1, 3);

    transparentOn_ = textureDlgCheck(QStringLiteral("透明色を設定"),
                                     QxTexturePropertiesForm::transparentCheckId, this);
    fields->addWidget(transparentOn_, row, 0);
    fields->addWidget(new QLabel(QStringLiteral("透明色："), this), row, 1);
    transparentColor_ = new QxColorFrameCtrl(this);
    transparentColor_->setObjectName(QString::number(QxTexturePropertiesForm::transparentSwatchId));
    transparentColor_->setFixedSize(40, 18);
    fields->addWidget(transparentColor_, row++, 2);

    clipOn_ = textureDlgCheck(QStringLiteral("クリッピング色を設定"),
                              QxTexturePropertiesForm::clipCheckId, this);
    fields->addWidget(clipOn_, row, 0);
    fields->addWidget(new QLabel(QStringLiteral("クリッピング色："), this), row, 1);
    clipColor_ = new QxColorFrameCtrl(this);
    clipColor_->setObjectName(QString::number(QxTexturePropertiesForm::clipSwatchId));
    clipColor_->setFixedSize(40, 18);
    fields->addWidget(clipColor_, row++, 2);

    fields->addWidget(new QLabel(QStringLiteral("テクスチャの強さ："), this), row, 0);
    strength_ = new QxInputEdit(this);
    strength_->setObjectName(QString::number(QxTexturePropertiesForm::strengthId));
    strength_->valueKind = QxInputEdit::Real;
    fields->addWidget(strength_, row, 1);
    slider_ = new QScrollBar(Qt::Horizontal, this);
    slider_->setObjectName(QString::number(QxTexturePropertiesForm::sliderId));
    slider_->setRange(0, 100);
    slider_->setSingleStep(1);
    slider_->setPageStep(10);
    fields->addWidget(slider_, row++, 2);
    displacement_ = textureDlgCheck(QStringLiteral("凹凸テクスチャの際の\nディスプレイス（頂点変位）"),
                                    QxTexturePropertiesForm::displacementId, this);
    fields->addWidget(displacement_, row++, 0, 1, 3);

    preview_ = new QxTexturePreview(form_, this);

    auto* copy = makeSideButton(QStringLiteral("コピー"), QxTexturePropertiesForm::copyId, this);
    paste_ = makeSideButton(QStringLiteral("貼り付け"), QxTexturePropertiesForm::pasteId, this);
    const auto [ok, cancel] = makeOkCancelPair(this);
    // Keeps the cancel button from becoming the one that Enter presses when it has the focus.
    cancel->setAutoDefault(false);

    auto* side = new QVBoxLayout;
    side->addWidget(preview_);
    auto* clipboardButtons = new QHBoxLayout;
    clipboardButtons->addWidget(copy);
    clipboardButtons->addWidget(paste_);
    side->addLayout(clipboardButtons);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addLayout(fields, 1);
    body->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);

    connect(copy, &QPushButton::clicked, this, &QxTexturePropertiesDlg::copyPicture);
    connect(paste_, &QPushButton::clicked, this, &QxTexturePropertiesDlg::pastePicture);
    // actionTriggered reports what the user did (step, page, drag), which valueChanged would not
    // tell. Qt emits it after moving sliderPosition but before the value follows, so the slot can
    // still correct the position.
    connect(slider_, &QScrollBar::actionTriggered, this, &QxTexturePropertiesDlg::scrollStrength);
    connect(transparentColor_, &QxColorFrameCtrl::colorAccepted, this,
            [this] { form_.transparentColor = textureDlgBgr(transparentColor_->color()); });
    connect(clipColor_, &QxColorFrameCtrl::colorAccepted, this,
            [this] { form_.clipColor = textureDlgBgr(clipColor_->color()); });
    // Another program may change the clipboard while the dialog is open, so the paste button
    // follows its signal instead of being set just once.
    if (QClipboard* clipboard = QApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this,
                &QxTexturePropertiesDlg::updatePasteButton);

    // Must come before sliderPosition() is asked for the place to start from.
    form_.startSlider();
    {
        // Placing the slider is no user scroll.
        const QSignalBlocker quiet(slider_);
        slider_->setSliderPosition(form_.sliderPosition());
    }
    writeFields();
    updatePasteButton();
}

// Stores everything editable except the strength, whose text may not be a number at the moment;
// accept parses it.
void QxTexturePropertiesDlg::readFields() {
    form_.name = name_->text().toStdU16String();
    form_.interpolate = interpolate_->isChecked();
    form_.transparentOn = transparentOn_->isChecked();
    form_.transparentColor = textureDlgBgr(transparentColor_->color());
    form_.clipOn = clipOn_->isChecked();
    form_.clipColor = textureDlgBgr(clipColor_->color());
    form_.displacement = displacement_->isChecked();
}

// Refreshes all the fields, including the strength and the read-only size, but not the slider,
// which its callers place themselves.
void QxTexturePropertiesDlg::writeFields() {
    name_->setText(QString::fromStdU16String(form_.name));
    size_->setText(QString::fromStdU16String(form_.sizeText));
    interpolate_->setChecked(form_.interpolate);
    transparentOn_->setChecked(form_.transparentOn);
    transparentColor_->setColor(textureDlgColour(form_.transparentColor));
    clipOn_->setChecked(form_.clipOn);
    clipColor_->setColor(textureDlgColour(form_.clipColor));
    // Up to eight significant digits without trailing zeros: 0.5 shows as "0.5", not "0.50000000".
    strength_->setText(QString::number(form_.strength, 'g', 8));
    displacement_->setChecked(form_.displacement);
}

void QxTexturePropertiesDlg::scrollStrength(int sliderAction) {
    const QxScrollAction action = metaScrollAction(sliderAction);
    // Actions without a counterpart in the form change neither the strength nor the fields.
    if (action == QxScrollAction::Other)
        return;
    // Without this, writeFields at the end would put the form's old name, flags and colours over
    // what the user has just entered.
    readFields();
    form_.scroll(action, slider_->sliderPosition());
    // The form has the last word on the position, so the slider is set to its answer, which may
    // differ from where the user moved it.
    slider_->setSliderPosition(form_.sliderPosition());
    writeFields();
}

void QxTexturePropertiesDlg::updatePasteButton() {
    const QClipboard* clipboard = QApplication::clipboard();
    // The clipboard may offer no data at all, so the pointer is tested before it is asked for an
    // image.
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    paste_->setEnabled(data != nullptr && data->hasImage());
}

void QxTexturePropertiesDlg::copyPicture() {
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard == nullptr)
        return;
    clipboard->setImage(texturePictureToImage(form_.pictureColour(), form_.pictureAlpha()));
    update();
}

void QxTexturePropertiesDlg::pastePicture() {
    const QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    // Tested again here although the button is disabled without an image, since the clipboard
    // belongs to all programs.
    if (data == nullptr || !data->hasImage())
        return;
    QxImageBuffer colour;
    std::unique_ptr<QxGrayImage> alpha;
    if (!imageToTexturePicture(clipboard->image(), colour, alpha))
        return;
    // Done only once an image has been converted, and before the form changes, so the refresh
    // below keeps the typed name and the flags.
    readFields();
    // The form may refuse the picture; the fields are rewritten only if it took it. `alpha` is
    // passed as a plain pointer, null for an opaque image, and is still owned here.
    if (form_.pastePicture(colour, alpha.get()))
        writeFields();
    preview_->repaint();
}

// The other fields are stored before the strength is checked. After a refusal they are already in
// the form, and the next OK stores them again.
void QxTexturePropertiesDlg::accept() {
    readFields();
    bool ok = false;
    const double strength = strength_->text().trimmed().toDouble(&ok);
    // "nan" and "inf" parse as numbers, so they are refused separately.
    if (!ok || !std::isfinite(strength)) {
        showDialogMessage(this, numberMessage());
        strength_->setFocus();
        return;
    }
    form_.strength = strength;
    QDialog::accept();
}

// Runs the dialog modally over the active window. The form is edited in place, so the result only
// tells whether OK closed it.
bool QxTexturePropertiesDialogRunner::run(QxTexturePropertiesForm& form) {
    QxTexturePropertiesDlg dialog(form, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
