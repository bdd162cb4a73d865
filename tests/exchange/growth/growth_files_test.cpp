// Files whose structure multiplies, nests or overstates their content, read
// through every reader of the program. Each case runs in a child process
// under a processor-time limit (RLIMIT_CPU and an alarm) and a memory limit
// (RLIMIT_AS of 1 GiB; under the address sanitizer, which reserves far more
// address space, the heap limit of the allocation probe instead). A case
// passes when its read returns with a message or with a result within one
// read's budget; a child that is killed, crashes or runs out of time fails.

#include "document/QxDocumentLoader.h"
#include "document/QxFileProgressSink.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxReadBudget.h"
#include "exchange/QxExchangeReaders.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxException.h"
#include "geometry/QxImageBuffer.h"
#include "materials/material/QxMaterialFile.h"
#include "materials/textures/QxImageFile.h"
#include "operations/QxControlPointAnimationFile.h"
#include "operations/QxPoseFile.h"
#include "tests/document/wqz_test_support.h"
#include "tests/exchange/iges_test_file.h"
#include "tests/support/allocation_probe.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <any>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int64_t kMemoryLimit = std::int64_t{1} << 30;
// Soft limit: a read that passes it gets SIGXCPU (24). runLimited puts the hard limit 5 seconds
// higher, where the kernel kills the child outright. Processor time adds up over all threads of
// the child.
constexpr rlim_t kCpuSeconds = 60;
// Twice the processor limit, for a child that waits without computing, say on a lock or on a
// worker that never ends. SIGALRM (14) ends it.
constexpr unsigned kWallSeconds = 120;

// Exit codes of a child.
constexpr int kPassed = 0;
// The child hands out only 0 and 3 to 5, so a 1 comes from elsewhere, such as an address sanitizer
// report, which by default ends the process with that code.
constexpr int kUnbounded = 3;
// Used when std::bad_alloc leaves the reader. A reader that catches it and returns with a message
// still passes.
constexpr int kOutOfMemory = 4;
// Covers a read that fails without a message, an extension without a reader, and an exception of
// another kind that leaves the reader.
constexpr int kSilentFailure = 5;

// Lowest byte first, whatever the byte order of the machine: 0x12345678 becomes 78 56 34 12.
std::string le32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
std::string le16(std::uint16_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
// Highest byte first, as PNG stores its lengths and checksums: 0x12345678 becomes 12 34 56 78.
std::string be32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
    return s;
}
// n must not be negative, because the cast to size_t would turn it into a huge reserve. Reserving
// the final size avoids regrowing the text, of which callers ask up to 2,000,000 copies.
std::string repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// ---- crafted files ---------------------------------------------------------

// Block Bk inserts B(k-1) twice (k = 1 … levels); the entities insert the top.
std::string dxfInsertTree(int levels) {
    // Each level adds one short block to the text but doubles the faces: levels = 2 stands for 4
    // faces, levels = 40 for 2^40, about 1.1 × 10^12. A reader that expands the inserts must stop
    // by its budget, not by the size of the file.
    std::ostringstream f;
    f << "0\nSECTION\n2\nBLOCKS\n";
    // The fourth corner repeats the third, which makes the 3DFACE a triangle.
    f << "0\nBLOCK\n8\n0\n2\nB0\n70\n0\n10\n0\n20\n0\n30\n0\n"
         "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n"
         "13\n0\n23\n1\n33\n0\n0\nENDBLK\n";
    for (int k = 1; k <= levels; ++k) {
        f << "0\nBLOCK\n8\n0\n2\nB" << k << "\n70\n0\n10\n0\n20\n0\n30\n0\n";
        // The two inserts lie 1 apart in x, so the copies spread out: for levels = 2 they stand at
        // 0, 1, 1 and 2.
        for (int i = 0; i < 2; ++i)
            f << "0\nINSERT\n8\n0\n2\nB" << (k - 1) << "\n10\n" << i << "\n20\n0\n30\n0\n";
        f << "0\nENDBLK\n";
    }
    f << "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB" << levels
      << "\n10\n0\n20\n0\n30\n0\n0\nENDSEC\n0\nEOF\n";
    return f.str();
}

// Block Bk inserts B(k-1) once: a chain.
std::string dxfInsertChain(int levels) {
    // Expanded, this is a single line, so a limit on the number of figures does not catch it. What
    // grows is the depth, which costs a recursive reader at least one stack frame per level.
    std::ostringstream f;
    f << "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB0\n70\n0\n10\n0\n20\n0\n30\n0\n"
         "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDBLK\n";
    for (int k = 1; k <= levels; ++k)
        f << "0\nBLOCK\n8\n0\n2\nB" << k << "\n70\n0\n10\n0\n20\n0\n30\n0\n0\nINSERT\n8\n0\n2\nB"
          << (k - 1) << "\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n";
    f << "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB" << levels
      << "\n10\n0\n20\n0\n30\n0\n0\nENDSEC\n0\nEOF\n";
    return f.str();
}

// Wide nesting: the top inserts W 3000 times, W inserts the face 3000 times.
std::string dxfInsertWide() {
    // 6000 inserts stand for 3000 × 3000 = 9,000,000 faces at a depth of only two, so a cap on
    // nesting does not bound them. F is moved along x and W along y, which gives each copy its own
    // place.
    std::ostringstream f;
    f << "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nF\n70\n0\n10\n0\n20\n0\n30\n0\n"
         "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n"
         "13\n0\n23\n1\n33\n0\n0\nENDBLK\n0\nBLOCK\n8\n0\n2\nW\n70\n0\n10\n0\n20\n0\n30\n0\n";
    for (int i = 0; i < 3000; ++i)
        f << "0\nINSERT\n8\n0\n2\nF\n10\n" << i << "\n20\n0\n30\n0\n";
    f << "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 3000; ++i)
        f << "0\nINSERT\n8\n0\n2\nW\n10\n0\n20\n" << i << "\n30\n0\n";
    f << "0\nENDSEC\n0\nEOF\n";
    return f.str();
}

// Ends with the COLLADA element still open: each builder appends its own part and then the closing
// tag. The geometry g is one triangle.
const char* const kColladaHead =
    "<?xml version=\"1.0\"?>\n<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" "
    "version=\"1.4.1\">\n<asset><unit meter=\"1\"/><up_axis>Z_UP</up_axis></asset>\n"
    "<library_geometries><geometry id=\"g\"><mesh>"
    "<source id=\"p\"><float_array id=\"pa\" count=\"9\">0 0 0 1 0 0 0 1 0</float_array>"
    "<technique_common><accessor source=\"#pa\" count=\"3\" stride=\"3\"><param name=\"X\" "
    "type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>"
    "</accessor></technique_common></source><vertices id=\"v\"><input semantic=\"POSITION\" "
    "source=\"#p\"/></vertices><triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" "
    "offset=\"0\"/><p>0 1 2</p></triangles></mesh></geometry></library_geometries>\n";

// Node nk instances n(k-1) twice; the scene instances the top.
std::string colladaInstanceTree(int levels) {
    // Each node reaches the one below it once directly and once through a child node moved by 1 in
    // x. With levels = 40 the text holds 41 nodes with an id and stands for 2^40 triangles.
    std::ostringstream f;
    f << kColladaHead << "<library_nodes><node id=\"n0\"><instance_geometry url=\"#g\"/></node>";
    for (int k = 1; k <= levels; ++k)
        f << "<node id=\"n" << k << "\"><instance_node url=\"#n" << (k - 1)
          << "\"/><node><translate>1 0 0</translate><instance_node url=\"#n" << (k - 1)
          << "\"/></node></node>";
    f << "</library_nodes>\n<library_visual_scenes><visual_scene id=\"s\"><node><instance_node "
         "url=\"#n"
      << levels
      << "\"/></node></visual_scene></library_visual_scenes>\n<scene><instance_visual_scene "
         "url=\"#s\"/></scene></COLLADA>\n";
    return f.str();
}

// Well-formed XML with one triangle at the bottom; only the depth is unusual. At 200000 levels the
// tags take 2.6 MB, and parsing, walking and freeing such a tree can each recurse that deep.
std::string colladaDeepNodes(int depth) {
    std::string f = kColladaHead;
    f += "<library_visual_scenes><visual_scene id=\"s\">";
    f += repeat("<node>", depth) + "<instance_geometry url=\"#g\"/>" + repeat("</node>", depth);
    f += "</visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#s\"/>"
         "</scene></COLLADA>\n";
    return f;
}

// An XML declaration whose attribute value holds markup that nests deeply.
std::string colladaDeclarationNesting(int depth) {
    // The closing tags come first, so a scan that counts tags without minding the quotes goes
    // depth levels below zero and then climbs back. The head is cut at its COLLADA element to drop
    // its own declaration, since XML allows just one, at the very start.
    return "<?xml version=\"" + repeat("</a>", depth) + repeat("<a>", depth) + "\"?>\n" +
           std::string(kColladaHead).substr(std::string(kColladaHead).find("<COLLADA")) +
           "</COLLADA>\n";
}

const char* const kVrmlFace =
    "Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } "
    "coordIndex [0 1 2 -1] } }";

// G(k) = Group { USE G(k-1) USE G(k-1) }: 2^levels faces.
std::string vrmlDefUseDoubling(int levels) {
    // Each group also stands at the top level of the file, so all of them are roots of the scene:
    // levels = 2 gives 1 + 2 + 4 = 7 faces.
    std::ostringstream f;
    f << "#VRML V2.0 utf8\nDEF G0 Transform { children [ " << kVrmlFace << " ] }\n";
    for (int k = 1; k <= levels; ++k)
        f << "DEF G" << k << " Transform { translation 0 0 0 children [ USE G" << (k - 1)
          << " USE G" << (k - 1) << " ] }\n";
    return f.str();
}

// Each level opens a node and a list, so a parser goes down two brackets per group before it meets
// the one face.
std::string vrmlDeepGroups(int depth) {
    return "#VRML V2.0 utf8\n" + repeat("Group { children [ ", depth) + kVrmlFace +
           repeat(" ] }", depth) + "\n";
}

// 308 subfigure k holds two 408 instances of subfigure k-1; the top is
// instanced once.
std::string igesInstanceTree(int levels) {
    IgesTestFile file;
    // add returns the number by which other records refer to the entity, so the tree has to be
    // built from the leaf up.
    int below = file.add(110, "0.,0.,0.,1.,0.,0.");
    int definition = file.add(308, "0,2HS0,1," + std::to_string(below));
    for (int k = 1; k <= levels; ++k) {
        const int a = file.add(408, std::to_string(definition) + ",0.,0.,0.,1.");
        const int b = file.add(408, std::to_string(definition) + ",1.,0.,0.,1.");
        // k % 10 keeps the name at two characters, as the prefix 2H demands. Names repeat from k =
        // 10 on, which does no harm because instances refer to their definition by number.
        definition = file.add(308, std::to_string(k) + ",2HS" + std::to_string(k % 10) + ",2," +
                                       std::to_string(a) + "," + std::to_string(b));
    }
    file.add(408, std::to_string(definition) + ",0.,0.,0.,1.");
    return file.text();
}

// Binary STL that claims 4 × 10^9 triangles and holds two.
std::string stlOverstated() {
    // The file has 184 bytes: 80 of header, 4 of count and two records of 50. The claimed count
    // times 50 is 2 × 10^11, which does not fit 32 bits, so comparing it with the file size takes
    // 64-bit arithmetic.
    std::string f(80, ' ');
    f += le32(4'000'000'000u);
    f += std::string(2 * 50, '\0');
    return f;
}

// 3DS chunks nested deeper than any file needs, each claiming the rest.
std::string threeDsDeepChunks(int depth) {
    std::string f;
    // The sizes are true: a header takes 6 bytes, and for depth = 3 the chunks claim 18, 12 and 6.
    // A check against the length of the file therefore finds nothing to refuse, and only a limit
    // on the nesting helps.
    for (int i = 0; i < depth; ++i) {
        f += le16(i == 0 ? 0x4D4D : 0x3D3D);
        f += le32(static_cast<std::uint32_t>(6 * (depth - i)));
    }
    return f;
}

// A 3DS file whose vertex list claims 65535 points and holds none, inside a
// chunk that claims 4 GB.
std::string threeDsOverstated() {
    // The sizes lie close to 2^32. In 32-bit arithmetic 0xFFFFFFF0 plus an offset of 16 is 0, so
    // the end of a chunk computed that way can come out before its start.
    std::string f = le16(0x4D4D) + le32(0xFFFFFFF0u) + le16(0x3D3D) + le32(0xFFFFFF00u) +
                    le16(0x4000) + le32(0xFFFF0000u) + "o" + std::string(1, '\0') +
                    le16(0x4100) + le32(0xFFF00000u) + le16(0x4110) + le32(0xFFF00000u) +
                    le16(0xFFFF);
    return f;
}

// 4000000000 exceeds a signed 32-bit integer, once as an absolute index and once as a negative
// one, which OBJ counts back from the latest vertex. The last face uses valid indices but has
// 100,003 corners, nearly all of them on vertex 3.
std::string objOverstated() {
    return "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4000000000\nf -4000000000 1 2\n"
           "f 1 2 3 " + repeat("3 ", 100000) + "\n";
}

// One row of 2,000,001 cells above ten rows of three. A table sized as widest row times 11 rows
// would need 22,000,011 cells for a file of 4 MB.
std::string csvWide() {
    return repeat("1,", 2'000'000) + "1\n" + repeat("0,0,0\n", 10);
}

std::string tgaOverstated() {
    // These 18 bytes are the whole file, a header without a pixel. The size it claims needs 16384
    // × 16384 × 3 = 805,306,368 bytes.
    std::string f(18, '\0');
    f[2] = 2; // uncompressed true colour
    f[12] = 0;
    f[13] = 0x40; // width 16384
    f[14] = 0;
    f[15] = 0x40; // height 16384
    f[16] = 24;
    return f;
}

// A file header of 14 bytes and an info header of 40, with no pixels behind them. Width times
// height is nearly 2^62, and three bytes for each pixel exceed even a signed 64-bit integer.
std::string bmpOverstated() {
    std::string f = "BM" + le32(54) + le32(0) + le32(54);
    f += le32(40) + le32(0x7FFFFFFF) + le32(0x7FFFFFFF) + le16(1) + le16(24) + le32(0) +
         le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
    return f;
}

std::string pngChunk(const std::string& type, const std::string& data) {
    std::string body = type + data;
    // The checksum covers type and data, while the length counts the data alone. Both are correct
    // here, so a decoder cannot refuse the chunk for its checksum before it looks at the claimed
    // size.
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return be32(static_cast<std::uint32_t>(data.size())) + body +
           be32(static_cast<std::uint32_t>(crc));
}

std::string pngOverstated() {
    // 2^31 - 1 is the largest width and height that PNG permits, so the header is valid by itself.
    // The four zero bytes in IDAT are no zlib stream.
    std::string ihdr = be32(0x7FFFFFFF) + be32(0x7FFFFFFF) + std::string{8, 2, 0, 0, 0};
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", ihdr) + pngChunk("IDAT", std::string(4, '\0')) +
           pngChunk("IEND", "");
}

std::string gifOverstated() {
    // 65535 × 65535 is 4,294,836,225 pixels, backed by two bytes of image data. There is no colour
    // table, neither global nor local.
    std::string f = "GIF89a" + le16(0xFFFF) + le16(0xFFFF) + std::string{0, 0, 0};
    f += "," + le16(0) + le16(0) + le16(0xFFFF) + le16(0xFFFF) + std::string(1, '\0');
    f += std::string{2, 2, 0x4C, 0x01, 0} + ";";
    return f;
}

std::string tiffOverstated() {
    // Little-endian, one IFD of 8 entries at offset 8.
    std::string f = "II" + le16(42) + le32(8) + le16(8);
    // An entry takes 12 bytes. A 16-bit value (type 3) may go through le32, because in
    // little-endian order it lands in the first two bytes of the value field, where TIFF expects
    // it.
    auto entry = [](std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                    std::uint32_t value) {
        return le16(tag) + le16(type) + le32(count) + le32(value);
    };
    // TIFF wants the entries in ascending order of their tags.
    f += entry(256, 4, 1, 0x7FFFFFFF);  // width
    f += entry(257, 4, 1, 0x7FFFFFFF);  // height
    f += entry(258, 3, 1, 8);           // bits per sample
    f += entry(259, 3, 1, 1);           // no compression
    f += entry(262, 3, 1, 1);           // black is zero
    f += entry(273, 4, 1, 200);         // strip offset
    f += entry(278, 4, 1, 0x7FFFFFFF);  // rows per strip
    f += entry(279, 4, 1, 16);          // strip byte count
    f += le32(0) + std::string(64, '\0');
    return f;
}

std::string jpegOverstated() {
    std::string f = "\xFF\xD8";
    // Height and width are both 65535, with one component of 8 bits. The file brings no
    // quantization or Huffman tables, so the frame header is all that a decoder can act on.
    f += "\xFF\xC0" + std::string{0, 11, 8} + std::string{'\xFF', '\xFF', '\xFF', '\xFF'} +
         std::string{1, 1, 0x11, 0};
    f += "\xFF\xDA" + std::string{0, 8, 1, 1, 0, 0, 0x3F, 0} + std::string(16, '\0');
    f += "\xFF\xD9";
    return f;
}

// A pose file whose node count and value counts claim billions.
std::string poseOverstated() {
    std::string f = std::string("POSE") + '\x1A';
    // A record is a 16-bit id, a 32-bit size and the bytes it announces. The first two are well
    // formed, so that the reader gets as far as the node count; the last two claim sizes far
    // beyond the end of the file.
    f += le16(0x0010) + le32(4) + le32(1);
    f += le16(0x0011) + le32(4) + le32(0x7FFFFFFF);
    f += le16(0x0100) + le32(0xFFFFFFF0u);
    f += le16(0x0141) + le32(0xFFFFFF00u) + le32(0xFFFFFFFFu);
    return f;
}

// A pose file whose nodes form a chain of 50000 parents.
std::string poseChain(int nodes) {
    std::string f = std::string("POSE") + '\x1A';
    f += le16(0x0010) + le32(4) + le32(1);
    f += le16(0x0011) + le32(4) + le32(static_cast<std::uint32_t>(nodes));
    const std::string name = le16(1) + le32(2) + std::string("a\0\0\0", 4);
    for (int i = 0; i < nodes; ++i) {
        std::string body = le16(0x0110) + le32(static_cast<std::uint32_t>(name.size())) + name;
        // The first node gets no parent. Node i, counted from 0, stores i, which in a count from 1
        // is the node before it: the second node stores 1.
        if (i > 0)
            body += le16(0x0120) + le32(4) + le32(static_cast<std::uint32_t>(i));
        body += le16(0x0130) + le32(4) + le32(0);
        // The body is finished before its size is written, so the sizes are true: 26 bytes for the
        // first node and 36 for each later one.
        f += le16(0x0100) + le32(static_cast<std::uint32_t>(body.size())) + body;
    }
    return f;
}

std::string kpaDeep(int depth) {
    return "<?xml version=\"1.0\"?>\n<Animation>" + repeat("<Figure>", depth) +
           repeat("</Figure>", depth) + "</Animation>\n";
}

std::string materialOverstated() {
    return std::string("KMMF") + le32(0xFFFFFFFFu) + le16(0x0001) + le32(0xFFFFFFF0u) +
           std::string(32, '\x7F');
}

// A native document that claims chunks of 4 GB and nests them.
std::string nativeOverstated() {
    // 6000 bytes in all: 1000 headers with nothing between them, so what a reader takes for the
    // content of one chunk is the header of the next. Each claims far more than the file holds.
    std::string f;
    for (int i = 0; i < 1000; ++i)
        f += le16(static_cast<std::uint16_t>(0x4000 + (i % 16))) + le32(0xFFFFFFF0u);
    return f;
}

// A long ASCII STL: many megabytes of facets, for the stop request.
std::string stlLong() {
    // A facet takes 86 bytes, so the text comes to 34.4 MB.
    return "solid s\n" +
           repeat("facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                  "endloop\nendfacet\n",
                  400000) +
           "endsolid s\n";
}

// ---- the reads -------------------------------------------------------------

enum class Reader { exchange, native, material, pose, animation, image };

// make runs in the parent, outside the limits. For an exchange case the extension of fileName
// chooses the reader, so it must be one that the reader table knows.
struct GrowthCase {
    const char* name;
    const char* fileName;
    Reader reader;
    std::function<std::string()> make;
    // Sets the stop flag on the read's first progress report.
    bool cancel = false;
};

// Stops the read at its first progress report.
class StopAtFirstProgress : public QxFileProgressSink {
public:
    // Keeps a reference, so the flag must outlive the sink; readInChild declares the flag first.
    explicit StopAtFirstProgress(std::atomic<bool>& stop) : stop_(stop) {}
    void setText(const std::u16string&) override { stop_ = true; }
    void setProgress(int) override { stop_ = true; }

private:
    std::atomic<bool>& stop_;
};

// The outcome of an exchange or native read.
int judgeRead(bool ok, const QxNativeReadBatch& batch,
              const std::vector<QxLoaderMessage>& messages, bool stopped) {
    // Comes first because a stopped read may well return false without a message, which would
    // count as a silent failure below.
    if (stopped)
        return kPassed;
    if (!ok)
        return messages.empty() ? kSilentFailure : kPassed;
    // Counts the entries of the batch itself; what a read allocates beyond them is left to the
    // memory limit.
    return batch.figures.size() <= maxReadFigures ? kPassed : kUnbounded;
}

// Runs in the child, and its result becomes the exit code. Exceptions that it lets through are
// turned into codes by runLimited.
int readInChild(const GrowthCase& c, const std::string& path) {
    switch (c.reader) {
    case Reader::exchange:
    case Reader::native: {
        // Has to come before findFileReader, which looks the extension up in the table of readers.
        registerExchangeReaders();
        QxNativeReadBatch batch;
        std::vector<QxLoaderMessage> messages;
        std::any readerData;
        std::atomic<bool> stop{false};
        StopAtFirstProgress stopper(stop);
        QxMaterial firstMaterial;
        QxExchangeOptions options;
        // The fourth value is the folder with its slash: /tmp/x/tree.dxf gives /tmp/x/. Without a
        // slash it would be empty, since npos + 1 is 0.
        QxFileReadContext context{batch,         path,    0,       path.substr(0, path.rfind('/') + 1),
                                  nullptr,       &stop,   true,    messages,
                                  &firstMaterial, options, readerData};
        // Opened at its end, so that tellg gives the size of the file.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        context.byteSize = static_cast<std::uint64_t>(in.tellg());
        if (c.cancel)
            context.progress = &stopper;
        bool ok = false;
        if (c.reader == Reader::native) {
            ok = importNativeDocument(context);
        } else {
            const QxFileReaderRow* row = findFileReader(loaderFileExtension(path));
            if (row == nullptr || !row->reader)
                return kSilentFailure;
            ok = row->reader(context);
        }
        // The flag stays false when a read never reports progress, and such a read is judged like
        // any other.
        return judgeRead(ok, batch, messages, c.cancel && stop.load());
    }
    case Reader::material: {
        QxMaterial material;
        // The outcome is not looked at: the case asks that the read comes back within the limits.
        // An exception still fails it in runLimited.
        readMaterialFile(path, material);
        return kPassed;
    }
    case Reader::pose: {
        std::vector<std::unique_ptr<QxGroupNode>> nodes;
        const int result = QxPoseFile::read(path, nodes);
        return result == QxPoseFile::readOk && nodes.size() > maxReadFigures ? kUnbounded : kPassed;
    }
    case Reader::animation: {
        QxControlPointAnimationValues values;
        readControlPointAnimationFile(path, {3}, values);
        return kPassed;
    }
    case Reader::image: {
        QxImageBuffer image;
        QxGrayImage alpha;
        // Only this exception type counts as a refusal; others go on to runLimited and fail the
        // case.
        try {
            readImageFile(path, image, alpha);
        } catch (const QxException<int>&) {
            return kPassed; // said with the reader's message
        }
        return kPassed;
    }
    }
    return kSilentFailure;
}

// Runs the read in a child under the limits; the child's exit status.
int runLimited(const GrowthCase& c, const std::string& path) {
    // A process of its own keeps limits and crashes away from the test program: a stack overflow
    // ends the child, and the parent merely reads its status.
    const pid_t child = fork();
    if (child == 0) {
        rlimit cpu{kCpuSeconds, kCpuSeconds + 5};
        setrlimit(RLIMIT_CPU, &cpu);
        alarm(kWallSeconds);
#if !defined(__SANITIZE_ADDRESS__)
        // Address space includes what the child inherits from the test program, so the read itself
        // gets somewhat less than 1 GiB. A refused request normally surfaces as std::bad_alloc.
        rlimit memory{static_cast<rlim_t>(kMemoryLimit), static_cast<rlim_t>(kMemoryLimit)};
        setrlimit(RLIMIT_AS, &memory);
#endif
        int code = kPassed;
        try {
#if defined(__SANITIZE_ADDRESS__)
            const AllocationLimit limit(kMemoryLimit);
#endif
            code = readInChild(c, path);
        } catch (const std::bad_alloc&) {
            code = kOutOfMemory;
        } catch (...) {
            code = kSilentFailure;
        }
        // _exit skips the exit handlers and stream buffers copied from the parent; exit could
        // write the parent's pending test output a second time.
        _exit(code);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    // Keeps signals apart from the exit codes above: 139 is a segmentation fault, as after a stack
    // overflow, 142 the alarm and 152 the processor limit.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class GrowthFilesTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(GrowthFilesTest, TheReadEndsWithAMessageOrABoundedResult) {
    ASSERT_TRUE(LargestAllocationProbe::available());
    WqzTestFolder folder;
    const std::string path = folder.file(GetParam().fileName);
    {
        // The inner block closes the stream before the fork, as the child could otherwise find a
        // file whose last bytes are still in the buffer. It also frees the text before the child
        // inherits the memory.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::string bytes = GetParam().make();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const int status = runLimited(GetParam(), path);
    EXPECT_EQ(status, kPassed) << "3: unbounded result, 4: out of memory, 5: failure without a "
                                  "message, 128 + n: killed by signal n (14: time, 24: CPU limit)";
}

// The names become test names, so they must be unique and hold only letters, digits and
// underscores. Cases that double per level use 40 levels, far beyond any memory, while those that
// only nest use tens or hundreds of thousands to strain the stack.
const GrowthCase kCases[] = {
    {"DxfInsertBinaryTree", "tree.dxf", Reader::exchange, [] { return dxfInsertTree(40); }},
    {"DxfInsertChain", "chain.dxf", Reader::exchange, [] { return dxfInsertChain(20000); }},
    {"DxfInsertWide", "wide.dxf", Reader::exchange, dxfInsertWide},
    {"ColladaInstanceNodeBinaryTree", "tree.dae", Reader::exchange,
     [] { return colladaInstanceTree(40); }},
    {"ColladaDeepNodes", "deep.dae", Reader::exchange, [] { return colladaDeepNodes(200000); }},
    {"ColladaDeclarationNesting", "declaration.dae", Reader::exchange,
     [] { return colladaDeclarationNesting(200000); }},
    {"VrmlDefUseDoubling", "doubling.wrl", Reader::exchange,
     [] { return vrmlDefUseDoubling(40); }},
    {"VrmlDeepGroups", "deep.wrl", Reader::exchange, [] { return vrmlDeepGroups(200000); }},
    {"Iges408BinaryTree", "tree.igs", Reader::exchange, [] { return igesInstanceTree(40); }},
    {"StlClaimsFourBillionTriangles", "claims.stl", Reader::exchange, stlOverstated},
    {"ThreeDsDeepChunks", "deep.3ds", Reader::exchange, [] { return threeDsDeepChunks(100000); }},
    {"ThreeDsOverstatedChunks", "claims.3ds", Reader::exchange, threeDsOverstated},
    {"ObjOverstatedIndices", "claims.obj", Reader::exchange, objOverstated},
    {"CsvWideLine", "wide.csv", Reader::exchange, csvWide},
    {"NativeOverstatedChunks", "claims.kme", Reader::native, nativeOverstated},
    {"MaterialOverstated", "claims.kmm", Reader::material, materialOverstated},
    {"PoseOverstated", "claims.kps", Reader::pose, poseOverstated},
    {"PoseChain", "chain.kps", Reader::pose, [] { return poseChain(50000); }},
    {"AnimationDeepNesting", "deep.kpa", Reader::animation, [] { return kpaDeep(200000); }},
    {"TgaHeaderOf16384Squared", "claims.tga", Reader::image, tgaOverstated},
    {"BmpHeaderClaimsHugeSize", "claims.bmp", Reader::image, bmpOverstated},
    {"PngHeaderClaimsHugeSize", "claims.png", Reader::image, pngOverstated},
    {"JpegHeaderClaimsHugeSize", "claims.jpg", Reader::image, jpegOverstated},
    {"GifHeaderClaimsHugeSize", "claims.gif", Reader::image, gifOverstated},
    {"TiffHeaderClaimsHugeSize", "claims.tif", Reader::image, tiffOverstated},
    {"CancelEndsALongStlRead", "long.stl", Reader::exchange, stlLong, true},
    {"CancelEndsADxfInsertTreeRead", "cancel.dxf", Reader::exchange,
     [] { return dxfInsertTree(40); }, true},
};

INSTANTIATE_TEST_SUITE_P(Files, GrowthFilesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GrowthCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
