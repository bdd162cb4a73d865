/*
 * Edits the attributes of one or more line segments through a dialog and makes the change
 * undoable. The first segment supplies the starting values, and the mixed flags mark those in
 * which the segments differ. After OK, each segment first gets an undo record and then receives
 * the fields the user changed, its ends being edited in user coordinates and stored in world
 * coordinates. The record swaps the saved state with the live one, so calling it again reverses
 * the undo. The overload without a dialog argument uses the installed one.
 */
#include "figures/basic/QxLineSegmentAttributes.h"

#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxInstalledDialog.h"
#include "figures/core/QxValueSpread.h"
#include "figures/groups/QxPosedJointMembers.h"
#include "figures/materials/QxMaterial.h"

#include <algorithm>
#include <charconv>

namespace {
// Six significant digits, as a default stream in the classic locale writes them.
void appendNumber(std::u16string& out, double value) {
    // 64 characters are ample for six digits with sign and exponent, so the result's error code is
    // not tested. 1234567 is written as 1.23457e+06.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    for (const char* p = buffer; p != result.ptr; ++p)
        out.push_back(static_cast<char16_t>(*p));
}

double lengthOf(const QxLineSegmentFigure& f) {
    return f.getSegment().getDirection().length();
}

void copyCoordinates(const Qx3DPoint& p, double out[3]) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

// Replaces the coordinates the dialog changed, in user coordinates.
Qx3DPoint edited(const Qx3DPoint& world, const double values[3], const bool unchanged[3],
                 const QxUserCoordinates& ucs) {
    // Lets several segments share one coordinate and keep the rest: with user axes equal to world
    // axes, (1,2,3) with a new x of 5 becomes (5,2,3). An unchanged point still makes the trip to
    // user coordinates and back.
    Qx3DPoint p = ucs.worldToUcs(world);
    double* c[3] = {&p.x, &p.y, &p.z};
    for (int k = 0; k < 3; ++k) {
        if (!unchanged[k])
            *c[k] = values[k];
    }
    return ucs.ucsToWorld(p);
}
} // namespace

std::u16string makeLineSegmentInformation(const std::vector<QxLineSegmentFigure*>& figures) {
    std::u16string text;
    if (figures.empty())
        return text;
    // A single segment gives its length alone, with no line end.
    if (figures.size() == 1) {
        text = std::u16string(u"長さ:");
        appendNumber(text, lengthOf(*figures.front()));
        return text;
    }
    double total = 0.0;
    // Start values beyond ordinary lengths let the first segment replace both.
    double longest = -9999999999.0;
    double shortest = 9999999999.0;
    for (const QxLineSegmentFigure* f : figures) {
        const double length = lengthOf(*f);
        total += length;
        longest = std::max(longest, length);
        shortest = std::min(shortest, length);
    }
    appendNumber(text, static_cast<double>(figures.size()));
    text += u"本の線分\r\n総延長：";
    appendNumber(text, total);
    text += u"\r\n最長：";
    appendNumber(text, longest);
    text += u"\r\n最短：";
    appendNumber(text, shortest);
    text += u"\r\n";
    return text;
}

QxLineSegmentMixedFlags getLineSegmentMixedFlags(const std::vector<QxLineSegmentFigure*>& figures,
                                                 const QxUserCoordinates& ucs) {
    QxLineSegmentMixedFlags mixed;
    mixed.material =
        differsFromFirst(figures, [](const QxLineSegmentFigure& f) { return f.getMaterial(); });
    QxValueSpread start[3], end[3], radius;
    for (const QxLineSegmentFigure* f : figures) {
        // Compared in user coordinates, as the dialog shows them: two points with the same world x
        // can differ in x along turned user axes.
        const Qx3DPoint s = ucs.worldToUcs(f->getSegment().getStart());
        const Qx3DPoint e = ucs.worldToUcs(f->getSegment().getEnd());
        const double sv[3] = {s.x, s.y, s.z};
        const double ev[3] = {e.x, e.y, e.z};
        for (int k = 0; k < 3; ++k) {
            start[k].add(sv[k]);
            end[k].add(ev[k]);
        }
        radius.add(f->getRadius());
    }
    for (int k = 0; k < 3; ++k) {
        mixed.start[k] = start[k].mixed();
        mixed.end[k] = end[k].mixed();
    }
    mixed.radius = radius.mixed();
    return mixed;
}

bool editLineSegmentAttributes(QxCompoundUndoRecord& compound,
                               const std::vector<QxLineSegmentFigure*>& figures,
                               QxDocumentServices* document, QxLineSegmentAttributeDialog& dialog,
                               const QxUserCoordinates& ucs) {
    // The first segment is read below, so an empty list has to stop here.
    if (figures.empty())
        return false;
    const QxLineSegmentFigure& first = *figures.front();
    QxLineSegmentAttributeValues values;
    values.material = first.getMaterial();
    values.materialColor = values.material ? values.material->getDiffuse() : 0;
    copyCoordinates(ucs.worldToUcs(first.getSegment().getStart()), values.start);
    copyCoordinates(ucs.worldToUcs(first.getSegment().getEnd()), values.end);
    values.radius = first.getRadius();
    values.information = makeLineSegmentInformation(figures);
    values.mixed = getLineSegmentMixedFlags(figures, ucs);
    values.positionLocked = anyInPosedJoint(figures);
    if (!dialog.run(values))
        return false;

    // Taken after OK and held until return, over all the segments. With no document it gets a null
    // view manager.
    QxDrawingLock lock(document ? document->getViewManager() : nullptr);
    for (QxLineSegmentFigure* f : figures) {
        // Created before the first setter, so that it saves the unedited state. A segment gets one
        // even if none of its fields changed.
        auto* record = new QxLineSegmentAttributeUndoRecord(f);
        if (!values.materialUnchanged)
            f->setMaterial(values.material);
        Qx3DSegment& s = f->getSegment();
        s.setStart(edited(s.getStart(), values.start, values.startUnchanged, ucs));
        s.setEnd(edited(s.getEnd(), values.end, values.endUnchanged, ucs));
        if (!values.radiusUnchanged)
            f->setRadius(values.radius);
        compound.addRecord(record);
    }
    return true;
}

QxLineSegmentAttributeUndoRecord::QxLineSegmentAttributeUndoRecord(QxLineSegmentFigure* target)
    : selected(target->isSelected()), holder(std::make_unique<QxLineSegmentFigure>()),
      figure(target) {
    holder->assign(*target);
}

QxLineSegmentAttributeUndoRecord::~QxLineSegmentAttributeUndoRecord() = default;

bool QxLineSegmentAttributeUndoRecord::doUndo() {
    // Read before the exchange: assigning the holder also sets the selection.
    const bool now = figure->isSelected();
    // Swap through a temporary: the holder ends up with the state just replaced, which the next
    // call puts back.
    QxLineSegmentFigure current;
    current.assign(*figure);
    figure->assign(*holder);
    holder->assign(current);
    figure->select(selected);
    selected = now;
    return true;
}

void setLineSegmentAttributeDialog(QxLineSegmentAttributeDialog* dialog) {
    // Storing null makes the overload below return false.
    installedDialog<QxLineSegmentAttributeDialog>() = dialog;
}

QxLineSegmentAttributeDialog* getLineSegmentAttributeDialog() {
    return installedDialog<QxLineSegmentAttributeDialog>();
}

bool editLineSegmentAttributes(QxCompoundUndoRecord& compound,
                               const std::vector<QxLineSegmentFigure*>& figures,
                               QxDocumentServices* document, const QxUserCoordinates& ucs) {
    QxLineSegmentAttributeDialog* dialog = getLineSegmentAttributeDialog();
    // The null test comes first, so with no dialog installed nothing is read or changed and the
    // result is false.
    return dialog != nullptr &&
           editLineSegmentAttributes(compound, figures, document, *dialog, ucs);
}
