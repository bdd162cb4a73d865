// What a Collada file will make, counted from its records before the
// conversion, against the read's output budget: instancing multiplies a
// node's content by every path that reaches it.

#include "exchange/collada/QxColladaImportSteps.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxReadBudget.h"
#include "exchange/collada/QxColladaNodeGraph.h"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_map>

namespace {

struct QxColladaCost {
    std::uint64_t triangles = 0;
    std::uint64_t figures = 0;

    void add(const QxColladaCost& other) {
        constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
        triangles = other.triangles > most - triangles ? most : triangles + other.triangles;
        figures = other.figures > most - figures ? most : figures + other.figures;
    }
};

class QxColladaCostCounter {
public:
    explicit QxColladaCostCounter(const QxColladaParseContext& context) : context_(context) {
        for (const auto& controller : context.controllers)
            skinSources_.insert(controller->skinSource);
        geometryCosts_.resize(context.geometries.size());
        for (std::size_t g = 0; g < context.geometries.size(); ++g)
            geometryCosts_[g] = geometryCost(*context.geometries[g]);
    }

    // The figures and triangles one conversion of a geometry url makes.
    QxColladaCost url(const std::u16string& id) const {
        const std::int64_t at = colladaFindId(context_.geometryMap, id);
        return at < 0 ? QxColladaCost{} : geometryCosts_[static_cast<std::size_t>(at)];
    }

    // The triangles of every geometry converted once.
    std::uint64_t convertedOnce() const {
        QxColladaCost once;
        for (const QxColladaCost& cost : geometryCosts_)
            once.add(cost);
        return once.triangles;
    }

    // What converting a node itself makes (not its children or instances).
    QxColladaCost own(const QxColladaNode& node, bool scene) const {
        QxColladaCost cost;
        for (const std::u16string& id : node.geometryUrls)
            if (!scene || skinSources_.count(id) == 0)
                cost.add(url(id));
        cost.add({0, node.lightUrls.size() + (scene && node.isJoint ? 1u : 0u)});
        return cost;
    }

private:
    static QxColladaCost geometryCost(const QxColladaGeometry& geometry) {
        QxColladaCost cost;
        if (geometry.positionX.empty())
            return cost;
        for (const QxColladaTriangles& group : geometry.triangles)
            if (!group.cornerVertex[0].empty())
                cost.add({group.cornerVertex[0].size(), 1});
        for (const QxColladaPolylist& group : geometry.polylists) {
            if (group.polygonVertices.empty())
                continue;
            QxColladaCost polylist{0, 1};
            for (const auto& polygon : group.polygonVertices)
                polylist.add({polygon.size() > 2 ? polygon.size() - 2 : 0, 0});
            cost.add(polylist);
        }
        for (const QxColladaLines& group : geometry.lines)
            cost.add({0, std::min(group.lineStart.size(), group.lineEnd.size())});
        return cost;
    }

    const QxColladaParseContext& context_;
    std::set<std::u16string> skinSources_;
    std::vector<QxColladaCost> geometryCosts_;
};

// The node tree's expansion without the part option: every library node is
// converted again for each path that reaches it. Counted over the reference
// graph in dependency order (each node once); where the graph has cycles
// the traversal's own path rule decides, so it is counted entry by entry.
QxColladaCost colladaExpandedSceneCost(QxColladaParseContext& context, const QxColladaCostCounter& counter) {
    const std::size_t libraryCount = context.libraryNodes.size();
    std::vector<QxColladaNode*> nodes;
    std::unordered_map<const QxColladaNode*, std::size_t> indexOf;
    for (const auto& node : context.libraryNodes)
        nodes.push_back(node.get());
    for (const auto& node : context.sceneNodes)
        nodes.push_back(node.get());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        indexOf.emplace(nodes[i], i);
    std::vector<std::vector<std::size_t>> references(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (const std::u16string& url : nodes[i]->instanceNodeUrls)
            if (QxColladaNode* placed = findColladaInstancedNode(context, url))
                if (const auto found = indexOf.find(placed); found != indexOf.end())
                    references[i].push_back(found->second);
        for (QxColladaNode* child : nodes[i]->children)
            if (const auto found = indexOf.find(child); found != indexOf.end())
                references[i].push_back(found->second);
    }
    const QxColladaNodeWalk walk = walkColladaNodeGraph(references, -1, context);
    QxColladaCost total;
    if (walk.cut == 0) {
        std::vector<QxColladaCost> expanded(nodes.size());
        for (const std::size_t i : walk.order) {
            expanded[i] = counter.own(*nodes[i], true);
            for (const std::size_t target : references[i])
                expanded[i].add(expanded[target]);
        }
        for (std::size_t i = libraryCount; i < nodes.size(); ++i)
            if (nodes[i]->parent == nullptr)
                total.add(expanded[i]);
        return total;
    }
    checkColladaTraversalSize(context, false, [&](const QxColladaNode& node) {
        total.add(counter.own(node, true));
    });
    return total;
}

} // namespace

void reserveColladaOutput(QxColladaParseContext& context) {
    QxFileReadContext& read = *context.read;
    const QxColladaCostCounter counter(context);
    QxColladaCost total;
    if (read.options.dae.inputMakeBlock) {
        // Each library node's content once, into its part; one part figure
        // per reference.
        for (const auto& node : context.libraryNodes) {
            total.add(counter.own(*node, false));
            total.add({0, node->instanceNodeUrls.size() + node->children.size()});
        }
        for (const auto& node : context.sceneNodes) {
            total.add(counter.own(*node, true));
            total.add({0, node->instanceNodeUrls.size()});
        }
    } else {
        total.add(colladaExpandedSceneCost(context, counter));
    }
    // Each skin converts its geometry once.
    for (const auto& controller : context.controllers)
        total.add(counter.url(controller->skinSource));
    // A geometry's first conversion takes the whole cost of a read
    // triangle; each further placement of it only its own mesh and figure
    // (the file's arrays are read once).
    const std::uint64_t first = std::min(total.triangles, counter.convertedOnce());
    QxReadBudget& budget = read.batch.budget;
    if (!budget.reserveTriangles(first) ||
        !budget.reserveTriangles(total.triangles - first, readBytesPerPlacedTriangle) ||
        !budget.reserveFigures(total.figures)) {
        read.messages.push_back({readBudgetMessage(budget), true});
        throw QxColladaBudgetRefusal{};
    }
}
