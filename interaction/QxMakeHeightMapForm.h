#pragma once
// "画像から高さマップの作成" (IDD 424): an image file turned into a height-map
// figure whose heights follow the pixels' brightness, placed by an origin,
// three tilt angles and its size. OK checks the values, reads the image and
// adds the figure as one undo step "高さマップ作成". The image name is
// remembered whenever the dialog closes.

#include "figures/basic/QxHeightField.h"
#include "figures/core/QxFormDialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QxImageBuffer;
class QxMaterial;
class QxMaterialChooser;
class QxModelFigure;
class QxViewManagerServices;

// Path (UTF-8) to image; throws QxException<int> when it cannot be read.
using QxHeightMapImageReader = std::function<QxImageBuffer(const std::string& path)>;

class QxMakeHeightMapForm {
public:
    static constexpr float minimumSize = 1e-5f;

    // The document's first material; the placement from the 3D cursor when
    // it is shown (origin at its corner), otherwise all zero.
    explicit QxMakeHeightMapForm(QxViewManagerServices& views);

    // The dialog hands over the program's image reader; without one OK
    // refuses every file as the reader's message would.
    void setImageReader(QxHeightMapImageReader reader) { reader_ = std::move(reader); }
    void setMaterialChooser(QxMaterialChooser* chooser) { chooser_ = chooser; }

    // "変更...": the document's material of that colour (made with its own
    // undo step when new).
    void chooseColour(std::uint32_t chosen);
    bool canChooseMaterial() const;
    // "材質...": on confirm the material and its diffuse colour are taken.
    bool chooseMaterial();
    // A new height map has one material: never the unknown swatch.
    bool showsUnknownMaterial() const { return false; }

    // OK: a refusal message (the dialog stays), or empty once the figure
    // has been added and the views redrawn.
    std::u16string accept();
    // The dialog closes (OK or Cancel): the image name is remembered.
    void close();

    // Height (red + green + blue) x sizeZ / 765 per pixel, row r of the
    // image in rows[r].
    static QxHeightRows heightRows(const QxImageBuffer& image, float sizeZ);
    static void resetRemembered();

    std::string imageName;
    float origin[3] = {0.0f, 0.0f, 0.0f};
    float size[3] = {0.0f, 0.0f, 0.0f};
    float tilt[3] = {0.0f, 0.0f, 0.0f}; // degrees about x, y, z
    std::uint32_t colour = 0x00FFFFFFu; // packed RGB, red in the low byte
    QxMaterial* material = nullptr;

private:
    void commit(std::unique_ptr<QxModelFigure> figure);

    QxViewManagerServices& views_;
    QxHeightMapImageReader reader_;
    QxMaterialChooser* chooser_ = nullptr;
};

using QxMakeHeightMapDialog = QxFormDialog<QxMakeHeightMapForm>;
