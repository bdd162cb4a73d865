// The text record: the text, its font as the 13 numbers and face name of a
// LOGFONTW (one sub-chunk each, read in any order), placement, alignments
// and the character height.

#include "document/QxBasicRecordFunctions.h"
#include "figures/basic/QxFontRecord.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"

#include <algorithm>

namespace {

// These tags are stored in the file and matched on reading, so a changed value would make the text
// chunks of existing files unknown. The gap from 0x6662 to 0x666E is not free: fontFields below
// uses those numbers directly.
enum : std::uint16_t {
    tagText = 0x6660,
    tagFont = 0x6661,
    tagFontFaceName = 0x666F,
    tagOrigin = 0x6680,
    tagAngles = 0x6681,
    tagAlignment = 0x6682,
    tagCharacterHeight = 0x6683,
};

// The field is a template argument so that the two lambdas can name it without capturing anything.
// That lets them serve as plain functions in a constexpr table.
template <std::int32_t QxFontRecord::*Field>
constexpr QxRecordField<QxFontRecord> fontInt32Field(std::uint16_t tag) {
    return {tag, nullptr, [](QxWqzFileIO& io, const QxFontRecord& f) { io.writeInt32(f.*Field); },
            [](QxWqzFileIO& io, QxFontRecord& f) { f.*Field = readRecordInt32(io); }};
}

template <std::uint8_t QxFontRecord::*Field>
constexpr QxRecordField<QxFontRecord> fontByteField(std::uint16_t tag) {
    // The font's single-byte fields go through writeBytes with their address and a length of 1;
    // readRecordByte takes the same one byte back.
    return {tag, nullptr,
            [](QxWqzFileIO& io, const QxFontRecord& f) { io.writeBytes(&(f.*Field), 1); },
            [](QxWqzFileIO& io, QxFontRecord& f) { f.*Field = readRecordByte(io); }};
}

// Writing and reading the font both walk this table, so a new font field needs just one entry
// here, with a tag not yet taken.
constexpr QxRecordField<QxFontRecord> fontFields[] = {
    fontInt32Field<&QxFontRecord::height>(0x6662),
    fontInt32Field<&QxFontRecord::width>(0x6663),
    fontInt32Field<&QxFontRecord::escapement>(0x6664),
    fontInt32Field<&QxFontRecord::orientation>(0x6665),
    fontInt32Field<&QxFontRecord::weight>(0x6666),
    fontByteField<&QxFontRecord::italic>(0x6667),
    fontByteField<&QxFontRecord::underline>(0x6668),
    fontByteField<&QxFontRecord::strikeOut>(0x6669),
    fontByteField<&QxFontRecord::charSet>(0x666A),
    fontByteField<&QxFontRecord::outPrecision>(0x666B),
    fontByteField<&QxFontRecord::clipPrecision>(0x666C),
    fontByteField<&QxFontRecord::quality>(0x666D),
    fontByteField<&QxFontRecord::pitchAndFamily>(0x666E),
    {tagFontFaceName, nullptr,
     [](QxWqzFileIO& io, const QxFontRecord& f) { io.writeString(getFontFaceName(f)); },
     // The face name array holds 31 units and the terminator.
     [](QxWqzFileIO& io, QxFontRecord& f) { setFontFaceName(f, readRecordText(io)); }},
};

// The record's own form of a text, between the file and a QxTextShape. A value whose chunk is
// absent keeps the default given here.
struct TextValues {
    std::u16string text;
    QxFontRecord font = makeDefaultFontRecord();
    float origin[3] = {0.0f, 0.0f, 0.0f};
    float angles[3] = {0.0f, 0.0f, 0.0f};
    std::uint8_t horizontalAlign = 0;
    std::uint8_t verticalAlign = 0;
    // Height of one line, while the shape holds the height of the whole text.
    float characterHeight = 1.0f;
};

constexpr QxRecordField<TextValues> textFields[] = {
    {tagText, nullptr, [](QxWqzFileIO& io, const TextValues& t) { io.writeString(t.text); },
     [](QxWqzFileIO& io, TextValues& t) { t.text = readRecordText(io); }},
    {tagFont, nullptr,
     [](QxWqzFileIO& io, const TextValues& t) {
         writeRecordFields(io, std::span<const QxRecordField<QxFontRecord>>(fontFields), t.font);
     },
     [](QxWqzFileIO& io, TextValues& t) {
         QxChunkHeader header;
         // An unknown font sub-chunk is skipped by its header, so the fields after it are still
         // read.
         while (io.readChunkHeader(header))
             if (!readRecordField(io, header,
                                  std::span<const QxRecordField<QxFontRecord>>(fontFields), t.font))
                 io.skipChunk(header);
     }},
    {tagOrigin, nullptr,
     [](QxWqzFileIO& io, const TextValues& t) { writeRecordFloats3(io, t.origin); },
     [](QxWqzFileIO& io, TextValues& t) { readRecordFloats3(io, t.origin); }},
    {tagAngles, nullptr,
     [](QxWqzFileIO& io, const TextValues& t) { writeRecordFloats3(io, t.angles); },
     [](QxWqzFileIO& io, TextValues& t) { readRecordFloats3(io, t.angles); }},
    {tagAlignment, nullptr,
     [](QxWqzFileIO& io, const TextValues& t) {
         // Both alignments share one chunk without tags of their own, so the reader must take them
         // in this order: horizontal, then vertical.
         io.writeBytes(&t.horizontalAlign, 1);
         io.writeBytes(&t.verticalAlign, 1);
     },
     [](QxWqzFileIO& io, TextValues& t) {
         t.horizontalAlign = readRecordByte(io);
         t.verticalAlign = readRecordByte(io);
     }},
    {tagCharacterHeight, nullptr,
     [](QxWqzFileIO& io, const TextValues& t) { io.writeFloat(t.characterHeight); },
     [](QxWqzFileIO& io, TextValues& t) { t.characterHeight = readRecordFloat(io); }},
};

// The text's lines: its height is the character height times their count.
double lineCount(const std::u16string& text) {
    // At least one line is counted, even if splitting gives none: writeTextRecord divides by this
    // result, and an empty text must not divide by zero.
    return static_cast<double>(std::max<std::size_t>(1, splitTextLines(text).size()));
}

} // namespace

// The cast to QxTextFigure is unchecked, so the caller must pass a text figure. One without a
// shape is still written, with the defaults of TextValues: an empty text and a character height of
// 1.
void writeTextRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                     const QxNativeWriteContext& context) {
    TextValues values;
    if (const QxTextShape* shape = static_cast<const QxTextFigure&>(figure).getTextShape()) {
        values.text = shape->text;
        values.font = shape->font;
        for (int i = 0; i < 3; ++i)
            values.angles[i] = static_cast<float>(shape->angles[i]);
        values.origin[0] = static_cast<float>(shape->origin.x);
        values.origin[1] = static_cast<float>(shape->origin.y);
        values.origin[2] = static_cast<float>(shape->origin.z);
        values.horizontalAlign = shape->horizontalAlign;
        values.verticalAlign = shape->verticalAlign;
        // A text of three lines with a shape height of 7.5 is stored as 2.5; readTextRecord
        // multiplies by the same three lines and gets 7.5 again.
        values.characterHeight = static_cast<float>(shape->height / lineCount(shape->text));
    }
    writeFigureCommonChunks(io, figure, context, true);
    writeRecordFields(io, std::span<const QxRecordField<TextValues>>(textFields), values);
}

// All chunks are collected in `values` before the shape is built, because the total height needs
// both the character height and the finished text, whichever chunk came first.
std::unique_ptr<QxModelFigure> readTextRecord(QxWqzFileIO& io, QxFigureRecordCommon& common) {
    TextValues values;
    readRecordBody(io, common, std::span<const QxRecordField<TextValues>>(textFields), values);
    auto shape = std::make_unique<QxTextShape>();
    shape->text = values.text;
    shape->font = values.font;
    // The font numbers come straight from the file, so they are put through sanitizeFontRecord
    // before the shape is used.
    sanitizeFontRecord(shape->font);
    shape->horizontalAlign = values.horizontalAlign;
    shape->verticalAlign = values.verticalAlign;
    shape->origin = Qx3DPoint(values.origin[0], values.origin[1], values.origin[2]);
    for (int i = 0; i < 3; ++i)
        shape->angles[i] = values.angles[i];
    shape->setHeight(values.characterHeight * lineCount(values.text));
    // Runs after origin, angles and height have been set; a value assigned later would need
    // another update.
    shape->updateTransform();
    auto figure = std::make_unique<QxTextFigure>();
    // release() ends the ownership held here, so the figure is handed the bare pointer and nothing
    // in this function frees the shape.
    figure->setShape(shape.release());
    return figure;
}
