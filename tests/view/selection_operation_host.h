/*
 * Lets a test drive interaction handlers with made-up mouse events and then read what they asked
 * for. The fixture builds a real document, links it with the fake view manager in both directions
 * and registers one view for interaction. Picks compute no hits: the view and the services log the
 * requested region and hand back an answer set beforehand, and an empty answer counts as a miss. A
 * test sets those answers before it sends press, move or release, because handlers pick while they
 * handle the event. Logs and counters build up over a test, so a second gesture adds to what the
 * first one left.
 */
#pragma once
// A document wired to the recording view manager, a scripted editing view
// whose picks answer from a script and record their regions, and the
// selection operations' services over both, recording what the operations
// ask of the group list, the material windows and the selection wait.

#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxCamera.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "tests/interaction/scripted_view.h"
#include "view/QxSelectionOperationServices.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A pick's region as the operation asked for it.
struct QxRecordedPick {
    // Member order matters: both pick recorders fill this by position, as width, height, byDepth,
    // x, y.
    int width = 0;
    int height = 0;
    bool byDepth = false;
    int x = 0;
    int y = 0;
};

class QxPickRecordingView : public QxScriptedView {
public:
    // Gives pickAnswer back whatever the region is. The caller's names are replaced, not added to,
    // and an empty answer returns false.
    bool pickFigures(std::vector<std::int32_t>& names, int width, int height, bool byDepth,
                     int x, int y) override {
        picks.push_back({width, height, byDepth, x, y});
        names = pickAnswer;
        return !names.empty();
    }
    std::vector<QxRecordedPick> picks;
};

class QxSelectionTestServices : public QxSelectionOperationServices {
public:
    explicit QxSelectionTestServices(FakeViewManager& views) : views_(views) {}

    QxViewManagerServices& views() override { return views_; }
    bool pickFigureParts(QxInteractionView&, std::vector<std::int32_t>& names, int width,
                         int height, bool byDepth, int x, int y) override {
        // Logged before the answer is worked out, so a miss is recorded as well.
        partPicks.push_back({width, height, byDepth, x, y});
        // Adds the drawers set through these services to those the view manager holds at this
        // moment: two here and one there give 3. The next pick overwrites the number.
        drawersAtPick = installedDrawers.size() + views_.temporaryDrawers.size();
        // The script runs anew for each pick, so its answer can depend on the state at that time.
        // Without a script the pick is a miss; calling an empty std::function would throw.
        names = partAnswer ? partAnswer() : std::vector<std::int32_t>{};
        return !names.empty();
    }
    // Replaces the whole set and does not pass it to the view manager, which keeps a list of its
    // own.
    void setTemporaryDrawers(const std::vector<QxDrawer*>& drawers) override {
        installedDrawers = drawers;
    }
    // Empties both places that drawersAtPick adds up.
    void clearTemporaryDrawers() override {
        installedDrawers.clear();
        views_.clearTemporaryDrawers();
    }
    // Keeps the marks in call order, so marking and unmarking one node leaves two entries.
    // Clearing the marks is counted in markClears and removes nothing from this log.
    void markGroupSelected(QxGroupNode* node, bool selected) override {
        marks.emplace_back(node, selected);
    }
    void clearGroupSelectionMarks() override { ++markClears; }
    // Keeps the drawers of the last call, while drawerRedraws counts all calls.
    void redrawDrawers(const std::vector<QxDrawer*>& drawers) override {
        redrawnDrawers = drawers;
        ++drawerRedraws;
    }
    void waitForDrawingIdle() override { ++idleWaits; }
    void syncMaterialWindowsWithSelection() override { ++materialSyncs; }
    bool materialListFollowsSelection() const override { return materialsFollow; }
    bool textureListFollowsSelection() const override { return texturesFollow; }
    void selectMaterials(const std::vector<int>& indices) override {
        materialSelections.push_back(indices);
    }
    void selectMaterialItem(int index) override { materialItems.push_back(index); }
    void selectTextures(const std::vector<int>& indices) override {
        textureSelections.push_back(indices);
    }
    void selectTextureItem(int index) override { textureItems.push_back(index); }
    void endSelectionWait(int result) override { waitResults.push_back(result); }

    // Script and record.
    std::function<std::vector<std::int32_t>()> partAnswer;
    std::vector<QxRecordedPick> partPicks;
    std::size_t drawersAtPick = 0;
    std::vector<QxDrawer*> installedDrawers;
    std::vector<std::pair<QxGroupNode*, bool>> marks;
    int markClears = 0;
    std::vector<QxDrawer*> redrawnDrawers;
    int drawerRedraws = 0;
    int idleWaits = 0;
    int materialSyncs = 0;
    bool materialsFollow = false;
    bool texturesFollow = false;
    std::vector<std::vector<int>> materialSelections;
    std::vector<int> materialItems;
    std::vector<std::vector<int>> textureSelections;
    std::vector<int> textureItems;
    std::vector<int> waitResults;

private:
    // Not owned. The fixture declares its manager before the services, so the manager outlives the
    // fixture's own reference to them.
    FakeViewManager& views_;
};

class SelectionOperationFixture : public ::testing::Test {
protected:
    // Copies the options before the constructor body runs, so the destructor can put back whatever
    // a test changes in these shared settings.
    SelectionOperationFixture() : savedOptions_(getApplicationOptions()) {
        document = std::make_unique<CMy3DViewDoc>(root.file("autosave"));
        document->setViewManager(&views);
        document->setPrompts(&prompts);
        views.documentForViews = document.get();
        views.interactionViews = {&view};
        view.viewManager = &views;
        services = std::make_shared<QxSelectionTestServices>(views);
    }
    ~SelectionOperationFixture() override {
        // The handler is replaced while the document still exists. The document then goes before
        // the view and the services, which member order alone would destroy first.
        views.installDefaultInteraction();
        document.reset();
        getApplicationOptions() = savedOptions_;
    }

    QxPointFigure* addPoint(const Qx3DPoint& at = Qx3DPoint(0, 0, 0), bool visible = true) {
        auto* point = new QxPointFigure(at);
        point->setVisible(visible);
        document->getFigureList().push_back(point);
        return point;
    }
    // A child group is listed in the document's group list as well as under its parent.
    QxGroupNode* addGroup(QxGroupNode* parent = nullptr, bool locked = false) {
        auto* node = new QxGroupNode(u"group", 0);
        node->lockSelection(locked);
        document->getGroupList().push_back(node);
        if (parent)
            parent->addChild(node);
        return node;
    }
    // One flag per figure in list order, so the n-th addPoint() call answers to the n-th flag when
    // no other figures were added.
    std::vector<bool> selection() const {
        std::vector<bool> out;
        for (QxModelFigure* f : document->getFigureList())
            out.push_back(f->isSelected());
        return out;
    }
    int historyCount() const { return document->undoHistory().count(); }
    std::u16string lastHistoryName() const {
        // Records count from 0, so the newest is n - 1; with no record the name is empty instead
        // of asking for record -1.
        const int n = document->undoHistory().count();
        if (n == 0)
            return {};
        std::u16string name;
        document->undoHistory().record(n - 1)->getName(name);
        return name;
    }
    // The pixel where a world point shows in the view.
    std::pair<int, int> pixelOf(const Qx3DPoint& p) const {
        double x = 0;
        double y = 0;
        view.camera().worldToScreen(p, x, y);
        // Rounds to the nearest pixel: 31.6 gives 32, where the cast alone would give 31.
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    void press(QxInteractionHandler& handler, int x, int y, bool right = false) {
        QxMousePoint at{x, y};
        if (right)
            handler.onRButtonDown(at, view);
        else
            handler.onLButtonDown(at, view);
    }
    void moveTo(QxInteractionHandler& handler, int x, int y) {
        QxMousePoint at{x, y};
        handler.onMouseMove(at, view);
    }
    void releaseAt(QxInteractionHandler& handler, int x, int y, bool right = false) {
        QxMousePoint at{x, y};
        if (right)
            handler.onRButtonUp(at, view);
        else
            handler.onLButtonUp(at, view);
    }
    // Press and release at the same pixel with no move in between, so the handler sees a click and
    // not a drag.
    void clickAt(QxInteractionHandler& handler, int x, int y, bool right = false) {
        press(handler, x, y, right);
        releaseAt(handler, x, y, right);
    }

    WqzTestFolder root;
    FakeViewManager views;
    FakeDocumentPrompts prompts;
    std::unique_ptr<CMy3DViewDoc> document;
    QxPickRecordingView view;
    std::shared_ptr<QxSelectionTestServices> services;

private:
    QxApplicationOptions savedOptions_;
};
