#pragma once
// Shared pieces of the metaball kind attribute-form tests: a document that
// logs field calls with the drawing-lock depth, a dialog stand-in that
// scripts a form, user coordinate systems and figure makers.

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/metafield/QxMetaElement.h"
#include "metaball/QxMetaKindPropertyForm.h"
#include "tests/figures/figure_test_support.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Logs the field calls and whether the drawing lock was held at each; frees
// the materials an edit added to its list.
class KindFormDocument : public CoreTestDocument {
public:
    ~KindFormDocument() override {
        for (QxMaterial* m : materials) {
            if (std::find(owned.begin(), owned.end(), m) == owned.end())
                delete m;
        }
    }
    void changeMetaSurface(const QxMetaElement*, int mode, const double*, const double*) override {
        (mode == 0 ? withdrawn : added) += 1;
        lockedAtEveryCall = lockedAtEveryCall && viewManager.lockDepth > 0;
    }
    void setModified() override { ++modified; }
    int withdrawn = 0;
    int added = 0;
    int modified = 0;
    bool lockedAtEveryCall = true;
    std::vector<QxMaterial*> owned; // the test's own materials
};

// The dialog stand-in: edit changes the form as a user would, then OK runs
// the form's OK rule (a refusal counts as a cancel here).
template <class Form> class ScriptedKindDialog : public QxMetaKindDialog<Form> {
public:
    bool run(Form& form, QxDocumentServices& document) override {
        ++runs;
        if (edit)
            edit(form, document);
        if (!confirm)
            return false;
        refusal = form.accept();
        return refusal.empty();
    }
    std::function<void(Form&, QxDocumentServices&)> edit;
    bool confirm = true;
    int runs = 0;
    std::u16string refusal;
};

// A user system turned 90 degrees about z and moved: (x, y, z) in the world
// is (y, -x, z) - (1, 2, 3) for the user; angles shift by (0, 0, -90 degrees).
// Exact on small integers.
class TurnedKindUcs : public QxUserCoordinates {
public:
    Qx3DPoint worldToUcs(const Qx3DPoint& p) const override {
        return Qx3DPoint(p.y - 1.0, -p.x - 2.0, p.z - 3.0);
    }
    Qx3DPoint ucsToWorld(const Qx3DPoint& p) const override {
        return Qx3DPoint(-(p.y + 2.0), p.x + 1.0, p.z + 3.0);
    }
};

inline std::uint32_t packKindRgb(int r, int g, int b) {
    return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

template <class Figure>
std::vector<Figure*> rawFigures(const std::vector<std::unique_ptr<Figure>>& all) {
    std::vector<Figure*> out;
    for (const auto& f : all)
        out.push_back(f.get());
    return out;
}
