#include "figures/core/QxFigureListMoves.h"

#include "figures/core/QxFigureServices.h"
#include "figures/core/QxGroupMembership.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>

void QxHeldFigures::clear() {
    for (QxModelFigure* f : figures)
        delete f;
    release();
}

std::uint64_t estimatedFigureBytes(const QxModelFigure& figure) {
    constexpr std::uint64_t figureBytes = 1024;
    constexpr std::uint64_t bytesPerVertex = 60;
    std::vector<Qx3DPoint> vertices;
    figure.getVertices(vertices);
    return figureBytes + bytesPerVertex * vertices.size();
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
    entries.clear();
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
    // that taking out figures without groups (the undo of added figures, run
    // by a command's rollback too) asks for no memory.
    held.figures.reserve(held.figures.size() + positions.size());
    held.groups.reserve(held.groups.size() + positions.size());
    held.entries.reserve(held.entries.size() + positions.size());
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
        QxGroupNode* node = f->getGroup();
        std::unique_ptr<QxMemberEntry> entry;
        if (node) {
            groupMembership().cloneMemberEntry(*node, entry, f);
            groupMembership().removeMember(*node, f);
        }
        held.groups.push_back(node);
        held.entries.push_back(std::move(entry));
        held.figures.push_back(f);
        f->removeFromMetaSurface(&document);
    }
    list.resize(kept);
    if (textStays)
        document.setTexturesChanged();
}

void putFiguresBack(QxDocumentServices& document, const std::vector<int>& positions,
                    QxHeldFigures& held) {
    std::vector<QxModelFigure*>& list = document.getFigureList();
    std::vector<QxModelFigure*> copy;
    copy.swap(list);
    const std::size_t heldCount = held.figures.size();
    list.reserve(copy.size() + heldCount);

    std::size_t next = 0;
    std::size_t c = 0;
    bool anyText = false;
    for (int k = 0; next < heldCount || c < copy.size(); ++k) {
        const bool takeHeld =
            next < heldCount &&
            (c >= copy.size() || (next < positions.size() && positions[next] <= k));
        if (!takeHeld) {
            list.push_back(copy[c++]);
            anyText = anyText || list.back()->getTextObject();
            continue;
        }
        QxModelFigure* f = held.figures[next];
        list.push_back(f);
        anyText = anyText || f->getTextObject();
        if (QxGroupNode* node = held.groups[next])
            groupMembership().addMemberEntry(*node, f, std::move(held.entries[next]));
        f->addToMetaSurface(&document);
        ++next;
    }
    held.release();
    if (anyText)
        document.setTexturesChanged();
}
