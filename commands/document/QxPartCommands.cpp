/*
 * Makes part definitions from selected figures, lists them, and exchanges the figures of an
 * existing part. Making and replacing run alike: the targets' boxes are merged, the centre is
 * proposed as base point, and after the dialog clones of the targets are moved so that the chosen
 * base point lies at the origin. The originals stay in the document, since only clones enter a
 * part. The two differ in orientation: a new part is stored in the current user coordinate system,
 * a replacement in world axes. Replacing also refuses nesting that would make a part contain
 * itself.
 */
#include "commands/document/QxPartCommands.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxCommandFrame.h"
#include "commands/document/QxPartDialogForms.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartUndoRecords.h"
#include "figures/groups/QxReplacePartUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

// Start value for an inverted box, with maxima at minus this and minima at plus this, so that the
// first real box grown into it replaces all six numbers. Coordinates beyond this size would break
// that.
constexpr double partBoxStart = 9999999999.0;

QxCommandSelectionRequest partSelectionRequest(const char16_t* caption) {
    return wholeFiguresRequest(partFigureTypes(), caption);
}

std::vector<QxPart*>& partsOf(const CMy3DViewDoc& document) {
    // The list accessor is not const; the rules only read it.
    return const_cast<CMy3DViewDoc&>(document).getPartList();
}

// Grows box (maximum x, y, z, then minimum x, y, z) over another.
void growPartBox(double box[6], const double other[6]) {
    // Maxima 5 and 8 give 8, minima 1 and -2 give -2. An inverted `other` leaves the box
    // unchanged.
    for (int k = 0; k < 3; ++k) {
        box[k] = std::max(box[k], other[k]);
        box[k + 3] = std::min(box[k + 3], other[k + 3]);
    }
}

// With the maximum at index k and the minimum at k + 3, an x range from 2 to 6 gives (6 + 2) / 2 =
// 4.
Qx3DPoint partBoxCentre(const double box[6]) {
    return {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
}

// A copy stored in a part carries no partial selection.
void clearPartialSelection(QxModelFigure& figure) {
    // Each type keeps its partial selection in a member of its own, so the type tag picks the
    // cast. Types not listed are left as they are.
    switch (figure.getType()) {
    case kFigureTriangleMesh:
        static_cast<QxTriangleMeshFigure&>(figure).partSelection.clear();
        break;
    case kFigurePolyline:
        static_cast<QxPolylineFigure&>(figure).clearSegmentSelection();
        break;
    case kFigureNurbsCurve:
        static_cast<QxNurbsCurveFigure&>(figure).partSelection.clear();
        break;
    case kFigureNurbsSurface:
        static_cast<QxNurbsSurfaceFigure&>(figure).partSelection.clear();
        break;
    case kFigureSDivSurface:
        static_cast<QxSDivSurfaceFigure&>(figure).faceSelection.clear();
        break;
    default:
        break;
    }
}

// Whether a figure placing `outer` would draw `inner` (outer is inner or
// nests it through its own part figures).
bool partDrawsPart(const QxPart* outer, const QxPart* inner, std::set<const QxPart*>& seen) {
    // Searches depth first through the part figures. `seen` stops a part reached by several routes
    // from being searched again and keeps the recursion finite even on a cycle. Example: if A
    // holds a figure of B and B one of C, then asking for A and C returns true, for C and A false.
    // Callers start with an empty set.
    if (outer == nullptr)
        return false;
    if (outer == inner)
        return true;
    if (!seen.insert(outer).second)
        return false;
    for (const QxModelFigure* figure : outer->figures)
        if (figure->getType() == kFigurePart &&
            partDrawsPart(static_cast<const QxPartFigure*>(figure)->getPart(), inner, seen))
            return true;
    return false;
}

void appendNumber(std::u16string& text, std::size_t number) {
    const std::string digits = std::to_string(number);
    text.append(digits.begin(), digits.end());
}

} // namespace

// The same list drives the selection request and the enable rule for making parts, so a type added
// here takes effect in both.
const std::vector<int>& partFigureTypes() {
    static const std::vector<int> types{kFigurePoint,     kFigureLineSegment,  kFigureTriangle,
                                        kFigureTriangleMesh, kFigurePolyline,  kFigureNurbsCurve,
                                        kFigureNurbsSurface, kFigureSDivSurface, kFigureHeightField,
                                        kFigureText,      kFigureArc,          kFigurePart};
    return types;
}

void onMakePart(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document, partSelectionRequest(u"パーツ作成"), 33244, targets))
        return;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    double box[6] = {-partBoxStart, -partBoxStart, -partBoxStart,
                     partBoxStart,  partBoxStart,  partBoxStart};
    // getBoundingBox fills maxima first, then minima, the order growPartBox expects.
    for (const int index : targets) {
        double own[6];
        list[static_cast<std::size_t>(index)]->getBoundingBox(own[0], own[1], own[2], own[3],
                                                              own[4], own[5]);
        growPartBox(box, own);
    }
    // The boxes were taken in world coordinates, so their centre is converted for the dialog,
    // which works in user coordinates.
    const Qx3DPoint centre = document.worldToUcs(partBoxCentre(box));

    QxCreateBlockForm form;
    form.basePoint[0] = centre.x;
    form.basePoint[1] = centre.y;
    form.basePoint[2] = centre.z;
    form.name = u"パーツ";
    std::vector<QxPart*>& parts = document.getPartList();
    // With two parts in the list the proposed name ends in 3.
    appendNumber(form.name, parts.size() + 1);
    // Nothing has been cloned or stored yet, so cancelling leaves the document unchanged.
    if (!runCommandForm(form))
        return;

    // Into the current coordinate system, then the base point to the origin.
    const Qx3DTMatrix toPart =
        translationMatrix(Qx3DPoint{-form.basePoint[0], -form.basePoint[1], -form.basePoint[2]}) *
        document.getWorldToUcsMatrix();
    std::vector<QxModelFigure*> copies;
    for (const int index : targets) {
        std::unique_ptr<QxModelFigure> copy(list[static_cast<std::size_t>(index)]->clone());
        clearPartialSelection(*copy);
        if (copy->getTextObject() != nullptr)
            document.setTexturesChanged();
        // The clone leaves its source's group, as it will belong to the part and not to the
        // document's figure list.
        copy->setGroup(nullptr);
        copy->transform(toPart);
        // The unique_ptr gives up the copy only once it is prepared; from here on the raw pointers
        // go to the part.
        copies.push_back(copy.release());
    }
    auto part = std::make_unique<QxPart>();
    part->name = form.name;
    part->setFigures(copies, false);
    // Has to follow setFigures, as the box depends on the figures held.
    part->updateBoundingBox();
    parts.push_back(part.release());

    auto record = std::make_unique<QxPartListUndoRecord>(&document, true);
    // The part is already appended, so its index is the size less one: a third part gets index 2.
    record->setPartIndex(static_cast<int>(parts.size()) - 1);
    document.addUndoRecord(record.release());
    document.setModified();
}

bool onUpdateMakePart(const CMy3DViewDoc& document) {
    for (const int type : partFigureTypes())
        if (visibleFigureCount(document, type) != 0)
            return true;
    return false;
}

void onShowPartsList(CMy3DViewDoc& document) {
    QxViewManagerServices* views = document.viewManager();
    // The form holds a reference to the view manager, so it cannot be built without one.
    if (document.getPartList().empty() || views == nullptr)
        return;
    QxBlockTableForm form{*views};
    runCommandForm(form);
}

bool onUpdateShowPartsList(const CMy3DViewDoc& document) {
    return !partsOf(document).empty();
}

void onReplacePart(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document, partSelectionRequest(u"パーツの置き換え"), 33249, targets))
        return;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    const Qx3DTMatrix& toSystem = document.getWorldToUcsMatrix();
    double box[6] = {-partBoxStart, -partBoxStart, -partBoxStart,
                     partBoxStart,  partBoxStart,  partBoxStart};
    std::vector<QxPartFigure*> partFigures;
    for (const int index : targets) {
        QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        // Starts inverted like `box`, so a figure that contributes no extent does not enlarge the
        // total.
        double own[6] = {-partBoxStart, -partBoxStart, -partBoxStart,
                         partBoxStart,  partBoxStart,  partBoxStart};
        figure->getTransformedBoundingBox(own[0], own[1], own[2], own[3], own[4], own[5],
                                          toSystem);
        growPartBox(box, own);
        if (figure->getType() == kFigurePart)
            partFigures.push_back(static_cast<QxPartFigure*>(figure));
    }
    // The boxes were measured in user coordinates already, so unlike in onMakePart the centre
    // needs no conversion.
    const Qx3DPoint centre = partBoxCentre(box);
    const float proposed[3] = {static_cast<float>(centre.x), static_cast<float>(centre.y),
                               static_cast<float>(centre.z)};
    QxReplaceBlockForm form(document, proposed, partFigures);
    if (!runCommandForm(form))
        return;
    std::vector<QxPart*>& parts = document.getPartList();
    // Also catches the form's initial -1, when no part was chosen.
    if (form.partIndex < 0 || form.partIndex >= static_cast<int>(parts.size()))
        return;
    // A part holding a figure that draws the part itself would draw forever.
    QxPart* replaced = parts[static_cast<std::size_t>(form.partIndex)];
    // Runs before anything is cloned or locked. Example: the selection holds a figure of part B,
    // and B contains a figure of part A; replacing A would put A inside itself, so the command
    // ends. Each figure gets a fresh `seen`, since the set belongs to one search.
    for (const QxPartFigure* figure : partFigures) {
        std::set<const QxPart*> seen;
        if (partDrawsPart(figure->getPart(), replaced, seen))
            return;
    }

    // The dialog's point is in user coordinates while the clones stay in world axes, so the point
    // is taken to world before being negated.
    const Qx3DPoint base = document.ucsToWorld(
        Qx3DPoint{form.basePoint[0], form.basePoint[1], form.basePoint[2]});
    const Qx3DTMatrix toPart = translationMatrix(Qx3DPoint{-base.x, -base.y, -base.z});
    // Owning pointers keep the clones until they are moved into the call that builds the record.
    std::vector<std::unique_ptr<QxModelFigure>> copies;
    for (const int index : targets) {
        std::unique_ptr<QxModelFigure> copy(list[static_cast<std::size_t>(index)]->clone());
        copy->transform(toPart);
        copy->setGroup(nullptr);
        copies.push_back(std::move(copy));
    }

    // Part figures draw the part's list on the drawing threads.
    QxViewManagerServices* views = document.viewManager();
    // No return lies between this and unlockDrawing below; an early exit added in between would
    // leave drawing locked.
    if (views != nullptr)
        views->lockDrawing();
    std::unique_ptr<QxUndoRecord> record =
        makeReplacePartUndoRecord(document, form.partIndex, std::move(copies));
    // Without a record the document is not marked as changed, but the views are still unlocked and
    // redrawn.
    if (record != nullptr) {
        document.addUndoRecord(record.release());
        document.setSceneChanged();
        document.setModified();
    }
    if (views != nullptr) {
        views->unlockDrawing();
        views->redraw(false);
    }
}

bool onUpdateReplacePart(const CMy3DViewDoc& document) {
    return !partsOf(document).empty() && onUpdateFiguresShown(document);
}
