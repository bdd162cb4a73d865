// The readers of nodes, material bindings, cameras, lights, animation clips,
// visual scenes and the scene element.

#include "exchange/collada/QxColladaParseContext.h"
#include "exchange/collada/QxColladaParsers.h"

#include "exchange/common/QxExchangeNumbers.h"

#include <tinyxml.h>

namespace {

// The numbers of a transform text, when there are exactly `count`.
bool colladaExactNumbers(const TiXmlNode* element, std::size_t count, std::vector<double>& out) {
    std::vector<std::string_view> pieces;
    splitAtBlanksUtf8(colladaElementTextUtf8(element), pieces);
    // Too few or too many numbers reject the element as a whole, and out is left untouched.
    if (pieces.size() != count)
        return false;
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = parseExchangeDouble(pieces[i]);
    return true;
}

// Adds symbol-to-material pairs to the caller's map. A node passes the same map for each of its
// geometry and controller instances, so their bindings are merged.
void parseColladaBindMaterial(const TiXmlNode* bind, std::map<std::u16string, std::u16string>& bindings,
                              QxColladaParseContext& context) {
    for (const TiXmlNode* t = bind->FirstChild(); t != nullptr; t = t->NextSibling()) {
        if (!isColladaElement(t, "technique_common")) {
            context.recordUnhandledElement(t);
            continue;
        }
        for (const TiXmlNode* m = t->FirstChild(); m != nullptr; m = m->NextSibling()) {
            context.checkCancel();
            if (!isColladaElement(m, "instance_material")) {
                context.recordUnhandledElement(m);
                continue;
            }
            const std::u16string symbol = colladaAttribute(m, "symbol");
            std::u16string target = colladaAttribute(m, "target");
            if (!symbol.empty() && !target.empty()) {
                // Drops the leading character of the reference, turning "#Mat1" into "Mat1". A
                // target of one character is kept as it is, so the result is never empty.
                if (target.size() > 1)
                    target = target.substr(1);
                // emplace does not replace an existing key, so the first binding of a symbol wins
                // over later ones in the same node.
                bindings.emplace(symbol, target);
            }
            // Vertex input bindings are accepted without being stored; this loop just records tags
            // outside the known two.
            for (const TiXmlNode* c = m->FirstChild(); c != nullptr; c = c->NextSibling())
                if (!isColladaElement(c, "bind_vertex_input") && !isColladaElement(c, "bind"))
                    context.recordUnhandledElement(c);
        }
    }
}

// Reads a node and its descendants without recursion (the file's depth was
// bounded before parsing, but a deep tree needs no deep stack here).
void parseColladaNodeTree(const TiXmlNode* top, bool library, QxColladaParseContext& context) {
    // Library nodes and scene nodes live in separate lists with separate id maps. The map and the
    // list must be chosen together, as the map's indexes refer to that list.
    QxColladaIdMap& map = library ? context.libraryNodeMap : context.sceneNodeMap;
    auto& nodes = library ? context.libraryNodes : context.sceneNodes;
    // An element still to be read, together with the finished record of its parent; the parent is
    // null for the top node.
    struct Pending {
        const TiXmlNode* element;
        QxColladaNode* parent;
    };
    // A node is pushed only while its parent is being read, so the parent's record already exists
    // when the child is popped. The resulting order is parent first, then each child with its
    // whole subtree.
    std::vector<Pending> stack{{top, nullptr}};
    while (!stack.empty()) {
        const Pending pending = stack.back();
        stack.pop_back();
        const TiXmlNode* element = pending.element;
        auto owned = std::make_unique<QxColladaNode>();
        // The raw pointer stays usable after owned is moved into the list, because the node itself
        // remains on the heap. Growth of the list therefore doesn't break parent and child links.
        QxColladaNode* node = owned.get();
        node->id = colladaAttribute(element, "id");
        node->name = colladaAttribute(element, "name");
        node->sid = colladaAttribute(element, "sid");
        // Any other type, or none, makes it an ordinary node.
        node->isJoint = colladaAttribute(element, "type") == u"JOINT";
        if (pending.parent != nullptr) {
            node->parent = pending.parent;
            // Links to children don't own them; the list in the context does. Siblings are popped
            // in document order, so children ends up in that order as well.
            pending.parent->children.push_back(node);
        }
        // Taken before the push_back, so the size equals this node's own index.
        colladaRegisterId(map, node->id, nodes.size());
        nodes.push_back(std::move(owned));
        // Child nodes are set aside until the element has been read through, so that they can be
        // pushed in reverse. For children A and B, B is pushed first and A is popped first.
        std::vector<const TiXmlNode*> childNodes;
        for (const TiXmlNode* c = element->FirstChild(); c != nullptr; c = c->NextSibling()) {
            // Declared inside the loop because its contents are moved into the node, and the next
            // transform needs a fresh vector.
            std::vector<double> values;
            if (isColladaElement(c, "node")) {
                childNodes.push_back(c);
            } else if (isColladaElement(c, "instance_geometry")) {
                // Only the reference is noted. The geometry isn't looked up here, so this reader
                // doesn't depend on whether geometries have been read. The controller, light,
                // camera and node instances below work the same way.
                node->geometryUrls.push_back(colladaStripFirst(colladaAttribute(c, "url")));
                for (const TiXmlNode* b = c->FirstChild(); b != nullptr; b = b->NextSibling())
                    if (isColladaElement(b, "bind_material"))
                        parseColladaBindMaterial(b, node->materialBindings, context);
                    else
                        context.recordUnhandledElement(b);
            } else if (isColladaElement(c, "instance_controller")) {
                node->controllerUrls.push_back(colladaStripFirst(colladaAttribute(c, "url")));
                // A skeleton child is passed over without being stored or recorded as unhandled.
                for (const TiXmlNode* b = c->FirstChild(); b != nullptr; b = b->NextSibling())
                    if (isColladaElement(b, "bind_material"))
                        parseColladaBindMaterial(b, node->materialBindings, context);
                    else if (!isColladaElement(b, "skeleton"))
                        context.recordUnhandledElement(b);
            } else if (isColladaElement(c, "instance_light")) {
                node->lightUrls.push_back(colladaStripFirst(colladaAttribute(c, "url")));
            } else if (isColladaElement(c, "instance_camera")) {
                node->cameraUrls.push_back(colladaStripFirst(colladaAttribute(c, "url")));
            } else if (isColladaElement(c, "instance_node")) {
                node->instanceNodeUrls.push_back(colladaStripFirst(colladaAttribute(c, "url")));
            } else if (isColladaElement(c, "matrix") || isColladaElement(c, "translate") ||
                       isColladaElement(c, "rotate") || isColladaElement(c, "scale")) {
                const std::string_view name = c->Value();
                // The kind numbers are 0 matrix, 1 translate, 2 rotate and 3 scale. The enclosing
                // test admits only these four names, so the final case can be nothing but scale.
                const std::uint8_t kind = name == "matrix" ? 0 : name == "translate" ? 1
                                                             : name == "rotate"      ? 2
                                                                                     : 3;
                // A matrix has 16 numbers, a rotation 4 (an axis and an angle), a translation or
                // scale 3.
                const std::size_t count = kind == 0 ? 16 : kind == 2 ? 4 : 3;
                // Transforms are appended in document order, which matters because they don't
                // commute. One with the wrong count of numbers is left out, and the others keep
                // their relative order.
                if (colladaExactNumbers(c, count, values))
                    node->transforms.push_back({kind, colladaAttribute(c, "sid"), std::move(values)});
            } else if (isColladaElement(c, "lookat")) {
                // The nine numbers are eye point, target point and up vector. They are held apart
                // from the transforms list, and a later valid lookat replaces an earlier one.
                if (colladaExactNumbers(c, 9, values))
                    node->lookAt = std::move(values);
            } else {
                context.recordUnhandledElement(c);
            }
        }
        // Children in document order: the last pushed is read first.
        for (auto it = childNodes.rbegin(); it != childNodes.rend(); ++it)
            stack.push_back({*it, node});
    }
}

} // namespace

// Reads each top-level node of the library as a tree of its own. These nodes are stored apart from
// those of the visual scene, which refers to them through instance_node urls.
void parseColladaLibraryNodes(const TiXmlNode* element, QxColladaParseContext& context) {
    for (const TiXmlNode* c = element->FirstChild(); c != nullptr; c = c->NextSibling()) {
        if (isColladaElement(c, "node"))
            parseColladaNodeTree(c, true, context);
        else
            context.recordUnhandledElement(c);
    }
}

// Makes one record per camera element, even when its optics hold nothing readable; the fields not
// found then keep the record's defaults.
void parseColladaCameras(const TiXmlNode* element, QxColladaParseContext& context) {
    for (const TiXmlNode* camera = element->FirstChild(); camera != nullptr;
         camera = camera->NextSibling()) {
        context.checkCancel();
        if (!isColladaElement(camera, "camera")) {
            context.recordUnhandledElement(camera);
            continue;
        }
        auto record = std::make_unique<QxColladaCamera>();
        record->id = colladaAttribute(camera, "id");
        const std::u16string name = colladaAttribute(camera, "name");
        // An unnamed camera goes by its id. Lights, read below, have no such fallback.
        record->name = name.empty() ? record->id : name;
        record->isPerspective = true;
        for (const TiXmlNode* optics = camera->FirstChild(); optics != nullptr;
             optics = optics->NextSibling()) {
            if (!isColladaElement(optics, "optics")) {
                context.recordUnhandledElement(optics);
                continue;
            }
            for (const TiXmlNode* t = optics->FirstChild(); t != nullptr; t = t->NextSibling()) {
                if (!isColladaElement(t, "technique_common")) {
                    context.recordUnhandledElement(t);
                    continue;
                }
                for (const TiXmlNode* p = t->FirstChild(); p != nullptr; p = p->NextSibling()) {
                    // Only perspective optics supply values. Another projection is recorded as
                    // unhandled and its children are not visited.
                    if (!isColladaElement(p, "perspective")) {
                        context.recordUnhandledElement(p);
                        continue;
                    }
                    for (const TiXmlNode* v = p->FirstChild(); v != nullptr; v = v->NextSibling()) {
                        // Parsed before the tag is known, so it also runs for aspect_ratio and
                        // unknown children, whose value is then dropped.
                        const double value = parseExchangeDouble(colladaElementText(v));
                        if (isColladaElement(v, "xfov"))
                            record->xfov = value;
                        else if (isColladaElement(v, "yfov"))
                            record->yfov = value;
                        else if (isColladaElement(v, "znear"))
                            record->znear = value;
                        else if (isColladaElement(v, "zfar"))
                            record->zfar = value;
                        else if (!isColladaElement(v, "aspect_ratio"))
                            context.recordUnhandledElement(v);
                    }
                }
            }
        }
        // Registered before the push_back so that the index points at this camera.
        colladaRegisterId(context.cameraMap, record->id, context.cameras.size());
        context.cameras.push_back(std::move(record));
    }
}

// Gathers a light's settings as text from the common and the extra techniques, and converts them
// once the whole element has been walked.
void parseColladaLights(const TiXmlNode* element, QxColladaParseContext& context) {
    for (const TiXmlNode* light = element->FirstChild(); light != nullptr;
         light = light->NextSibling()) {
        context.checkCancel();
        if (!isColladaElement(light, "light")) {
            context.recordUnhandledElement(light);
            continue;
        }
        auto record = std::make_unique<QxColladaLight>();
        record->id = colladaAttribute(light, "id");
        record->name = colladaAttribute(light, "name");
        // Empty means the setting was absent. That keeps a missing attenuation apart from one
        // written as 0.
        std::u16string colour, constant, linear, quadratic, intensity;
        for (const TiXmlNode* c = light->FirstChild(); c != nullptr; c = c->NextSibling()) {
            if (isColladaElement(c, "technique_common")) {
                for (const TiXmlNode* k = c->FirstChild(); k != nullptr; k = k->NextSibling()) {
                    // Kinds are 0 point, 1 directional and 2 ambient. Another light type, such as
                    // spot, is recorded and its children are skipped, so the kind stays as it was
                    // and no colour is taken from it.
                    if (isColladaElement(k, "point"))
                        record->kind = 0;
                    else if (isColladaElement(k, "directional"))
                        record->kind = 1;
                    else if (isColladaElement(k, "ambient"))
                        record->kind = 2;
                    else {
                        context.recordUnhandledElement(k);
                        continue;
                    }
                    for (const TiXmlNode* v = k->FirstChild(); v != nullptr; v = v->NextSibling()) {
                        if (isColladaElement(v, "color"))
                            colour = colladaElementText(v);
                        else if (isColladaElement(v, "constant_attenuation"))
                            constant = colladaElementText(v);
                        else if (isColladaElement(v, "linear_attenuation"))
                            linear = colladaElementText(v);
                        else if (isColladaElement(v, "quadratic_attenuation"))
                            quadratic = colladaElementText(v);
                        else
                            context.recordUnhandledElement(v);
                    }
                }
            } else if (isColladaElement(c, "technique")) {
                // Intensity comes from technique, outside the common part, and the profile
                // attribute isn't looked at. If several techniques give one, the last is used.
                for (const TiXmlNode* v = c->FirstChild(); v != nullptr; v = v->NextSibling()) {
                    if (isColladaElement(v, "intensity"))
                        intensity = colladaElementText(v);
                    else
                        context.recordUnhandledElement(v);
                }
            } else {
                context.recordUnhandledElement(c);
            }
        }
        // Setters run only for texts that were found, so the defaults of QxColladaLight survive
        // otherwise. The colour stays in floats here; no byte conversion takes place.
        if (!colour.empty())
            parseColorTriple(colour, record->r, record->g, record->b);
        if (!constant.empty())
            record->constantAttenuation = static_cast<float>(parseExchangeDouble(constant));
        if (!linear.empty())
            record->linearAttenuation = static_cast<float>(parseExchangeDouble(linear));
        if (!quadratic.empty())
            record->quadraticAttenuation = static_cast<float>(parseExchangeDouble(quadratic));
        if (!intensity.empty())
            record->intensity = static_cast<float>(parseExchangeDouble(intensity));
        // The light is stored even without an id, and the index is taken before the list grows.
        colladaRegisterId(context.lightMap, record->id, context.lights.size());
        context.lights.push_back(std::move(record));
    }
}

// Turns each animation_clip into a record with its time range and the animations it refers to.
void parseColladaAnimationClips(const TiXmlNode* element, QxColladaParseContext& context) {
    for (const TiXmlNode* clip = element->FirstChild(); clip != nullptr;
         clip = clip->NextSibling()) {
        context.checkCancel();
        if (!isColladaElement(clip, "animation_clip")) {
            context.recordUnhandledElement(clip);
            continue;
        }
        auto record = std::make_unique<QxColladaAnimationClip>();
        record->id = colladaAttribute(clip, "id");
        // A missing attribute isn't treated separately: whatever colladaAttribute returns for it
        // goes straight to the number parser, for end as well.
        record->start = parseExchangeDouble(colladaAttribute(clip, "start"));
        record->end = parseExchangeDouble(colladaAttribute(clip, "end"));
        for (const TiXmlNode* c = clip->FirstChild(); c != nullptr; c = c->NextSibling()) {
            // The clip keeps references in document order and doesn't look the animations up, so
            // they need not have been read yet.
            if (isColladaElement(c, "instance_animation"))
                record->animationIds.push_back(colladaStripFirst(colladaAttribute(c, "url")));
            else
                context.recordUnhandledElement(c);
        }
        // A clip without an id is discarded. The test comes after the child loop, so unknown
        // children of such a clip are still recorded.
        if (!record->id.empty())
            context.animationClips.push_back(std::move(record));
    }
}

// Reads the node trees of the visual scenes into context.sceneNodes. If there are several scenes,
// their nodes share that one list and its id map.
void parseColladaVisualScenes(const TiXmlNode* element, QxColladaParseContext& context) {
    for (const TiXmlNode* scene = element->FirstChild(); scene != nullptr;
         scene = scene->NextSibling()) {
        context.checkCancel();
        if (!isColladaElement(scene, "visual_scene")) {
            context.recordUnhandledElement(scene);
            continue;
        }
        // Each visual_scene overwrites id and name, so after the loop they belong to the last one.
        context.visualSceneId = colladaAttribute(scene, "id");
        context.visualSceneName = colladaAttribute(scene, "name");
        for (const TiXmlNode* c = scene->FirstChild(); c != nullptr; c = c->NextSibling()) {
            // Passing false selects the scene lists rather than the library lists. Each top-level
            // node starts its own tree with a null parent.
            if (isColladaElement(c, "node"))
                parseColladaNodeTree(c, false, context);
            else
                context.recordUnhandledElement(c);
        }
    }
}

// Notes which visual scene the file refers to. The url is stored whole, unlike the node references
// above, which go through colladaStripFirst, so whoever compares it with visualSceneId must allow
// for that.
void parseColladaScene(const TiXmlNode* element, QxColladaParseContext& context) {
    for (const TiXmlNode* c = element->FirstChild(); c != nullptr; c = c->NextSibling()) {
        context.checkCancel();
        if (isColladaElement(c, "instance_visual_scene"))
            context.sceneUrl = colladaAttribute(c, "url");
        else if (!isColladaElement(c, "instance_physics_scene"))
            context.recordUnhandledElement(c);
    }
}
