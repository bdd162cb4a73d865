#include "figures/basic/QxHeightFieldPropertyForm.h"

#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldAttributeUndoRecord.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxInstalledDialog.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "figures/materials/QxSwatchChoice.h"
#include "figures/materials/QxTexture.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace {

constexpr double degree = 0.0174532925199433;
constexpr const char16_t* crlf = u"\r\n";

// Labels of the texture kinds in the information text.
constexpr const char16_t* textureLabels[heightFieldTextureKinds] = {
    u"標準テクスチャ：",   u"凹凸テクスチャ：",         u"透明度テクスチャ：", u"光沢テクスチャ：",
    u"反射率テクスチャ：", u"クリッピングテクスチャ：", u"発光テクスチャ："};

std::u16string decimal(unsigned long long value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

// Smallest and largest of one value over the figures, in single precision.
struct Range {
    float largest = static_cast<float>(-9999999999.0);
    float smallest = static_cast<float>(9999999999.0);
    void grow(double v) {
        const auto f = static_cast<float>(v);
        largest = std::max(largest, f);
        smallest = std::min(smallest, f);
    }
    bool differs() const {
        return double(largest) - double(smallest) > QxHeightFieldPropertyForm::tolerance;
    }
};

const QxUserCoordinates* installedUcs = nullptr;
const QxUserCoordinates* installedAngles = nullptr;

} // namespace

void QxHeightFieldPropertyForm::setServices(QxDocumentServices* document,
                                            QxMaterialByColor* colours,
                                            QxMaterialChooser* chooser) {
    document_ = document;
    colours_ = colours;
    chooser_ = chooser;
}

void QxHeightFieldPropertyForm::fill(const std::vector<QxHeightFieldFigure*>& figures,
                                     const QxUserCoordinates& ucs,
                                     const QxUserCoordinates& ucsAngles) {
    if (figures.empty())
        return;
    const QxHeightFieldFigure& first = *figures.front();
    smooth = first.smooth;
    drawFaces = first.drawType == 0;
    material = first.getMaterial();
    colour = white;

    Range originRange[3], angleRange[3], extentRange[3];
    bool firstValues = true;
    for (const QxHeightFieldFigure* f : figures) {
        materialDiffers |= f->getMaterial() != first.getMaterial();
        smoothDiffers |= f->smooth != first.smooth;
        drawFacesDiffers |= f->drawType != first.drawType;
        const QxHeightField* grid = f->getHeightField();
        if (grid == nullptr)
            continue;
        const Qx3DPoint o = ucs.worldToUcs(grid->origin);
        const Qx3DPoint a = ucsAngles.worldToUcsAngles(
            Qx3DPoint(grid->angles[0], grid->angles[1], grid->angles[2]));
        const double oValues[3] = {o.x, o.y, o.z};
        const double aValues[3] = {a.x / degree, a.y / degree, a.z / degree};
        const double eValues[3] = {grid->getExtentX(), grid->getExtentY(), grid->getExtentZ()};
        for (int k = 0; k < 3; ++k) {
            originRange[k].grow(oValues[k]);
            angleRange[k].grow(aValues[k]);
            extentRange[k].grow(eValues[k]);
            if (firstValues) {
                origin[k] = oValues[k];
                angles[k] = static_cast<float>(aValues[k]);
                extents[k] = static_cast<float>(eValues[k]);
            }
        }
        firstValues = false;
    }
    for (int k = 0; k < 3; ++k) {
        originDiffers[k] = originRange[k].differs();
        angleDiffers[k] = angleRange[k].differs();
        extentDiffers[k] = extentRange[k].differs();
    }
}

void QxHeightFieldPropertyForm::clickSmooth(bool checked) {
    smoothDiffers = false;
    smooth = checked;
}

void QxHeightFieldPropertyForm::clickDrawFaces(bool checked) {
    drawFacesDiffers = false;
    drawFaces = checked;
}

void QxHeightFieldPropertyForm::chooseColour(std::uint32_t chosen) {
    takeSwatchColour(chosen, colours_, colour, material, materialDiffers);
}

bool QxHeightFieldPropertyForm::canChooseMaterial() const {
    return canChooseSwatchMaterial(chooser_, document_);
}

int QxHeightFieldPropertyForm::getMaterialPosition() const {
    return swatchMaterialPosition(document_, material, materialDiffers);
}

bool QxHeightFieldPropertyForm::chooseMaterial() {
    return chooseSwatchMaterial(chooser_, document_, colour, material, materialDiffers);
}

std::u16string QxHeightFieldPropertyForm::accept() const {
    for (const float e : extents) {
        if (!(double(e) >= minimumExtent))
            return u"大きさは、0より大きな値を指定して下さい。";
    }
    return {};
}

void QxHeightFieldPropertyForm::applyTo(QxHeightFieldFigure& figure, const QxUserCoordinates& ucs,
                                        const QxUserCoordinates& ucsAngles) const {
    if (!materialDiffers)
        figure.setMaterial(material);
    if (!smoothDiffers)
        figure.smooth = smooth;
    if (!drawFacesDiffers)
        figure.drawType = drawFaces ? 0 : 1;
    QxHeightField* grid = figure.getHeightField();
    if (grid == nullptr)
        return;

    if (!originDiffers[0] || !originDiffers[1] || !originDiffers[2]) {
        const Qx3DPoint o = ucs.worldToUcs(grid->origin);
        double values[3] = {o.x, o.y, o.z};
        for (int k = 0; k < 3; ++k) {
            if (!originDiffers[k])
                values[k] = origin[k];
        }
        grid->origin = ucs.ucsToWorld(Qx3DPoint(values[0], values[1], values[2]));
        grid->updateTransform();
    }
    if (!angleDiffers[0] || !angleDiffers[1] || !angleDiffers[2]) {
        const Qx3DPoint a = ucsAngles.worldToUcsAngles(
            Qx3DPoint(grid->angles[0], grid->angles[1], grid->angles[2]));
        double values[3] = {a.x, a.y, a.z};
        for (int k = 0; k < 3; ++k) {
            if (!angleDiffers[k])
                values[k] = double(angles[k]) * degree;
        }
        const Qx3DPoint world =
            ucsAngles.ucsToWorldAngles(Qx3DPoint(values[0], values[1], values[2]));
        grid->angles[0] = world.x;
        grid->angles[1] = world.y;
        grid->angles[2] = world.z;
        grid->updateTransform();
    }
    if (!extentDiffers[0] || !extentDiffers[1]) {
        // A side of a single sample has no cell size to derive: it keeps its own.
        float sx = grid->cellSizeX;
        float sy = grid->cellSizeY;
        if (!extentDiffers[0] && grid->columnCount >= 2)
            sx = static_cast<float>(double(extents[0]) / double(grid->columnCount - 1));
        if (!extentDiffers[1] && grid->rowCount >= 2)
            sy = static_cast<float>(double(extents[1]) / double(grid->rowCount - 1));
        grid->setSize(sx, sy);
    }
    const double range = grid->getExtentZ();
    if (!extentDiffers[2] && range > tolerance) {
        const double factor = double(extents[2]) / range;
        for (std::vector<float>& row : grid->rows) {
            for (float& h : row)
                h = static_cast<float>(double(h) * factor);
        }
        grid->updateMinMax();
    }
    grid->updateTransform();
}

void setHeightFieldPropertyDialog(QxHeightFieldPropertyDialog* dialog) {
    installedDialog<QxHeightFieldPropertyDialog>() = dialog;
}

QxHeightFieldPropertyDialog* getHeightFieldPropertyDialog() {
    return installedDialog<QxHeightFieldPropertyDialog>();
}

void setHeightFieldUserCoordinates(const QxUserCoordinates* ucs,
                                   const QxUserCoordinates* ucsAngles) {
    installedUcs = ucs;
    installedAngles = ucsAngles;
}

std::u16string getHeightFieldInformation(const std::vector<QxHeightFieldFigure*>& figures) {
    std::u16string text;
    if (figures.size() == 1) {
        const QxHeightField* grid = figures.front()->getHeightField();
        const unsigned long long columns = grid != nullptr ? grid->columnCount : 0;
        const unsigned long long rows = grid != nullptr ? grid->rowCount : 0;
        const unsigned long long faces = columns > 1 && rows > 1 ? (columns - 1) * (rows - 1) : 0;
        text += u"横:" + decimal(columns) + crlf;
        text += u"縦：" + decimal(rows) + crlf;
        text += u"面数：" + decimal(faces) + crlf;
    } else {
        text += decimal(figures.size()) + u"個の高さマップ" + crlf;
    }
    for (int kind = 0; kind < heightFieldTextureKinds; ++kind) {
        std::set<std::u16string> names;
        for (const QxHeightFieldFigure* f : figures) {
            const QxHeightFieldTextureMapping* mapping = f->getMapping(kind);
            if (mapping != nullptr && mapping->texture != nullptr)
                names.insert(mapping->texture->name);
        }
        if (names.empty())
            continue;
        text += crlf;
        text += textureLabels[kind];
        text += crlf;
        for (const std::u16string& name : names)
            text += name + crlf;
    }
    return text;
}

bool editHeightFieldAttributes(const std::vector<QxHeightFieldFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document,
                               QxHeightFieldPropertyDialog& dialog, const QxUserCoordinates& ucs,
                               const QxUserCoordinates& ucsAngles) {
    if (figures.empty())
        return false;
    QxHeightFieldPropertyForm form;
    form.setServices(&document, nullptr, nullptr);
    form.fill(figures, ucs, ucsAngles);
    form.infoText = getHeightFieldInformation(figures);
    if (!dialog.run(form, document))
        return false;

    QxDrawingLock lock(document.getViewManager());
    for (QxHeightFieldFigure* figure : figures) {
        record.addRecord(new QxHeightFieldAttributeUndoRecord(figure, !form.extentDiffers[2]));
        form.applyTo(*figure, ucs, ucsAngles);
    }
    return true;
}

bool QxHeightFieldFigure::editAttributes(const std::vector<QxHeightFieldFigure*>& figures,
                                         QxCompoundUndoRecord& record,
                                         QxDocumentServices& document) {
    QxHeightFieldPropertyDialog* dialog = getHeightFieldPropertyDialog();
    if (dialog == nullptr)
        return false;
    static const QxUserCoordinates identityUcs;
    static const QxUserCoordinates identityAngles;
    return editHeightFieldAttributes(
        figures, record, document, *dialog, installedUcs != nullptr ? *installedUcs : identityUcs,
        installedAngles != nullptr ? *installedAngles : identityAngles);
}
