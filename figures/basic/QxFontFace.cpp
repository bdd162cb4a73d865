/*
 * Turns a font record into glyph measurements, outlines and bitmaps. The constructor gets a path
 * and face index from findFontFile(), opens that face in the calling thread's FreeType library and
 * sizes it from the record; if a step fails, face stays null and load() refuses each request. The
 * glyph methods all go through load(), which refills the face's one glyph slot, so they read the
 * slot before another load. FreeType lengths are in 1/64 pixel, hence the divisions by 64. Font
 * matches are shared between threads in a cache behind a mutex.
 */
#include "figures/basic/QxFontFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

namespace {

// FreeType libraries and faces are not thread-safe: one library per thread.
struct ThreadLibrary {
    // Null after a failed start, which the QxFontFace constructor checks before using it.
    FT_Library library = nullptr;
    ThreadLibrary() {
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
    }
    ~ThreadLibrary() {
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
    ThreadLibrary(const ThreadLibrary&) = delete;
    ThreadLibrary& operator=(const ThreadLibrary&) = delete;
};

FT_Library threadLibrary() {
    // Built on a thread's first call and destroyed when that thread ends. FT_Done_FreeType also
    // releases faces still open in the library, so a QxFontFace must be destroyed before its
    // thread finishes.
    thread_local ThreadLibrary holder;
    return holder.library;
}

std::string toUtf8(const std::u16string& s) {
    std::string out;
    for (char32_t c : toCodePoints(s)) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+3042 becomes E3 81 82.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

using LookupKey = std::tuple<std::u16string, int, bool, bool>;

// Held by findFontFile() over the cache access and the fontconfig query alike.
std::mutex lookupMutex;
std::map<LookupKey, std::pair<std::string, int>>& lookupCache() {
    static std::map<LookupKey, std::pair<std::string, int>> cache;
    return cache;
}

// Builds a pattern from the key and takes fontconfig's closest font, so an absent family normally
// yields a substitute, not a failure. path and faceIndex are written only when the match names a
// file.
bool matchFont(const LookupKey& key, std::string& path, int& faceIndex) {
    if (FcInit() == FcFalse)
        return false;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return false;
    const std::string family = toUtf8(std::get<0>(key));
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Zero and negative weights count as regular, 400. The record's 100..900 scale differs from
    // fontconfig's own, hence the conversion below.
    const int weight = std::get<1>(key) > 0 ? std::get<1>(key) : 400;
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, std::get<2>(key) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (std::get<3>(key)) {
        FcLangSet* languages = FcLangSetCreate();
        FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>("ja"));
        FcPatternAddLangSet(pattern, FC_LANG, languages);
        FcLangSetDestroy(languages);
    }
    // FcFontMatch expects both substitutions to have been done: the configuration's rules first,
    // then defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    FcChar8* file = nullptr;
    int index = 0;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        // The string belongs to the match pattern, so it is copied before that pattern is
        // destroyed.
        path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
        faceIndex = index;
    }
    FcPatternDestroy(match);
    return found;
}

// State handed to the FreeType outline callbacks through their user pointer. lastX and lastY hold
// the current point, which FreeType does not pass along but walkConicTo() needs as the start of
// its curve.
struct OutlineWalk {
    std::vector<QxGlyphContour>* out;
    double penX;
    double baselineY;
    double lastX = 0.0;
    double lastY = 0.0;

    // A coordinate of 96 is 96 / 64 = 1.5 pixels to the right of the pen.
    double x(const FT_Vector* v) const { return penX + static_cast<double>(v->x) / 64.0; }
    double y(const FT_Vector* v) const { return baselineY + static_cast<double>(v->y) / 64.0; }
    // Needs a contour already in the list; walkMoveTo() adds one at the start of each contour.
    void add(const QxGlyphEdge& e) {
        out->back().edges.push_back(e);
        lastX = e.x;
        lastY = e.y;
    }
};

int walkMoveTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    QxGlyphContour contour;
    contour.startX = w->x(to);
    contour.startY = w->y(to);
    w->out->push_back(std::move(contour));
    w->lastX = w->out->back().startX;
    w->lastY = w->out->back().startY;
    return 0;
}

int walkLineTo(const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    QxGlyphEdge e;
    e.x = w->x(to);
    e.y = w->y(to);
    w->add(e);
    return 0;
}

int walkConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    // The exact cubic of a quadratic: C1 = P0 + 2/3 (Q - P0), C2 = P2 + 2/3 (Q - P2).
    const double qx = w->x(control), qy = w->y(control);
    QxGlyphEdge e;
    e.cubic = true;
    e.x = w->x(to);
    e.y = w->y(to);
    // On one axis with P0 = 0, Q = 3 and P2 = 6, C1 is 2 and C2 is 6 - 2 = 4.
    e.c1x = w->lastX + 2.0 / 3.0 * (qx - w->lastX);
    e.c1y = w->lastY + 2.0 / 3.0 * (qy - w->lastY);
    e.c2x = e.x + 2.0 / 3.0 * (qx - e.x);
    e.c2y = e.y + 2.0 / 3.0 * (qy - e.y);
    w->add(e);
    return 0;
}

int walkCubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* w = static_cast<OutlineWalk*>(user);
    QxGlyphEdge e;
    e.cubic = true;
    e.c1x = w->x(c1);
    e.c1y = w->y(c1);
    e.c2x = w->x(c2);
    e.c2y = w->y(c2);
    e.x = w->x(to);
    e.y = w->y(to);
    w->add(e);
    return 0;
}

} // namespace

std::u32string toCodePoints(const std::u16string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // The length is tested before the next unit is read, so a high surrogate at the end of the
        // text falls through and is kept alone. The pair D83D DE00 gives 10000 + F400 + 200 =
        // 1F600 (hexadecimal).
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            out += static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            out += static_cast<char32_t>(c);
        }
    }
    return out;
}

bool findFontFile(const QxFontRecord& font, std::string& path, int& faceIndex) {
    // Height and width are not in the key, because one scalable file serves every size.
    const LookupKey key{getFontFaceName(font), font.weight, font.italic != 0,
                        font.charSet == kShiftJisCharSet};
    const std::lock_guard<std::mutex> lock(lookupMutex);
    auto& cache = lookupCache();
    const auto it = cache.find(key);
    if (it != cache.end()) {
        path = it->second.first;
        faceIndex = it->second.second;
        return true;
    }
    // A failed match is not cached, so the next call for the same font asks fontconfig again.
    if (!matchFont(key, path, faceIndex))
        return false;
    cache.emplace(key, std::make_pair(path, faceIndex));
    return true;
}

QxFontFace::QxFontFace(const QxFontRecord& font) {
    FT_Library library = threadLibrary();
    std::string path;
    int index = 0;
    if (library == nullptr || !findFontFile(font, path, index))
        return;
    FT_Face opened = nullptr;
    if (FT_New_Face(library, path.c_str(), index, &opened) != 0)
        return;
    FT_Size_RequestRec request{};
    // A negative height sizes the em square, a positive one the ascender-to-descender cell.
    // Widening to 64 bits first lets even the smallest 32-bit height be negated without overflow.
    if (font.height < 0) {
        request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
        request.height = static_cast<FT_Long>(-static_cast<std::int64_t>(font.height)) * 64;
    } else {
        request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
        // Height 0 falls back to the UI text height: 16 * 64 = 1024 units.
        request.height = static_cast<FT_Long>(font.height != 0 ? font.height : kUiTextHeight) * 64;
    }
    if (FT_Request_Size(opened, &request) != 0) {
        FT_Done_Face(opened);
        return;
    }
    if (font.width != 0 && FT_IS_SCALABLE(opened)) {
        // The average width of a font is about half its em: stretch the em
        // horizontally to twice the requested width, keeping its height.
        FT_Size_RequestRec stretched{};
        stretched.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
        // The em height is computed back from the scale just set, because a cell-height request
        // does not make the em equal to font.height. A width of 10 asks for an em 10 * 128 = 1280
        // units, or 20 pixels, wide.
        stretched.height = FT_MulFix(opened->units_per_EM, opened->size->metrics.y_scale);
        stretched.width =
            static_cast<FT_Long>(std::abs(static_cast<std::int64_t>(font.width))) * 128;
        if (FT_Request_Size(opened, &stretched) != 0) {
            FT_Done_Face(opened);
            return;
        }
    }
    // Set only once sizing has succeeded, so a valid object always has a sized face. The failure
    // paths above close the face themselves, since the destructor would see null.
    face = opened;
    const FT_Size_Metrics& m = opened->size->metrics;
    ascender = static_cast<double>(m.ascender) / 64.0;
    descender = static_cast<double>(m.descender) / 64.0;
    lineHeight = static_cast<double>(m.height) / 64.0;
    // The descender is normally negative, so 12 and -4 give a line height of 16.
    if (lineHeight <= 0.0)
        lineHeight = ascender - descender;
}

QxFontFace::~QxFontFace() {
    if (face != nullptr)
        FT_Done_Face(static_cast<FT_Face>(face));
}

bool QxFontFace::load(char32_t ch, int flags) {
    if (face == nullptr)
        return false;
    auto* f = static_cast<FT_Face>(face);
    // A character the font lacks maps to glyph 0, its missing-glyph shape, so the load can still
    // succeed.
    const FT_UInt glyph = FT_Get_Char_Index(f, ch);
    return FT_Load_Glyph(f, glyph, flags) == 0;
}

bool QxFontFace::getGlyphMetrics(char32_t ch, QxGlyphMetrics& out) {
    out = QxGlyphMetrics{};
    // Without hinting the metrics are not fitted to the pixel grid; without embedded bitmaps a
    // scalable font yields its outline.
    if (!load(ch, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
        return false;
    const FT_GlyphSlot slot = static_cast<FT_Face>(face)->glyph;
    out.advance = static_cast<double>(slot->advance.x) / 64.0;
    out.a = static_cast<double>(slot->metrics.horiBearingX) / 64.0;
    out.b = static_cast<double>(slot->metrics.width) / 64.0;
    // Negative when the ink reaches past the advance: 10 - 1 - 11 = -2.
    out.c = out.advance - out.a - out.b;
    return true;
}

bool QxFontFace::getGlyphOutline(char32_t ch, double penX, double baselineY,
                                 std::vector<QxGlyphContour>& out) {
    if (!load(ch, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
        return false;
    const FT_GlyphSlot slot = static_cast<FT_Face>(face)->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    // Zeroed shift and delta make the callbacks receive plain 1/64-pixel coordinates.
    FT_Outline_Funcs funcs{};
    funcs.move_to = walkMoveTo;
    funcs.line_to = walkLineTo;
    funcs.conic_to = walkConicTo;
    funcs.cubic_to = walkCubicTo;
    OutlineWalk walk{&out, penX, baselineY};
    // A blank glyph such as a space succeeds and adds no contour. If decomposition fails midway,
    // contours already appended stay in out.
    return FT_Outline_Decompose(&slot->outline, &funcs, &walk) == 0;
}

bool QxFontFace::renderGlyph(char32_t ch, QxGlyphBitmap& out) {
    out = QxGlyphBitmap{};
    if (!load(ch, FT_LOAD_NO_HINTING | FT_LOAD_RENDER))
        return false;
    const FT_GlyphSlot slot = static_cast<FT_Face>(face)->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.assign(static_cast<std::size_t>(out.width) * out.rows, 0);
    for (int y = 0; y < out.rows; ++y) {
        // pitch is the byte distance between rows and can exceed the width because of padding.
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < out.width; ++x) {
            // Pixel modes other than the two handled here leave zero coverage.
            std::uint8_t v = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                v = row[x];
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                v = (row[x >> 3] & (0x80 >> (x & 7))) != 0 ? 255 : 0;
            out.coverage[static_cast<std::size_t>(y) * out.width + x] = v;
        }
    }
    return true;
}
