#pragma once
// Shared pieces of the tests of the round and flat primitives: a material
// with its render sample set, bindings whose entry points the tests set
// directly, and a cross-material entry that makes a given number of holes.

#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "render/primitives/QxPluginCalls.h"
#include "render/primitives/QxRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"

#include <cstdint>
#include <memory>
#include <vector>

struct RenderTestMaterial {
    explicit RenderTestMaterial(std::uint32_t diffuse = 0x00808080u) {
        material.setDiffuse(diffuse);
        material.setAmbient(diffuse);
        refresh();
    }
    ~RenderTestMaterial() { material.setRenderSample(nullptr); }
    RenderTestMaterial(const RenderTestMaterial&) = delete;
    RenderTestMaterial& operator=(const RenderTestMaterial&) = delete;

    void refresh() {
        sample = makeSurfaceSample(material);
        material.setRenderSample(&sample);
    }
    // Appends a binding whose one-byte block holds id.
    QxFunctionalMaterial& addBinding(std::uint8_t id) {
        auto binding = std::make_unique<QxFunctionalMaterial>();
        binding->setParameterBlock(&id, 1);
        material.addEffect(std::move(binding));
        return *material.getEffect(material.getEffectCount() - 1);
    }

    QxMaterial material;
    QxSurfaceSample sample;
};

// The cross-material calls seen (hit points), and how many of the next calls
// report a hole. The tests run on one thread.
inline std::vector<Qx3DPoint>& renderHoleCalls() {
    static std::vector<Qx3DPoint> calls;
    return calls;
}
inline int& renderHolesLeft() {
    static int left = 0;
    return left;
}
inline void renderHoleMaker(QxCrossMaterialRecord* record) {
    renderHoleCalls().emplace_back(record->hitPoint[0], record->hitPoint[1], record->hitPoint[2]);
    if (renderHolesLeft() > 0) {
        --renderHolesLeft();
        record->hole = 1;
    } else {
        record->hole = 0;
    }
}
// Adds a hole-making binding; the next `holes` calls report a hole.
inline void addRenderHoleBinding(RenderTestMaterial& m, int holes) {
    m.addBinding(1).getCrossMaterial = toPluginEntryPoint(&renderHoleMaker);
    renderHoleCalls().clear();
    renderHolesLeft() = holes;
}

// The last record head a cross-material entry saw.
inline QxShadingRecord& renderSeenHead() {
    static QxShadingRecord head{};
    return head;
}
inline void renderHeadRecorder(QxCrossMaterialRecord* record) {
    renderSeenHead() = record->head;
}
