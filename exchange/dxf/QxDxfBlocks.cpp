#include "exchange/dxf/QxDxfBlocks.h"

#include "document/QxNativeFileContext.h"
#include "document/QxReadBudget.h"
#include "exchange/dxf/QxDxfEntityState.h"
#include "figures/core/QxExtraDataStore.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "geometry/QxRotationAngles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace {

QxPart* findDxfBlock(const QxDxfReadState& state, const std::u16string& name) {
    const auto found = state.blockNames.find(name);
    if (found == state.blockNames.end() || found->second >= state.blocks.size())
        return nullptr;
    return state.blocks[found->second];
}

// The ATTRIB entities up to SEQEND after an INSERT with 66 = 1: tag → value
// (wide characters, no terminator). Stops at any other entity, handing its
// two lines back. True at the end of the file.
bool readDxfAttributes(QxDxfReadState& state, QxExtraDataStore& attributes) {
    QxDxfPair pair;
    for (;;) {
        if (!state.readPair(pair))
            return true;
        if (pair.code != 0) // the INSERT's own pairs end at a code 0
            continue;
        if (pair.value == "SEQEND")
            return state.skipEntity();
        if (pair.value != "ATTRIB") {
            state.lines.pushBack();
            state.lines.pushBack();
            return false;
        }
        std::u16string tag;
        std::u16string value;
        bool ended = false;
        while (state.readEntityPair(pair, ended)) {
            if (pair.code == 2)
                tag = decodeDxfName(pair.value);
            else if (pair.code == 1)
                value = decodeDxfName(pair.value);
        }
        if (ended)
            return true;
        if (!tag.empty())
            attributes.set(tag, value.data(), static_cast<int>(value.size() * sizeof(char16_t)));
    }
}

constexpr std::size_t noDxfBlock = static_cast<std::size_t>(-1);

std::uint64_t addDxfCounts(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

// Counts the figures every block expands to (its own figures plus, for each
// part figure, what the placed block expands to), each block once with the
// blocks it places first, and refuses the read when one passes the budget's
// figure limit: such a part could never be placed, and measuring it would
// not end. `references` are the blocks' nested references after the cuts
// (noDxfBlock: cut); other part figures (dimensions) name their part.
void countDxfBlockExpansion(QxDxfReadState& state, const std::vector<QxDxfBlockNesting>& nesting,
                            const std::vector<std::vector<std::size_t>>& references) {
    const std::size_t count = state.blocks.size();
    std::unordered_map<const QxPart*, std::size_t> indexOf;
    for (std::size_t b = 0; b < count; ++b)
        indexOf.try_emplace(state.blocks[b], b);
    // A block's own figures and the blocks its part figures place.
    const auto edges = [&](std::size_t b, std::uint64_t& own, std::vector<std::size_t>& targets) {
        const std::vector<QxModelFigure*>& figures = state.blocks[b]->figures;
        std::vector<bool> nested(figures.size(), false);
        if (b < nesting.size() && b < references.size())
            for (std::size_t k = 0; k < nesting[b].positions.size(); ++k) {
                const std::size_t position = nesting[b].positions[k];
                if (position >= figures.size())
                    continue;
                nested[position] = true;
                if (k < references[b].size() && references[b][k] != noDxfBlock)
                    targets.push_back(references[b][k]);
            }
        for (std::size_t i = 0; i < figures.size(); ++i) {
            if (nested[i])
                continue;
            if (figures[i]->getType() != kFigurePart) {
                ++own;
                continue;
            }
            const QxPartReference* reference = static_cast<QxPartFigure*>(figures[i])->getReference();
            const QxPart* part = reference != nullptr ? reference->getPart() : nullptr;
            if (const auto found = indexOf.find(part); found != indexOf.end())
                targets.push_back(found->second);
        }
    };
    // Depth-first, post-order; a block met again while on the walk (a cycle
    // through dimensions) adds nothing.
    enum : char { unseen, entered, counted };
    std::vector<char> mark(count, unseen);
    std::vector<std::uint64_t> expanded(count, 0);
    struct Entry {
        std::size_t block;
        std::vector<std::size_t> targets;
        std::size_t next = 0;
    };
    std::vector<Entry> walk;
    for (std::size_t root = 0; root < count; ++root) {
        if (mark[root] != unseen)
            continue;
        walk.push_back({root, {}});
        mark[root] = entered;
        edges(root, expanded[root], walk.back().targets);
        while (!walk.empty()) {
            Entry& entry = walk.back();
            if (entry.next < entry.targets.size()) {
                const std::size_t target = entry.targets[entry.next++];
                if (mark[target] == unseen) {
                    mark[target] = entered;
                    Entry inner{target, {}};
                    edges(target, expanded[target], inner.targets);
                    walk.push_back(std::move(inner));
                }
                continue;
            }
            std::uint64_t total = expanded[entry.block];
            for (const std::size_t target : entry.targets)
                if (mark[target] == counted)
                    total = addDxfCounts(total, expanded[target]);
            expanded[entry.block] = total;
            mark[entry.block] = counted;
            walk.pop_back();
        }
    }
    for (std::size_t b = 0; b < count; ++b) {
        state.partFigureCounts[state.blocks[b]] = expanded[b];
        if (expanded[b] > state.batch.budget.figureLimit())
            state.refuseForBudget();
    }
}

// A value that spells "nan" or "inf" (any case, blanks and a sign before
// it), which the number reading takes for 0.
bool dxfNamesNoNumber(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    if (!value.empty() && (value.front() == '-' || value.front() == '+'))
        value.remove_prefix(1);
    if (value.size() < 3)
        return false;
    const char word[3] = {static_cast<char>(value[0] | 0x20), static_cast<char>(value[1] | 0x20),
                          static_cast<char>(value[2] | 0x20)};
    const std::string_view start(word, 3);
    return start == "nan" || start == "inf";
}

} // namespace

bool readDxfInsert(QxDxfReadState& state, QxDxfFigureList& out, std::u16string& blockName,
                   bool inBlock) {
    QxDxfEntityState e(state);
    blockName.clear();
    Qx3DPoint origin;
    Qx3DPoint scale(1, 1, 1);
    double rotation = 0.0;
    bool attributesFollow = false;
    // An arrayed reference: columns × rows instances, spaced along the
    // reference's own x and y axes.
    int columns = 1, rows = 1;
    double columnSpacing = 0.0, rowSpacing = 0.0;
    QxDxfPair pair;
    bool ended = false;
    while (state.readEntityPair(pair, ended)) {
        if (pair.code == 8) {
            e.readCommon(pair, false);
            continue;
        }
        if (e.readExtrusion(pair, 230))
            continue;
        const double v = parseDxfDouble(pair.value);
        if (setDxfCoordinate(origin, pair.code, 10, v) || setDxfCoordinate(scale, pair.code, 41, v))
            continue;
        if (pair.code == 2)
            blockName = decodeDxfName(pair.value);
        else if (pair.code == 50)
            rotation = v;
        else if (pair.code == 66)
            attributesFollow = parseDxfInt(pair.value) == 1;
        else if (pair.code == 70)
            columns = parseDxfInt(pair.value);
        else if (pair.code == 71)
            rows = parseDxfInt(pair.value);
        else if (pair.code == 44)
            columnSpacing = dxfNamesNoNumber(pair.value) ? NAN : v;
        else if (pair.code == 45)
            rowSpacing = dxfNamesNoNumber(pair.value) ? NAN : v;
    }
    if (ended)
        return true;
    std::unique_ptr<QxExtraDataStore> attributes;
    if (attributesFollow) {
        attributes = std::make_unique<QxExtraDataStore>();
        if (readDxfAttributes(state, *attributes))
            return true;
    }
    // Inside a block the reference stays empty until the nesting resolution
    // at the end of the section sets it (no cycle exists before that).
    QxPart* part = inBlock ? nullptr : findDxfBlock(state, blockName);
    if (part == nullptr && !inBlock)
        return false;
    const double turn = rotation * 0.0174532925199433;
    const Qx3DPoint xAxis = e.ocs.ax * std::cos(turn) + e.ocs.ay * std::sin(turn);
    const Qx3DPoint yAxis = e.ocs.ay * std::cos(turn) - e.ocs.ax * std::sin(turn);
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    getFrameRotationAngles(xAxis, e.ocs.az, a1, a2, a3);
    // An array the reference cannot mean is read as one instance along that
    // axis, and named: a count below 1, or a spacing that is no number
    // (its instances would all stand at one place).
    if (columns < 1 || rows < 1)
        state.batch.skipped.add("INSERT array", 1, "count below 1");
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    if ((columns > 1 && !std::isfinite(columnSpacing)) || (rows > 1 && !std::isfinite(rowSpacing)))
        state.batch.skipped.add("INSERT array", 1, "spacing not finite");
    if (!std::isfinite(columnSpacing)) {
        columns = 1;
        columnSpacing = 0.0;
    }
    if (!std::isfinite(rowSpacing)) {
        rows = 1;
        rowSpacing = 0.0;
    }
    // Each instance is counted once: in the entities by what its part
    // expands to (reservePartFigures), in a block by the block's expansion
    // when it is placed. Here the copies past the first are only held to
    // the figure limit before any is made; in blocks they also add up over
    // the file, as they are made whether a block is placed or not.
    const std::uint64_t instances = static_cast<std::uint64_t>(columns) * static_cast<std::uint64_t>(rows);
    if (instances > 1) {
        const QxReadBudget& budget = state.batch.budget;
        const std::uint64_t copies = instances - 1;
        const std::uint64_t room = budget.figureLimit() - std::min(budget.figures(), budget.figureLimit());
        if (inBlock) {
            if (copies > budget.figureLimit() - state.blockArrayCopies)
                state.refuseForBudget();
            state.blockArrayCopies += copies;
        } else if (copies > room) {
            state.refuseForBudget();
        }
    }
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const Qx3DPoint at = origin + xAxis * (column * columnSpacing) + yAxis * (row * rowSpacing);
            auto* reference = new QxPartReference(part);
            reference->setPlacement(at.x, at.y, at.z, a1, a2, a3, scale.x, scale.y, scale.z);
            if (part != nullptr)
                reference->updateBoundingBox();
            auto figure = std::make_unique<QxPartFigure>(reference);
            // The attributes belong to the reference: the first instance
            // carries them.
            if (attributes != nullptr)
                figure->setExtraDataStore(std::move(attributes));
            state.addFigure(out, std::move(figure), e.group);
        }
    return false;
}

bool readDxfDimension(QxDxfReadState& state, QxDxfFigureList& out) {
    QxDxfEntityState e(state);
    std::u16string blockName;
    int flags = 0;
    QxDxfPair pair;
    bool ended = false;
    while (state.readEntityPair(pair, ended)) {
        if (pair.code == 8)
            e.readCommon(pair, false);
        else if (pair.code == 2)
            blockName = decodeDxfName(pair.value);
        else if (pair.code == 70)
            flags = parseDxfInt(pair.value);
    }
    if (ended)
        return true;
    QxPart* part = findDxfBlock(state, blockName);
    if (part == nullptr || (flags & 32) == 0)
        return false;
    auto* reference = new QxPartReference(part);
    reference->setPlacement(0, 0, 0, 0, 0, 0, 1, 1, 1);
    reference->updateBoundingBox();
    state.addFigure(out, std::make_unique<QxPartFigure>(reference), e.group);
    return false;
}

void resolveDxfBlockNesting(QxDxfReadState& state, std::vector<QxDxfBlockNesting>& nesting) {
    const std::size_t count = std::min(state.blocks.size(), nesting.size());
    constexpr std::size_t none = noDxfBlock;
    // 1. Names to block indexes.
    std::vector<std::vector<std::size_t>> references(count);
    for (std::size_t b = 0; b < count; ++b)
        for (const std::u16string& name : nesting[b].names) {
            const auto found = state.blockNames.find(name);
            references[b].push_back(found != state.blockNames.end() && found->second < count
                                        ? found->second
                                        : none);
        }
    // 2. One depth-first walk from the blocks in index order, references in
    // their order: a reference to a block still on the walk (the block
    // itself included) would close a cycle and is cut, so the first
    // reference of a cycle stays. The walk also orders the blocks so that
    // every block follows those it refers to, and cuts references deeper
    // than maxDxfBlockNesting levels, so that measuring and drawing a part
    // never recurse without bound. Linear in blocks and references.
    std::vector<int> height(count, -1);
    std::vector<std::size_t> order;
    order.reserve(count);
    std::vector<std::pair<std::size_t, std::size_t>> walk; // block, next reference
    for (std::size_t root = 0; root < count; ++root) {
        if (height[root] >= 0)
            continue;
        height[root] = -2; // entered
        walk.assign(1, {root, 0});
        while (!walk.empty()) {
            auto& [b, k] = walk.back();
            if (k < references[b].size()) {
                const std::size_t target = references[b][k++];
                if (target != none && height[target] == -1) {
                    height[target] = -2;
                    walk.push_back({target, 0});
                }
                continue;
            }
            int levels = 0;
            // Targets still entered (-2) are on the walk: cycles.
            for (std::size_t& target : references[b]) {
                if (target == none)
                    continue;
                if (height[target] < 0 || height[target] + 1 > maxDxfBlockNesting) {
                    target = none;
                    continue;
                }
                levels = std::max(levels, height[target] + 1);
            }
            height[b] = levels;
            order.push_back(b);
            walk.pop_back();
        }
    }
    // What every block expands to, before anything measures a part.
    countDxfBlockExpansion(state, nesting, references);
    // 3. Parts to the recorded part figures; the figures left without a part
    // leave their blocks.
    for (std::size_t b = 0; b < count; ++b) {
        QxPart* part = state.blocks[b];
        std::vector<QxModelFigure*>& figures = part->figures;
        for (std::size_t k = 0; k < nesting[b].positions.size() && k < references[b].size(); ++k) {
            const std::size_t position = nesting[b].positions[k];
            if (position >= figures.size() || figures[position]->getType() != kFigurePart)
                continue;
            auto* reference = static_cast<QxPartFigure*>(figures[position])->getReference();
            if (reference != nullptr)
                reference->setPart(references[b][k] == none ? nullptr
                                                             : state.blocks[references[b][k]]);
        }
        std::vector<QxModelFigure*> kept;
        kept.reserve(figures.size());
        bool removed = false;
        for (QxModelFigure* figure : figures) {
            if (figure->getType() == kFigurePart) {
                auto* reference = static_cast<QxPartFigure*>(figure)->getReference();
                if (reference == nullptr || reference->getPart() == nullptr) {
                    state.leaveGroup(*figure);
                    delete figure;
                    removed = true;
                    continue;
                }
            }
            kept.push_back(figure);
        }
        if (removed)
            figures = std::move(kept);
        nesting[b] = QxDxfBlockNesting();
    }
    // 4. The boxes, referred blocks first.
    for (const std::size_t b : order) {
        for (QxModelFigure* figure : state.blocks[b]->figures)
            if (figure->getType() == kFigurePart)
                if (auto* reference = static_cast<QxPartFigure*>(figure)->getReference())
                    reference->updateBoundingBox();
        state.blocks[b]->updateBoundingBox();
    }
}
