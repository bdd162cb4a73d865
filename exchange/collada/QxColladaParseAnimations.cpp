// The readers of "library_animations" (one set of (time, value) curves per
// animation) and "library_controllers" (skins).

#include "exchange/collada/QxColladaParseContext.h"
#include "exchange/collada/QxColladaParsers.h"

#include "exchange/common/QxExchangeNumbers.h"
#include "geometry/QxUtf8Text.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxCurveJoining.h"

#include <tinyxml.h>

namespace {

using QxColladaTextTuples = std::vector<std::vector<std::u16string>>;

// Collects what one animation element holds until it can be judged as a whole. The sources and
// their widths share the index that sourceIds gives, while the times, outputs and tangents have
// one entry per key. Sources fill the first group, a sampler picks from it to fill the second, and
// a channel supplies the target.
struct QxColladaAnimationRead {
    QxColladaIdMap sourceIds;
    // Views into the document's text, read as numbers when a sampler uses them.
    std::vector<QxColladaTextSourceView> sources;
    // The number of parameters each source declares, which can differ from the width of its
    // tuples.
    std::vector<std::size_t> widths;
    // Kept apart from the other sources because they are names, not numbers; no sampler input is
    // needed to connect them.
    std::vector<std::u16string> interpolations;
    std::vector<double> times;
    std::vector<std::vector<double>> outputs, inTangents, outTangents;
    // Declared widths, not measured ones: a row may be shorter, and colladaAnimationAcceptable
    // compares the two before a curve is built.
    std::size_t outputWidth = 0, inWidth = 0, outWidth = 0;
    std::u16string target;
};

// Converts each tuple to numbers, taking the smaller of the declared and the real width. A
// declared width of 3 over tuples of 4 gives rows of 3; over tuples of 2 it gives rows of 2, which
// are refused later as too short.
void colladaTupleValues(const QxColladaTextSourceView& source, std::size_t width,
                        std::vector<std::vector<double>>& out) {
    const std::size_t tuples = source.tupleCount();
    out.resize(tuples);
    for (std::size_t t = 0; t < tuples; ++t) {
        std::vector<double>& values = out[t];
        values.resize(std::min(width, source.width));
        for (std::size_t k = 0; k < values.size(); ++k)
            values[k] = parseExchangeDouble(source.at(t, k));
    }
}

void readColladaSampler(const TiXmlNode* sampler, QxColladaParseContext& context,
                        QxColladaAnimationRead& read) {
    for (const TiXmlNode* input = sampler->FirstChild(); input != nullptr;
         input = input->NextSibling()) {
        if (!isColladaElement(input, "input")) {
            context.recordUnhandledElement(input);
            continue;
        }
        const std::u16string semantic = colladaAttribute(input, "semantic");
        // The reference loses its first character, the # of a local url, before the lookup. Only
        // sources read earlier are known, so a sampler has to come after them.
        const std::int64_t at =
            colladaFindId(read.sourceIds, colladaStripFirst(colladaAttribute(input, "source")));
        if (at < 0)
            continue;
        const QxColladaTextSourceView& tuples = read.sources[static_cast<std::size_t>(at)];
        const std::size_t width = read.widths[static_cast<std::size_t>(at)];
        if (semantic == u"INPUT") {
            read.times.resize(tuples.tupleCount());
            // A source of width 0 has no text to read. Its times all become 0, which the test for
            // rising times then refuses.
            for (std::size_t t = 0; t < read.times.size(); ++t)
                read.times[t] = tuples.width == 0 ? 0.0 : parseExchangeDouble(tuples.at(t, 0));
        } else if (semantic == u"OUTPUT") {
            colladaTupleValues(tuples, width, read.outputs);
            read.outputWidth = width;
        } else if (semantic == u"IN_TANGENT") {
            colladaTupleValues(tuples, width, read.inTangents);
            read.inWidth = width;
        } else if (semantic == u"OUT_TANGENT") {
            colladaTupleValues(tuples, width, read.outTangents);
            read.outWidth = width;
        }
    }
}

// Decides whether the curves can be built, and thereby guards the indexing in
// colladaComponentCurve, which does not check its row lengths. A refused animation is dropped as a
// whole.
bool colladaAnimationAcceptable(const std::u16string& id, const QxColladaAnimationRead& read,
                                bool allLinear) {
    const std::size_t keys = read.times.size();
    // A curve needs at least one segment, hence two keys, and one output row per key.
    if (id.empty() || read.target.empty() || keys < 2 || read.outputs.size() != keys)
        return false;
    for (const auto& output : read.outputs)
        if (output.size() < read.outputWidth)
            return false;
    // Tangents matter only if some segment may not be linear. Their width is either twice the
    // output width, for (time, value) pairs, or equal to it, for one number per component: outputs
    // of width 3 go with tangents of width 6 or 3.
    if (!allLinear) {
        if (read.inTangents.size() != keys || read.outTangents.size() != keys ||
            read.inWidth != read.outWidth ||
            (read.inWidth != 2 * read.outputWidth && read.inWidth != read.outputWidth))
            return false;
        for (std::size_t j = 0; j < keys; ++j)
            if (read.inTangents[j].size() < read.inWidth || read.outTangents[j].size() < read.outWidth)
                return false;
    }
    for (std::size_t j = 1; j < keys; ++j)
        if (!(read.times[j] > read.times[j - 1]))
            return false;
    return true;
}

// One component's curve: a cubic Bezier piece per segment, joined.
std::unique_ptr<QxBSplineCurve> colladaComponentCurve(const QxColladaAnimationRead& read,
                                                      std::size_t c, bool allLinear) {
    const std::size_t keys = read.times.size();
    std::vector<QxBSplineCurve> pieces;
    for (std::size_t j = 0; j + 1 < keys; ++j) {
        const double t0 = read.times[j], t1 = read.times[j + 1];
        const double v0 = read.outputs[j][c], v1 = read.outputs[j + 1][c];
        const std::u16string linear = u"LINEAR";
        // When all segments count as linear the list of names may be shorter than the keys, so it
        // is not indexed at all.
        const std::u16string& name = allLinear ? linear : read.interpolations[j];
        Qx3DVector p1, p2;
        if (name == u"LINEAR") {
            // Control points at the thirds of the chord make the cubic a straight line run at even
            // speed. From (0, 0) to (3, 6) they are (1, 2) and (2, 4).
            p1 = Qx3DVector((2 * t0 + t1) / 3, (2 * v0 + v1) / 3, 1.0);
            p2 = Qx3DVector((t0 + 2 * t1) / 3, (v0 + 2 * v1) / 3, 1.0);
        } else if (name == u"BEZIER" && read.inWidth == 2 * read.outputWidth) {
            // Each component has a (time, value) pair, so component 1 reads elements 2 and 3. The
            // pairs are used as control points directly: the segment leaves by the out tangent of
            // its first key and arrives by the in tangent of its second.
            p1 = Qx3DVector(read.outTangents[j][2 * c], read.outTangents[j][2 * c + 1], 1.0);
            p2 = Qx3DVector(read.inTangents[j + 1][2 * c], read.inTangents[j + 1][2 * c + 1], 1.0);
        } else if (name == u"BEZIER") {
            // Here a tangent is only a value offset, and the control points sit at the thirds of
            // the time span. With v0 = 1, v1 = 4 and both tangents 0.5, their values are 1.5 and
            // 3.5.
            p1 = Qx3DVector((2 * t0 + t1) / 3, v0 + read.outTangents[j][c], 1.0);
            p2 = Qx3DVector((t0 + 2 * t1) / 3, v1 - read.inTangents[j + 1][c], 1.0);
        } else {
            continue; // no piece: a gap unless at either end
        }
        // Four equal knots at each end make the cubic start and end exactly on the two keys, so
        // the pieces of neighbouring segments meet at their shared key.
        QxBSplineCurve piece({t0, t0, t0, t0, t1, t1, t1, t1},
                             {Qx3DVector(t0, v0, 1.0), p1, p2, Qx3DVector(t1, v1, 1.0)}, 3, false);
        // A degree of 0 counts as a failed curve, and the null result makes the caller drop the
        // animation.
        if (piece.getDegree() == 0)
            return nullptr;
        pieces.push_back(std::move(piece));
    }
    // Reached when no segment is named LINEAR or BEZIER.
    if (pieces.empty())
        return nullptr;
    auto joined = std::make_unique<QxBSplineCurve>();
    if (pieces.size() == 1) {
        *joined = pieces.front();
        return joined;
    }
    if (!joinPlanarCurves(pieces, *joined) || joined->getDegree() == 0)
        return nullptr;
    return joined;
}

// Reads the children in file order, then checks the result and builds one curve per output
// component. Nothing reaches the context until all curves exist, so a failure at any point leaves
// no partial record behind.
void readColladaAnimation(const TiXmlNode* animation, QxColladaParseContext& context) {
    QxColladaAnimationRead read;
    const std::u16string id = colladaAttribute(animation, "id");
    for (const TiXmlNode* c = animation->FirstChild(); c != nullptr; c = c->NextSibling()) {
        if (isColladaElement(c, "source")) {
            std::u16string sourceId;
            std::vector<std::u16string> params;
            QxColladaTextSourceView tuples;
            if (!parseColladaTextSourceView(c, context, sourceId, params, tuples))
                continue;
            // The first parameter name alone decides whether a source holds interpolation names.
            if (!params.empty() && params.front() == u"INTERPOLATION") {
                read.interpolations.resize(tuples.tupleCount());
                for (std::size_t t = 0; t < read.interpolations.size(); ++t)
                    read.interpolations[t] = tuples.width == 0 ? std::u16string() : decodeUtf8(tuples.at(t, 0));
            } else {
                // The id is registered with the index the source is about to get, so this has to
                // come before the push.
                colladaRegisterId(read.sourceIds, sourceId, read.sources.size());
                read.sources.push_back(std::move(tuples));
                read.widths.push_back(params.size());
            }
        } else if (isColladaElement(c, "sampler")) {
            readColladaSampler(c, context, read);
        } else if (isColladaElement(c, "channel")) {
            read.target = colladaAttribute(c, "target");
        } else {
            context.recordUnhandledElement(c);
        }
    }
    // Names count only when there is one per key; with none or a different number, every segment
    // is taken as linear. False therefore guarantees that colladaComponentCurve can index the
    // names by key.
    bool allLinear = true;
    if (read.interpolations.size() == read.times.size())
        for (const std::u16string& name : read.interpolations)
            if (name != u"LINEAR")
                allLinear = false;
    if (!colladaAnimationAcceptable(id, read, allLinear))
        return;
    auto record = std::make_unique<QxColladaAnimation>();
    record->id = id;
    record->target = read.target;
    try {
        for (std::size_t c = 0; c < read.outputWidth; ++c) {
            std::unique_ptr<QxBSplineCurve> curve = colladaComponentCurve(read, c, allLinear);
            if (curve == nullptr)
                return; // the animation is dropped
            record->curves.push_back(std::move(curve));
        }
    } catch (const std::exception&) {
        return;
    }
    colladaRegisterId(context.animationMap, record->id, context.animations.size());
    context.animations.push_back(std::move(record));
}

} // namespace

// Reads the direct animation children. One nested inside another animation is not descended into:
// readColladaAnimation records it as unhandled.
void parseColladaAnimations(const TiXmlNode* element, QxColladaParseContext& context) {
    for (const TiXmlNode* c = element->FirstChild(); c != nullptr; c = c->NextSibling()) {
        context.checkCancel();
        if (isColladaElement(c, "animation"))
            readColladaAnimation(c, context);
        else
            context.recordUnhandledElement(c);
    }
}

namespace {

// Splits the flat index list v into one joint list and one weight list per vertex. The weights are
// looked up among the sources read so far, so their source has to precede this element. The
// indices are stored without a range check, which colladaInfluenceUsable makes on each use.
void readColladaVertexWeights(const TiXmlNode* element, const std::map<std::u16string, QxColladaTextTuples>& sources,
                              QxColladaController& controller, QxColladaParseContext& context) {
    const std::int64_t count = colladaParseCount(colladaAttribute(element, "count"));
    // No influences are stored for a count of 0, so the bind pose leaves a geometry that has
    // vertices unchanged.
    if (count == 0)
        return;
    if (count < 0)
        throwColladaError("vertex_weights: count が負の値です");
    std::vector<std::int32_t> vcount, v;
    for (const TiXmlNode* c = element->FirstChild(); c != nullptr; c = c->NextSibling()) {
        if (isColladaElement(c, "input")) {
            if (colladaAttribute(c, "semantic") == u"WEIGHT") {
                const auto it = sources.find(colladaStripFirst(colladaAttribute(c, "source")));
                if (it != sources.end()) {
                    controller.weights.clear();
                    for (const auto& tuple : it->second)
                        controller.weights.push_back(tuple.empty() ? 0.0 : parseExchangeDouble(tuple[0]));
                }
            }
        } else if (isColladaElement(c, "vcount")) {
            parseColladaIndexList(colladaElementTextUtf8(c), vcount);
        } else if (isColladaElement(c, "v")) {
            parseColladaIndexList(colladaElementTextUtf8(c), v);
        } else {
            context.recordUnhandledElement(c);
        }
    }
    if (vcount.size() != static_cast<std::uint64_t>(count))
        throwColladaError("vertex_weights: vcount の数が count と異なります");
    // Summed in 64 bits, so that many large 32-bit counts do not overflow.
    std::int64_t total = 0;
    for (const std::int32_t n : vcount) {
        if (n < 0)
            throwColladaError("vertex_weights: vcount に負の値があります");
        total += n;
    }
    // Each influence takes two numbers, so vcount {2, 1} needs exactly 6 in v. The loop below
    // reads v without further checks and depends on this.
    if (colladaCheckedProduct(total, 2) != static_cast<std::int64_t>(v.size()))
        throwColladaError("vertex_weights: v の長さが vcount と合いません");
    controller.influenceCounts = vcount;
    // Runs on through v from vertex to vertex. With vcount {2, 1} and v {0, 0, 1, 1, 0, 2}, the
    // first vertex gets joints {0, 1} with weight indices {0, 1}, and the second joint 0 with
    // weight index 2.
    std::size_t at = 0;
    for (const std::int32_t n : vcount) {
        std::vector<std::int32_t> joints(static_cast<std::size_t>(n)), weights(static_cast<std::size_t>(n));
        for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k, at += 2) {
            joints[k] = v[at];
            weights[k] = v[at + 1];
        }
        controller.influenceJoints.push_back(std::move(joints));
        controller.influenceWeights.push_back(std::move(weights));
    }
}

// Fills the controller from one skin element. The sources live only during this call and are found
// by id, so the joints and vertex_weights elements can use just those that stand before them.
void readColladaSkin(const TiXmlNode* skin, QxColladaController& controller,
                     QxColladaParseContext& context) {
    controller.skinSource = colladaStripFirst(colladaAttribute(skin, "source"));
    std::map<std::u16string, QxColladaTextTuples> sources;
    for (const TiXmlNode* c = skin->FirstChild(); c != nullptr; c = c->NextSibling()) {
        if (isColladaElement(c, "bind_shape_matrix")) {
            std::vector<std::string_view> pieces;
            splitAtBlanksUtf8(colladaElementTextUtf8(c), pieces);
            // The matrix is replaced only by exactly 16 numbers, taken row by row; with any other
            // number it stays as it was.
            if (pieces.size() == 16)
                for (std::size_t i = 0; i < 16; ++i)
                    controller.bindShapeMatrix.m[i] = parseExchangeDouble(pieces[i]);
        } else if (isColladaElement(c, "source")) {
            std::u16string id;
            std::vector<std::u16string> params;
            QxColladaTextTuples tuples;
            // A repeated id keeps its first source, as emplace does not overwrite.
            if (parseColladaTextSource(c, context, id, params, tuples))
                sources.emplace(id, std::move(tuples));
        } else if (isColladaElement(c, "joints")) {
            for (const TiXmlNode* input = c->FirstChild(); input != nullptr;
                 input = input->NextSibling()) {
                if (!isColladaElement(input, "input")) {
                    context.recordUnhandledElement(input);
                    continue;
                }
                const std::u16string semantic = colladaAttribute(input, "semantic");
                const auto it = sources.find(colladaStripFirst(colladaAttribute(input, "source")));
                if (semantic == u"JOINT") {
                    if (it == sources.end())
                        continue;
                    controller.jointNames.clear();
                    // An empty tuple still adds a name, because the vertex weights refer to joints
                    // by their position in this list.
                    for (const auto& tuple : it->second)
                        controller.jointNames.push_back(tuple.empty() ? std::u16string() : tuple[0]);
                } else if (semantic == u"INV_BIND_MATRIX") {
                    if (it == sources.end())
                        continue;
                    controller.inverseBindMatrices.clear();
                    // Reset along with the list, so that a later input of this kind is judged on
                    // its own matrices.
                    controller.shortBindMatrix = false;
                    for (const auto& tuple : it->second) {
                        QxColladaMatrix4 m;
                        // A short tuple still adds an identity matrix, which keeps matrices and
                        // joints in step, but the flag makes applyColladaSkins refuse the whole
                        // skin.
                        if (tuple.size() < 16)
                            controller.shortBindMatrix = true;
                        else
                            for (std::size_t i = 0; i < 16; ++i)
                                m.m[i] = parseExchangeDouble(tuple[i]);
                        controller.inverseBindMatrices.push_back(m);
                    }
                } else {
                    context.recordUnhandledElement(input);
                }
            }
        } else if (isColladaElement(c, "vertex_weights")) {
            readColladaVertexWeights(c, sources, controller, context);
        } else {
            context.recordUnhandledElement(c);
        }
    }
}

} // namespace

// Adds a record for each controller, even one without a skin element. Such a record has no joint
// names, so applyColladaSkins finds no first joint and passes it over.
void parseColladaControllers(const TiXmlNode* element, QxColladaParseContext& context) {
    for (const TiXmlNode* c = element->FirstChild(); c != nullptr; c = c->NextSibling()) {
        context.checkCancel();
        if (!isColladaElement(c, "controller")) {
            context.recordUnhandledElement(c);
            continue;
        }
        auto controller = std::make_unique<QxColladaController>();
        controller->id = colladaAttribute(c, "id");
        controller->name = colladaAttribute(c, "name");
        for (const TiXmlNode* s = c->FirstChild(); s != nullptr; s = s->NextSibling()) {
            if (isColladaElement(s, "skin"))
                readColladaSkin(s, *controller, context);
            else
                context.recordUnhandledElement(s);
        }
        // The size before the push is the index the controller will have.
        colladaRegisterId(context.controllerMap, controller->id, context.controllers.size());
        context.controllers.push_back(std::move(controller));
    }
}
