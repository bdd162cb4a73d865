/*
 * Edits the attributes of several polylines through one dialog. The starting values come from the
 * first polyline, with a flag raised for each attribute on which the others differ, and the dialog
 * changes values and flags in place. After OK, each polyline is recorded for undo and then
 * receives the values whose flags are down. The dialog is either passed in or taken from the
 * installed pointer, and both ways end in the same routine.
 */
#include "figures/basic/QxPolylineAttributes.h"

#include "figures/basic/QxPolylineAttributeUndoRecord.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxInstalledDialog.h"
#include "figures/core/QxValueSpread.h"
#include "figures/materials/QxMaterial.h"

#include <charconv>

namespace {

// A number as a default wide stream in the classic locale writes it: six
// significant digits, trailing zeros dropped.
std::u16string number(double value) {
    // The text is at most about a dozen characters, so the buffer suffices: 1234.5678 becomes
    // 1234.57 and 1234567 becomes 1.23457e+06. The characters are ASCII, so they widen to UTF-16
    // one by one.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::u16string(buffer, result.ptr);
}

std::u16string number(int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

} // namespace

double getPolylinesTotalLength(const std::vector<QxPolylineFigure*>& figures) {
    double total = 0.0;
    for (const QxPolylineFigure* f : figures) {
        const QxPointList* list = f->getPointList();
        // A polyline without a point list adds nothing to the sum.
        if (list == nullptr)
            continue;
        for (const auto& s : list->getSegmentRecords())
            total += (*s->endVertex - *s->startVertex).length();
    }
    return total;
}

std::u16string makePolylineInformationText(const std::vector<QxPolylineFigure*>& figures) {
    const double length = getPolylinesTotalLength(figures);
    std::u16string text;
    // One polyline gets its own wording, ending with the open or closed state. Any other count,
    // zero included, takes the summed form below. In neither form does the last line end in CR LF.
    if (figures.size() == 1) {
        const QxPolylineFigure& f = *figures.front();
        const QxPointList* list = f.getPointList();
        text += u"頂点数:" + number(f.getVertexCount()) + u"\r\n";
        text += u"線分数：" + number(f.getSegmentCount()) + u"\r\n";
        text += u"長さ：" + number(length) + u"\r\n";
        // A missing point list is reported as open.
        text += list != nullptr && list->isClosed() ? u"閉じています。" : u"開いています。";
        return text;
    }
    int vertices = 0;
    int segments = 0;
    for (const QxPolylineFigure* f : figures) {
        vertices += f->getVertexCount();
        segments += f->getSegmentCount();
    }
    text += number(static_cast<int>(figures.size())) + u"本のポリライン\r\n";
    text += u"総頂点数：" + number(vertices) + u"\r\n";
    text += u"総線分数：" + number(segments) + u"\r\n";
    text += u"総延長：" + number(length);
    return text;
}

QxPolylineAttributeValues
makePolylineAttributeValues(const std::vector<QxPolylineFigure*>& figures) {
    QxPolylineAttributeValues values;
    // An empty list returns the default values and avoids reading front() below.
    if (figures.empty())
        return values;
    const QxPolylineFigure& first = *figures.front();
    values.material = first.getMaterial();
    values.color = values.material != nullptr ? values.material->getDiffuse() : 0;
    values.drawVertices = first.getDrawVertices() ? 1 : 0;
    values.radius = first.getRadius();
    QxValueSpread radius;
    for (const QxPolylineFigure* f : figures) {
        // A single difference raises the flag for good. Drawing states on, on, off give true,
        // while the first figure, compared with itself, adds nothing.
        values.materialUnchanged |= f->getMaterial() != first.getMaterial();
        values.drawVerticesUnchanged |= f->getDrawVertices() != first.getDrawVertices();
        radius.add(f->getRadius());
    }
    // Radii within the spread tolerance count as the first one's.
    values.radiusUnchanged = radius.mixed();
    // Neither on nor off would be true for the whole selection, so the box starts undetermined.
    if (values.drawVerticesUnchanged)
        values.drawVertices = 2;
    values.information = makePolylineInformationText(figures);
    return values;
}

bool editPolylineAttributes(const std::vector<QxPolylineFigure*>& figures,
                            QxCompoundUndoRecord& record, QxDocumentServices* document,
                            QxPolylineAttributeDialog& dialog) {
    if (figures.empty())
        return false;
    // The flags are down where the figures agree, so OK without an edit writes those values back.
    // Radii that differ within the tolerance thereby all become the first one's.
    QxPolylineAttributeValues values = makePolylineAttributeValues(figures);
    if (!dialog.run(values))
        return false;
    // Drawing threads read material, radius and flags: change them under the lock.
    const QxDrawingLock lock(document != nullptr ? document->getViewManager() : nullptr);
    for (QxPolylineFigure* f : figures) {
        // The record copies the current attributes, so it has to come before the setters. It is
        // added even when no value is applied to this polyline.
        record.addRecord(new QxPolylineAttributeUndoRecord(f));
        if (!values.materialUnchanged)
            f->setMaterial(values.material);
        if (!values.drawVerticesUnchanged)
            f->setDrawVertices(values.drawVertices == 1);
        if (!values.radiusUnchanged)
            f->setRadius(values.radius);
    }
    return true;
}

void setPolylineAttributeDialog(QxPolylineAttributeDialog* dialog) {
    // The pointer is stored through the returned reference. Nothing here deletes the dialog, so it
    // must stay alive while installed.
    installedDialog<QxPolylineAttributeDialog>() = dialog;
}

QxPolylineAttributeDialog* getPolylineAttributeDialog() {
    return installedDialog<QxPolylineAttributeDialog>();
}

bool editPolylineAttributes(const std::vector<QxPolylineFigure*>& figures,
                            QxCompoundUndoRecord& record, QxDocumentServices* document) {
    QxPolylineAttributeDialog* dialog = getPolylineAttributeDialog();
    return dialog != nullptr && editPolylineAttributes(figures, record, document, *dialog);
}
