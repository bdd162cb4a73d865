// The walk over the Collada node references.

#include "exchange/collada/QxColladaNodeGraph.h"

#include "exchange/collada/QxColladaParseContext.h"

#include <algorithm>
#include <utility>

// Orders the nodes by a depth-first walk on an explicit stack. A node's references are followed
// first; once none is left, it is closed: its references are kept or cut, its height is set and it
// joins the order. By then each target is either finished or still on the stack, which is what the
// height array tells apart.
QxColladaNodeWalk walkColladaNodeGraph(const std::vector<std::vector<std::size_t>>& references,
                                       int maxNesting, QxColladaParseContext& context) {
    const std::size_t count = references.size();
    QxColladaNodeWalk walk;
    walk.order.reserve(count);
    walk.kept.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        walk.kept[i].assign(references[i].size(), true);
    // -1 not reached, -2 on the walk, else the height.
    walk.height.assign(count, -1);
    std::vector<std::pair<std::size_t, std::size_t>> stack; // node, references left
    std::size_t steps = 0;
    for (std::size_t root = count; root-- > 0;) {
        if (walk.height[root] != -1)
            continue;
        walk.height[root] = -2;
        stack.assign(1, {root, references[root].size()});
        while (!stack.empty()) {
            if ((++steps & 0xfff) == 0)
                context.checkCancel();
            auto& [node, left] = stack.back();
            if (left > 0) {
                const std::size_t target = references[node][--left];
                if (target < count && walk.height[target] == -1) {
                    walk.height[target] = -2;
                    // Growing the stack can invalidate `node` and `left`, so neither is used again
                    // before the next round fetches them anew.
                    stack.emplace_back(target, references[target].size());
                }
                continue;
            }
            int levels = 0;
            for (std::size_t k = 0; k < references[node].size(); ++k) {
                const std::size_t target = references[node][k];
                if (target >= count)
                    continue;
                const int below = walk.height[target];
                // A negative height marks a target still open on the stack, the node itself
                // included. With a limit of 64, a target of height 63 is kept and one of height 64
                // is cut.
                if (below < 0 || (maxNesting >= 0 && below + 1 > maxNesting)) {
                    walk.kept[node][k] = false;
                    ++walk.cut;
                    continue;
                }
                levels = std::max(levels, below + 1);
            }
            walk.height[node] = levels;
            walk.order.push_back(node);
            stack.pop_back();
        }
    }
    return walk;
}
