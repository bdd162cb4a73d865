#pragma once
// The two steps of the list pattern for figures: take the figures at recorded
// positions out of a list into a holder, and merge held figures back at their
// positions. Group membership leaves and returns with the figure. Neither
// step fails for the metaball field: one that cannot follow a figure for want
// of memory knows it no longer matches its figures and is built again from
// them before its next use (QxMetaballDocument), and the move goes on.

#include "figures/core/QxMemberEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

class QxDocumentServices;
class QxGroupNode;
class QxModelFigure;

// Figures outside the document, each with the group it had and its place
// there (an empty member when it had none).
struct QxHeldFigures {
    QxHeldFigures() = default;
    QxHeldFigures(const QxHeldFigures&) = delete;
    QxHeldFigures& operator=(const QxHeldFigures&) = delete;
    ~QxHeldFigures() { clear(); }

    // Deletes the held figures and entries.
    void clear();
    // Forgets the figures without deleting them (the document has them again).
    void release();
    std::size_t size() const noexcept { return figures.size(); }
    // About the bytes the held figures take (see estimatedFigureBytes).
    std::uint64_t heldBytes() const;

    std::vector<QxModelFigure*> figures; // owned
    std::vector<QxGroupNode*> groups;
    std::vector<QxHeldMember> members;
};

// About the bytes a figure takes: a fixed part and its vertices at the bytes
// a vertex of a triangle mesh takes with its faces and edges (a mesh of 10^6
// triangles and 5 × 10^5 vertices held by a deletion takes about 30 MB).
// Never throws: with no memory to count the vertices, the fixed part.
std::uint64_t estimatedFigureBytes(const QxModelFigure& figure);
// The sum over the figures (null entries skipped).
std::uint64_t estimatedFiguresBytes(const std::vector<QxModelFigure*>& figures);

// Moves the figures at the positions (sorted ascending first, duplicates and
// positions past the end dropped) from the document's figure list into held,
// in list order: each withdraws from the metaball field and leaves its group
// with its entry. Asks for no memory when held has room for the figures, and
// never throws for the field. Sets the textures-changed flag when a text
// figure stays in the list.
void takeFiguresOut(QxDocumentServices& document, std::vector<int>& positions, QxHeldFigures& held);

// Merges the held figures back at the ascending positions, in place in the
// list's room; held figures whose position lies past the end of the merged
// list are appended, so none is lost. Each rejoins its group with its entry
// and registers with the metaball field; held is then released. Asks for no
// memory when the list has room for them (it keeps the room the figures left),
// and never throws for the field, so the undo of a deletion can run in a
// command's rollback.
void putFiguresBack(QxDocumentServices& document, const std::vector<int>& positions,
                    QxHeldFigures& held);
