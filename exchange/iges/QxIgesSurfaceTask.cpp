#include "exchange/iges/QxIgesSurfaceTask.h"

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxNurbsSurface.h"

QxIgesSurfaceTask::QxIgesSurfaceTask(QxNurbsSurfaceFigure* figure,
                                     std::unique_ptr<QxNurbsSurface> surface)
    : figure_(figure), surface_(std::move(surface)) {}

QxIgesSurfaceTask::~QxIgesSurfaceTask() = default;

void QxIgesSurfaceTask::run() {
    // The surface was moved by matrices after it was made: its box follows.
    surface_->updateBoundingBox();
    figure_->setShape(surface_.release());
}
