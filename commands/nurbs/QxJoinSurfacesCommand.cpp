/*
 * Picks one selected edge per target surface, keeps only edges that agree in being a closed loop
 * or not, and joins the first two into a new figure. selectedJoinEdge and joinEdgeIsLoop make that
 * choice, and the command then works from the resulting list of taken edges. The edit is opened
 * once two edges are known, and the sources are removed only after the new figure has its shape,
 * material and group.
 */
#include "commands/nurbs/QxJoinSurfacesCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "nurbs/QxSurfaceJoin.h"
#include "document/CMy3DViewDoc.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int kJoinedSurfaceFigureType = 13;

struct JoinEdgeCandidate {
    QxSurfaceEdge edge;
    // Index into one run of parts covering both directions: the u parts come first, the v parts
    // follow.
    int part;
    // Whether the direction that the edge bounds is open; a closed direction has no free edge to
    // join.
    bool acrossOpen;
};

// The first selected edge lying across an open direction, in the order u
// start, u end, v start, v end.
std::optional<QxSurfaceEdge> selectedJoinEdge(const QxNurbsSurfaceFigure& figure,
                                              const QxNurbsSurface& surface) {
    const int d = figure.getPartCountU();
    const int e = figure.getPartCountV();
    const bool openU = !surface.isClosed(1);
    const bool openV = !surface.isClosed(2);
    // With d = 4 and e = 3 the parts are 0 and 3 for u, 4 and 6 for v. The array order is the
    // priority: with uEnd and vStart both selected, uEnd wins.
    const JoinEdgeCandidate candidates[] = {
        {QxSurfaceEdge::uStart, 0, openU},
        {QxSurfaceEdge::uEnd, d - 1, openU},
        {QxSurfaceEdge::vStart, d, openV},
        {QxSurfaceEdge::vEnd, d + e - 1, openV},
    };
    // The range test comes before isPartSelectedAt, so a part of -1, which d - 1 gives for an
    // empty u direction, is never looked up.
    for (const JoinEdgeCandidate& c : candidates)
        if (c.acrossOpen && c.part >= 0 && c.part < d + e && figure.isPartSelectedAt(c.part))
            return c.edge;
    return std::nullopt;
}

// An edge across u runs along v: it is a closed loop when v is closed.
bool joinEdgeIsLoop(const QxNurbsSurface& surface, QxSurfaceEdge edge) {
    const bool acrossU = edge == QxSurfaceEdge::uStart || edge == QxSurfaceEdge::uEnd;
    return surface.isClosed(acrossU ? 2 : 1);
}

} // namespace

void onJoinSurfaces(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document, selectedPartsRequest({kJoinedSurfaceFigureType}, u"連結"),
                            joinSurfacesCommandId, targets))
        return;
    struct TakenEdge {
        int index;
        QxNurbsSurfaceFigure* figure;
        QxSurfaceEdge edge;
    };
    std::vector<TakenEdge> taken;
    bool boneSkipped = false;
    // Unset until the first usable edge is found; that edge then decides which kind the later ones
    // must match.
    std::optional<bool> loop;
    for (const int index : targets) {
        QxNurbsSurfaceFigure* figure = surfaceWithSelectedEdgesAt(document, index, boneSkipped);
        if (figure == nullptr)
            continue;
        const QxNurbsSurface& surface = *figure->getSurface();
        const std::optional<QxSurfaceEdge> edge = selectedJoinEdge(*figure, surface);
        if (!edge)
            continue;
        const bool edgeLoop = joinEdgeIsLoop(surface, *edge);
        // A loop cannot be matched with an edge that has two ends, so the other kind is passed
        // over. With edges open, loop, open, the first and the third are joined.
        if (!loop)
            loop = edgeLoop;
        else if (*loop != edgeLoop)
            continue;
        taken.push_back({index, figure, *edge});
    }
    if (taken.size() < 2) {
        showCommandMessage(document, boneSkipped
                                         ? u"ボーンに属している図形の頂点は編集できません。"
                                         : u"この操作は、2つの曲面の端を部分選択してから行ってください。");
        return;
    }

    QxCommandEdit edit(document);
    const TakenEdge& f1 = taken[0];
    const TakenEdge& f2 = taken[1];
    QxNurbsSurface joined =
        joinSurfaces(*f1.figure->getSurface(), f1.edge, *f2.figure->getSurface(), f2.edge);
    if (joined.isEmpty()) {
        edit.abandon(); // nothing fits: nothing added, nothing removed, no entry
        return;
    }
    // The list indices of the two sources, used for the shared material, the shared group and the
    // removal; edges taken after the second play no part.
    const std::vector<int> pair{f1.index, f2.index};
    auto* figure = new QxNurbsSurfaceFigure();
    figure->copyAttributes(*f1.figure);
    figure->drawPrecision = std::max(f1.figure->drawPrecision, f2.figure->drawPrecision);
    figure->setMaterial(sharedMaterialOf(document, pair));
    // The joined surface is moved to the heap here, so the local must not be read after this line.
    figure->setShape(new QxNurbsSurface(std::move(joined)));
    edit.addFigure(figure, nullptr);
    if (QxGroupNode* group = sharedGroupOf(document, pair))
        group->addMember(figure, true);
    edit.removeSources(pair);
    edit.commit(u"曲面の連結");
}
