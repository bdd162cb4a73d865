#pragma once
// The scene document: it owns every figure, group, part, material, texture,
// eye position and user coordinate system of the model, the background and
// sky-sphere images, the metaball field, the animation position, the model's
// extra data and the undo history, with the refresh flags through which edits
// tell the views which companion windows to refresh on their next paint.
//
// Threads: everything runs on the user-interface thread; changes of the
// scene happen inside the view manager's drawing lock. Only the loader thread
// holds fileLock() and reads stopLoading().

#include "document/QxAutosaveBackups.h"
#include "document/QxExchangeOptions.h"
#include "document/QxUndoHistory.h"
#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewpoint.h"
#include "figures/core/QxDocumentLookups.h"
#include "figures/core/QxExtraDataStore.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxUndoRecord.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxImageBuffer.h"
#include "metaball/QxMetaballDocument.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QxAnimationPositionUndoRecord;
class QxDocumentPrompts;
class QxGroupNode;
class QxInteractionHandler;
class QxMaterial;
class QxModelFigure;
class QxPart;
class QxTexture;
class QxViewManagerServices;

// The key when the list holds it, otherwise the list's first element (the
// list must not be empty).
int findIdOrFirst(int key, const std::vector<int>& list);

class CMy3DViewDoc : public QxDocumentServices,
                     public QxUserCoordinates,
                     public QxMaterialByColor,
                     public QxUndoHistoryHost {
public:
    // ---- Figure statistics: 100 counters ----
    static constexpr int statisticsTypeCount = 24;
    static constexpr int statisticsCount = 100;
    // Visible figures per type code 0..23, then their total.
    static constexpr int statVisible = 0;
    static constexpr int statVisibleTotal = 24;
    // Hidden figures per type code.
    static constexpr int statHidden = 25;
    // Visible figures inside part definitions per type, then their total.
    static constexpr int statPartVisible = 49;
    static constexpr int statPartVisibleTotal = 73;
    // Hidden figures inside part definitions per type.
    static constexpr int statPartHidden = 74;
    // Visible selected figures; visible figures with selected sub-parts.
    static constexpr int statSelected = 98;
    static constexpr int statWithSelectedParts = 99;

    // The name of the material the constructor and resetMaterials make.
    static constexpr const char16_t* defaultMaterialName = u"デフォルト";
    static constexpr const char16_t* untitledName = u"無題";

    // Writes the whole document to a path; throws QxException<int> (or any
    // std::exception) on failure. The default is the native writer.
    using DocumentWriter = std::function<void(const std::string& path)>;

    // Backups of the automatic save go into `autosaveFolder`.
    explicit CMy3DViewDoc(std::string autosaveFolder = QxAutosaveBackups::defaultFolder());
    CMy3DViewDoc(const CMy3DViewDoc&) = delete;
    CMy3DViewDoc& operator=(const CMy3DViewDoc&) = delete;
    ~CMy3DViewDoc() override;

    // ---- Collaborators ----
    void setViewManager(QxViewManagerServices* manager) { viewManager_ = manager; }
    QxViewManagerServices* viewManager() const noexcept { return viewManager_; }
    void setPrompts(QxDocumentPrompts* prompts) { prompts_ = prompts; }
    QxDocumentPrompts* prompts() const noexcept { return prompts_; }
    // Replaces the whole-document writer of New and the automatic save (null:
    // the native writer).
    void setDocumentWriter(DocumentWriter writer) { writer_ = std::move(writer); }

    // ---- Lists (owned raw pointers, deleted when the document clears) ----
    std::vector<QxModelFigure*>& getFigureList() override { return figures_; }
    std::vector<QxGroupNode*>& getGroupList() override { return groups_; }
    std::vector<QxPart*>& getPartList() override { return parts_; }
    std::vector<QxMaterial*>& getMaterialList() override { return materials_; }
    std::vector<QxTexture*>& getTextureList() { return textures_; }
    const std::vector<QxTexture*>& getTextureList() const { return textures_; }
    std::vector<std::unique_ptr<QxViewpoint>>& getEyePositions() { return eyePositions_; }
    std::vector<std::unique_ptr<QxUserCoordinateSystem>>& getUserCoordinateSystems() {
        return coordinateSystems_;
    }

    // Appends the figure; true (and the textures-changed flag set) for a text
    // figure.
    bool addFigure(QxModelFigure* figure);

    // ---- Materials ----
    // The material of a colour named "赤r緑g青b". With `addToDocument` an
    // existing material of that name is returned, else a new one is appended
    // (and, with `recordUndo`, a "材質の作成" record pushed). Without it a new
    // material the caller owns is returned each time.
    QxMaterial* getMaterialByColor(std::uint32_t colour, bool addToDocument, bool recordUndo);
    // With the add and undo flags.
    QxMaterial* getMaterialByColor(std::uint32_t colour) override {
        return getMaterialByColor(colour, true, true);
    }
    QxMaterial* findMaterialByName(const std::u16string& name) const;
    // The material list window's selection when it is above 0 and in the
    // list, otherwise material 0.
    QxMaterial* getCurrentMaterial();
    // Makes the default material when the list is empty.
    void resetMaterials();

    // ---- Groups ----
    // Makes the name unique among the groups ("N", "N(1)", "N(2)" ...); true
    // when it changed.
    bool makeUniqueGroupName(std::u16string& name) const;
    // The group/joint the joint commands act on (set by the group list's
    // right click and the animation editor's tree); not owned.
    QxGroupNode* currentGroupNode() const noexcept { return currentGroupNode_; }
    void setCurrentGroupNode(QxGroupNode* node) noexcept { currentGroupNode_ = node; }

    // ---- Animation ----
    // Poses every joint, animated material and metaball at time t in [0, 1]
    // and returns the record of the change (the caller decides whether it
    // goes into the history); null, changing nothing, for t outside.
    std::unique_ptr<QxAnimationPositionUndoRecord> setAnimationPosition(float t,
                                                                        bool refreshWindows);
    float getAnimationPosition() const override { return animationPosition_; }
    void setAnimationPositionValue(float position) override { animationPosition_ = position; }

    // ---- Lifecycle ----
    // Empties the document, the materials included; callers follow with
    // resetMaterials.
    void clearDocument();
    // "新規": asks to save a changed document, saves it, then clears it. False
    // when cancelled or when the save failed (the error is shown and the
    // document left unchanged).
    bool newDocument();
    // The open through the recent-file list and the shell, with the loader of
    // openDocumentWithProgress. False when the user declined to discard the
    // figures. `loaded` (when given) tells whether the file was read: a
    // failed read still returns true and leaves an empty document.
    bool openDocument(const std::string& path, bool* loaded = nullptr);
    // What a failed open does, whatever it ran out of: the changed flag is
    // cleared and the New command posted (it asks nothing then), so that a
    // new document follows; the default material last, which the New
    // command gives again should this run out.
    void giveWayToNewDocument();
    // The views take a document just opened into an empty window: the
    // background image is reloaded; the first eye position flagged for
    // opening fits the views to its box, makes its coordinate system current
    // and sets the main camera and the view angles (only the camera frames'
    // ranges are reset), otherwise every view range is reset; then
    // `closeUpdateBracket` ends the caller's update bracket, the views redraw
    // and the animation camera moves to the current frame.
    void showOpenedDocumentInViews(const std::function<void()>& closeUpdateBracket);
    // "保存の設定": the save-preview flag and the memo through the dialog.
    void editSaveOptions();
    // Writes the whole document to `path` with the document writer (the
    // native one by default); throws on failure, leaving an existing file
    // whole. Changes neither the path nor the changed flag.
    void writeWholeDocument(const std::string& path);

    const std::string& pathName() const noexcept { return pathName_; }
    void setPathName(std::string path);

    // ---- Statistics ----
    void updateFigureStatistics();
    // Only the two selection counters; clears the selection-counts-dirty flag.
    void updateSelectionCounts();
    int getHiddenFigureCount() const;
    int getHiddenPartFigureCount() const;
    const std::array<std::uint32_t, statisticsCount>& figureStatistics() const noexcept {
        return statistics_;
    }

    // ---- Flags ----
    bool isModified() const noexcept { return modified_; }
    // Marking the document changed also tells the views to catch up.
    void setModified(bool on);
    void setModified() override { setModified(true); }

    bool isSceneChanged() const noexcept { return sceneChanged_; }
    void setSceneChanged() override { sceneChanged_ = true; }
    void clearSceneChanged() { sceneChanged_ = false; }
    bool isGroupsChanged() const noexcept { return groupsChanged_; }
    void setGroupsChanged() override { groupsChanged_ = true; }
    void clearGroupsChanged() { groupsChanged_ = false; }
    // Clearing the materials flag also clears the material to show.
    bool isMaterialsChanged() const noexcept { return materialsChanged_; }
    void setMaterialsChanged() override { materialsChanged_ = true; }
    void clearMaterialsChanged() {
        materialsChanged_ = false;
        materialToShow_ = nullptr;
    }
    QxMaterial* materialToShow() const noexcept { return materialToShow_; }
    void setMaterialToShow(QxMaterial* material) override { materialToShow_ = material; }
    bool isTexturesChanged() const noexcept { return texturesChanged_; }
    void setTexturesChanged() override { texturesChanged_ = true; }
    void clearTexturesChanged() { texturesChanged_ = false; }
    bool isCoordinateSystemsChanged() const noexcept { return coordinateSystemsChanged_; }
    void setCoordinateSystemsChanged() { coordinateSystemsChanged_ = true; }
    void clearCoordinateSystemsChanged() { coordinateSystemsChanged_ = false; }
    // Every view's next paint refreshes the scene, groups, materials, textures
    // and coordinate systems.
    void raiseAllRefreshFlags() {
        setSceneChanged();
        setGroupsChanged();
        setMaterialsChanged();
        setTexturesChanged();
        setCoordinateSystemsChanged();
    }
    bool isSelectionCountsDirty() const noexcept { return selectionCountsDirty_; }
    void setSelectionCountsDirty() { selectionCountsDirty_ = true; }

    // ---- Undo history ----
    QxUndoHistory& undoHistory() noexcept { return history_; }
    // Takes the record (null is ignored).
    void addUndoRecord(QxUndoRecord* record) { history_.addUndoRecord(record); }
    bool undoLastEdit() { return history_.undoLastEdit(); }
    bool redoNextEdit() { return history_.redoNextEdit(); }
    bool jumpToHistory(int k) { return history_.jumpToHistory(k); }
    // Command 32873 "編集履歴をすべて削除": a non-persistent mouse operation
    // is reset, then, after the question, every record goes. False when the
    // user cancelled (nothing changed).
    bool clearEditHistory();
    // Its update rule: at least one record exists.
    bool canClearEditHistory() const { return history_.count() > 0; }

    // ---- Attributes ----
    // The attribute dialogs of the figures, one per figure type present;
    // every confirmed change goes into one history entry "図形の属性変更".
    void editFigureAttributes(const std::vector<QxModelFigure*>& figures);
    // Takes "CommandHistory"/"infinite" and "MaxNumber" from the application
    // options (the constructor does it once).
    void applyHistorySettings();

    // QxUndoHistoryHost
    void lockDrawing() override;
    void unlockDrawingAndRedraw() override;
    QxInteractionHandler* currentInteractionHandler() override;
    void invalidateMetaballField() override { metaballs_->setFieldCurrent(false); }
    void refreshMetaballField() override;
    // Said once in the status bar, until the document is cleared.
    void undoHistoryTrimmedForMemory() override;

    // ---- Automatic save ----
    // Whether an automatic save may run now: autosave is on, no load runs
    // (its progress window lets timers tick over a half-read document) and
    // the current mouse operation allows it. The timer counts only such ticks.
    bool isAutoSaveAllowed();
    // One automatic save of the whole document into the numbered backups
    // (the application's "AutoSave" count of generations), with "自動保存中..."
    // in the status bar. Skipped (false) unless isAutoSaveAllowed. Never
    // clears the changed flag; a failure keeps every backup and is shown in
    // the status bar.
    bool autoSave();
    // The backups of the given number of generations (the application's
    // count when below 1).
    bool rotateAutosaveBackups(int generations = 0);
    void deleteAutosaveBackups();
    // Backups a crashed run left under this document's name: the user opens
    // the newest (the document takes its content under its own name and
    // counts as changed), discards them, or keeps them for a later run.
    // Nothing when there are none.
    void offerAutosaveRecovery();
    QxAutosaveBackups& autosaveBackups() noexcept { return autosave_; }

    // ---- User coordinate systems ----
    int getCurrentUserCoordinateSystemIndex() const noexcept { return currentSystem_; }
    QxUserCoordinateSystem& getCurrentUserCoordinateSystem() const {
        return *coordinateSystems_[static_cast<std::size_t>(currentSystem_)];
    }
    // Makes system `index` current, saving the view of the system left and,
    // with `restoreView`, restoring the new one's. False for an index outside
    // the list.
    bool selectUserCoordinateSystem(int index, bool restoreView);
    // Appends the system through a "ユーザー座標系の追加" record; false for null.
    bool addUserCoordinateSystem(std::unique_ptr<QxUserCoordinateSystem> system);
    // A system was inserted at `from` (delta +1) or removed from there (-1):
    // the current index and the eye positions' system indices that name the
    // systems after it follow.
    void shiftCoordinateSystemIndices(int from, int delta);

    // Conversions between world and the current system; every result
    // component below 1e-6 becomes 0, except while World is current, when
    // they return their input.
    Qx3DPoint worldToUcs(const Qx3DPoint& p) const override;
    Qx3DPoint ucsToWorld(const Qx3DPoint& p) const override;
    Qx3DPoint worldToUcsVector(const Qx3DPoint& v) const;
    Qx3DPoint ucsToWorldVector(const Qx3DPoint& v) const;
    // Orientations given by rotation angles (radians, x y z).
    Qx3DPoint worldToUcsAngles(const Qx3DPoint& angles) const override;
    Qx3DPoint ucsToWorldAngles(const Qx3DPoint& angles) const override;
    void worldToUcsAngles(double angles[3]) const;
    void ucsToWorldAngles(double angles[3]) const;
    // Rotation operators: W · R · U, resp. U · R · W.
    void worldToUcsRotation(double angles[3]) const;
    void ucsToWorldRotation(double angles[3]) const;
    void getUcsAngles(double angles[3]) const;
    const Qx3DTMatrix& getWorldToUcsMatrix() const;
    const Qx3DTMatrix& getUcsToWorldMatrix() const;
    // The current system's x, y and z axes and origin in world.
    void getCurrentUcsAxes(Qx3DPoint& xAxis, Qx3DPoint& yAxis, Qx3DPoint& zAxis,
                           Qx3DPoint& origin) const;

    // ---- Metaballs (forwarded to the document's metaball half) ----
    QxMetaballDocument& metaballs() noexcept { return *metaballs_; }
    QxMetaSurface* getMetaSurface() override { return metaballs_->getMetaSurface(); }
    bool hasMetaElements() const override { return metaballs_->hasMetaElements(); }
    void polygonizeMetaSurface() override { metaballs_->polygonizeMetaSurface(); }
    void changeMetaSurface(const QxMetaElement* element, int mode, const double* dirtyMax,
                           const double* dirtyMin) override {
        metaballs_->changeMetaSurface(element, mode, dirtyMax, dirtyMin);
    }
    void invalidateMetaSurface() override { metaballs_->invalidateMetaSurface(); }
    bool updateMetaSurface() override { return metaballs_->updateMetaSurface(); }
    float getMetaballVoxelSize() const { return metaballs_->getVoxelSize(); }
    // Stores the size without polygonizing (settings, loaded documents).
    void setMetaballVoxelSize(float size) { metaballs_->setVoxelSizeValue(size); }

    QxFigureViewServices* getViewManager() override;
    // The listed figures leave the figure list (and their groups) under the
    // drawing lock; the returned record ("図形の削除" inside a compound) puts
    // them back. The caller owns it.
    QxCompoundUndoRecord* replaceFiguresWithUndo(const std::vector<int>& indices) override;

    // ---- Loader state ----
    std::mutex& fileLock() noexcept { return fileLock_; }
    std::atomic<bool>& stopLoading() noexcept { return stopLoading_; }
    // Set by the loader road while a load runs (user-interface thread only).
    bool isLoadRunning() const noexcept { return loadRunning_; }
    void setLoadRunning(bool running) noexcept { loadRunning_ = running; }

    // ---- Saved with the document ----
    // "プレビュー画像を保存する".
    bool savePreview = true;
    // Options of the exchange formats (settings, not saved with the scene).
    QxExchangeOptions exchangeOptions;
    // The metaball surface's shading ("ImplicitSurface" "PhongShading" and
    // "Specular").
    bool metaSurfacePhongShading = true;
    bool metaSurfaceSpecular = true;
    std::u16string memo;
    std::unique_ptr<QxImageBuffer> backgroundImage;
    bool backgroundStretch = false;
    bool backgroundInterpolation = false;
    std::unique_ptr<QxImageBuffer> skySphereImage;
    float skySphereStart = 0.0f;
    float skySphereCount = 1.0f;
    bool skySphereInterpolated = false;
    bool skySphereReflected = false;
    bool skySphereShown = false;
    std::unique_ptr<QxExtraDataStore> modelExtraData;
    // True before a native file replaces the document, false before a merge.
    bool wholeDocumentRead = true;

    // ---- Loading (engineer H) ----

    // ---- Clipboard (engineer B1) ----
    // "図形をクリップボードにコピー": the selected figures, posed at animation
    // time 0, with the groups, materials, textures and parts they use, as a
    // native file on the clipboard (u32 little-endian length, then the file).
    // The animation position is unchanged afterwards. False when nothing was
    // put on the clipboard (a failed write is shown to the user).
    bool copyFiguresToClipboard();
    // "三次元カーソルの位置に貼り付け": merges the clipboard's file, new group
    // names made unique, placed as the paste dialog says, as one undo step
    // "図形の貼り付け". False when nothing was read (dialog cancelled, no or a
    // short clipboard block).
    bool pasteFiguresAtCursor();
    // The paste command's enabled state.
    bool canPasteFigures();
    // The transform that fits a box (maximum and minimum corner) into the 3D
    // cursor (centre, angles in radians, sizes): fitting 0 scales each axis
    // to the cursor, 1 only moves, 2 scales by the smallest factor; the box
    // is centred in x and y and rests on the cursor's bottom face.
    static Qx3DTMatrix makePasteFitMatrix(const double boxMax[3], const double boxMin[3],
                                          const double centre[3], const double angles[3],
                                          const double size[3], int fitting);
    // Replaces the selection writer of the copy (null: QxWqzFileIO::write);
    // it throws on failure.
    using SelectionWriter =
        std::function<void(const std::string& path, const std::vector<QxModelFigure*>& figures)>;
    void setSelectionWriter(SelectionWriter writer) { selectionWriter = std::move(writer); }
    SelectionWriter selectionWriter;

private:
    // The current system for QxUcs: null while World is current.
    const QxUserCoordinateSystem* conversionSystem() const;
    void setCurrentAxes();
    // Deletes every owned object of the scene (not the materials, not World).
    void deleteSceneObjects();
    void resetInteraction();
    void resetInteractionUnlessPersistent();
    // Evaluates the animated materials at t and re-registers the metaball
    // figures that use them.
    void animateMaterials(float t, bool refreshWindows);

    QxViewManagerServices* viewManager_ = nullptr;
    QxDocumentPrompts* prompts_ = nullptr;
    DocumentWriter writer_;

    bool sceneChanged_ = true;
    bool groupsChanged_ = false;
    bool materialsChanged_ = true;
    QxMaterial* materialToShow_ = nullptr;
    bool coordinateSystemsChanged_ = true;
    bool texturesChanged_ = false;
    bool selectionCountsDirty_ = false;
    bool modified_ = false;

    std::vector<QxModelFigure*> figures_;
    std::array<std::uint32_t, statisticsCount> statistics_{};
    std::vector<QxGroupNode*> groups_;
    QxGroupNode* currentGroupNode_ = nullptr;
    std::vector<QxPart*> parts_;
    // Replaced as a whole when the document is cleared (the field goes).
    std::unique_ptr<QxMetaballDocument> metaballs_;
    std::vector<QxTexture*> textures_;
    std::vector<QxMaterial*> materials_;
    std::vector<std::unique_ptr<QxViewpoint>> eyePositions_;

    std::string pathName_;
    std::mutex fileLock_;
    std::atomic<bool> stopLoading_{false};
    bool loadRunning_ = false;

    QxUndoHistory history_;
    float animationPosition_ = 0.0f;

    std::vector<std::unique_ptr<QxUserCoordinateSystem>> coordinateSystems_;
    int currentSystem_ = 0;
    Qx3DPoint currentAxes_[4];

    QxAutosaveBackups autosave_;
    // Set while automatic saves fail, once the user was told in a box.
    bool autosaveFailureShown_ = false;
    // Set once the status bar said that old history entries were dropped.
    bool historyTrimReported_ = false;
};
