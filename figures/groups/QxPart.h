#pragma once
// A part definition: a named, reusable set of figures kept outside the model's
// figure list; part figures place instances of it.

#include "figures/core/QxExtraDataStore.h"

#include <memory>
#include <string>
#include <vector>

class QxModelFigure;

class QxPart {
public:
    QxPart() = default;
    QxPart(const QxPart&) = delete;
    QxPart& operator=(const QxPart&) = delete;
    // Deletes every figure of the part and the extra data.
    virtual ~QxPart();

    // Takes ownership of the given figures (deleting the current ones first when
    // deleteOld), then recomputes the box.
    void setFigures(const std::vector<QxModelFigure*>& list, bool deleteOld);
    // All zero without figures; otherwise the union of the figures' boxes.
    void updateBoundingBox();

    std::unique_ptr<QxExtraDataStore> extraData;
    std::u16string name;
    std::vector<QxModelFigure*> figures;
    // Maximum x, y, z, then minimum x, y, z; set by updateBoundingBox.
    double box[6] = {0, 0, 0, 0, 0, 0};
};
