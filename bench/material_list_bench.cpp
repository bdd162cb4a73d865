// The material list's heavy steps, as the list and its commands run them:
// filling the preview list of 200 materials at 58 × 58 (plain, and with a
// BRDF effect: a Lambert light of the bench's own standing in for a plug-in),
// deleting 10 materials used by 10^5 figures or by the triangles of a
// 10^6-triangle mesh, "図形に設定" on 10^4 selected figures, and a material
// file with eight 64 KiB parameter blocks written and read. No peer: no
// other program has these lists or this file.

#include "bench/bench_grid_mesh.h"
#include "bench/bench_view_manager.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxImageBuffer.h"
#include "materials/material/QxMaterialFile.h"
#include "materials/material/QxMaterialListCommands.h"
#include "materials/material/QxMaterialListModel.h"
#include "render/engine/QxMaterialPreview.h"
#include "render/primitives/QxPluginCalls.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

std::string materialListBenchFolder() {
    return (std::filesystem::temp_directory_path() / "km_bench_material_list").string();
}

// Diffuse times the cosine of every light, plus the ambient light.
void materialListBenchLambert(QxBrdfRecord* r) {
    for (int i = 0; i < r->lightCount; ++i) {
        const double* v = r->lightVectors + 3 * i;
        const double cosine =
            r->shadingNormal[0] * v[0] + r->shadingNormal[1] * v[1] + r->shadingNormal[2] * v[2];
        if (cosine > 0.0)
            for (int k = 0; k < 3; ++k)
                r->result[k] += static_cast<float>(r->diffuse[k] * r->lightColors[3 * i + k] * cosine);
    }
    for (int k = 0; k < 3; ++k)
        r->result[k] += r->ambient[k] * r->ambientLight[k];
}

// Appends `count` materials named m0, m1, ... with varied colours.
void addMaterialListBenchMaterials(CMy3DViewDoc& document, int count, bool brdf) {
    for (int i = 0; i < count; ++i) {
        auto* material = new QxMaterial(u"m" + std::u16string(1, char16_t(u'0' + i % 10)));
        material->setDiffuse(0x00102030u + static_cast<std::uint32_t>(i) * 0x00030507u);
        material->setSpecular(0x00FFFFFFu);
        material->setShininess(20.0f);
        material->setReflection(0.2);
        if (brdf) {
            auto binding = std::make_unique<QxFunctionalMaterial>();
            binding->brdf = toPluginEntryPoint(&materialListBenchLambert);
            material->addEffect(std::move(binding));
        }
        document.getMaterialList().push_back(material);
    }
}

// The list's preview mode: every entry's 58 × 58 preview rendered into the
// model's cache after the list was rebuilt (which frees the cache).
void BM_FillPreviewList(benchmark::State& state) {
    CMy3DViewDoc document(materialListBenchFolder());
    addMaterialListBenchMaterials(document, 199, state.range(0) != 0);
    QxMaterialListModel model(true);
    model.attach(&document);
    const int count = static_cast<int>(document.getMaterialList().size());
    for (auto _ : state) {
        model.rebuildList();
        for (int i = 0; i < count; ++i) {
            auto image = std::make_unique<QxImageBuffer>(58, 58);
            renderMaterialPreview(*document.getMaterialList()[static_cast<std::size_t>(i)], *image);
            model.setPreview(i, std::move(image));
        }
        benchmark::DoNotOptimize(model.preview(count - 1));
    }
    state.counters["previews/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillPreviewList)->ArgName("brdf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// "削除" of ten materials: argument 0 with 10^5 point figures using them,
// 1 with one mesh of 10^6 triangles using them triangle by triangle. The
// undo (not timed) gives every user its material back.
void BM_DeleteUsedMaterials(benchmark::State& state) {
    CMy3DViewDoc document(materialListBenchFolder());
    BenchViewManager views(&document);
    document.setViewManager(&views);
    addMaterialListBenchMaterials(document, 10, false);
    std::vector<QxMaterial*> used(document.getMaterialList().begin() + 1, document.getMaterialList().end());
    if (state.range(0) == 0) {
        for (int i = 0; i < 100000; ++i) {
            auto* point = new QxPointFigure(Qx3DPoint(i, i % 7, 0));
            point->setMaterial(used[static_cast<std::size_t>(i) % used.size()]);
            document.addFigure(point);
        }
    } else {
        // 708² cells of two triangles: 1 002 528 triangles.
        QxTriangleMeshFigure* mesh = benchGridMeshFigure(708);
        mesh->setMaterial(document.getMaterialList().front());
        const int triangles = mesh->getTriangleCount();
        QxTriangleMeshFigure::MaterialList partial(static_cast<std::size_t>(triangles));
        for (int t = 0; t < triangles; ++t)
            partial[static_cast<std::size_t>(t)] = used[static_cast<std::size_t>(t) % used.size()];
        mesh->setPartialMaterials(partial);
        document.addFigure(mesh);
    }
    std::vector<int> selected(10);
    std::iota(selected.begin(), selected.end(), 1);
    for (auto _ : state) {
        if (!deleteListMaterials(document, selected)) {
            state.SkipWithError("nothing deleted");
            break;
        }
        state.PauseTiming();
        document.undoLastEdit();
        state.ResumeTiming();
    }
    document.setViewManager(nullptr);
}
BENCHMARK(BM_DeleteUsedMaterials)->ArgName("mesh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The views' selection request answered with the figures already selected,
// as the editing views do when a selection exists.
class MaterialListBenchSelectionViews : public BenchViewManager {
public:
    using BenchViewManager::BenchViewManager;
    using BenchViewManager::requireSelectionBeforeCommand;
    bool requireSelectionBeforeCommand(std::vector<int>& out, const QxCommandSelectionRequest& /*request*/,
                                       int /*commandId*/) override {
        out.clear();
        const std::vector<QxModelFigure*>& figures = doc->getFigureList();
        for (std::size_t i = 0; i < figures.size(); ++i)
            if (figures[i]->isSelected())
                out.push_back(static_cast<int>(i));
        return !out.empty();
    }
};

// "図形に設定" on 10^4 selected point figures; the undo is not timed.
void BM_GiveMaterialToSelection(benchmark::State& state) {
    CMy3DViewDoc document(materialListBenchFolder());
    MaterialListBenchSelectionViews views(&document);
    document.setViewManager(&views);
    addMaterialListBenchMaterials(document, 1, false);
    for (int i = 0; i < 10000; ++i) {
        auto* point = new QxPointFigure(Qx3DPoint(i, i % 7, 0));
        point->setMaterial(document.getMaterialList().front());
        document.addFigure(point);
        point->select(true);
    }
    for (auto _ : state) {
        if (!giveListMaterialToSelection(document, 1)) {
            state.SkipWithError("nothing changed");
            break;
        }
        state.PauseTiming();
        document.undoLastEdit();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    document.setViewManager(nullptr);
}
BENCHMARK(BM_GiveMaterialToSelection)->Unit(benchmark::kMillisecond);

// A material with eight effects of 64 KiB parameter blocks, written to a
// file and read back.
void BM_MaterialFileWithBlocks(benchmark::State& state) {
    QxMaterial material(u"blocks");
    std::vector<std::uint8_t> block(64 * 1024);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 31u);
    for (int e = 0; e < 8; ++e) {
        auto effect = std::make_unique<QxFunctionalMaterial>();
        effect->identifier = u"km.bench.effect" + std::u16string(1, char16_t(u'0' + e));
        effect->setParameterBlock(block.data(), static_cast<int>(block.size()));
        material.addEffect(std::move(effect));
    }
    std::filesystem::create_directories(materialListBenchFolder());
    const std::string path = materialListBenchFolder() + "/blocks.kmm";
    const bool write = state.range(0) == 0;
    if (!writeMaterialFile(path, material)) {
        state.SkipWithError("cannot write");
        return;
    }
    for (auto _ : state) {
        if (write) {
            if (!writeMaterialFile(path, material))
                state.SkipWithError("cannot write");
        } else {
            QxMaterial read;
            if (readMaterialFile(path, read) != materialFileRead || read.getEffectCount() != 8)
                state.SkipWithError("cannot read");
            benchmark::DoNotOptimize(read.getEffectCount());
        }
    }
    state.SetBytesProcessed(state.iterations() * 8 * static_cast<std::int64_t>(block.size()));
    std::filesystem::remove(path);
}
BENCHMARK(BM_MaterialFileWithBlocks)->ArgName("read")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
