/*
 * Backs the document interface with lists that callers read and change in place, while change
 * notices do nothing and animation, meta surface and view queries give fixed answers. Because the
 * lists go out by reference, the destructor acts on whatever callers have left in them.
 */
#pragma once
// The in-memory document the benchmarks give to figures and services: plain
// lists, one default material, no views. It owns the figures left in its list.

#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxModelFigure.h"

#include <vector>

class BenchDocument : public QxDocumentServices {
public:
    // The list holds the address of a member, so a copied object would point at the other's
    // material and both would delete the same figures; hence the deleted copies below.
    BenchDocument() { materials.push_back(&material); }
    BenchDocument(const BenchDocument&) = delete;
    BenchDocument& operator=(const BenchDocument&) = delete;
    // Groups, parts and added materials are not freed here. A figure must be listed once at most,
    // or it is deleted twice.
    ~BenchDocument() override {
        for (QxModelFigure* f : figures)
            delete f;
    }
    std::vector<QxModelFigure*>& getFigureList() override { return figures; }
    std::vector<QxGroupNode*>& getGroupList() override { return groups; }
    std::vector<QxPart*>& getPartList() override { return parts; }
    std::vector<QxMaterial*>& getMaterialList() override { return materials; }
    void setModified() override {}
    void setTexturesChanged() override {}
    void setGroupsChanged() override {}
    void setMaterialsChanged() override {}
    void setMaterialToShow(QxMaterial*) override {}
    float getAnimationPosition() const override { return 0.0f; }
    void setAnimationPositionValue(float) override {}
    QxMetaSurface* getMetaSurface() override { return nullptr; }
    bool hasMetaElements() const override { return false; }
    void polygonizeMetaSurface() override {}
    QxFigureViewServices* getViewManager() override { return nullptr; }

    std::vector<QxModelFigure*> figures;
    std::vector<QxGroupNode*> groups;
    std::vector<QxPart*> parts;
    QxMaterial material{u"default"};
    std::vector<QxMaterial*> materials;
};
