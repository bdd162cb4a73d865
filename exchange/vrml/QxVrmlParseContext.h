#pragma once
// The state of one VRML read: the character source, the loader's read
// context (batch, options, progress and stop request), the counters of the
// progress report, the DEF names, the file-level records and the textures
// made so far. Also the bounds that keep a hostile file from exhausting the
// loader thread: nesting depth, records visited by the walks, figures made.

#include "exchange/vrml/QxVrmlCharSource.h"
#include "exchange/vrml/QxVrmlNode.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QxTexture;
struct QxFileReadContext;

// Deepest node nesting the parser accepts (deeper raises the syntax error).
inline constexpr int vrmlMaxNesting = 1000;
// Records the folding and conversion walks may visit, together.
inline constexpr std::uint64_t vrmlMaxVisits = 20'000'000;
// Figures one read may make.
inline constexpr std::uint64_t vrmlMaxFigures = 250'000;

struct QxVrmlParseContext {
    QxVrmlCharSource file;
    // The loader's context (may be null in tests of the syntax alone).
    QxFileReadContext* read = nullptr;
    // Texture file names whose image could not be read.
    std::set<std::u16string> failedImageNames;
    std::uint64_t bytesRead = 0;
    std::uint64_t fileSize = 0;
    std::uint64_t progressSteps = 0;
    // DEF names → records (not owned; case matters).
    std::map<std::string, QxVrmlNode*> defTable;
    std::vector<std::unique_ptr<QxVrmlNode>> topLevelNodes;
    // Texture names as written → textures made (owned by the batch).
    std::map<std::u16string, QxTexture*> textureTable;
    // The picture each texture record names, as written, in file order:
    // their pixels are asked for before the first is decoded.
    std::vector<std::string> textureFileNames;

    int nesting = 0;
    std::uint64_t visits = 0;
    std::uint64_t figuresMade = 0;
};
