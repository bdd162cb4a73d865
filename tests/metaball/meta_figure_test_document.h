#pragma once
// A document for metaball figure tests: it forwards to the real metaball
// services (field, drawer, conversion) and logs every withdraw (mode 0) and
// add (mode 1) with the group the element carried.

#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/metafield/QxMetaElement.h"
#include "figures/metafield/QxMetaSurface.h"
#include "metaball/QxMetaWarp.h"
#include "metaball/QxMetaballDocument.h"
#include "tests/figures/figure_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class MetaFigureTestDocument : public QxDocumentServices {
public:
    struct Call {
        const QxMetaElement* element;
        int mode;
        QxGroupNode* group;
    };

    MetaFigureTestDocument() : meta(*this) { materials.push_back(&defaultMaterial); }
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
    QxMetaSurface* getMetaSurface() override { return meta.getMetaSurface(); }
    bool hasMetaElements() const override { return meta.hasMetaElements(); }
    void polygonizeMetaSurface() override { meta.polygonizeMetaSurface(); }
    QxFigureViewServices* getViewManager() override { return &viewManager; }
    void changeMetaSurface(const QxMetaElement* e, int mode, const double* mx,
                           const double* mn) override {
        calls.push_back({e, mode, e ? e->group : nullptr});
        modes.push_back(mode);
        meta.changeMetaSurface(e, mode, mx, mn);
    }
    void invalidateMetaSurface() override { meta.invalidateMetaSurface(); }
    bool updateMetaSurface() override { return meta.updateMetaSurface(); }

    void clearLog() {
        calls.clear();
        modes.clear();
    }
    int count(int mode) const {
        int n = 0;
        for (int m : modes)
            n += m == mode ? 1 : 0;
        return n;
    }
    int elementsInField() {
        QxMetaSurface* field = meta.getMetaSurface();
        return field ? field->getElementIndex().getCount() : 0;
    }

    std::vector<QxModelFigure*> figures;
    std::vector<QxGroupNode*> groups;
    std::vector<QxPart*> parts;
    QxMaterial defaultMaterial{u"default"};
    std::vector<QxMaterial*> materials;
    CoreTestViewManager viewManager; // counts how deep the drawing lock is held
    std::vector<Call> calls;
    std::vector<int> modes;
    QxMetaballDocument meta; // last: it refers to the rest
};

// A test whose document is the active one for the whole test.
template <class Document = MetaFigureTestDocument> class MetaDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { QxMaterial::setActiveDocument(&doc); }
    void TearDown() override { QxMaterial::setActiveDocument(nullptr); }

    Document doc;
};

// What the attribute dialog does to one figure, with the record it takes: the
// figure withdrawn from the field (when in it) and suspended, the record made,
// then the material, the shape (setShape), weight -0.5, softness 0.25, the
// warp and the selection flipped; then resumed and added to the field again.
template <class Record, class Figure, class SetShape>
std::unique_ptr<Record> editLikeTheAttributeDialog(Figure& f, QxMaterial* material,
                                                   SetShape setShape,
                                                   std::unique_ptr<QxMetaWarp> warp) {
    const bool inField = f.isInField();
    if (inField)
        f.reregister(0);
    f.setSuspended(true);
    auto record = std::make_unique<Record>(f);
    f.setMaterial(material);
    setShape(f);
    f.getElement()->setWeight(-0.5);
    f.getElement()->setSoftness(0.25);
    f.setWarp(std::move(warp));
    f.select(!f.isSelected());
    f.setSuspended(false);
    if (inField)
        f.reregister(1);
    return record;
}

// The figure transformed by m, through transformWithUndo (whose record is
// returned) or through transform (which must report success; no record).
inline std::unique_ptr<QxUndoRecord> transformMetaFigure(QxModelFigure& figure,
                                                         const Qx3DTMatrix& m, bool withUndo) {
    if (withUndo)
        return std::unique_ptr<QxUndoRecord>(figure.transformWithUndo(m));
    EXPECT_TRUE(figure.transform(m));
    return nullptr;
}
