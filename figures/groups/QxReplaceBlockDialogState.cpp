/*
 * Keeps the choices of the part replacement dialog and refuses a part that would come to contain
 * itself. choosePart must have accepted an index before accept can succeed; accept then walks down
 * from the part of each selected figure through the nested part figures. The parts and figures are
 * not owned, so they must outlive the dialog state.
 */
#include "figures/groups/QxReplaceBlockDialogState.h"

#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"

#include <set>
#include <utility>

namespace {

bool partShowsPartSeen(const QxPart* outer, const QxPart* inner, std::set<const QxPart*>& seen) {
    if (outer == nullptr)
        return false;
    if (outer == inner)
        return true;
    // A part met before has been searched or is still being searched, so skipping it loses no
    // match and ends the recursion if parts refer to each other in a ring.
    if (!seen.insert(outer).second)
        return false;
    for (const QxModelFigure* figure : outer->figures)
        if (figure != nullptr && figure->getType() == kFigurePart &&
            partShowsPartSeen(static_cast<const QxPartFigure*>(figure)->getPart(), inner, seen))
            return true;
    return false;
}

} // namespace

bool partShowsPart(const QxPart* outer, const QxPart* inner) {
    std::set<const QxPart*> seen;
    return partShowsPartSeen(outer, inner, seen);
}

QxReplaceBlockDialogState::QxReplaceBlockDialogState(std::vector<QxPart*> parts,
                                                     std::vector<QxPartFigure*> selected,
                                                     const float centre[3])
    : parts_(std::move(parts)), selected_(std::move(selected)) {
    for (int k = 0; k < 3; ++k)
        figuresCentre[k] = centre[k];
}

std::vector<std::u16string> QxReplaceBlockDialogState::partNames() const {
    std::vector<std::u16string> names;
    names.reserve(parts_.size());
    // A null part gives an empty name instead of being skipped, so row n of the list stays
    // parts_[n].
    for (const QxPart* part : parts_)
        names.push_back(part != nullptr ? part->name : std::u16string());
    return names;
}

void QxReplaceBlockDialogState::choosePart(int index) {
    // An index outside the list, -1 for instance, keeps the earlier choice.
    if (index < 0 || index >= static_cast<int>(parts_.size()))
        return;
    partIndex = index;
    chosen_ = true;
}

void QxReplaceBlockDialogState::useFiguresCentre() {
    for (int k = 0; k < 3; ++k)
        basePoint[k] = figuresCentre[k];
}

void QxReplaceBlockDialogState::useOrigin() {
    for (float& v : basePoint)
        v = 0.0f;
}

bool QxReplaceBlockDialogState::accept(std::u16string& message) const {
    // partIndex starts at 0, so only chosen_ tells an untouched list from its first row. This
    // refusal leaves message as it was.
    if (!chosen_ || partIndex < 0 || partIndex >= static_cast<int>(parts_.size()))
        return false;
    const QxPart* chosen = parts_[static_cast<std::size_t>(partIndex)];
    for (const QxPartFigure* figure : selected_) {
        if (figure != nullptr && partShowsPart(figure->getPart(), chosen)) {
            message = u"指定のパーツは、選択されたパーツ図形から参照されているため、置き換えることができません。";
            return false;
        }
    }
    return true;
}
