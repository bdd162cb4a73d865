/*
 * Measures a list of triangle mesh figures and writes the result as a Japanese text for display.
 * measureTriangleMeshes adds up counts, areas and volumes, combines the centres and collects the
 * texture names by kind; makeTriangleMeshInformation calls it and lays out the answer. One open
 * mesh is enough to make the whole selection open, and then the text replaces volume and centre by
 * a message. The functions keep no state and do not change the figures.
 */
#include "figures/trimesh/QxTriangleMeshInformation.h"

#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/Qx3DTriangle.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string_view>

namespace {

constexpr std::u16string_view newLine = u"\r\n";
constexpr std::u16string_view notClosed = u"閉じていません。";
constexpr std::u16string_view someNotClosed = u"閉じていない三角形メッシュがあります。";

// Up to nine significant digits in the general format ("%.9g"), whatever the
// process locale says.
void appendNumber(std::u16string& out, double value) {
    // Nine digits with sign, point and exponent fit the buffer easily, so the error code is not
    // checked. 1234567890 comes out as 1.23456789e+09. to_chars writes no terminating zero, hence
    // the loop up to result.ptr; its output is ASCII, so widening each char is enough.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    for (const char* p = buffer; p != result.ptr; ++p)
        out.push_back(static_cast<char16_t>(*p));
}

void appendInteger(std::u16string& out, long long value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    for (const char* p = buffer; p != result.ptr; ++p)
        out.push_back(static_cast<char16_t>(*p));
}

void appendCentre(std::u16string& out, const Qx3DPoint& c, std::u16string_view open,
                  std::u16string_view close) {
    out += open;
    appendNumber(out, c.x);
    out += u" , ";
    appendNumber(out, c.y);
    out += u" , ";
    appendNumber(out, c.z);
    out += close;
}

// One figure and a selection of several share the layout and differ only in
// their labels, the text for an open mesh and the brackets of the centre.
struct MeasureLabels {
    std::u16string_view vertices;
    std::u16string_view triangles;
    std::u16string_view area;
    std::u16string_view volume;
    std::u16string_view open;
    std::u16string_view centreOpen;
    std::u16string_view centreClose;
};

// Ends without a line break, because the texture sections that may follow bring their own. The
// centre of a closed mesh stands on a line below its heading, while the message for an open one
// follows on the same line.
void appendMeasures(std::u16string& text, const QxTriangleMeshMeasures& m,
                    const MeasureLabels& labels) {
    text += labels.vertices;
    appendInteger(text, m.vertexCount);
    text += newLine;
    text += labels.triangles;
    appendInteger(text, m.triangleCount);
    text += newLine;
    text += labels.area;
    appendNumber(text, m.area);
    text += newLine;
    text += labels.volume;
    if (m.closed)
        appendNumber(text, m.volume);
    else
        text += labels.open;
    text += newLine;
    text += u"重心：";
    if (m.closed) {
        text += newLine;
        appendCentre(text, m.centre, labels.centreOpen, labels.centreClose);
    } else {
        text += labels.open;
    }
}

} // namespace

// Null figures are skipped; a figure without a mesh makes the result open but still contributes
// its texture names.
QxTriangleMeshMeasures measureTriangleMeshes(const std::vector<QxTriangleMeshFigure*>& figures) {
    QxTriangleMeshMeasures result;
    std::array<std::set<std::u16string>, 7> names;
    Qx3DPoint weighted(0.0, 0.0, 0.0);
    Qx3DPoint plain(0.0, 0.0, 0.0);
    double weight = 0.0;
    int closedCount = 0;

    for (const QxTriangleMeshFigure* figure : figures) {
        if (figure == nullptr)
            continue;
        if (const QxTriangleMesh* mesh = figure->getMesh()) {
            result.vertexCount += mesh->getVertexCount();
            result.triangleCount += mesh->getFaceCount();
            for (int i = 0; i < mesh->getFaceCount(); ++i) {
                Qx3DTriangle t;
                mesh->getTriangle(i, t);
                result.area += t.getArea();
            }
            double volume = 0.0;
            Qx3DPoint centre;
            if (computeVolume(*mesh, volume, centre)) {
                result.volume += volume;
                // The weight is the absolute volume, so a mesh with a negative volume cannot
                // cancel another's weight, while result.volume keeps the sign. Volumes 3 at x = 0
                // and 1 at x = 4 give a centre at x = (0 * 3 + 4 * 1) / 4 = 1.
                const double w = std::abs(volume);
                weighted += centre * w;
                weight += w;
                plain += centre;
                ++closedCount;
            } else {
                result.closed = false;
            }
        } else {
            result.closed = false;
        }
        for (int kind = 0; kind < 7; ++kind) {
            const QxTriangleTexCoordsList* list = figure->getTextureCoordsOfKind(kind);
            if (list == nullptr)
                continue;
            for (const auto& entry : *list) {
                // The set lists a name once per kind however many triangles use it, and in sorted
                // order. A texture used in two kinds appears under both.
                if (entry != nullptr && entry->texture != nullptr)
                    names[static_cast<std::size_t>(kind)].insert(entry->texture->name);
            }
        }
    }

    // The test of closedCount guards the division when the list held no figure at all.
    if (result.closed && closedCount > 0) {
        // Meshes of no volume (folded flat) leave only the plain mean.
        result.centre = weight > 1e-12 ? weighted * (1.0 / weight)
                                       : plain * (1.0 / static_cast<double>(closedCount));
    }
    for (std::size_t kind = 0; kind < names.size(); ++kind)
        result.textureNames[kind].assign(names[kind].begin(), names[kind].end());
    return result;
}

std::u16string makeTriangleMeshInformation(const std::vector<QxTriangleMeshFigure*>& figures) {
    const QxTriangleMeshMeasures m = measureTriangleMeshes(figures);
    std::u16string text;
    // An empty list takes the single-figure layout too.
    if (figures.size() < 2) {
        appendMeasures(
            text, m,
            {u"頂点数:", u"三角形数：", u"面積(表側のみ）：", u"体積：", notClosed, u"（", u"）"});
    } else {
        appendInteger(text, static_cast<long long>(figures.size()));
        text += u"個の三角形メッシュ";
        text += newLine;
        appendMeasures(text, m,
                       {u"総頂点数:", u"総三角形数：", u"総面積(表側のみ）：", u"総体積：",
                        someNotClosed, u" (", u") "});
    }

    for (int kind = 0; kind < 7; ++kind) {
        const auto& list = m.textureNames[static_cast<std::size_t>(kind)];
        if (list.empty())
            continue;
        // The first break ends the line before, the second leaves a blank line ahead of the kind's
        // label. Kinds without a named entry get no section.
        text += newLine;
        text += newLine;
        text += getTextureKindLabel(kind);
        for (const std::u16string& name : list) {
            text += newLine;
            text += name;
        }
    }
    return text;
}
