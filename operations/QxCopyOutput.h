#pragma once
// What the copy commands (reproduce, copy along a path, copy to vertex
// positions) share around their copies: the size of the result checked
// before any copy is made, against the same limits as one file read (copies
// times the sources' figures and triangles), and the out-of-memory boundary:
// when the heap runs out while copying, every copy and every copied joint is
// taken back, the document and its history stay as they were and the
// program says "メモリが不足しています。". Header only: the three commands use it.

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxOutOfMemory.h"
#include "document/QxReadBudget.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "operations/QxFigureCopies.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

// "複製の結果が大きすぎます。作れるのは三角形 50000000 個、図形 200000 個までです。"
inline std::u16string copyOutputLimitMessage() {
    auto number = [](std::uint64_t n) {
        const std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    };
    return u"複製の結果が大きすぎます。作れるのは三角形 " + number(maxReadTriangles) +
           u" 個、図形 " + number(maxReadFigures) + u" 個までです。";
}

// Whether `copies` sets of the source figures stay within one read's limits.
inline bool copyOutputFits(CMy3DViewDoc& document, const std::vector<int>& sources,
                           std::uint64_t copies) {
    std::uint64_t triangles = 0;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (const int index : sources) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            continue;
        if (const auto* mesh = dynamic_cast<const QxTriangleMeshFigure*>(list[index]))
            triangles += static_cast<std::uint64_t>(std::max(mesh->getTriangleCount(), 0));
    }
    auto timesFits = [copies](std::uint64_t each, std::uint64_t limit) {
        return each == 0 || copies <= limit / each;
    };
    return timesFits(sources.size(), maxReadFigures) && timesFits(triangles, maxReadTriangles);
}

inline void showCopyProblem(CMy3DViewDoc& document, const std::u16string& text) {
    if (QxDocumentPrompts* prompts = document.prompts())
        prompts->showError(text);
}

// Makes the copies with `build` (which fills `made` through makeCopySet into
// the compound record it is given and tells that joints were copied), then appends them to the
// document as one history step. On std::bad_alloc nothing of it stays: the
// copies are deleted, the copied joints' groups taken back, the message shown.
// False only when the heap ran out.
inline bool commitCopies(CMy3DViewDoc& document, std::unique_ptr<QxCompoundUndoRecord> compound,
                         const std::function<bool(QxCompoundUndoRecord&,
                                                  std::vector<std::unique_ptr<QxModelFigure>>&)>&
                             build) {
    std::vector<std::unique_ptr<QxModelFigure>> made;
    std::vector<QxModelFigure*>& list = document.getFigureList();
    const std::size_t before = list.size();
    std::unique_ptr<QxFigureListUndoRecord> added;
    bool jointsCopied = false;
    try {
        jointsCopied = build(*compound, made);
        list.reserve(before + made.size());
        added = std::make_unique<QxFigureListUndoRecord>(&document);
        for (std::unique_ptr<QxModelFigure>& figure : made) {
            figure->select(true);
            if (figure->getTextObject() != nullptr)
                document.setTexturesChanged();
            list.push_back(figure.release());
            added->recordAddedFigure(static_cast<int>(list.size()) - 1);
        }
        compound->addRecord(added.get());
    } catch (const std::bad_alloc&) {
        if (added)
            added->undo();
        while (list.size() > before) {
            delete list.back();
            list.pop_back();
        }
        added.reset();
        made.clear();
        compound->undo();
        compound.reset();
        document.updateMetaSurface();
        showCopyProblem(document, outOfMemoryMessage);
        return false;
    }
    added.release();
    document.addUndoRecord(compound.release());
    if (document.updateMetaSurface())
        document.setSceneChanged();
    document.setModified();
    if (jointsCopied)
        document.setGroupsChanged();
    document.setSceneChanged();
    return true;
}
