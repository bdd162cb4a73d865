// The node hierarchy of the visual scenes into groups and joints, breadth
// first, and the node library into part definitions.

#include "exchange/collada/QxColladaImportSteps.h"

#include "exchange/collada/QxColladaNodeGraph.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "geometry/Qx3DPoint.h"

#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace {

// The match is exact and case sensitive, so "translate.x" or "translateX" does not count. The list
// covers the whole vector and its three single components in both spellings.
bool colladaIsTranslationTarget(const std::u16string& target) {
    return target == u"translate" || target == u"translation" || target == u"translate.X" ||
           target == u"translation.X" || target == u"translate.Y" || target == u"translation.Y" ||
           target == u"translate.Z" || target == u"translation.Z";
}

bool colladaIsRotateSid(const std::u16string& sid) {
    return sid == u"rotateX" || sid == u"rotateY" || sid == u"rotateZ" || sid == u"rotation_x" ||
           sid == u"rotation_y" || sid == u"rotation_z";
}

// One matching target is enough, and the answer holds for the node as a whole, not for a
// particular transform. colladaIsAnimatable therefore also looks at the sid of the translation.
bool colladaHasAnimatedTranslation(const QxColladaNode& node) {
    for (const std::u16string& target : node.animatedTargets)
        if (colladaIsTranslationTarget(target))
            return true;
    return false;
}

// A rotation with one of the known sids counts whether or not an animation targets it. A
// translation counts only when the caller has found an animated translation target on the node.
bool colladaIsAnimatable(const QxColladaTransform& transform, bool animatedTranslation) {
    if (transform.kind == 2 && colladaIsRotateSid(transform.sid))
        return true;
    if (transform.kind == 1 && animatedTranslation) {
        // Cuts the sid at its first dot, so "translate.X" gives "translate". Without a dot, find
        // returns npos and substr keeps the whole sid.
        const std::u16string base = transform.sid.substr(0, transform.sid.find(u'.'));
        return base == u"translate" || base == u"translation";
    }
    return false;
}

// The rest and world matrices of a node reached with `parent`.
void computeColladaNodeMatrices(QxColladaNode& node, const QxColladaMatrix4& parent) {
    // Both matrices come from one pass: the rest matrix is the product just before the first
    // animatable transform, the world matrix the product of all. For an unanimated translation,
    // then rotateZ, then a scale, the rest matrix holds the parent and the translation, and the
    // world matrix holds all three on top of the parent.
    const bool animatedTranslation = colladaHasAnimatedTranslation(node);
    QxColladaMatrix4 m = parent;
    bool restSet = false;
    for (const QxColladaTransform& transform : node.transforms) {
        // Tested before the transform is multiplied in, so the animatable transform itself stays
        // out of the rest matrix. Later animatable transforms no longer move it, because restSet
        // is already true.
        if (!restSet && colladaIsAnimatable(transform, animatedTranslation)) {
            node.restMatrix = m;
            restSet = true;
        }
        QxColladaMatrix4 t;
        transform.toMatrix(t);
        m.multiply(t);
    }
    // With nothing animatable, or no transforms at all, the rest matrix equals the world matrix.
    if (!restSet)
        node.restMatrix = m;
    node.worldMatrix = m;
}

Qx3DPoint colladaMappedPoint(const QxColladaMatrix4& m, double x, double y, double z,
                             const QxColladaParseContext& context) {
    // The matrix works in the coordinates of the file, so it comes first and the axis mapping of
    // the import second. The by-value parameters serve as working storage for both.
    m.transformPoint(x, y, z);
    colladaMapAxis(context, x, y, z);
    return {x, y, z};
}

// Makes a joint of kind 6 for a node: frame from the rest matrix, curves from
// the bound animations, parameters from the transforms.
void makeColladaJoint(QxColladaNode& node, QxGroupNode& group, QxColladaParseContext& context) {
    group.setKind(6);
    const Qx3DPoint origin = colladaMappedPoint(node.restMatrix, 0, 0, 0, context);
    group.position = origin;
    // Subtracting the mapped origin turns a mapped point into a direction by cancelling the
    // translation. If the rest matrix only moves by (5, 0, 0) and the axes stay as they are, (6,
    // 0, 0) - (5, 0, 0) gives (1, 0, 0).
    group.setJointAxis(colladaMappedPoint(node.restMatrix, 1, 0, 0, context) - origin);
    group.setJointReferenceDirection(colladaMappedPoint(node.restMatrix, 0, 0, 1, context) - origin);
    setColladaJointCurves(node, group);
    // Slots 0 to 2 hold the translation along x, y and z, slots 3 to 5 the rotation angles about
    // x, y and z in radians. A slot without a matching transform stays zero.
    double values[6] = {0, 0, 0, 0, 0, 0};
    if (colladaHasAnimatedTranslation(node))
        for (const QxColladaTransform& transform : node.transforms)
            if (transform.kind == 1 && transform.values.size() == 3)
                for (int k = 0; k < 3; ++k)
                    values[k] = transform.values[static_cast<std::size_t>(k)];
    for (const QxColladaTransform& transform : node.transforms) {
        if (transform.kind != 2 || transform.values.size() != 4 || !colladaIsRotateSid(transform.sid))
            continue;
        const double* v = transform.values.data();
        // Finds which coordinate axis the rotation turns about, comparing each component to within
        // 1e-6. The axis comes from the values, not from the letter in the sid.
        for (int axis = 0; axis < 3; ++axis) {
            bool along = true;
            for (int k = 0; k < 3; ++k)
                along = along && std::fabs(v[k] - (k == axis ? 1.0 : 0.0)) <= 1e-6;
            // The fourth value is an angle in degrees. A rotation of (0, 0, 1, 90) stores about
            // 1.5708 in values[5].
            if (along)
                values[3 + axis] = v[3] * 0.0174532925199433;
        }
    }
    group.setJointParameters(values);
    context.read->batch.figures.push_back(std::make_unique<QxJointFigure>(group));
    group.updateTransforms();
}

// The nodes an entry of the traversal was reached through, innermost first.
struct QxColladaPathLink {
    QxColladaNode* node;
    // Links are shared: all entries queued from one node point to the same chain, which lives as
    // long as an entry or a deeper link still holds it.
    std::shared_ptr<const QxColladaPathLink> up;
    // The group made for the node on this way (a node placed twice has two).
    QxGroupNode* group = nullptr;
};

// One entry of the traversal queue.
struct QxColladaQueueEntry {
    QxColladaNode* node;
    // The world matrix of the node this entry was reached from. It is kept per entry because a
    // node placed twice is reached with two different matrices.
    QxColladaMatrix4 parent;
    std::shared_ptr<const QxColladaPathLink> path;
};

// Compares nodes by address from the innermost link up to the root. A null link, as for a root
// entry, gives false.
bool colladaOnPath(const QxColladaPathLink* link, const QxColladaNode* node) {
    for (; link != nullptr; link = link->up.get())
        if (link->node == node)
            return true;
    return false;
}

// A node's own transforms, composed in their order.
QxColladaMatrix4 colladaLocalMatrix(const QxColladaNode& node) {
    // The parent is left out on purpose: a part is built relative to itself, and whatever refers
    // to it supplies the outer placement.
    QxColladaMatrix4 m;
    for (const QxColladaTransform& transform : node.transforms) {
        QxColladaMatrix4 t;
        transform.toMatrix(t);
        m.multiply(t);
    }
    return m;
}

// The block is shared, not copied, so many figures can show one block. The placement goes on the
// figure and leaves the block unchanged.
std::unique_ptr<QxPartFigure> makeColladaPartFigure(QxPart* block, const QxColladaMatrix4& placement) {
    auto reference = new QxPartReference(block);
    auto figure = std::make_unique<QxPartFigure>(reference);
    figure->transform(placement.toTMatrix());
    return figure;
}

} // namespace

// Counts the entries the traversal will take, without converting anything,
// and fails before any work when they pass the bound (nested instancing
// grows exponentially).
void checkColladaTraversalSize(QxColladaParseContext& context, bool makeBlock,
                               const std::function<void(const QxColladaNode&)>& visit) {
    // This walk must follow the same rules as the one in convertColladaNodeTree: the same roots,
    // the same path test and the same treatment of makeBlock. If one changes alone, the count no
    // longer predicts the real traversal.
    std::deque<std::pair<QxColladaNode*, std::shared_ptr<const QxColladaPathLink>>> queue;
    std::size_t entries = 0;
    for (const auto& node : context.sceneNodes)
        if (node->parent == nullptr) {
            queue.emplace_back(node.get(), nullptr);
            ++entries;
        }
    while (!queue.empty()) {
        auto [node, path] = std::move(queue.front());
        queue.pop_front();
        // Called once per entry, so a node placed twice is visited twice. An empty function is
        // allowed and only counts.
        if (visit)
            visit(*node);
        auto here = std::make_shared<const QxColladaPathLink>(QxColladaPathLink{node, path});
        const auto add = [&](QxColladaNode* next) {
            // The path test comes before the count, so a node that would repeat inside itself
            // neither costs an entry nor ends the import. Only the current path matters: the same
            // node may still appear on other branches.
            if (colladaOnPath(here.get(), next))
                return;
            // Exactly the maximum number of entries passes, and the next one throws. If A
            // instances B twice and B instances C twice, the count is 1 + 2 + 4 = 7, which shows
            // how quickly nesting grows.
            if (++entries > colladaMaxTraversalEntries)
                throwColladaError("instance_node: ノードの展開が多すぎます");
            queue.emplace_back(next, here);
        };
        // When instances become parts they are placed as single figures and not expanded, so only
        // child nodes add entries.
        if (!makeBlock)
            for (const std::u16string& url : node->instanceNodeUrls)
                if (QxColladaNode* placed = findColladaInstancedNode(context, url))
                    add(placed);
        for (QxColladaNode* child : node->children)
            add(child);
        if ((entries & 0xffff) == 0)
            context.checkCancel();
    }
}

QxColladaNode* findColladaInstancedNode(const QxColladaParseContext& context, const std::u16string& url) {
    // The node library is searched first, so an id present in both maps resolves to the library
    // node. A negative index means not found.
    if (const std::int64_t at = colladaFindId(context.libraryNodeMap, url); at >= 0)
        return context.libraryNodes[static_cast<std::size_t>(at)].get();
    if (const std::int64_t at = colladaFindId(context.sceneNodeMap, url); at >= 0)
        return context.sceneNodes[static_cast<std::size_t>(at)].get();
    return nullptr;
}

void convertColladaNodeTree(QxColladaParseContext& context) {
    // Controllers take the material bindings of the nodes that instance them.
    for (const auto& node : context.sceneNodes)
        for (const std::u16string& url : node->controllerUrls) {
            const std::int64_t at = colladaFindId(context.controllerMap, url);
            if (at >= 0)
                context.controllers[static_cast<std::size_t>(at)]->materialBindings =
                    node->materialBindings;
        }
    const bool makeBlock = context.read->options.dae.inputMakeBlock;
    checkColladaTraversalSize(context, makeBlock, {});
    // Instances of nodes the file does not define, and (as parts) of nodes
    // outside the node library, place nothing: said after the read.
    std::uint64_t unplaced = 0;
    // Counts each instance once where it is written, not once per placement, and includes library
    // nodes that no scene node ever reaches.
    for (const auto* list : {&context.sceneNodes, &context.libraryNodes})
        for (const auto& node : *list)
            for (const std::u16string& url : node->instanceNodeUrls)
                if (makeBlock ? colladaFindId(context.libraryNodeMap, url) < 0
                              : findColladaInstancedNode(context, url) == nullptr)
                    ++unplaced;
    if (unplaced != 0)
        context.read->batch.skipped.add("instance_node", unplaced);
    std::deque<QxColladaQueueEntry> queue;
    std::size_t entries = 0;
    for (const auto& node : context.sceneNodes)
        if (node->parent == nullptr) {
            // Roots start from a default matrix and with no path, so their groups are attached to
            // no parent.
            queue.push_back({node.get(), QxColladaMatrix4(), nullptr});
            ++entries;
        }
    const auto enqueue = [&](QxColladaNode* node, const QxColladaMatrix4& parent,
                             const std::shared_ptr<const QxColladaPathLink>& path) {
        if (++entries > colladaMaxTraversalEntries)
            throwColladaError("instance_node: ノードの展開が多すぎます");
        queue.push_back({node, parent, path});
    };
    while (!queue.empty()) {
        QxColladaQueueEntry entry = std::move(queue.front());
        queue.pop_front();
        QxColladaNode& s = *entry.node;
        context.checkCancel();
        // Must come before the joint, geometry, camera and light steps below, which read these
        // matrices. They are overwritten each time the node is placed again, so they are valid
        // only for the current entry.
        computeColladaNodeMatrices(s, entry.parent);
        auto group = std::make_unique<QxGroupNode>(s.name.empty() ? s.id : s.name, 0);
        QxGroupNode* g = group.get();
        context.read->batch.groups.push_back(std::move(group));
        // A node placed again replaces this pointer with its newest group. Parents are therefore
        // found through the group in the path link, which belongs to one placement.
        s.groupNode = g;
        if (s.isJoint)
            makeColladaJoint(s, *g, context);
        // Breadth first order guarantees that the parent's group already exists here, since the
        // parent's entry created it before queueing this one.
        if (entry.path != nullptr && entry.path->group != nullptr)
            entry.path->group->addChild(g);
        for (const std::u16string& url : s.controllerUrls) {
            const std::int64_t at = colladaFindId(context.controllerMap, url);
            if (at >= 0)
                s.geometryUrls.push_back(context.controllers[static_cast<std::size_t>(at)]->skinSource);
        }
        if (!s.geometryUrls.empty())
            convertColladaGeometry(s, s.worldMatrix, context, QxColladaGeometryMode::scene);
        if (!s.cameraUrls.empty())
            convertColladaCameras(s.worldMatrix, s, context);
        if (!s.lightUrls.empty())
            convertColladaLights(s.worldMatrix, s, context);
        // The link includes the node itself, so an instance of a node within itself is caught by
        // the path test, and it carries the group that the queued entries will join.
        auto here = std::make_shared<const QxColladaPathLink>(QxColladaPathLink{&s, entry.path, g});
        for (const std::u16string& url : s.instanceNodeUrls) {
            QxColladaNode* r = findColladaInstancedNode(context, url);
            if (r == nullptr)
                continue;
            if (!makeBlock) {
                // A node already on the way here would repeat for ever.
                if (!colladaOnPath(here.get(), r))
                    enqueue(r, s.worldMatrix, here);
            } else if (r->block != nullptr) { // library nodes only
                // The block was set by makeColladaLibraryParts, so in this mode the library parts
                // must be made before the tree is converted. A node whose part ended empty has a
                // null block and places nothing.
                std::unique_ptr<QxPartFigure> figure = makeColladaPartFigure(r->block, s.worldMatrix);
                // The group gets a plain pointer, and the next line hands ownership to the batch.
                // The order matters, because the unique_ptr is null after the move.
                g->addMember(figure.get(), true);
                context.read->batch.figures.push_back(std::move(figure));
            }
        }
        for (QxColladaNode* child : s.children)
            if (!colladaOnPath(here.get(), child))
                enqueue(child, s.worldMatrix, here);
    }
}

void makeColladaLibraryParts(QxColladaParseContext& context) {
    auto& nodes = context.libraryNodes;
    // blocks, owned, references, walk.kept and empty all use the index of the node in
    // libraryNodes. All blocks are created before any reference is resolved, so a node may refer
    // to one that comes later in the library.
    std::vector<std::unique_ptr<QxPart>> blocks(nodes.size());
    // Figures a block holds; the block owns them once set.
    std::vector<std::vector<std::unique_ptr<QxModelFigure>>> owned(nodes.size());
    std::unordered_map<const QxColladaNode*, std::size_t> indexOf;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        blocks[i] = std::make_unique<QxPart>();
        blocks[i]->name = nodes[i]->name;
        // This plain pointer stays valid when the unique_ptr is later moved into the batch,
        // because the part itself does not move.
        nodes[i]->block = blocks[i].get();
        indexOf.emplace(nodes[i].get(), i);
    }
    // The blocks each block's part figures refer to: its instanced nodes,
    // then its child nodes.
    std::vector<std::vector<std::size_t>> references(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        context.checkCancel();
        QxColladaNode& l = *nodes[i];
        if (!l.geometryUrls.empty())
            for (QxColladaConvertedFigure& converted :
                 convertColladaGeometry(l, colladaLocalMatrix(l), context, QxColladaGeometryMode::part))
                owned[i].push_back(std::move(converted.owned));
        for (const std::u16string& url : l.instanceNodeUrls) {
            const std::int64_t at = colladaFindId(context.libraryNodeMap, url);
            if (at >= 0)
                references[i].push_back(static_cast<std::size_t>(at));
        }
        // Children are matched by address, and a child that is not itself in the library list adds
        // no reference.
        for (QxColladaNode* child : l.children)
            if (const auto found = indexOf.find(child); found != indexOf.end())
                references[i].push_back(found->second);
    }
    // References that would close a cycle of blocks, or nest blocks deeper
    // than drawing and measuring a part may recurse, are not made; the walk
    // orders the blocks so that each follows those it refers to.
    const QxColladaNodeWalk walk = walkColladaNodeGraph(references, maxColladaPartNesting, context);
    if (walk.cut != 0 && context.read != nullptr)
        context.read->batch.skipped.add("instance_node", walk.cut);
    // Blocks that end empty take their references with them.
    std::vector<bool> empty(nodes.size(), true);
    // The order puts referred blocks first, so their empty flags are final when read here. If A
    // refers to B, B to C, and only C has geometry, C is marked as filled first, then B, then A.
    // Without any geometry all three stay empty.
    for (const std::size_t i : walk.order) {
        bool hasContent = !owned[i].empty();
        for (std::size_t k = 0; k < references[i].size() && !hasContent; ++k)
            hasContent = walk.kept[i][k] && !empty[references[i][k]];
        empty[i] = !hasContent;
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (empty[i]) {
            // The empty part is destroyed with the local vector when this function returns, so the
            // node must not keep pointing to it.
            nodes[i]->block = nullptr;
            continue;
        }
        // The node's own transforms apply to the parts it refers to just as they did to its
        // geometry. With a translation of (1, 0, 0) here and (0, 2, 0) on a child, the child's
        // block holds its mesh moved by (0, 2, 0), and the figure adds (1, 0, 0), giving (1, 2,
        // 0).
        const QxColladaMatrix4 m = colladaLocalMatrix(*nodes[i]);
        for (std::size_t k = 0; k < references[i].size(); ++k)
            if (walk.kept[i][k] && !empty[references[i][k]])
                owned[i].push_back(makeColladaPartFigure(blocks[references[i][k]].get(), m));
        std::vector<QxModelFigure*> figures;
        for (auto& figure : owned[i])
            figures.push_back(figure.release());
        blocks[i]->setFigures(figures, true);
    }
    // Boxes bottom up: a block after the blocks its part figures show.
    for (const std::size_t i : walk.order) {
        if (empty[i])
            continue;
        context.checkCancel();
        // The cast picks out the part figures; other shapes give null and are passed over. Each
        // reference refreshes its box from an already measured block before this block measures
        // itself.
        for (QxModelFigure* figure : blocks[i]->figures)
            if (auto* reference = dynamic_cast<QxPartReference*>(figure->getShape()))
                reference->updateBoundingBox();
        blocks[i]->updateBoundingBox();
    }
    // Handed over last, in library order, because the passes above still reach the parts through
    // blocks.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (!empty[i])
            context.read->batch.parts.push_back(std::move(blocks[i]));
}
