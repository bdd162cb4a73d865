#pragma once
// Placing a triangle mesh (mode 21): clicks add points that close triangles
// of a fan or strip; the mesh is added when the operation ends.

#include "interaction/QxAddTriangleMeshForm.h"
#include "interaction/QxPlacingHandler.h"

class QxAddTriangleMeshHandler : public QxPlacingHandler<QxAddTriangleMeshForm> {
public:
    explicit QxAddTriangleMeshHandler(QxViewManagerServices& views);
    ~QxAddTriangleMeshHandler() override;

    void onLButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onRButtonDown(QxMousePoint& point, QxInteractionView& view) override;
    void onMouseMove(QxMousePoint& point, QxInteractionView& view) override;
    void getHelpText(std::u16string& text) override;

private:
    // The last view that sent a mouse event (none before the first).
    QxInteractionView* lastView_ = nullptr;
};
