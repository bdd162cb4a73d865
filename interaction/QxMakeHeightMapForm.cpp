/*
 * Turns an image's brightness into a height field, wraps it in a figure and adds that to the
 * document with an undo record. The constructor fills in the material, and the placement when the
 * 3D cursor is shown; the public fields can then be edited, and accept checks them, reads the
 * image, builds the field and ends in commit. An image reader has to be set before accept can
 * succeed. The image name outlives the form only through close, since accept does not store it.
 */
#include "interaction/QxMakeHeightMapForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "geometry/QxException.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <memory>

namespace {

constexpr double degreesPerRadian = 180.0 / 3.14159265358979323846;

// Only the user-interface thread runs the command and its dialog.
std::string rememberedName;

} // namespace

QxMakeHeightMapForm::QxMakeHeightMapForm(QxViewManagerServices& views)
    : imageName(rememberedName), views_(views) {
    if (CMy3DViewDoc* document = views_.document()) {
        const auto& materials = document->getMaterialList();
        if (!materials.empty() && materials.front() != nullptr) {
            material = materials.front();
            colour = material->getDiffuse();
        }
    }
    if (!views_.is3DCursorVisible())
        return;
    double centre[3];
    double angles[3];
    double cursorSize[3];
    views_.get3DCursor(centre, angles, cursorSize);
    // The cursor keeps its angles about z, x and y, in that order.
    const double turn[3] = {angles[1], angles[2], angles[0]};
    Qx3DTMatrix m;
    makeRotationMatrix(m, turn[0], turn[1], turn[2]);
    // Stepping back half the size along each of the box's own turned axes leads from its centre to
    // the corner. An unturned cursor at (5, 5, 5) with size (2, 4, 6) gives the origin (4, 3, 2).
    const double half[3] = {-cursorSize[0] / 2.0, -cursorSize[1] / 2.0, -cursorSize[2] / 2.0};
    for (int i = 0; i < 3; ++i) {
        tilt[i] = static_cast<float>(turn[i] * degreesPerRadian);
        size[i] = static_cast<float>(cursorSize[i]);
        origin[i] = static_cast<float>(centre[i] + m(i, 0) * half[0] + m(i, 1) * half[1] +
                                       m(i, 2) * half[2]);
    }
}

void QxMakeHeightMapForm::chooseColour(std::uint32_t chosen) {
    // The top byte is dropped before the lookup, so the material is searched by the same value
    // that is stored. Without a document the material stays as it was.
    colour = chosen & 0x00FFFFFFu;
    if (CMy3DViewDoc* document = views_.document())
        material = document->getMaterialByColor(colour);
}

bool QxMakeHeightMapForm::canChooseMaterial() const {
    CMy3DViewDoc* document = views_.document();
    return chooser_ != nullptr && document != nullptr && !document->getMaterialList().empty();
}

bool QxMakeHeightMapForm::chooseMaterial() {
    if (!canChooseMaterial())
        return false;
    const auto& list = views_.document()->getMaterialList();
    // Stays -1 when the current material is not in the list.
    int preselected = -1;
    if (const auto it = std::find(list.begin(), list.end(), material); it != list.end())
        preselected = static_cast<int>(it - list.begin());
    int chosen = -1;
    if (!chooser_->chooseMaterial(preselected, chosen))
        return false;
    // An index outside the list, or one at a null entry, counts as no choice: material and colour
    // keep their values.
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= list.size() ||
        list[static_cast<std::size_t>(chosen)] == nullptr)
        return false;
    material = list[static_cast<std::size_t>(chosen)];
    colour = material->getDiffuse();
    return true;
}

QxHeightRows QxMakeHeightMapForm::heightRows(const QxImageBuffer& image, float sizeZ) {
    QxHeightRows rows(static_cast<std::size_t>(std::max(image.height(), 0)));
    for (int r = 0; r < image.height(); ++r) {
        auto& row = rows[static_cast<std::size_t>(r)];
        row.resize(static_cast<std::size_t>(image.width()));
        for (int c = 0; c < image.width(); ++c) {
            std::uint8_t red = 0;
            std::uint8_t green = 0;
            std::uint8_t blue = 0;
            image.getPixel(c, r, red, green, blue);
            // The divisor 765 is 3 x 255, so black gives 0 and white gives sizeZ. A pixel (255,
            // 128, 0) with sizeZ 10 gives 383 x 10 / 765, about 5.01.
            const float sum = float(int(red) + int(green) + int(blue));
            row[static_cast<std::size_t>(c)] = sum * sizeZ / 765.0f;
        }
    }
    return rows;
}

std::u16string QxMakeHeightMapForm::accept() {
    for (const float s : size) {
        // Negated so that NaN is refused along with values below minimumSize.
        if (!(s >= minimumSize))
            return u"大きさは、0より大きな値を指定して下さい。";
    }
    if (imageName.empty())
        return u"画像の名前を指定して下さい。";
    QxImageBuffer image;
    try {
        // Thrown here so that a missing reader leaves through the same catch as an unreadable
        // file.
        if (!reader_)
            throw QxException<int>(u"この形式のファイルは読み込めません。", 0);
        image = reader_(imageName);
    } catch (const QxException<int>& error) {
        return error.message();
    }
    if (image.width() < 2 || image.height() < 2)
        return u"幅と高さが2以上の大きさの画像を指定して下さい。";

    auto field = std::make_unique<QxHeightField>();
    // A row of n pixels spans n - 1 cells: 101 pixels over a size of 50 lie 0.5 apart. The check
    // above for at least 2 pixels keeps the divisors from being 0.
    field->setSize(size[0] / float(image.width() - 1), size[1] / float(image.height() - 1));
    for (int k = 0; k < 3; ++k)
        field->angles[k] = double(tilt[k]) / degreesPerRadian;
    field->updateTransform();
    field->origin = Qx3DPoint(origin[0], origin[1], origin[2]);
    field->updateTransform();
    field->setData(heightRows(image, size[2]));
    field->updateMinMax();

    auto figure = std::make_unique<QxHeightFieldFigure>();
    figure->setMaterial(material);
    figure->setShape(field.release());
    commit(std::move(figure));
    return {};
}

void QxMakeHeightMapForm::commit(std::unique_ptr<QxModelFigure> figure) {
    CMy3DViewDoc* document = views_.document();
    if (document == nullptr)
        return;
    {
        // The inner block ends this lock before redraw is called.
        QxDrawingLock lock(&views_);
        document->addFigure(figure.release());
        auto* record = new QxFigureListUndoRecord(document);
        record->name = u"高さマップ作成";
        // The record is given the figure's list index, taken as the last entry, so this has to
        // follow addFigure with no other insertion between.
        recordAddedFigure(*record, static_cast<int>(document->getFigureList().size()) - 1);
        document->addUndoRecord(record);
        document->setModified();
        document->setSceneChanged();
    }
    views_.redraw(false);
}

void QxMakeHeightMapForm::close() {
    rememberedName = imageName;
}

void QxMakeHeightMapForm::resetRemembered() {
    rememberedName.clear();
}
