#pragma once
// Shows the figures a texture kind for the life of the object, as the
// program's main view does through the displayed-texture-kind source.

#include "figures/core/QxDisplayedTextureKind.h"
#include "figures/core/QxFigureServices.h"

#include <vector>

class ShownTextureKind : public QxFigureViewServices {
public:
    explicit ShownTextureKind(int kind) : kind(kind) { setDisplayedTextureKindSource(this); }
    ~ShownTextureKind() override { setDisplayedTextureKindSource(nullptr); }
    ShownTextureKind(const ShownTextureKind&) = delete;
    ShownTextureKind& operator=(const ShownTextureKind&) = delete;

    void lockDrawing() override {}
    void unlockDrawing() override {}
    void notifyGroupsChanged(const std::vector<QxGroupNode*>&) override {}
    void redraw(bool) override {}
    void refreshHandlerOptionDialog() override {}
    void invalidateTexture(QxTexture*) override {}
    void updateBackgroundImage() override {}
    int getMainViewTextureType() const override { return kind; }
    QxAnimationWindowServices* getAnimationWindow() override { return nullptr; }

    int kind;
};
