#pragma once
// A node of the group/joint tree: a plain group or a joint of one of six kinds
// with its frame, parameters and limits, cached transforms, posing, bone
// weights, animation curves and the member entries of its member figures.
//
// The document owns every node; nodes never delete each other. Member figures
// are kept in an ordered map whose order is a stable per-figure key, so every
// walk over the members (and every saved list of entries) is the same on
// every run.

#include "figures/core/QxMemberEntry.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QxModelFigure;
class QxCompoundUndoRecord;
class QxDocumentServices;
class QxExtraDataStore;
class QxGroupListUndoRecord;

using QxMemberEntryList = std::vector<std::unique_ptr<QxMemberEntry>>;

class QxGroupNode {
public:
    // The value serving as pi for every joint angle and limit.
    static constexpr double pi = 3.14159265358979;

    QxGroupNode();
    QxGroupNode(const std::u16string& name, int kind);
    QxGroupNode(const QxGroupNode&) = delete;
    QxGroupNode& operator=(const QxGroupNode&) = delete;
    // Deletes entries, the children vector, path, curves and extra data; it
    // neither detaches member figures nor touches parent, children or the
    // joint figure.
    virtual ~QxGroupNode();

    // ---- membership -------------------------------------------------------
    // A figure that is already a member keeps its entry; the offered one is
    // dropped.
    virtual bool addMemberEntry(QxModelFigure* figure, std::unique_ptr<QxMemberEntry> entry);
    virtual bool addMemberWithBoneData(QxModelFigure* figure, std::unique_ptr<QxBoneData> boneData,
                                       QxJointMatrixMap jointMatrices);
    virtual bool addMember(QxModelFigure* figure, bool computeBoneWeights);
    virtual bool removeMember(QxModelFigure* figure);
    // Takes the member out with its entry (an empty handle when the figure is
    // not a member) and puts one so taken back; neither asks for memory, so
    // undo records use them on a command's rollback.
    QxHeldMember extractMember(QxModelFigure* figure);
    void rejoinMember(QxHeldMember member);
    virtual bool removeAllMembers();
    virtual bool clearMemberEntry(QxModelFigure* figure);
    virtual bool clearMembers();
    virtual std::int32_t getMemberCount() const;
    virtual void getMembers(std::vector<QxModelFigure*>& out) const;
    virtual void selectMembers(bool on);
    virtual void setMembersVisible(bool on);
    virtual int getKind() const { return kind; }
    virtual void setKind(const int& newKind);
    virtual void lockSelection(bool on) { selectionLocked = on; }

    // Copies the attribute state (not members, parent, children, extra data
    // or matrices), then recomputes the transforms.
    void assign(const QxGroupNode& other);

    // ---- tree -------------------------------------------------------------
    void addChild(QxGroupNode* child);
    // As addChild, at `index` in the list (clamped to its end).
    void insertChild(std::size_t index, QxGroupNode* child);
    void removeChild(QxGroupNode* child);
    // Takes the node out of the tree, its children going to its parent; with
    // room in the parent's list (reserveChildren) it allocates nothing.
    void unlink();
    // Room for `count` children in a node that has children (one without
    // keeps none).
    void reserveChildren(std::size_t count);
    void setChildren(const std::vector<QxGroupNode*>& list);
    // As setChildren, the list itself taken over: nothing is copied or
    // allocated.
    void adoptChildren(std::unique_ptr<std::vector<QxGroupNode*>> list) noexcept {
        children = std::move(list);
    }
    void getDescendants(std::vector<QxGroupNode*>& out) const;
    void getSkeleton(std::vector<QxGroupNode*>& out) const;
    QxGroupNode* getParent() const noexcept { return parent; }
    void setParent(QxGroupNode* node) noexcept { parent = node; }
    // Null while the node has no children vector.
    const std::vector<QxGroupNode*>* getChildren() const noexcept { return children.get(); }
    bool isBoneJoint() const noexcept { return kind != 0 && kind != 5 && isBone; }

    // ---- member entries ---------------------------------------------------
    bool isMember(const QxModelFigure* figure) const;
    bool findMemberEntry(QxMemberEntry*& out, QxModelFigure* figure) const;
    bool cloneMemberEntry(std::unique_ptr<QxMemberEntry>& out, QxModelFigure* figure) const;
    // False also when the member has no entry (nothing to copy).
    bool copyMemberEntry(QxMemberEntry& target, QxModelFigure* figure) const;
    bool setMemberEntry(QxModelFigure* figure, const QxMemberEntry& entry);
    bool replaceMemberEntry(std::unique_ptr<QxMemberEntry> entry, QxModelFigure* figure);
    std::unique_ptr<QxMemberEntryList> copyMemberEntries() const;
    // False, nothing changed, unless the list has one element per member.
    bool replaceMemberEntries(QxMemberEntryList& list);
    bool findMemberPosition(std::int32_t& position, QxModelFigure* figure) const;
    QxMemberEntry* entryAt(std::int32_t position) const;
    const QxMemberMap& getMemberMap() const noexcept { return members; }
    bool hasControlPointPaths() const;

    // ---- joint kinds, parameters and transforms -----------------------------
    static int parameterCountOf(int kind);
    int getJointParameterCount() const { return parameterCountOf(kind); }
    void getJointParameters(double* out) const;
    void setJointParameters(const double* in);
    bool getJointParameterLimits(int index, double& lower, double& upper) const;
    bool setJointParameterLimits(double lower, double upper, int index);
    void initParameters();
    void freeParameters();
    bool setJointAxis(const Qx3DPoint& v);
    bool setJointReferenceDirection(const Qx3DPoint& v);
    void updateTransforms();
    void getPoseMatrix(Qx3DTMatrix& out, const double* values) const;
    bool getRelativeTransform(Qx3DTMatrix& out, const double* newValues) const;
    bool getRelativeChildTransform(Qx3DTMatrix& out, const Qx3DPoint& point,
                                   const double* newValues) const;
    void setMovePath(const QxNurbsCurve& curve);
    void setMovePathFromCurve(const QxNurbsCurve& curve);
    // The document, when given, keeps the members inside its parts in place
    // through the re-posing.
    void setMovePathKeepingPose(const QxNurbsCurve& curve, QxDocumentServices* document = nullptr);
    void updateJointFigure();

    // ---- posing and bone weights -------------------------------------------
    // The document, when given, supplies the animation position and the view
    // manager for recorded keys; without one the pose time stands for it.
    // With the document, members inside its parts stay in place: they move
    // through the part figures placing them.
    void poseJoint(QxCompoundUndoRecord& record, const double* values, bool recordKeys, double time,
                   QxDocumentServices* document = nullptr);
    // Poses without a record; the document, when given, keeps the members
    // inside its parts in place as poseJoint does.
    void applyPose(const double* values, QxDocumentServices* document = nullptr);
    void applyPoseToFrames(const double* values);
    void applyPoseAndReframe(const double* values);
    // Moves this node's frame by m as applyPoseAndReframe moves each
    // descendant: position, both directions keeping their lengths (made
    // perpendicular again when m is not rigid), the joint figure refreshed.
    void reframeBy(const Qx3DTMatrix& m);
    void applyJointParameters(const double* values);
    void setPoseDelta(const Qx3DTMatrix& m, bool recursive);
    std::unique_ptr<QxControlPointBone> computeBoneWeights(const Qx3DPoint& p) const;
    void updateMemberEntry(QxModelFigure* figure);
    void updateMemberEntries();
    void bakePoseDelta();
    // Moves the bone members with the joint; the document, when given, keeps
    // the members inside its parts in place.
    void transformJointMatrices(const Qx3DTMatrix& m, QxDocumentServices* document = nullptr);

    // ---- animation ---------------------------------------------------------
    bool getAnimationCurve(int index, const QxBSplineCurve*& curve, float& max, float& min) const;
    // Takes the three lists (one element per parameter); all-null curves
    // leave the node unanimated.
    void setAnimationCurves(std::vector<std::unique_ptr<QxBSplineCurve>> curves,
                            std::vector<float> maxima, std::vector<float> minima);
    bool makeDefaultAnimationCurve(QxBSplineCurve& curve, int index) const;
    bool getDefaultDisplayRange(float& max, int index, float& min) const;
    void updateDisplayRanges();
    bool isAnimated() const noexcept { return !animationCurves.empty(); }
    // The document, when given, keeps the members inside its parts in place
    // (they move through the part figures placing them).
    void applyAnimationAt(QxCompoundUndoRecord& record, float time,
                          QxDocumentServices* document = nullptr);
    void recordAnimationKeys(QxCompoundUndoRecord& record, QxDocumentServices* document = nullptr);
    void recordControlPointKeys(QxModelFigure* figure, const std::vector<Qx3DPoint>& displacements,
                                const std::vector<int>& indices);
    void getControlPointOffsets(QxModelFigure* figure, const std::vector<int>& indices,
                                std::vector<Qx3DPoint>& out, bool inLocalOrientation);

    // ---- undo support ------------------------------------------------------
    // Fills a group create/delete record for this node at its index in the
    // document's group list.
    void prepareListRecord(QxGroupListUndoRecord& record, int index);

    // Creation serial: the stable key of node-keyed maps.
    std::uint64_t getSerial() const noexcept { return serial; }

    // ---- fields ------------------------------------------------------------
    std::int32_t fileIndex = 0;
    bool selectionLocked = false;
    std::u16string name;

    // Frame, as entered and normalised.
    Qx3DPoint axis{1, 0, 0};
    Qx3DPoint referenceDirection{0, 0, 1};
    Qx3DPoint unitAxis{1, 0, 0};
    Qx3DPoint unitReferenceDirection{0, 0, 1};
    Qx3DPoint position{0, 0, 0};

    // One element per parameter of the current kind (empty for kind 0).
    std::vector<double> values;
    std::vector<double> lowerLimits;
    std::vector<double> upperLimits;

    bool isBone = false;
    float originWeight = 0.0f;
    float tipWeight = 0.0f;
    bool limitsEnabled = false;
    bool ikLocked = false;

    Qx3DTMatrix poseDelta;
    Qx3DTMatrix worldToPosed;
    Qx3DTMatrix posedToWorld;
    Qx3DTMatrix worldToJoint;
    Qx3DTMatrix jointToWorld;

    double poseTime = 0.0;
    std::unique_ptr<QxNurbsCurve> movePath;
    bool orientAlongPath = true;
    // The figure of type 17 that shows the joint; listed by the document.
    QxModelFigure* jointFigure = nullptr;

    // Empty when the node is not animated; otherwise one element per
    // parameter, every curve set.
    std::vector<std::unique_ptr<QxBSplineCurve>> animationCurves;
    std::vector<float> displayMax;
    std::vector<float> displayMin;

    std::int32_t metaballFusion = 0;
    std::unique_ptr<QxExtraDataStore> extraData;

private:
    // Poses many joints at once; needs the frame move and the targets below.
    friend class QxAnimationPoseBatch;

    // The parameters the curves give at `time` (clamped to the animation's
    // range); a parameter whose curve gives nothing keeps its value.
    std::vector<double> animationTargetsAt(float time) const;
    void freeAnimation();
    void moveFrameByPoseDelta(bool reloadFrame, bool refreshAfterDirections);
    // The same move by m, value for value, leaving the joint figure alone.
    void moveFrameQuietly(const Qx3DTMatrix& m);
    QxGroupNode* boneChainRoot();
    void computePose(Qx3DTMatrix& p, Qx3DTMatrix& pInverse) const;
    void getFrame(Qx3DTMatrix& f, Qx3DTMatrix& fTransposed) const;
    void getRelativeD(Qx3DTMatrix& d, const Qx3DPoint& point, const double* newValues,
                      bool scaleMembers) const;
    // The joint's move for the new values with its relative d taken about the
    // point: the frame, d and the frame back, about the joint's position.
    void relativeTransformAbout(Qx3DTMatrix& out, const Qx3DPoint& point,
                                const double* newValues, bool scaleMembers) const;

    QxMemberMap members;
    QxGroupNode* parent = nullptr;
    std::unique_ptr<std::vector<QxGroupNode*>> children;
    int kind = 0;
    std::uint64_t serial;
};
