/*
 * Shows the attributes of the chosen points in a dialog and writes the edited ones back, with one
 * undo record per point. The first point supplies the values shown, while the information text and
 * mixed flags are worked out over all of them. Coordinates pass through the user coordinate system
 * on the way in and out. Each undo record keeps a spare point figure holding the other state and
 * swaps it with the real one.
 */
#include "figures/basic/QxPointAttributes.h"

#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxInstalledDialog.h"
#include "figures/core/QxValueSpread.h"
#include "figures/groups/QxPosedJointMembers.h"
#include "figures/materials/QxMaterial.h"

#include <charconv>

namespace {
// Six significant digits, as a default stream in the classic locale writes them.
void pointAttributesAppendNumber(std::u16string& out, double value) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    for (const char* p = buffer; p != result.ptr; ++p)
        out.push_back(static_cast<char16_t>(*p));
}

// The holder's base attributes and radius become the figure's; the holder
// takes the figure's (through a temporary copy).
void exchange(QxPointFigure& figure, QxPointFigure& holder) {
    QxPointFigure current;
    current.assign(figure);
    figure.assign(holder);
    holder.assign(current);
}
} // namespace

std::u16string makePointInformation(const std::vector<QxPointFigure*>& figures) {
    std::u16string text;
    // A single point has no average worth showing, and an empty list would divide by zero. For (0,
    // 0, 0) and (1, 2, 3) the text gives 2 points and the average (0.5 , 1 , 1.5).
    if (figures.size() < 2)
        return text;
    Qx3DPoint sum;
    for (const QxPointFigure* f : figures)
        sum += f->getPoint();
    const Qx3DPoint average = sum * (1.0 / static_cast<double>(figures.size()));
    pointAttributesAppendNumber(text, static_cast<double>(figures.size()));
    text += u"点\r\n平均点：\r\n(";
    pointAttributesAppendNumber(text, average.x);
    text += u" , ";
    pointAttributesAppendNumber(text, average.y);
    text += u" , ";
    pointAttributesAppendNumber(text, average.z);
    text += u")\r\n";
    return text;
}

QxPointMixedFlags getPointMixedFlags(const std::vector<QxPointFigure*>& figures,
                                     const QxUserCoordinates& ucs) {
    QxPointMixedFlags mixed;
    mixed.material = differsFromFirst(figures, [](const QxPointFigure& f) { return f.getMaterial(); });
    QxValueSpread x, y, z, radius;
    for (const QxPointFigure* f : figures) {
        // Compared in the system the dialog shows: under a turned system, points with equal world
        // x can differ in the shown x.
        const Qx3DPoint p = ucs.worldToUcs(f->getPoint());
        x.add(p.x);
        y.add(p.y);
        z.add(p.z);
        radius.add(f->getRadius());
    }
    mixed.x = x.mixed();
    mixed.y = y.mixed();
    mixed.z = z.mixed();
    mixed.radius = radius.mixed();
    return mixed;
}

bool editPointAttributes(QxCompoundUndoRecord& compound, const std::vector<QxPointFigure*>& figures,
                         QxDocumentServices* document, QxPointAttributeDialog& dialog,
                         const QxUserCoordinates& ucs) {
    if (figures.empty())
        return false;
    const QxPointFigure& first = *figures.front();
    QxPointAttributeValues values;
    values.material = first.getMaterial();
    values.materialColor = values.material ? values.material->getDiffuse() : 0;
    const Qx3DPoint shown = ucs.worldToUcs(first.getPoint());
    values.x = static_cast<float>(shown.x);
    values.y = static_cast<float>(shown.y);
    values.z = static_cast<float>(shown.z);
    values.radius = first.getRadius();
    values.information = makePointInformation(figures);
    values.mixed = getPointMixedFlags(figures, ucs);
    // This only informs the dialog. The loop below does not look at it again and writes any
    // coordinate whose unchanged flag was cleared.
    values.positionLocked = anyInPosedJoint(figures);
    values.figureCount = static_cast<int>(figures.size());
    if (!dialog.run(values))
        return false;

    // Taken after the dialog has closed, so it is not held while the user edits, and kept until
    // the function returns.
    QxDrawingLock lock(document ? document->getViewManager() : nullptr);
    for (QxPointFigure* f : figures) {
        // Built before any write, because its constructor copies the point's current state as the
        // one to go back to.
        auto* record = new QxPointAttributeUndoRecord(f);
        if (!values.materialUnchanged)
            f->setMaterial(values.material);
        if (!values.radiusUnchanged)
            f->setRadius(values.radius);
        // Starting from the point's own position keeps the coordinates that were not edited: with
        // only z changed to 5, each point keeps its x and y and all get z = 5 in the user system.
        // The dialog's values are floats taken from the first point, so they must not be written
        // for unedited fields.
        Qx3DPoint p = ucs.worldToUcs(f->getPoint());
        if (!values.xUnchanged)
            p.x = values.x;
        if (!values.yUnchanged)
            p.y = values.y;
        if (!values.zUnchanged)
            p.z = values.z;
        f->setPoint(ucs.ucsToWorld(p));
        compound.addRecord(record);
    }
    return true;
}

// The holder is the record's own copy; the target is only pointed to and has to exist whenever the
// record is undone or redone.
QxPointAttributeUndoRecord::QxPointAttributeUndoRecord(QxPointFigure* target)
    : selected(target->isSelected()), holder(std::make_unique<QxPointFigure>()), figure(target) {
    holder->assign(*target);
}

QxPointAttributeUndoRecord::~QxPointAttributeUndoRecord() = default;

// Works as a swap, so a second call brings back the state before the first. The selection is
// swapped too: a point selected when edited but not now is selected again, and the record then
// remembers "not selected".
bool QxPointAttributeUndoRecord::doUndo() {
    // Read before the exchange: assigning the holder also sets the selection.
    const bool current = figure->isSelected();
    exchange(*figure, *holder);
    figure->select(selected);
    selected = current;
    return true;
}

void setPointAttributeDialog(QxPointAttributeDialog* dialog) {
    // installedDialog gives a reference to the slot for this dialog type, so assigning replaces
    // the previous dialog and null clears it.
    installedDialog<QxPointAttributeDialog>() = dialog;
}

QxPointAttributeDialog* getPointAttributeDialog() {
    return installedDialog<QxPointAttributeDialog>();
}

bool editPointAttributes(QxCompoundUndoRecord& compound, const std::vector<QxPointFigure*>& figures,
                         QxDocumentServices* document, const QxUserCoordinates& ucs) {
    QxPointAttributeDialog* dialog = getPointAttributeDialog();
    // The null test must come first, as the dialog is dereferenced for the call. Without one, no
    // record is added and the result is the same false as for a cancel.
    return dialog != nullptr && editPointAttributes(compound, figures, document, *dialog, ucs);
}
