/*
 * Smooths height grids and converts height maps to triangle meshes, and opens the form that makes
 * a map from an image. Smoothing reads one grid and writes another, so no result feeds into its
 * neighbours, and the finished grid is then moved into the field. Conversion first adds up the
 * triangles to be made and asks for confirmation, then builds the meshes and removes the sources
 * within a single edit.
 */
#include "commands/document/QxHeightFieldCommands.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxMeshConversion.h"
#include "figures/basic/QxHeightFieldAttributeUndoRecord.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "interaction/QxMakeHeightMapForm.h"

#include <memory>
#include <string>

namespace {

QxCommandSelectionRequest heightFieldRequest(const char16_t* caption) {
    return wholeFiguresRequest({kFigureHeightField}, caption);
}

// The cast is unchecked: the index must come from a selection made with heightFieldRequest, which
// admits height fields only.
QxHeightFieldFigure& heightFieldAt(CMy3DViewDoc& document, int index) {
    return static_cast<QxHeightFieldFigure&>(
        *document.getFigureList()[static_cast<std::size_t>(index)]);
}

// The kernel 0.125, 0.75, 0.125 across three samples.
inline float heightFieldKernel(float before, float centre, float after) {
    // The weights add up to 1, so a flat stretch keeps its height.
    return 0.125f * before + 0.75f * centre + 0.125f * after;
}

} // namespace

void smoothHeightRows(const QxHeightRows& heights, QxHeightRows& out) {
    const std::size_t rows = heights.size();
    const std::size_t columns = rows == 0 ? 0 : heights.front().size();
    out.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::vector<float>& row = heights[r];
        std::vector<float>& target = out[r];
        target.resize(columns);
        if (columns == 0)
            continue;
        // A grid with a single row counts as an edge row, so it is smoothed along the row only and
        // the missing rows above and below are never read.
        const bool edgeRow = r == 0 || r + 1 == rows;
        // The two corners (one when the grid has a single column).
        target[0] = row[0];
        target[columns - 1] = row[columns - 1];
        if (edgeRow) {
            for (std::size_t c = 1; c + 1 < columns; ++c)
                target[c] = heightFieldKernel(row[c - 1], row[c], row[c + 1]);
            continue;
        }
        const std::vector<float>& above = heights[r - 1];
        const std::vector<float>& below = heights[r + 1];
        // Replaces the values copied above, which stay only in the first and last row. Rows r - 1
        // and r + 1 exist here because edge rows have already left the loop.
        target[0] = heightFieldKernel(above[0], row[0], below[0]);
        target[columns - 1] =
            heightFieldKernel(above[columns - 1], row[columns - 1], below[columns - 1]);
        for (std::size_t c = 1; c + 1 < columns; ++c) {
            // The weights are products of the one-dimensional kernel: 0.75 × 0.75, 0.75 × 0.125
            // and 0.125 × 0.125. They add up to 1, and a lone peak of 1 among zeros drops to
            // 0.5625.
            target[c] = 0.5625f * row[c] +
                        0.09375f * (above[c] + below[c] + row[c - 1] + row[c + 1]) +
                        0.015625f * (above[c - 1] + above[c + 1] + below[c - 1] + below[c + 1]);
        }
    }
}

std::uint64_t heightFieldTriangleCount(std::uint32_t rows, std::uint32_t columns) {
    // Without this test, 0 - 1 would wrap around to the largest unsigned value.
    if (rows == 0 || columns == 0)
        return 0;
    // Each grid cell gives two triangles, so 3 rows by 4 columns give 2 × 3 × 2 = 12. The product
    // is taken in 64 bits because 70,000 by 70,000 points already give 9,799,720,002.
    return std::uint64_t{rows - 1} * std::uint64_t{columns - 1} * 2u;
}

std::u16string heightFieldMeshQuestion(std::uint64_t triangles) {
    std::u16string text;
    for (char digit : std::to_string(triangles))
        text.push_back(static_cast<char16_t>(digit));
    return text + u"個の三角形ができますが、実行してもよろしいですか？";
}

void onMakeHeightFieldFromImage(CMy3DViewDoc& document) {
    QxViewManagerServices* views = document.viewManager();
    if (views == nullptr)
        return;
    QxMakeHeightMapForm form(*views);
    runCommandForm(form);
}

void onSmoothHeightField(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document, heightFieldRequest(u"滑らかにする"), 33207, targets))
        return;
    QxCommandEdit edit(document);
    QxHeightRows smoothed;
    for (int index : targets) {
        QxHeightFieldFigure& figure = heightFieldAt(document, index);
        QxHeightField* field = figure.getHeightField();
        if (field == nullptr)
            continue;
        // The record is made before setData replaces the heights, and after the null check, so a
        // figure without a field adds none.
        edit.addRecord(new QxHeightFieldAttributeUndoRecord(&figure, true));
        smoothHeightRows(field->rows, smoothed);
        field->setData(std::move(smoothed));
        // A moved-from vector has unspecified contents, so the next figure starts from a fresh
        // one.
        smoothed = QxHeightRows();
    }
    edit.commit(u"滑らかにする（高さマップ）");
}

void onMakeMeshFromHeightField(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document, heightFieldRequest(u"三角形メッシュ作成"), 33211, targets))
        return;
    // The total covers all selected maps, so the question is asked once and before any mesh is
    // built.
    std::uint64_t triangles = 0;
    for (int index : targets) {
        if (const QxHeightField* field = heightFieldAt(document, index).getHeightField())
            triangles += heightFieldTriangleCount(field->rowCount, field->columnCount);
    }
    QxDocumentPrompts* prompts = document.prompts();
    // With no prompts available the command stops, just as it does on Cancel.
    if (prompts == nullptr || !prompts->askOkCancel(heightFieldMeshQuestion(triangles)))
        return;

    QxCommandEdit edit(document);
    for (int index : targets) {
        const QxHeightFieldFigure& source = heightFieldAt(document, index);
        std::unique_ptr<QxTriangleMeshFigure> mesh = makeMeshFigureFromHeightField(source);
        if (mesh == nullptr || mesh->getTriangleCount() == 0)
            continue;
        mesh->select(true);
        QxTriangleMeshFigure* added = mesh.release();
        edit.addFigure(added, nullptr);
        // The source is still in its group at this point, so the new mesh can be placed beside it.
        if (QxGroupNode* group = source.getGroup())
            group->addMember(added, true);
    }
    // Sources are removed after the loop because targets holds list indices, which removals inside
    // it could shift.
    edit.removeSources(targets);
    edit.commit(u"高さマップから三角形メッシュ作成");
}
