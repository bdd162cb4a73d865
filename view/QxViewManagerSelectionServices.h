#pragma once
// The selection operations' services over the real view manager, its
// editing views and tool windows; and the start-up registration of the
// figure selection (mode 4), the part selection (mode 44) and the selection
// before a command (mode 87).

#include "view/QxSelectionOperationServices.h"

#include <memory>

class Qx3DViewManager;

class QxViewManagerSelectionServices : public QxSelectionOperationServices {
public:
    explicit QxViewManagerSelectionServices(Qx3DViewManager& manager) : manager_(manager) {}

    QxViewManagerServices& views() override;
    bool pickFigureParts(QxInteractionView& view, std::vector<std::int32_t>& names, int width,
                         int height, bool byDepth, int x, int y) override;
    void setTemporaryDrawers(const std::vector<QxDrawer*>& drawers) override;
    void clearTemporaryDrawers() override;
    void markGroupSelected(QxGroupNode* node, bool selected) override;
    void clearGroupSelectionMarks() override;
    void redrawDrawers(const std::vector<QxDrawer*>& drawers) override;
    void waitForDrawingIdle() override;
    void syncMaterialWindowsWithSelection() override;
    bool materialListFollowsSelection() const override;
    bool textureListFollowsSelection() const override;
    void selectMaterials(const std::vector<int>& indices) override;
    void selectMaterialItem(int index) override;
    void selectTextures(const std::vector<int>& indices) override;
    void selectTextureItem(int index) override;
    void endSelectionWait(int result) override;

private:
    Qx3DViewManager& manager_;
};

std::shared_ptr<QxSelectionOperationServices> makeSelectionServices(Qx3DViewManager& manager);

// The makers of modes 4 and 44 (for resuming them) and the view manager's
// selection-wait operation; the program registers them once at start-up.
void registerSelectionOperations();
void removeSelectionOperations();
bool selectionOperationsRegistered();
