#pragma once
// Opening a whole native document under memory and thread faults swept
// across the open: at every point the program goes on, and the document is
// either the whole file (its figures, groups, parts, materials, textures and
// path, unchanged since the open), or the document as it was, or it gives
// way to a new empty one (the New command posted, nothing of the file kept),
// with a message that says why. Either way the views' update bracket is
// closed, the drawing lock released, no loader is left running and nothing
// refers to what is gone.

#include "document/CMy3DViewDoc.h"
#include "document/QxAnimationSettings.h"
#include "document/QxRenderSettings.h"
#include "document/QxResourceShortage.h"
#include "document/QxWqzFileIO.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/document/document_test_support.h"
#include "tests/support/command_boundary.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

// Points, a mesh, a textured NURBS surface, a subdivision surface, balls in
// a group, a second material, a part placed once and the camera path the
// animation follows.
inline void fillSmallScene(CMy3DViewDoc& document, FakeViewManager& views) {
    auto& materials = document.getMaterialList();
    auto* red = new QxMaterial(u"赤");
    red->setDiffuse(0x00204080u);
    materials.push_back(red);
    QxImageBuffer pixels(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            pixels.setPixel(x, y, static_cast<std::uint8_t>(60 * x),
                            static_cast<std::uint8_t>(90 * y), 7);
    auto* texture = new QxTexture(pixels, nullptr);
    texture->name = u"T";
    document.getTextureList().push_back(texture);

    auto& figures = document.getFigureList();
    figures.push_back(new QxPointFigure(Qx3DPoint(1, 2, 3), materials.front()));
    figures.push_back(new QxPointFigure(Qx3DPoint(4, 5, 6), red));

    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.1}, {1, 1, 0}}, {0, 1}, {1, 3}, {2, 2});
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setShape(shape);
    mesh->setMaterial(red);
    figures.push_back(mesh);

    auto* surface = new QxNurbsSurfaceFigure();
    surface->setShape(new QxNurbsSurface({0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                                         {{0, 0, 0, 1}, {1, 0, 0.1, 1}, {0, 1, 0, 1}, {1, 1, 0, 2}},
                                         1, 1, false, false));
    surface->setTextureBinding(0, texture, 0.25f, 0.5f, 2.0f, 3.0f);
    surface->setMaterial(red);
    figures.push_back(surface);

    auto control = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    const std::vector<Qx3DPoint> corners = {{0, 0, 0}, {1, 0, 0},   {2, 0, 0.5},
                                            {0, 1, 0}, {1, 1, 0.5}, {2, 1, 0}};
    EXPECT_TRUE(control->build(corners, {{0, 1, 4, 3}, {1, 2, 5, 4}}, {4, 4}, {}, {}));
    auto* sdiv = new QxSDivSurfaceFigure();
    sdiv->setShape(control.release());
    sdiv->setMaterial(red);
    figures.push_back(sdiv);

    auto* group = new QxGroupNode(u"玉", 0);
    document.getGroupList().push_back(group);
    for (const double x : {0.0, 3.0}) {
        auto* ball = new QxMetaBallFigure();
        ball->setShape(new QxMetaBallElement({Qx3DPoint(x, 0, 0), 2.0}, {200, 100, 50}, ball));
        ball->setMaterial(red);
        figures.push_back(ball);
        group->addMember(ball, false);
    }

    auto* part = new QxPart();
    part->name = u"P";
    part->setFigures({new QxPointFigure(Qx3DPoint(0, 0, 1), red)}, true);
    document.getPartList().push_back(part);
    auto* reference = new QxPartReference(part);
    reference->setPlacement(5, 0, 0, 0, 0, 0, 1, 1, 1);
    figures.push_back(new QxPartFigure(reference));

    auto* camera = new QxCameraPathFigure(
        QxCameraPath({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}, {{0, 0, 1}, {1, 0, 1}}));
    figures.push_back(camera);
    views.animation.cameraPath = camera;
    views.animation.frameCount = 12;
    views.animation.frameInterval = 0.25;
    views.animation.viewpointMode = 1;
    views.render.setImageSize(320, 200, false);
    views.render.backgroundColor = 0x00123456u;
    views.render.cameraEyePosition = u"目";
    views.render.depthOfField = true;
    views.setEditLight(30.0f, 40.0f, false);
}

// The render and animation settings an open brings, and the edit light.
struct OpenedSettings {
    int frameCount = 0;
    double frameInterval = 0.0;
    int viewpointMode = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    std::uint32_t backgroundColor = 0;
    std::u16string cameraEyePosition;
    bool depthOfField = false;
    float lightAngle1 = 0.0f;
    float lightAngle2 = 0.0f;
    bool headlight = false;
    bool operator==(const OpenedSettings&) const = default;
};

inline OpenedSettings settingsOf(FakeViewManager& views) {
    OpenedSettings s{views.animation.frameCount,     views.animation.frameInterval,
                     views.animation.viewpointMode,  views.render.imageWidth,
                     views.render.imageHeight,       views.render.backgroundColor,
                     views.render.cameraEyePosition, views.render.depthOfField};
    views.getEditLight(s.lightAngle1, s.lightAngle2, s.headlight);
    return s;
}

// What a whole open gives, taken from the unfaulted one.
struct OpenedShape {
    std::size_t figures = 0;
    std::size_t groups = 0;
    std::size_t parts = 0;
    std::size_t materials = 0;
    std::size_t textures = 0;
    OpenedSettings settings;
};

inline OpenedShape shapeOf(CMy3DViewDoc& document) {
    return {document.getFigureList().size(),
            document.getGroupList().size(),
            document.getPartList().size(),
            document.getMaterialList().size(),
            document.getTextureList().size(),
            settingsOf(static_cast<FakeViewManager&>(*document.viewManager()))};
}

// Whether the heap holds blocks nothing refers to any more (the sanitizer
// build only).
inline bool leakedSoFar() {
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

inline bool contains(const auto& list, const auto* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

class OpenFaultSweepTest : public DocumentFixture {
protected:
    OpenFaultSweepTest() {
        FakeViewManager sourceViews;
        CMy3DViewDoc source(root.file("source-autosave"));
        source.setViewManager(&sourceViews);
        fillSmallScene(source, sourceViews);
        path = root.file("scene.kme");
        QxWqzFileIO(true).writeDocument(path, &sourceViews, source);
    }

    // A new window's document, as the open finds it; `occupied` gives it a
    // changed figure, which the open asks to delete (answered yes).
    void freshDocument(bool occupied) {
        occupied_ = occupied;
        document.reset();
        views.clearCalls();
        views.updateDepth = 0;
        views.lockDepth = 0;
        views.nestingError = false;
        views.groupListSelection.clear();
        // Settings of the window's own, none of them the file's.
        views.animation = QxAnimationSettings();
        views.animation.frameCount = 77;
        views.animation.frameInterval = 0.5;
        views.render = QxRenderSettings();
        views.render.setImageSize(500, 300, false);
        views.render.backgroundColor = 0x00654321u;
        views.render.cameraEyePosition = u"前";
        views.setEditLight(10.0f, 20.0f, true);
        settingsBefore_ = settingsOf(views);
        prompts.errors.clear();
        prompts.messages.clear();
        prompts.questions.clear();
        prompts.recentFiles.clear();
        document = std::make_unique<CMy3DViewDoc>(root.file("autosave"));
        document->setViewManager(&views);
        document->setPrompts(&prompts);
        if (occupied) {
            document->addFigure(
                new QxPointFigure(Qx3DPoint(7, 7, 7), document->getMaterialList().front()));
            document->setModified(true);
            prompts.yesNoAnswers.push_back(true);
        }
        views.clearCalls();
    }

    // The open under test; the framework's open (a recent file, the shell)
    // unless a test gives another.
    virtual void runOpen() { document->openDocument(path); }
    // Whether a failed open says why (the extension interface's open answers
    // false instead).
    virtual bool saysWhyItFailed() const { return true; }
    // Whether the open names the document after the file before it reads it
    // (the extension interface's open; a failed one then gives way).
    virtual bool namesTheFileFirst() const { return false; }

    // The open as the main frame's command boundary runs it: a shortage that
    // comes out is said there.
    void openAsCommand() {
        saidByBoundary = shortageSaidByBoundary([this] { runOpen(); });
    }

    // One point of the sweep, checked after its fault is gone; true when the
    // open was whole.
    bool checkPoint(const std::string& where, const OpenedShape& whole) {
        std::vector<std::u16string> shown = prompts.errors;
        shown.insert(shown.end(), prompts.messages.begin(), prompts.messages.end());
        if (saidByBoundary != nullptr)
            shown.emplace_back(saidByBoundary);
        saidByBoundary = nullptr;

        CMy3DViewDoc& d = *document;
        EXPECT_EQ(views.updateDepth, 0) << where << ": the update bracket is left open";
        EXPECT_EQ(views.lockDepth, 0) << where << ": the drawing lock is held";
        EXPECT_FALSE(views.nestingError) << where;
        EXPECT_FALSE(leakedSoFar()) << where << ": memory leaked";
        EXPECT_FALSE(d.isLoadRunning()) << where;
        if (d.fileLock().try_lock())
            d.fileLock().unlock();
        else
            ADD_FAILURE() << where << ": the file lock is held";

        // Nothing refers to what is not in the document.
        for (QxModelFigure* figure : d.getFigureList()) {
            EXPECT_NE(figure, nullptr) << where;
            if (figure != nullptr && figure->getGroup() != nullptr) {
                EXPECT_TRUE(contains(d.getGroupList(), figure->getGroup()))
                    << where << ": a figure's group is gone";
            }
        }
        for (QxGroupNode* group : d.getGroupList()) {
            std::vector<QxModelFigure*> members;
            group->getMembers(members);
            for (QxModelFigure* member : members)
                EXPECT_TRUE(contains(d.getFigureList(), member))
                    << where << ": a group's member is gone";
        }
        for (QxGroupNode* node : views.groupListSelection)
            EXPECT_TRUE(contains(d.getGroupList(), node)) << where << ": a selected group is gone";
        if (views.animation.cameraPath != nullptr) {
            EXPECT_TRUE(contains(d.getFigureList(), views.animation.cameraPath)) << where;
        }

        const OpenedShape now = shapeOf(d);
        const bool givenWay = views.called("postNewDocumentCommand");
        const bool opened = d.pathName() == path && !prompts.recentFiles.empty() &&
                            !(givenWay && namesTheFileFirst());
        if (opened) {
            EXPECT_FALSE(givenWay) << where;
            EXPECT_FALSE(d.isModified()) << where;
            EXPECT_EQ(now.figures, whole.figures) << where;
            EXPECT_EQ(now.groups, whole.groups) << where;
            EXPECT_EQ(now.parts, whole.parts) << where;
            EXPECT_EQ(now.materials, whole.materials) << where;
            EXPECT_EQ(now.textures, whole.textures) << where;
            EXPECT_EQ(prompts.recentFiles, std::vector<std::string>{path}) << where;
            EXPECT_TRUE(views.animation.cameraPath != nullptr) << where;
            EXPECT_TRUE(now.settings == whole.settings) << where << ": not the file's settings";
        } else {
            // A New keeps the render and animation settings it finds: those
            // from before the open, nothing of the file.
            EXPECT_TRUE(now.settings == settingsBefore_)
                << where << ": a failed open left the file's settings";
            if (!givenWay || !namesTheFileFirst()) {
                EXPECT_TRUE(prompts.recentFiles.empty()) << where;
            }
            if (saysWhyItFailed()) {
                EXPECT_FALSE(shown.empty()) << where << ": the open failed and nothing was said";
            }
            for (const std::u16string& text : shown)
                EXPECT_FALSE(text.empty()) << where;
            if (givenWay) {
                // A new document follows: nothing of the file is left.
                EXPECT_EQ(now.figures, 0u) << where << ": a failed open kept figures";
                EXPECT_EQ(now.groups, 0u) << where;
                EXPECT_EQ(now.parts, 0u) << where;
                EXPECT_EQ(now.textures, 0u) << where;
                EXPECT_LE(now.materials, 1u) << where;
                EXPECT_FALSE(d.isModified()) << where;
            } else {
                // The document as it was before the open.
                EXPECT_EQ(d.pathName(), std::string())
                    << where << ": the path of a file not opened";
                EXPECT_EQ(now.figures, occupied_ ? 1u : 0u) << where << ": a half-cleared document";
                EXPECT_EQ(now.groups, 0u) << where;
                EXPECT_EQ(now.parts, 0u) << where;
                EXPECT_EQ(now.textures, 0u) << where;
                EXPECT_EQ(now.materials, 1u) << where;
                EXPECT_EQ(d.isModified(), occupied_) << where;
            }
        }
        return opened;
    }

    void sweep(bool occupied) {
        // The whole open, counted.
        freshDocument(occupied);
        std::uint64_t allocations = 0;
        std::uint64_t threads = 0;
        {
            fault_injection::ThreadStartFault countingThreads(UINT64_MAX);
            allocations = fault_injection::allocationsOf([&] { openAsCommand(); });
            threads = countingThreads.counted();
        }
        ASSERT_EQ(saidByBoundary, nullptr);
        ASSERT_TRUE(prompts.errors.empty() && prompts.messages.empty());
        const OpenedShape whole = shapeOf(*document);
        ASSERT_GT(whole.figures, 6u);
        ASSERT_EQ(whole.groups, 1u);
        ASSERT_EQ(whole.parts, 1u);
        ASSERT_EQ(whole.materials, 2u);
        ASSERT_EQ(whole.textures, 1u);
        ASSERT_FALSE(whole.settings == settingsBefore_);
        ASSERT_EQ(whole.settings.frameCount, 12);
        ASSERT_TRUE(checkPoint("unfaulted", whole));
        ASSERT_GT(threads, 0u);

        std::size_t failed = 0;
        for (const fault_injection::SweepFault& fault : fault_injection::sweepFaults(allocations)) {
            freshDocument(occupied);
            {
                fault_injection::AllocationFault refusing(fault.plan());
                openAsCommand();
            }
            failed += !checkPoint(fault.describe(allocations), whole);

            if (HasFailure())
                return;
        }
        EXPECT_GT(failed, 0u);
        for (std::uint64_t point = 1; point <= threads + 1; ++point) {
            freshDocument(occupied);
            {
                fault_injection::ThreadStartFault refusing(point);
                openAsCommand();
            }
            checkPoint("thread start " + std::to_string(point), whole);
            if (HasFailure())
                return;
        }
    }

    std::string path;
    const char16_t* saidByBoundary = nullptr;
    bool occupied_ = false;
    OpenedSettings settingsBefore_;
};
