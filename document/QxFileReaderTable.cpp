// The loader's extension table: the rows in the order they are tried, the
// native row bound from the start, and the look-up by extension.

#include "document/QxFileReaderTable.h"

#include "document/QxDocumentLoader.h"

#include <algorithm>
#include <cctype>

namespace {

std::vector<QxFileReaderRow> makeRows() {
    std::vector<QxFileReaderRow> rows = {
        {QxFileKind::native, {".kme"}, {}, {}},  {QxFileKind::csv, {".csv"}, {}, {}},
        {QxFileKind::vrml, {".wrl"}, {}, {}},    {QxFileKind::dxf, {".dxf"}, {}, {}},
        {QxFileKind::stl, {".stl"}, {}, {}},     {QxFileKind::iges, {".igs", ".iges"}, {}, {}},
        {QxFileKind::collada, {".dae"}, {}, {}}, {QxFileKind::obj, {".obj"}, {}, {}},
        {QxFileKind::threeDs, {".3ds"}, {}, {}},
    };
    rows.front().reader = [](QxFileReadContext& context) { return importNativeDocument(context); };
    return rows;
}

// The one table of the process. Rows are changed in place and never added
// or removed, so pointers to them stay valid.
std::vector<QxFileReaderRow>& table() {
    static std::vector<QxFileReaderRow> rows = makeRows();
    return rows;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

QxFileReaderRow* rowOf(QxFileKind kind) {
    for (QxFileReaderRow& row : table())
        if (row.kind == kind)
            return &row;
    return nullptr;
}

} // namespace

void registerFileReader(QxFileKind kind, QxFileReader reader, QxReadFinisher finisher) {
    if (QxFileReaderRow* row = rowOf(kind)) {
        row->reader = std::move(reader);
        row->finisher = std::move(finisher);
    }
}

void resetFileReaderTable() {
    // In place, so that the rows keep their addresses.
    std::vector<QxFileReaderRow> fresh = makeRows();
    std::vector<QxFileReaderRow>& rows = table();
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = std::move(fresh[i]);
}

const QxFileReaderRow* findFileReader(const std::string& extension) {
    for (const QxFileReaderRow& row : table()) {
        const bool matches =
            std::any_of(row.extensions.begin(), row.extensions.end(),
                        [&](const std::string& e) { return equalsIgnoringCase(e, extension); });
        if (matches && row.reader)
            return &row;
    }
    return nullptr;
}

const std::vector<QxFileReaderRow>& fileReaderRows() {
    return table();
}
