#pragma once
// The partial push (mode 47, "部分押し出し"): the selected triangles of the
// listed triangle meshes and the selected faces of the listed subdivision
// surfaces are detached and move live, joined by walls; the manipulator
// starts at the mean of the moving vertices.

#include "operations/QxShellOffsetHandler.h"

class QxPushPartHandler final : public QxShellOffsetHandler {
public:
    static constexpr int mode = 47;

    explicit QxPushPartHandler(QxViewManagerServices& views);

    QxPushPartForm& pushForm() { return static_cast<QxPushPartForm&>(form()); }
};

// What commands 32950 and 33172 hand over: the operation starts through the
// view manager's start call with the listed figures' parts detached.
bool startPushPart(QxViewManagerServices& views, const std::vector<int>& figureIndices);
