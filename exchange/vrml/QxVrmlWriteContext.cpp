// The write context of the VRML 1.0 export.

#include "exchange/vrml/QxVrmlWriteContext.h"

#include "document/CMy3DViewDoc.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "exchange/common/QxExportFrame.h"

// Turns text, numbers, points and colours into the bytes of the output: points and colours become
// number lists, and these, like plain text, end in write(), which sets the line ends. The texture
// table is built apart from the constructor, which leaves `textureTags` empty; a texture's number
// is its place in the document's list.
QxVrmlTextureTags makeVrmlTextureTags(const CMy3DViewDoc& document) {
    QxVrmlTextureTags tags;
    const auto& textures = document.getTextureList();
    for (std::size_t i = 0; i < textures.size(); ++i)
        tags.emplace(textures[i], QxVrmlTextureTag{static_cast<int>(i), false});
    return tags;
}

QxVrmlWriteContext::QxVrmlWriteContext(CMy3DViewDoc& document, QxExportOutput& file,
                                       const std::string& path, bool topZtoY, bool sdivByLattice)
    : document(document), file(file), topZtoY(topZtoY), sdivByLattice(sdivByLattice) {
    // "/out/a.b.wrl" gives the folder "/out" and the base name "a.b"; "x.wrl" gives the folder
    // ".", and "/x.wrl" gives "/".
    const std::size_t slash = path.find_last_of('/');
    folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (folder.empty())
        folder = "/";
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.resize(dot);
    baseName = std::move(name);
}

void QxVrmlWriteContext::write(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n')
            continue;
        file.write(text.substr(start, i - start));
        file.write(std::string_view("\r\n"));
        start = i + 1;
    }
    file.write(text.substr(start));
}

void QxVrmlWriteContext::numbers(std::initializer_list<double> values, std::string_view end) {
    scratch_.clear();
    bool first = true;
    for (const double v : values) {
        if (!first)
            scratch_ += ' ';
        first = false;
        appendExchangeNumberG(scratch_, v, 9);
    }
    scratch_ += end;
    write(scratch_);
}

// The cyclic swap keeps the handedness and shifts nothing, so it serves directions as well as
// points.
Qx3DPoint QxVrmlWriteContext::toFile(const Qx3DPoint& p) const {
    return topZtoY ? Qx3DPoint(p.y, p.z, p.x) : p;
}

void QxVrmlWriteContext::point(const Qx3DPoint& p, std::string_view end) {
    const Qx3DPoint q = toFile(p);
    numbers({q.x, q.y, q.z}, end);
}

// 0x0080FF gives "1 0.501960784 0": the low byte FF is red, 80 (128 / 255) is green.
void QxVrmlWriteContext::colour(unsigned packed, std::string_view end) {
    numbers({(packed & 0xFF) / 255.0, ((packed >> 8) & 0xFF) / 255.0,
             ((packed >> 16) & 0xFF) / 255.0},
            end);
}
