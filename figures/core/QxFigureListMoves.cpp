#include "figures/core/QxFigureListMoves.h"

#include "figures/core/QxFigureServices.h"
#include "figures/core/QxGroupMembership.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>
#include <new>

namespace {

// The field's part of a move, which runs in rollbacks too (see the header).
void withdrawFromField(QxDocumentServices& document, QxModelFigure& figure) noexcept {
    try {
        figure.removeFromMetaSurface(&document);
    } catch (...) {
    }
}

void joinField(QxDocumentServices& document, QxModelFigure& figure) noexcept {
    try {
        figure.addToMetaSurface(&document);
    } catch (...) {
    }
}

} // namespace

void QxHeldFigures::clear() {
    for (QxModelFigure* f : figures)
        delete f;
    release();
}

std::uint64_t estimatedFigureBytes(const QxModelFigure& figure) {
    constexpr std::uint64_t figureBytes = 1024;
    constexpr std::uint64_t bytesPerVertex = 60;
    // The vertices are counted through a copy; with no memory for it the
    // figure counts its fixed part only (an estimate must not fail).
    try {
        std::vector<Qx3DPoint> vertices;
        figure.getVertices(vertices);
        return figureBytes + bytesPerVertex * vertices.size();
    } catch (const std::bad_alloc&) {
        return figureBytes;
    }
}

std::uint64_t estimatedFiguresBytes(const std::vector<QxModelFigure*>& figures) {
    std::uint64_t bytes = 0;
    for (const QxModelFigure* figure : figures)
        if (figure != nullptr)
            bytes += estimatedFigureBytes(*figure);
    return bytes;
}

std::uint64_t QxHeldFigures::heldBytes() const { return estimatedFiguresBytes(figures); }

void QxHeldFigures::release() {
    figures.clear();
    groups.clear();
    members.clear();
}

void takeFiguresOut(QxDocumentServices& document, std::vector<int>& positions,
                    QxHeldFigures& held) {
    std::vector<QxModelFigure*>& list = document.getFigureList();
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    positions.erase(
        std::remove_if(positions.begin(), positions.end(),
                       [&](int p) { return p < 0 || p >= static_cast<int>(list.size()); }),
        positions.end());

    // The list is compacted in place and held takes what it has reserved, so
    // that the undo of added figures, run by a command's rollback too, asks
    // for no memory.
    held.figures.reserve(held.figures.size() + positions.size());
    held.groups.reserve(held.groups.size() + positions.size());
    held.members.reserve(held.members.size() + positions.size());
    bool textStays = false;
    std::size_t kept = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        QxModelFigure* f = list[i];
        if (next >= positions.size() || static_cast<std::size_t>(positions[next]) != i) {
            list[kept++] = f;
            textStays = textStays || f->getTextObject();
            continue;
        }
        ++next;
        // Out of the field first: leaving its group then asks nothing of it.
        withdrawFromField(document, *f);
        QxGroupNode* node = f->getGroup();
        held.groups.push_back(node);
        held.members.push_back(node ? groupMembership().extractMember(*node, f) : QxHeldMember{});
        held.figures.push_back(f);
    }
    list.resize(kept);
    if (textStays)
        document.setTexturesChanged();
}

void putFiguresBack(QxDocumentServices& document, const std::vector<int>& positions,
                    QxHeldFigures& held) {
    std::vector<QxModelFigure*>& list = document.getFigureList();
    const std::size_t stayed = list.size();
    const std::size_t heldCount = held.figures.size();
    list.resize(stayed + heldCount);

    // From the back: held figure i goes to its position, kept below the slot
    // of figure i + 1 and above the i figures before it; a position past the
    // stayed figures puts it after them. The stayed figures above each slot
    // move up into the room, so nothing is read after it is overwritten.
    std::size_t write = list.size();
    std::size_t read = stayed;
    for (std::size_t i = heldCount; i-- > 0;) {
        std::size_t slot = stayed + i;
        if (i < positions.size() && positions[i] >= 0)
            slot = std::min(slot, static_cast<std::size_t>(positions[i]));
        slot = std::max(i, std::min(slot, write - 1));
        while (write > slot + 1)
            list[--write] = list[--read];
        QxModelFigure* f = held.figures[i];
        list[--write] = f;
        if (QxGroupNode* node = held.groups[i])
            groupMembership().rejoinMember(*node, std::move(held.members[i]));
        joinField(document, *f);
    }
    held.release();
    if (std::any_of(list.begin(), list.end(),
                    [](const QxModelFigure* f) { return f->getTextObject() != nullptr; }))
        document.setTexturesChanged();
}
