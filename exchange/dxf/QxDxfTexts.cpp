/*
 * Builds text figures from TEXT, ATTDEF and MTEXT. TEXT and ATTDEF share one reader that differs
 * in the vertical alignment code and the invisible flag, while MTEXT has its own loop for its text
 * parts, direction and attachment. All of them gather a QxDxfTextData, work out three rotation
 * angles, let makeDxfTextShape decode the text and fill the shape, then set the alignment and hand
 * the shape to addDxfTextFigure. The control sequences are decoded once, on the complete string.
 */
#include "exchange/dxf/QxDxfTexts.h"

#include "exchange/dxf/QxDxfEntityState.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "geometry/QxRotationAngles.h"

#include <cmath>
#include <optional>

void decodeDxfText(std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char16_t c = text[i];
        // Characters left after this one; the look-ahead below stays inside the string because of
        // it.
        const std::size_t after = n - i - 1;
        if (c == u'\\') {
            if (after >= 2) {
                switch (text[i + 1]) {
                case u'P': out += u'\n'; break;
                case u'\\': out += u'\\'; break;
                case u'{': out += u'{'; break;
                case u'}': out += u'}'; break;
                case u'~': out += u' '; break;
                default: break;
                }
            }
            // The backslash and its partner are skipped together whether or not they produced a
            // character. A lone backslash at the end is dropped.
            i += after >= 1 ? 2 : 1;
            continue;
        }
        if (c == u'%' && after >= 2 && text[i + 1] == u'%') {
            char16_t replacement = 0;
            switch (text[i + 2]) {
            case u'c': replacement = u'\u03C6'; break;
            case u'd': replacement = u'\uFF9F'; break;
            case u'p': replacement = u'\u00B1'; break;
            case u'%': replacement = u'%'; break;
            default: break;
            }
            // An unknown %% code is not consumed: the first percent sign is copied and the scan
            // moves on by one, so "%%x" stays as it is.
            if (replacement != 0) {
                out += replacement;
                i += 3;
                continue;
            }
        }
        out += c;
        ++i;
    }
    text = std::move(out);
}

namespace {

// What TEXT, ATTDEF and MTEXT share.
struct QxDxfTextData {
    std::u16string text;
    Qx3DPoint point;
    double height = 1.0;
    double rotation = 0.0;
    // Optional, because an absent code and an explicit 0 lead to different alignments in
    // readDxfSingleLineText.
    std::optional<int> horizontal;
    std::optional<int> vertical;
    int flags = 0;
    // MTEXT only.
    std::u16string lastPart;
    Qx3DPoint direction{1, 0, 0};
    int attachment = 0;
};

// Takes the codes that mean the same in all three entities. False leaves the pair to the caller.
bool readDxfTextPoint(QxDxfTextData& d, const QxDxfPair& pair) {
    const double v = parseDxfDouble(pair.value);
    if (setDxfCoordinate(d.point, pair.code, 10, v))
        return true;
    if (pair.code == 40) {
        d.height = v;
        return true;
    }
    if (pair.code == 50) {
        d.rotation = v;
        return true;
    }
    return false;
}

// The angles of a text turned by `rotation` (radians) about the object z
// axis from the object direction `direction`.
void dxfTextAngles(const QxDxfEntityState& e, const Qx3DPoint& direction, double rotation,
                   double angles[3]) {
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    // A plain rotation in the object xy plane: (1, 0, 0) turned by 90 degrees gives (0, 1, 0).
    const Qx3DPoint turned(direction.x * c - direction.y * s, direction.x * s + direction.y * c,
                           direction.z);
    // The world directions of the text's baseline and of its normal; together they fix the frame
    // whose three angles are wanted.
    const Qx3DPoint a = applyOcsMatrix(turned, e.ocs);
    const Qx3DPoint b = applyOcsMatrix(Qx3DPoint(0, 0, 1), e.ocs);
    getFrameRotationAngles(a, b, angles[0], angles[1], angles[2]);
}

// The shape filled as TEXT, ATTDEF and MTEXT fill it: the decoded text, its
// size, the origin, the height and the angles.
std::unique_ptr<QxTextShape> makeDxfTextShape(std::u16string text, const Qx3DPoint& origin,
                                              double height, const double angles[3]) {
    auto shape = std::make_unique<QxTextShape>();
    decodeDxfText(text);
    shape->text = std::move(text);
    // The size is taken after the decoded text is in place, since the decoding changes its length
    // and line breaks.
    shape->updateSize();
    shape->origin = origin;
    shape->updateTransform();
    shape->setHeight(height);
    for (int k = 0; k < 3; ++k)
        shape->angles[k] = angles[k];
    // Repeated because the height and the angles were set after the first call.
    shape->updateTransform();
    return shape;
}

void addDxfTextFigure(QxDxfEntityState& e, QxDxfFigureList& out,
                      std::unique_ptr<QxTextShape> shape, bool invisible) {
    auto figure = std::make_unique<QxTextFigure>();
    // release() ends the unique_ptr's ownership, so the alignment must be set on the shape before
    // it gets here.
    figure->setShape(shape.release());
    figure->setMaterial(e.material);
    if (invisible) {
        figure->select(false);
        figure->setVisible(false);
    }
    e.state.addFigure(out, std::move(figure), e.group);
}

// TEXT (vertical code 73) and ATTDEF (vertical code 74, flags 70).
bool readDxfSingleLineText(QxDxfReadState& state, QxDxfFigureList& out, bool attribute) {
    QxDxfEntityState e(state);
    QxDxfTextData d;
    // Code 73 in an ATTDEF is therefore ignored, not taken for an alignment.
    const int verticalCode = attribute ? 74 : 73;
    QxDxfPair pair;
    bool ended = false;
    while (state.readEntityPair(pair, ended)) {
        if (e.readCommon(pair) || e.readExtrusion(pair, 210) || readDxfTextPoint(d, pair))
            continue;
        if (pair.code == 1)
            d.text = decodeDxfName(pair.value);
        else if (pair.code == 72)
            d.horizontal = parseDxfInt(pair.value);
        else if (pair.code == verticalCode)
            d.vertical = parseDxfInt(pair.value);
        else if (attribute && pair.code == 70)
            d.flags = parseDxfInt(pair.value);
    }
    if (ended)
        return true;
    double angles[3] = {0.0, 0.0, d.rotation * 0.0174532925199433};
    // Without an extrusion the text lies in the world xy plane and the rotation about z is enough;
    // with one, the three angles must be derived from the turned frame.
    if (e.extruded)
        dxfTextAngles(e, Qx3DPoint(1, 0, 0), d.rotation * 0.0174532925199433, angles);
    // The first alignment point is an object coordinate.
    auto shape = makeDxfTextShape(std::move(d.text), e.toWorld(d.point), d.height, angles);
    // 0, 1 and 2 are left, centre and right in the file and in the shape alike.
    if (d.horizontal && *d.horizontal >= 0 && *d.horizontal <= 2)
        shape->horizontalAlign = static_cast<std::uint8_t>(*d.horizontal);
    // With code 72 alone, the text is centred vertically. The value 4 (middle) becomes centre,
    // while 3 (aligned) and 5 (fit) fall back to left.
    if (d.horizontal && !d.vertical) {
        if (*d.horizontal == 4)
            shape->horizontalAlign = 1;
        else if (*d.horizontal < 0 || *d.horizontal > 2)
            shape->horizontalAlign = 0;
        shape->verticalAlign = 1;
    }
    if (d.vertical) {
        // The file counts baseline, bottom, middle, top from 0; the shape uses 0 for bottom, 1 for
        // middle and 2 for top. Baseline has no counterpart and is treated as middle.
        switch (*d.vertical) {
        case 0:
        case 2: shape->verticalAlign = 1; break;
        case 1: shape->verticalAlign = 0; break;
        case 3: shape->verticalAlign = 2; break;
        default: break;
        }
    }
    addDxfTextFigure(e, out, std::move(shape), attribute && d.flags == 1);
    return false;
}

} // namespace

bool readDxfText(QxDxfReadState& state, QxDxfFigureList& out) {
    return readDxfSingleLineText(state, out, false);
}

bool readDxfAttDef(QxDxfReadState& state, QxDxfFigureList& out) {
    return readDxfSingleLineText(state, out, true);
}

bool readDxfMText(QxDxfReadState& state, QxDxfFigureList& out) {
    QxDxfEntityState e(state);
    QxDxfTextData d;
    QxDxfPair pair;
    bool ended = false;
    while (state.readEntityPair(pair, ended)) {
        if (e.readCommon(pair) || e.readExtrusion(pair, 210) || readDxfTextPoint(d, pair))
            continue;
        const double v = parseDxfDouble(pair.value);
        if (setDxfCoordinate(d.direction, pair.code, 11, v))
            continue;
        // Long text comes as several code 3 chunks, appended in file order, plus one code 1 part.
        // That part is kept aside so that it ends up last wherever it stands.
        if (pair.code == 3)
            d.text += decodeDxfName(pair.value);
        else if (pair.code == 1)
            d.lastPart = decodeDxfName(pair.value);
        else if (pair.code == 71)
            d.attachment = parseDxfInt(pair.value);
    }
    if (ended)
        return true;
    double angles[3] = {0.0, 0.0, 0.0};
    if (d.rotation != 0.0 || !(d.direction == Qx3DPoint(1, 0, 0)))
        dxfTextAngles(e, d.direction.normalized(), d.rotation, angles);
    // The parts are joined before decoding, so a control sequence split between two chunks is
    // still recognised. Unlike that of TEXT, the insertion point is used without toWorld.
    auto shape = makeDxfTextShape(d.text + d.lastPart, d.point, d.height, angles);
    // Attachment points count row by row from the top left. For 6, the middle right, the column is
    // 5 % 3 = 2 and the row 2 - 5 / 3 = 1. Values outside 1 to 9 leave the shape's own alignment.
    if (d.attachment >= 1 && d.attachment <= 9) {
        shape->horizontalAlign = static_cast<std::uint8_t>((d.attachment - 1) % 3);
        shape->verticalAlign = static_cast<std::uint8_t>(2 - (d.attachment - 1) / 3);
    }
    addDxfTextFigure(e, out, std::move(shape), false);
    return false;
}
