// Dropping the figures of a read that cannot be drawn.

#include "document/QxUndrawableFigures.h"

#include "document/QxNativeFileContext.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>
#include <unordered_set>

namespace {

// A surface figure without a surface, or whose surface was refused: it kept
// the control-point counts the file gave but no point (its degrees read 0).
// A surface empty from the start (no counts), as an extension makes one, is
// a figure the program saves and reads back as it is.
bool isUndrawable(const QxModelFigure* figure) {
    if (figure == nullptr || figure->getType() != kFigureNurbsSurface)
        return false;
    const QxNurbsSurface* surface = static_cast<const QxNurbsSurfaceFigure*>(figure)->getSurface();
    if (surface == nullptr)
        return true;
    const bool counted = surface->getControlPointCount(1) > 0 || surface->getControlPointCount(2) > 0;
    return counted && (surface->getDegree(1) == 0 || surface->getDegree(2) == 0 ||
                       surface->getControlPoints().empty());
}

} // namespace

QxDroppedFigures dropUndrawableFigures(QxNativeReadBatch& batch) {
    std::unordered_set<const QxGroupNode*> readGroups;
    for (const auto& group : batch.groups)
        readGroups.insert(group.get());
    const std::unordered_set<const QxModelFigure*> broken(batch.brokenFigures.begin(),
                                                          batch.brokenFigures.end());
    batch.brokenFigures.clear();
    std::unordered_set<const QxModelFigure*> dropped;
    QxDroppedFigures counts;
    const auto leave = [&](QxModelFigure* figure) {
        if (!dropped.insert(figure).second)
            return;
        ++(figure->getType() == kFigureNurbsCurve ? counts.curves : counts.surfaces);
        // A group of the document is not touched on the loader thread: the
        // figure's pending membership in it is dropped below.
        if (QxGroupNode* group = figure->getGroup(); readGroups.contains(group))
            group->removeMember(figure);
    };
    const auto drops = [&](const QxModelFigure* figure) {
        return isUndrawable(figure) || broken.contains(figure);
    };
    for (const auto& figure : batch.figures)
        if (drops(figure.get()))
            leave(figure.get());
    for (const auto& part : batch.parts)
        for (QxModelFigure* figure : part->figures)
            if (drops(figure))
                leave(figure);
    if (dropped.empty())
        return counts;
    std::erase_if(batch.documentGroupMembers,
                  [&](const auto& member) { return dropped.contains(member.second); });
    std::erase_if(batch.figures, [&](const auto& figure) { return dropped.contains(figure.get()); });
    for (const auto& part : batch.parts) {
        const std::size_t erased = std::erase_if(part->figures, [&](QxModelFigure* figure) {
            if (!dropped.contains(figure))
                return false;
            delete figure;
            return true;
        });
        if (erased != 0)
            part->updateBoundingBox();
    }
    return counts;
}

std::u16string undrawableFiguresMessage(std::size_t surfaces, std::size_t curves) {
    const auto number = [](std::size_t count) {
        const std::string digits = std::to_string(count);
        return std::u16string(digits.begin(), digits.end());
    };
    if (curves == 0)
        return u"壊れた NURBS 曲面の図形 " + number(surfaces) + u" 個を読み込みませんでした。";
    if (surfaces == 0)
        return u"壊れた NURBS 曲線の図形 " + number(curves) + u" 個を読み込みませんでした。";
    return u"壊れた NURBS 曲面の図形 " + number(surfaces) + u" 個と NURBS 曲線の図形 " +
           number(curves) + u" 個を読み込みませんでした。";
}
