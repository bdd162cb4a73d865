#pragma once
// The Collada reader: the ".dae" row of the loader. Reads a Collada 1.4.1
// file into the read batch: figures from its geometry, groups and joints
// from its nodes (or part definitions with "パーツの読み込み"), materials and
// textures from its effects and images, eye positions, light figures, skins
// and joint animation. A damaged file queues "読み込み中にエラーが発生しました。"
// and returns false (the loader drops the batch); a stop request returns
// false without a message.

#include "document/QxXmlParseScan.h"

#include <cstddef>
#include <string>

class QxColladaParseContext;
class TiXmlDocument;
struct QxFileReadContext;

bool colladaImportScene(QxFileReadContext& context);

// The read error with its cause ("読み込み中にエラーが発生しました。(p: …)");
// the bare message when the cause is empty.
std::u16string colladaReadErrorText(const std::u16string& cause);

// Binds the ".dae" row to the reader and its finishing step (the list of
// unreadable images).
void registerColladaReader();

// Reads the parsed XML document into the parse context: every library, in
// file order. Throws std::runtime_error for a malformed file and the integer
// 1 on a stop request.
void parseColladaDocument(const TiXmlDocument& document, QxColladaParseContext& context);

// The deepest nesting the reader accepts: a chain of 1,000 joints as our
// writer nests it (a little over 1,000 levels) with room to spare, while TinyXML's
// recursive parse of the deepest accepted file stays far inside a thread's
// default stack (about 250 bytes a level).
inline constexpr std::size_t colladaMaxElementDepth = 2000;
