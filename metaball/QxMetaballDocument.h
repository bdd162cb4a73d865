#pragma once
// The document's metaball services: the one field of the document, the drawer
// of its polygonized surface, the switch between immediate and deferred
// re-polygonization, the voxel size and the conversion of the surface into a
// triangle-mesh figure. The scene document owns one and forwards to it; the
// lock, the modified flag and the materials come through QxDocumentServices.
//
// A change of the document that must be whole or not at all (a replacement
// of figures) holds the field: its element changes are only noted while the
// figures and groups change, and then made on the field in their order, each
// with its region, with one update and one drawer refresh, as they would
// have been one by one (the group tree is in its new state then, which the
// blending reads). When that fails, the change's own undo runs while the
// field is still held, so that the figures put back are only noted; a field
// the failure left halfway is then set aside (below) and built again at once
// from the figures where the heap allows, so that the document is as it was.
//
// Work on the field that fails (the heap ran out) may already have freed
// cells whose polygons the drawer points into. Before the exception leaves,
// and without asking for memory, the drawer is emptied and the field is not
// current:
// - an update or full pass that fails leaves the field's elements as they
//   were, and the field marked for a full pass, so that the next update
//   makes the surface again from them;
// - an element's change that fails leaves the document knowing that its
//   field no longer matches its figures: the field is set aside (kept for its
//   grid only: it may still point to an element whose figure is gone), so
//   that a rollback putting figures back or taking them out goes on. The
//   next change of the field, update, polygonize or cell size first builds
//   the field in full from the elements of the document's metaball figures
//   that are in it.
//
// A command's rollback puts figures back and takes them out inside a
// Rollback scope, which must not fail: there a failed change sets the field
// aside without throwing, later changes leave the field alone while it is
// aside (one rebuild per figure would be quadratic), and the outermost
// scope's end tries one rebuild from the figures (a failure leaves the field
// aside for the next change).
//
// Threads: everything here runs on the user-interface thread. Every change of
// the field happens inside the view manager's drawing lock and refreshes the
// drawer there, so drawing threads only read the drawer.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QxDocumentServices;
class QxMetaElement;
class QxMetaSurface;
class QxMetaSurfaceDrawer;
class QxTriangleMesh;
class QxTriangleMeshFigure;
class QxUndoRecord;

class QxMetaballDocument {
public:
    // The margin by which the first element's field box is enlarged into the
    // field's construction box.
    static constexpr double constructionMargin = 1000.2;
    // Corner positions closer than this on every axis become one mesh vertex.
    static constexpr double meshMergeTolerance = 0.0001;
    // Shown in the status bar when the field is too fine to polygonize (the
    // field's cell limit, QxMetaSurface::largestCrossedCells).
    static constexpr const char16_t* cellLimitMessage =
        u"メタボール形状の近似の度合いが細かすぎるため、形状を作成できませんでした。"
        u"近似の度合いを大きくしてください。";

    explicit QxMetaballDocument(QxDocumentServices& document);
    QxMetaballDocument(const QxMetaballDocument&) = delete;
    QxMetaballDocument& operator=(const QxMetaballDocument&) = delete;
    ~QxMetaballDocument();

    // Withdraws (mode 0) or adds (mode 1) the element, limited to the dirty
    // box when both corners are given; creates the field on first use.
    // Re-polygonizes at once while the field is current. Takes the drawing
    // lock and marks the document modified. A failure throws (not inside a
    // Rollback), the field left set aside until it is built again (see above).
    void changeMetaSurface(const QxMetaElement* element, int mode, const double* dirtyMax,
                           const double* dirtyMin);
    // Defers re-polygonization while "DrawFigureUpdateAfterMoving" is on.
    void invalidateMetaSurface();
    // Makes the field current again; true when that re-polygonized something
    // (the document is then marked modified).
    bool updateMetaSurface();

    // Element changes held for a change of the document that must be whole
    // or not at all. While held, changeMetaSurface only notes the element and
    // the mode, in room taken here for `changes` notes: the field, its drawer
    // and the current flag stay as they are.
    void holdElementChanges(std::size_t changes);
    // Ends the hold: the notes' changes are made on the field in their order,
    // each element withdrawn or added with its own region (a field set aside
    // is built in full from the figures instead), then the field is updated
    // once, current again, and the drawer refreshed; true when the surface
    // changed. On a failure (a note that found no room, the heap
    // running out) `rollback` is undone while the field is still held, the
    // notes are dropped, a field the failure reached is set aside and built
    // again from the figures if it can be, and the failure goes on. All of
    // it runs inside the drawing lock.
    bool applyHeldElementChanges(QxUndoRecord& rollback);

    // While alive, the document is in a rollback (see above). Scopes nest.
    class Rollback {
    public:
        explicit Rollback(QxMetaballDocument& document) noexcept : document_(document) {
            ++document_.rollbacks_;
        }
        ~Rollback() { document_.endRollback(); }
        Rollback(const Rollback&) = delete;
        Rollback& operator=(const Rollback&) = delete;

    private:
        QxMetaballDocument& document_;
    };
    // Sets the field's cell size and polygonizes it again. A size the field
    // refuses (below 5e-05) is still stored and the field is rebuilt at its
    // old size; a size too fine for the field's cell limit keeps the old size
    // and is reported; one that is not a positive number changes nothing at
    // all. True when the field now uses the size (or, without a field, when
    // it was stored).
    bool setMetaSurfaceVoxelSize(float size);
    // Rebuilds the whole field (under the drawing lock, drawer refreshed).
    void polygonizeMetaSurface();
    // One new mesh figure of the field's polygons (not added to the
    // document), or null without a field or polygon.
    std::unique_ptr<QxTriangleMeshFigure> makeTriangleMeshFromMetaSurface() const;
    // Null without a field. Only reads: the field's changes refresh it.
    QxMetaSurfaceDrawer* getMetaSurfaceDrawer() const;

    // Called (with cellLimitMessage) when the field becomes too fine to
    // polygonize, and when a voxel size is refused for that reason. Once per
    // refusal, not again while the field stays over the limit. It runs
    // inside the drawing lock: it must not wait for the user.
    void setCellLimitReporter(std::function<void(const std::u16string&)> reporter) {
        cellLimitReporter_ = std::move(reporter);
    }

    // Null without a field, and while a failed change keeps it set aside.
    QxMetaSurface* getMetaSurface() const { return field_.get(); }
    bool hasMetaElements() const;
    bool isFieldCurrent() const { return fieldCurrent_; }
    void setFieldCurrent(bool current) { fieldCurrent_ = current; }
    float getVoxelSize() const { return voxelSize_; }
    // Settings and loaded documents store their size without polygonizing.
    void setVoxelSizeValue(float size) { voxelSize_ = size; }
    bool isSmoothShading() const { return smoothShading_; }
    void setSmoothShading(bool on) { smoothShading_ = on; }

private:
    // changeMetaSurface's change of a field that matches its figures.
    void changeField(const QxMetaElement* element, int mode, const double* dirtyMax,
                     const double* dirtyMin);
    // The element withdrawn (mode 0) or added (mode 1) and its region (the
    // dirty box, else its field box) marked, not updated; the field is made
    // on first use. False, nothing done, when the element makes no field.
    bool markElementChange(const QxMetaElement* element, int mode,
                           const std::array<double, 6>* dirtyBox);
    // applyHeldElementChanges without the rollback; the hold stays on a failure.
    bool makeHeldElementChanges();
    // Ends the hold, the notes dropped.
    void releaseElementChanges() noexcept;
    // After a failure of makeHeldElementChanges and the rollback: the hold
    // ended and, when the failure reached the field, the field set aside and
    // then built from the figures if the heap allows.
    void abandonHeldElementChanges() noexcept;
    // After a failed change, inside the drawing lock; asks for no memory.
    void setFieldStale() noexcept;
    // A Rollback's end: the outermost builds a field set aside again, once.
    void endRollback() noexcept;
    // The elements of the document's metaball figures that are in the field,
    // in figure order, `element` (if any) withdrawn (mode 0) or added (mode 1).
    std::vector<const QxMetaElement*> registeredElements(const QxMetaElement* element,
                                                         int mode) const;
    // Builds the field of `elements` on the side (the grid of the field or of
    // the one set aside, else one around the first element), polygonized in
    // full with its drawer, and puts both in place by a step that cannot
    // fail; the field is current and no longer stale. False (nothing built)
    // without a grid or an element to make one. A failure throws and leaves
    // everything as it was.
    bool installField(const std::vector<const QxMetaElement*>& elements);
    // Builds a stale field again from the figures (registeredElements with
    // `element` and `mode`); true when it did.
    bool rebuildStaleField(const QxMetaElement* element = nullptr, int mode = -1);
    // Brings the drawer up to the field's polygons (inside the drawing lock).
    void refreshDrawer();
    // A full pass of the field with its drawer (inside the drawing lock); a
    // failure drops the surface (dropSurface) and goes on.
    void polygonizeField();
    // After an update, full pass or drawer refresh that threw (inside the drawing
    // lock): the drawer emptied, the field marked for a full pass and not
    // current. Asks for no memory.
    void dropSurface() noexcept;
    // Reports when the field went over its cell limit since `wasOver` was read.
    void reportNewCellLimit(bool wasOver);
    // The same once the new field stands: a report that fails is dropped.
    void reportNewCellLimitAfterSwap(bool wasOver) noexcept;
    void reportCellLimit();
    bool isFieldOverCellLimit() const;
    // A new field whose construction box is the element's field box enlarged
    // by constructionMargin, at the document's cell size; null for an
    // element without a finite box.
    std::unique_ptr<QxMetaSurface> makeField(const QxMetaElement& element) const;

    struct ElementChange {
        const QxMetaElement* element;
        int mode;
    };

    QxDocumentServices& document_;
    std::unique_ptr<QxMetaSurface> field_;
    std::unique_ptr<QxMetaSurfaceDrawer> drawer_;
    // The field a failed change set aside (see above).
    std::unique_ptr<QxMetaSurface> staleField_;
    bool stale_ = false;
    int rollbacks_ = 0;
    bool fieldCurrent_ = true;
    float voxelSize_ = 3.0f;
    bool smoothShading_ = false;
    bool held_ = false;
    bool heldOverflow_ = false;
    // Set once the held notes' changes reached the field.
    bool heldApplying_ = false;
    std::vector<ElementChange> heldChanges_;
    std::function<void(const std::u16string&)> cellLimitReporter_;
};
