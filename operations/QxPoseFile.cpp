/*
 * Turns a group/joint subtree into the bytes of a pose file and back. Encoding lists the root and
 * its descendants, numbers them from 1 and writes nested chunks whose length fields are filled in
 * once their content is known. Decoding has two stages: the bytes are first read into plain
 * records and the parent numbers checked, and only then are nodes built and linked, so damage
 * found on the way leaves the caller with an empty list. Reading helpers report damage by
 * throwing, and the decoder turns that into a result code.
 */
#include "operations/QxPoseFile.h"

#include "document/QxTemporaryFiles.h"
#include "figures/groups/QxGroupNode.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace {

constexpr unsigned char poseFileHeader[5] = {0x50, 0x4F, 0x53, 0x45, 0x1A};
constexpr std::uint16_t poseVersionTag = 0x0010;
constexpr std::uint16_t poseCountTag = 0x0011;
constexpr std::uint16_t poseNodeTag = 0x0100;
constexpr std::uint16_t poseNameTag = 0x0110;
constexpr std::uint16_t poseParentTag = 0x0120;
constexpr std::uint16_t poseKindTag = 0x0130;
constexpr std::uint16_t posePairTag = 0x0140;
constexpr std::uint16_t poseValuesTag = 0x0141;
// Upper limit for the count a values chunk may declare, tested before a vector of that size is
// made.
constexpr std::uint32_t poseMaximumParameterCount = 6;

// ---- Writing -------------------------------------------------------------------------------

class PoseWriter {
public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        out.insert(out.end(), p, p + n);
    }
    void u16(std::uint16_t v) {
        const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        bytes(b, 2);
    }
    void u32(std::uint32_t v) {
        unsigned char b[4];
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<unsigned char>(v >> (8 * i));
        bytes(b, 4);
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    // Copies the bit pattern through memcpy, which avoids reading a float through an integer
    // pointer; u32 then fixes the byte order whatever the machine's own is.
    void f32(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    // A length field patched when the matching close comes.
    void openLength() {
        // Remembers where the field starts, not a pointer to it, because the vector may reallocate
        // as it grows. The stack lets a name's length field lie inside its chunk, and that chunk
        // inside the node chunk.
        open_.push_back(out.size());
        u32(0);
    }
    void closeLength() {
        const std::size_t at = open_.back();
        open_.pop_back();
        // The 4 bytes of the field itself do not count. For a chunk holding one i32, out has grown
        // by 8 bytes since the field began, so 4 is stored.
        const auto length = static_cast<std::uint32_t>(out.size() - at - 4);
        for (int i = 0; i < 4; ++i)
            out[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(length >> (8 * i));
    }
    void openChunk(std::uint16_t tag) {
        u16(tag);
        openLength();
    }
    void closeChunk() { closeLength(); }

    std::vector<unsigned char> out;

private:
    std::vector<std::size_t> open_;
};

// ---- Reading -------------------------------------------------------------------------------

struct PoseDamage {};

// A cursor over the file's bytes, stored as a reference, so the vector must outlive the reader.
// Each read takes the `end` of the chunk it belongs to rather than the end of the file, which
// stops a short chunk from borrowing bytes of the next one.
class PoseReader {
public:
    PoseReader(const std::vector<unsigned char>& bytes) : data_(bytes) {}

    std::size_t position() const { return at_; }
    std::size_t size() const { return data_.size(); }
    bool canRead(std::size_t n, std::size_t end) const { return at_ + n <= end; }
    void need(std::size_t n, std::size_t end) const {
        if (!canRead(n, end))
            throw PoseDamage{};
    }
    std::uint16_t u16(std::size_t end) {
        need(2, end);
        const std::uint16_t v =
            static_cast<std::uint16_t>(data_[at_] | (static_cast<unsigned>(data_[at_ + 1]) << 8));
        at_ += 2;
        return v;
    }
    std::uint32_t u32(std::size_t end) {
        need(4, end);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(data_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
        at_ += 4;
        return v;
    }
    std::int32_t i32(std::size_t end) { return static_cast<std::int32_t>(u32(end)); }
    float f32(std::size_t end) {
        const std::uint32_t bits = u32(end);
        float v = 0;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    // A chunk length; its payload must lie within `end`.
    std::size_t length(std::size_t end) {
        const std::uint32_t n = u32(end);
        // Compares with the room left instead of adding to the position; at_ cannot exceed end
        // here because u32 has just checked its 4 bytes. With end 20 and the field ending at 16, a
        // length of 4 passes and 5 is damage.
        if (n > end - at_)
            throw PoseDamage{};
        return n;
    }
    void skip(std::size_t n, std::size_t end) {
        need(n, end);
        at_ += n;
    }
    const unsigned char* here() const { return data_.data() + at_; }
    // Does no range check: the callers pass the size of the header already compared, or a chunk
    // end that length() has bounded.
    void seek(std::size_t at) { at_ = at; }

private:
    const std::vector<unsigned char>& data_;
    std::size_t at_ = 0;
};

// Sets the first `n` parameters of the node from `values`, keeping the rest.
void setPoseValues(QxGroupNode& node, const std::vector<float>& values) {
    // Asks for the count at the moment of the call, so the kind must have been set before. All
    // current parameters are fetched first because setJointParameters takes the full array. With 3
    // parameters and 2 values the third stays as it was; values beyond the count are dropped.
    const int count = node.getJointParameterCount();
    if (count <= 0)
        return;
    std::vector<double> parameters(static_cast<std::size_t>(count));
    node.getJointParameters(parameters.data());
    for (std::size_t i = 0; i < parameters.size() && i < values.size(); ++i)
        parameters[i] = values[i];
    node.setJointParameters(parameters.data());
}

// What one node chunk says, in the order it says it: kinds and values are
// replayed on the node in that order once the whole file has been checked.
struct PoseNodeRecord {
    struct Step {
        // Tells the two sorts of step apart: 0 and above is a kind to set, and `values` is then
        // empty. Kinds read from a file are limited to 0 to 6, so -1 cannot come from one.
        std::int32_t kind = -1; // -1: a step that sets values
        std::vector<float> values;
    };
    std::u16string name;
    std::int32_t parent = 0;
    std::vector<Step> steps;
};

// Expects the node's tag to be consumed already and starts at its length field. The sub-chunks may
// come in any order and may repeat: a later name or parent replaces the earlier one, while kinds
// and values pile up as steps.
PoseNodeRecord readPoseNode(PoseReader& in) {
    const std::size_t length = in.length(in.size());
    const std::size_t end = in.position() + length;
    PoseNodeRecord node;
    while (in.position() < end && in.canRead(2, end)) {
        const std::uint16_t tag = in.u16(end);
        const std::size_t chunk = in.length(end);
        const std::size_t chunkEnd = in.position() + chunk;
        switch (tag) {
        case poseNameTag: {
            if (in.u16(chunkEnd) != 1)
                throw PoseDamage{};
            const std::size_t n = in.length(chunkEnd);
            const unsigned char* text = in.here();
            std::u16string name;
            // Takes two bytes per character, low byte first, and stops at the first NUL, so the
            // terminator does not enter the name. "A" arrives as n = 4, bytes 41 00 00 00, and
            // gives one character. The bytes can be read directly because length() has checked n;
            // an odd last byte is passed over.
            for (std::size_t i = 0; i + 1 < n; i += 2) {
                const auto c = static_cast<char16_t>(text[i] | (text[i + 1] << 8));
                if (c == 0)
                    break;
                name.push_back(c);
            }
            in.skip(n, chunkEnd);
            node.name = std::move(name);
            break;
        }
        case poseParentTag:
            node.parent = in.i32(chunkEnd);
            break;
        case poseKindTag: {
            const std::int32_t kind = in.i32(chunkEnd);
            if (kind < 0 || kind > 6)
                throw PoseDamage{};
            node.steps.push_back({kind, {}});
            break;
        }
        // Becomes an ordinary values step with two entries, so on a node with more parameters the
        // remaining ones keep their values.
        case posePairTag: {
            std::vector<float> values(2);
            values[0] = in.f32(chunkEnd);
            values[1] = in.f32(chunkEnd);
            node.steps.push_back({-1, std::move(values)});
            break;
        }
        case poseValuesTag: {
            const std::uint32_t count = in.u32(chunkEnd);
            // Has to come before the vector is made, since a damaged count could otherwise ask for
            // billions of floats.
            if (count > poseMaximumParameterCount)
                throw PoseDamage{};
            std::vector<float> values(count);
            for (float& v : values)
                v = in.f32(chunkEnd);
            node.steps.push_back({-1, std::move(values)});
            break;
        }
        default:
            break;
        }
        // Whatever a chunk holds beyond what was read is skipped.
        in.seek(chunkEnd);
    }
    // Moves past a single byte left at the end, too short for a tag, so the caller continues
    // exactly at the next chunk.
    in.seek(end);
    return node;
}

// Replays the steps in file order. setKind must run before the values that belong to it, because
// setPoseValues measures them against the node's parameter count at that time; encode writes the
// kind chunk first for this reason.
std::unique_ptr<QxGroupNode> makePoseNode(const PoseNodeRecord& record) {
    auto node = std::make_unique<QxGroupNode>();
    node->name = record.name;
    for (const PoseNodeRecord::Step& step : record.steps) {
        if (step.kind >= 0)
            node->setKind(step.kind);
        else
            setPoseValues(*node, step.values);
    }
    return node;
}

// Parents name earlier or later nodes by 1-based position (0: none); none
// names a node outside the file, the node itself or a node below it. Each
// chain is walked once: a node whose chain was checked is marked done.
void checkPoseParents(const std::vector<PoseNodeRecord>& nodes) {
    enum : std::uint8_t { unvisited, walking, done };
    const std::size_t count = nodes.size();
    std::vector<std::uint8_t> state(count, unvisited);
    std::vector<std::size_t> chain;
    for (std::size_t i = 0; i < count; ++i) {
        chain.clear();
        std::size_t at = i;
        for (;;) {
            if (state[at] == done)
                break;
            if (state[at] == walking)
                throw PoseDamage{}; // a loop
            state[at] = walking;
            chain.push_back(at);
            const std::int32_t p = nodes[at].parent;
            // The negative test comes first, as the cast would turn a negative number into a huge
            // one. A value equal to count is valid because positions start at 1.
            if (p < 0 || static_cast<std::size_t>(p) > count)
                throw PoseDamage{};
            if (p == 0)
                break;
            at = static_cast<std::size_t>(p - 1);
        }
        // Marked only after the whole chain has ended well, so that `walking` always means a node
        // of the chain now being followed.
        for (const std::size_t k : chain)
            state[k] = done;
    }
}

} // namespace

std::vector<unsigned char> QxPoseFile::encode(const QxGroupNode& root) {
    std::vector<const QxGroupNode*> nodes{&root};
    {
        std::vector<QxGroupNode*> below;
        root.getDescendants(below);
        nodes.insert(nodes.end(), below.begin(), below.end());
    }
    // Maps each node to its 1-based place in the list, the number that parent chunks refer to: the
    // root is 1 and the first descendant 2.
    std::map<const QxGroupNode*, std::int32_t> positions;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        positions[nodes[i]] = static_cast<std::int32_t>(i + 1);

    PoseWriter w;
    w.bytes(poseFileHeader, sizeof poseFileHeader);
    w.openChunk(poseVersionTag);
    w.i32(1);
    w.closeChunk();
    w.openChunk(poseCountTag);
    w.i32(static_cast<std::int32_t>(nodes.size()));
    w.closeChunk();
    for (const QxGroupNode* node : nodes) {
        w.openChunk(poseNodeTag);
        w.openChunk(poseNameTag);
        w.u16(1);
        w.openLength();
        for (const char16_t c : node->name)
            w.u16(static_cast<std::uint16_t>(c));
        w.u16(0);
        w.closeLength();
        w.closeChunk();
        const auto parent = positions.find(node->getParent());
        // The root gets no parent chunk even if it hangs below another group in the document; a
        // reader then finds parent 0 and treats it as the top.
        if (node != &root && parent != positions.end()) {
            w.openChunk(poseParentTag);
            w.i32(parent->second);
            w.closeChunk();
        }
        w.openChunk(poseKindTag);
        w.i32(node->getKind());
        w.closeChunk();
        if (node->getKind() != 0) {
            const int count = node->getJointParameterCount();
            std::vector<double> values(static_cast<std::size_t>(count));
            node->getJointParameters(values.data());
            w.openChunk(poseValuesTag);
            w.u32(static_cast<std::uint32_t>(count));
            for (const double v : values)
                w.f32(static_cast<float>(v));
            w.closeChunk();
        }
        w.closeChunk();
    }
    return std::move(w.out);
}

// Encodes everything before opening the file, so the disk is touched only when all bytes are
// ready. A partial write is discarded, and success is reported only if commit succeeds.
bool QxPoseFile::write(const std::string& path, const QxGroupNode& root) {
    const std::vector<unsigned char> bytes = encode(root);
    QxAtomicFileWriter file;
    if (!file.open(path))
        return false;
    if (!writeAll(file.fd(), bytes.data(), bytes.size())) {
        file.discard();
        return false;
    }
    return file.commit();
}

int QxPoseFile::decode(const std::vector<unsigned char>& bytes,
                       std::vector<std::unique_ptr<QxGroupNode>>& out) {
    // Cleared up front and filled only after the try block, which is how every damaged result
    // leaves `out` empty.
    out.clear();
    std::vector<PoseNodeRecord> nodes;
    try {
        if (bytes.size() < sizeof poseFileHeader ||
            std::memcmp(bytes.data(), poseFileHeader, sizeof poseFileHeader) != 0)
            throw PoseDamage{};
        PoseReader in(bytes);
        in.seek(sizeof poseFileHeader);
        const std::size_t end = bytes.size();
        // The node count the file gives bounds the nodes read (each node
        // chunk takes at least 6 bytes, so no count beyond that is believed).
        std::size_t declared = 0;
        bool counted = false;
        while (in.canRead(2, end)) {
            const std::uint16_t tag = in.u16(end);
            if (tag == poseNodeTag) {
                // The count chunk must come before the first node chunk, and one node more than
                // declared is damage. The count is a ceiling: fewer nodes are accepted.
                if (!counted || nodes.size() >= declared)
                    throw PoseDamage{};
                nodes.push_back(readPoseNode(in));
            } else if (tag == poseVersionTag || tag == poseCountTag) {
                in.length(end);
                const std::int32_t value = in.i32(end);
                if (tag == poseCountTag) {
                    if (counted || value < 0 || static_cast<std::size_t>(value) > end / 6)
                        throw PoseDamage{};
                    declared = static_cast<std::size_t>(value);
                    counted = true;
                }
            } else {
                in.skip(in.length(end), end);
            }
        }
        checkPoseParents(nodes);
    } catch (const PoseDamage&) {
        return damaged;
    }
    // From here on the records are known to be consistent, so no step below reports damage.
    out.reserve(nodes.size());
    for (const PoseNodeRecord& record : nodes)
        out.push_back(makePoseNode(record));
    // Linking needs a second pass because a parent may stand later in the file than its child: if
    // the first node names parent 3, out[2] must already exist. The links are raw pointers; `out`
    // holds the owning ones.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::int32_t p = nodes[i].parent;
        if (p == 0)
            continue;
        QxGroupNode* parent = out[static_cast<std::size_t>(p - 1)].get();
        parent->addChild(out[i].get());
        out[i]->setParent(parent);
    }
    return readOk;
}

// An empty but readable file is not an open failure: it gives zero bytes, which decode reports as
// damaged for want of the header.
int QxPoseFile::read(const std::string& path, std::vector<std::unique_ptr<QxGroupNode>>& out) {
    out.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return cannotOpen;
    // The extra parentheses keep this from being parsed as a function declaration. The stream
    // buffer iterators deliver raw bytes, with no whitespace skipped.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    if (file.bad())
        return cannotOpen;
    return decode(bytes, out);
}
