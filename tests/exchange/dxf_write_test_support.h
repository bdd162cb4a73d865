#pragma once
// The DXF writer's tests read our files back as group-code pairs and
// entities, and run the export command with the fake prompts.

#include "document/CMy3DViewDoc.h"
#include "exchange/dxf/QxDxfExportCommand.h"
#include "tests/document/document_test_support.h"
#include "tests/document/wqz_test_support.h"
#include "tests/exchange/exchange_test_support.h"

#include <string>
#include <vector>

struct DxfWritePair {
    std::string code;
    std::string value;
};

struct DxfWriteEntity {
    std::string name;
    std::vector<DxfWritePair> pairs; // after the "0" name pair

    // Every value of the code, in order.
    std::vector<std::string> values(const std::string& code) const {
        std::vector<std::string> out;
        for (const DxfWritePair& p : pairs)
            if (p.code == code)
                out.push_back(p.value);
        return out;
    }
    std::string first(const std::string& code) const {
        for (const DxfWritePair& p : pairs)
            if (p.code == code)
                return p.value;
        return "<none>";
    }
    bool has(const std::string& code) const { return first(code) != "<none>"; }
    std::vector<std::string> codes() const {
        std::vector<std::string> out;
        for (const DxfWritePair& p : pairs)
            out.push_back(p.code);
        return out;
    }
};

// The lines of a file whose every line ends with CR LF; a bare CR or LF
// leaves a marker line so that tests see it.
inline std::vector<std::string> dxfWriteLines(const std::string& text) {
    std::vector<std::string> lines = crlfLines(text);
    const bool unterminated = !text.empty() && !text.ends_with("\r\n");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (unterminated && i + 1 == lines.size())
            lines[i] = "<unterminated>" + lines[i];
        else if (lines[i].find_first_of("\r\n") != std::string::npos)
            lines[i] = "<bare line end>" + lines[i];
    }
    return lines;
}

// The entities of the ENTITIES section (SECTION, ENDSEC and EOF left out).
inline std::vector<DxfWriteEntity> dxfWriteEntities(const std::string& text) {
    const std::vector<std::string> lines = dxfWriteLines(text);
    std::vector<DxfWriteEntity> entities;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "0") {
            if (lines[i + 1] == "SECTION" || lines[i + 1] == "ENDSEC" || lines[i + 1] == "EOF")
                continue;
            entities.push_back({lines[i + 1], {}});
        } else if (!entities.empty()) {
            entities.back().pairs.push_back({lines[i], lines[i + 1]});
        }
    }
    return entities;
}

inline std::vector<std::string> dxfWriteNames(const std::vector<DxfWriteEntity>& entities) {
    std::vector<std::string> names;
    for (const DxfWriteEntity& e : entities)
        names.push_back(e.name);
    return names;
}

class DxfWriteFixture : public DocumentFixture {
protected:
    // Runs the command answering the save dialog with `name` in the folder;
    // the file's text (empty when nothing was written).
    std::string exportAs(const std::string& name, bool turn = false, bool lattice = false) {
        const std::string path = root.file(name);
        prompts.savePaths.push_back(path);
        prompts.exportOptionsEdit = [turn, lattice](QxExchangeOptions& options) {
            options.dxf.outputTopZtoY = turn;
            options.dxf.outputSDivSurfaceByLattice = lattice;
        };
        exportDxfFile(*document);
        lastPath = path;
        const std::vector<std::uint8_t> bytes = readWholeFile(path);
        return std::string(bytes.begin(), bytes.end());
    }
    std::vector<DxfWriteEntity> exportEntities(bool turn = false) {
        return dxfWriteEntities(exportAs("out.dxf", turn));
    }

    std::string lastPath;
};
