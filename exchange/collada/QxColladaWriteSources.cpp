/*
 * Builds Collada source elements, each made of an array of values and an accessor that tells how
 * to read it. The public functions turn their input into one blank-separated text and work out the
 * number of values, rows and the stride. They all end in one shared helper, which builds the
 * element tree and links it to the parent. No state is kept between calls, and ids are taken as
 * given, so the caller has to keep them unique.
 */
#include "exchange/collada/QxColladaWriteSources.h"

#include "exchange/collada/QxColladaWriteText.h"

#include <tinyxml.h>

namespace {

// source → array (id, count, text) → technique_common → accessor → params.
void colladaSourceWithArray(TiXmlElement& parent, const std::string& id, const char* arrayName,
                            std::size_t arrayCount, std::string text, std::size_t accessorCount,
                            std::size_t stride, const std::vector<std::string>& names,
                            const char* type) {
    TiXmlElement* source = colladaNewElement("source", {{"id", id}});
    const std::string arrayId = id + "-array";
    // The array counts single values while the accessor counts rows: two points of three floats
    // give an array count of 6, an accessor count of 2 and a stride of 3.
    TiXmlElement* array = colladaNewElement(arrayName, {{"id", arrayId}, {"count", std::to_string(arrayCount)}});
    // LinkEndChild hands ownership to the parent node, so nothing here is deleted by hand.
    array->LinkEndChild(new TiXmlText(text));
    source->LinkEndChild(array);
    TiXmlElement* technique = colladaLinkChild(*source, colladaNewElement("technique_common"));
    TiXmlElement* accessor = colladaNewElement(
        "accessor", {{"source", "#" + arrayId},
                     {"count", std::to_string(accessorCount)},
                     {"stride", std::to_string(stride)}});
    for (const std::string& name : names)
        accessor->LinkEndChild(colladaNewElement("param", {{"name", name}, {"type", type}}));
    technique->LinkEndChild(accessor);
    parent.LinkEndChild(source);
}

// A blank is the only separator, so a value holding one would be read as two entries and no longer
// match the count.
std::string colladaJoinNames(const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0)
            text += ' ';
        text += values[i];
    }
    return text;
}

} // namespace

// Each row pointer must reach at least names.size() doubles; the length can't be checked here.
void colladaAddFloatSource(TiXmlElement& parent, const std::string& id,
                           const std::vector<std::string>& names,
                           const std::vector<const double*>& rows) {
    const std::size_t stride = names.size();
    std::string text;
    text.reserve(rows.size() * stride * 12);
    // One flag spans all rows, so the blank also falls between rows: {1, 2} and {3, 4} become "1 2
    // 3 4".
    bool first = true;
    for (const double* row : rows)
        for (std::size_t k = 0; k < stride; ++k) {
            if (!first)
                text += ' ';
            first = false;
            colladaAppendDouble(text, row[k]);
        }
    colladaSourceWithArray(parent, id, "float_array", stride * rows.size(), std::move(text), rows.size(),
                           stride, names, "float");
}

void colladaAddFlatFloatSource(TiXmlElement& parent, const std::string& id,
                               const std::vector<std::string>& names,
                               const std::vector<double>& values) {
    // A stride of 1 for an empty name list keeps the division below defined.
    const std::size_t stride = names.empty() ? 1 : names.size();
    const std::size_t rows = values.size() / stride;
    // Only whole rows are written. Seven values under three names make 2 rows, and the seventh
    // value is dropped.
    std::vector<double> used(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rows * stride));
    colladaSourceWithArray(parent, id, "float_array", used.size(), colladaDoublesToText(used), rows,
                           names.size(), names, "float");
}

void colladaAddNameSource(TiXmlElement& parent, const std::string& id, const std::string& name,
                          const std::vector<std::string>& values) {
    colladaSourceWithArray(parent, id, "Name_array", values.size(), colladaJoinNames(values), values.size(), 1,
                           {name}, "Name");
}

// Differs from the Name source in its array element and type, which mark the values as ids of
// other elements in the document.
void colladaAddIdrefSource(TiXmlElement& parent, const std::string& id, const std::string& name,
                           const std::vector<std::string>& values) {
    colladaSourceWithArray(parent, id, "IDREF_array", values.size(), colladaJoinNames(values), values.size(), 1,
                           {name}, "IDREF");
}

// One float4x4 parameter covers all sixteen numbers of a row, so 48 values are announced as 3
// matrices.
void colladaAddMatrixSource(TiXmlElement& parent, const std::string& id,
                            const std::vector<double>& values) {
    colladaSourceWithArray(parent, id, "float_array", values.size(), colladaDoublesToText(values),
                           values.size() / 16, 16, {"TRANSFORM"}, "float4x4");
}
