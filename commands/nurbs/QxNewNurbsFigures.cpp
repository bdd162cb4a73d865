/*
 * Wraps a finished curve or surface in a new figure, hands it to the caller's open edit and puts
 * it in a group when one is given. Both functions follow the same order: attributes, material,
 * shape, edit, group. Neither commits, so the caller can append several figures and still has to
 * end the edit itself.
 */
#include "commands/nurbs/QxNewNurbsFigures.h"

#include "commands/document/QxCommandFrame.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"

#include <utility>

QxNurbsSurfaceFigure* appendSurfaceFigure(QxCommandEdit& edit, QxNurbsSurface surface,
                                          QxMaterial* material, QxGroupNode* group,
                                          const QxModelFigure* attributesFrom) {
    auto* figure = new QxNurbsSurfaceFigure();
    if (attributesFrom != nullptr)
        figure->copyAttributes(*attributesFrom);
    // Set after copyAttributes, so the material argument has the last word, also when it is null.
    figure->setMaterial(material);
    figure->setShape(new QxNurbsSurface(std::move(surface)));
    edit.addFigure(figure, nullptr);
    if (group != nullptr)
        group->addMember(figure, true);
    // The figure has already been given to the edit; the pointer is for further settings, not for
    // deleting.
    return figure;
}

QxNurbsCurveFigure* appendCurveFigure(QxCommandEdit& edit, QxNurbsCurve curve,
                                      QxMaterial* material, QxGroupNode* group,
                                      const QxModelFigure* attributesFrom) {
    auto* figure = new QxNurbsCurveFigure();
    if (attributesFrom != nullptr)
        figure->copyAttributes(*attributesFrom);
    figure->setMaterial(material);
    // The argument was taken by value and is moved to the heap, so the figure gets a shape of its
    // own.
    figure->setShape(new QxNurbsCurve(std::move(curve)));
    edit.addFigure(figure, nullptr);
    if (group != nullptr)
        group->addMember(figure, true);
    return figure;
}
