// The attribute routine of triangle figures and its information text.
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxTexture.h"
#include "mesh/QxTriangleAttributeUndoRecord.h"
#include "mesh/QxTriangleFigure.h"
#include "mesh/QxTrianglePropertyForm.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <set>

namespace {

// Holds a plain pointer that is not owned here and stays null until a dialog is installed. The
// atomic protects the pointer alone, so the dialog object has to outlive its use by whoever reads
// it.
std::atomic<QxTriangleAttributeDialog*> installedDialog{nullptr};

// A number as a default C++ stream writes it: six significant digits, no
// trailing zeros, exponent form for very large and small values.
std::u16string formatNumber(double value) {
    // With six significant digits the longest results, such as "-1.23457e-05", take 12 or 13
    // characters, so 32 are enough and the error code needs no test. 1234567 becomes
    // "1.23457e+06", 2.50 becomes "2.5".
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::u16string(buffer, result.ptr);
}

std::u16string formatCount(std::size_t n) {
    // A 64-bit count has at most 20 digits, so the conversion cannot run out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return std::u16string(buffer, result.ptr);
}

std::u16string textureName(const QxTriangleTexCoords& mapping) {
    // A mapping without a texture yields an empty name, which the information text then lists as a
    // blank line.
    return mapping.texture != nullptr ? mapping.texture->name : std::u16string();
}

} // namespace

void setTriangleAttributeDialog(QxTriangleAttributeDialog* dialog) {
    installedDialog.store(dialog);
}

QxTriangleAttributeDialog* getTriangleAttributeDialog() {
    return installedDialog.load();
}

std::u16string makeTriangleInformationText(const std::vector<QxTriangleFigure*>& triangles) {
    std::u16string text;
    if (triangles.size() == 1) {
        const QxTriangleFigure& figure = *triangles.front();
        const Qx3DTriangle& t = figure.getTriangle();
        const Qx3DPoint n = t.getNormal().normalized();
        text += u"面積:" + formatNumber(t.getArea()) + u"\r\n";
        text += u"法線ベクトル：(" + formatNumber(n.x) + u" , " + formatNumber(n.y) + u" , " +
                formatNumber(n.z) + u")\r\n";
        if (const QxTriangleTexCoords* mapping = figure.getStoredTextureMapping())
            text += u"\r\n標準テクスチャ名：\r\n" + textureName(*mapping) + u"\n";
        return text;
    }
    double total = 0.0;
    double largest = -9999999999.0;
    double smallest = 9999999999.0;
    // The set drops duplicates and sorts by UTF-16 code unit: triangles textured "wood", "brick",
    // "wood" are listed as "brick", "wood".
    std::set<std::u16string> names;
    bool textured = false;
    for (const QxTriangleFigure* figure : triangles) {
        const double area = figure->getTriangle().getArea();
        total += area;
        largest = std::max(largest, area);
        smallest = std::min(smallest, area);
        if (const QxTriangleTexCoords* mapping = figure->getStoredTextureMapping()) {
            textured = true;
            names.insert(textureName(*mapping));
        }
    }
    text += formatCount(triangles.size()) + u"個の三角形\r\n";
    text += u"総面積：" + formatNumber(total) + u"\r\n";
    text += u"最大面積：" + formatNumber(largest) + u"\r\n";
    text += u"最小面積：" + formatNumber(smallest) + u"\r\n";
    if (textured) {
        text += u"\r\n標準テクスチャ名：\r\n";
        for (const std::u16string& name : names)
            text += name + u"\r\n";
    }
    return text;
}

// Works on copies until the dialog is confirmed, so an empty list, a null dialog or a cancelled
// run returns false with no figure changed and nothing added to the parent. After a confirmed run,
// each figure gets its own undo record, even if its values stayed the same.
bool editTriangleAttributes(QxCompoundUndoRecord& parent,
                            const std::vector<QxTriangleFigure*>& triangles,
                            QxDocumentServices* document, QxTriangleAttributeDialog* dialog,
                            const QxUserCoordinates* ucs, QxMaterialByColor* colours,
                            QxMaterialChooser* chooser) {
    if (triangles.empty() || dialog == nullptr)
        return false;
    // entries[i] belongs to triangles[i]. The write-back loop pairs them by index alone, so both
    // must keep the same order and length.
    std::vector<QxTrianglePropertyEntry> entries;
    entries.reserve(triangles.size());
    for (QxTriangleFigure* figure : triangles) {
        const Qx3DTriangle& t = figure->getTriangle();
        QxTrianglePropertyEntry entry;
        entry.points = {t.getVertex0(), t.getVertex1(), t.getVertex2()};
        entry.material = figure->getMaterial();
        entry.boundToBone = isFigureBoundToBone(figure);
        entries.push_back(entry);
    }
    QxTrianglePropertyForm form(entries, ucs, document, colours, chooser);
    form.infoText = makeTriangleInformationText(triangles);
    if (!dialog->run(form))
        return false;
    // Only the copies receive the confirmed values here; the figures follow in the loop below.
    form.apply(entries);

    // The lock object lives until the function returns and so spans the changes to all figures.
    // Without a document it is given a null view manager.
    QxDrawingLock lock(document != nullptr ? document->getViewManager() : nullptr);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        QxTriangleFigure* figure = triangles[i];
        // The record is given only the figure, so it must be built before the setters run;
        // afterwards it could see nothing but the new values.
        auto* record = new QxTriangleAttributeUndoRecord(figure);
        // While the materials are still mixed each figure keeps its own: a red and a blue triangle
        // stay red and blue when only a vertex was edited.
        if (!form.materialMixed)
            figure->setMaterial(entries[i].material);
        // This is a reference into the figure, so the setters below change its geometry directly.
        Qx3DTriangle& t = figure->getTriangle();
        t.setVertex0(entries[i].points[0]);
        t.setVertex1(entries[i].points[1]);
        t.setVertex2(entries[i].points[2]);
        parent.addRecord(record);
    }
    return true;
}
