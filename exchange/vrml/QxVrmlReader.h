#pragma once
// The VRML reader: the ".wrl" row of the loader. Reads VRML 1.0 and the
// VRML97 subset into a record tree, folds the transformation records into
// their groups, converts every shape, light and viewpoint, and appends the
// figures, materials, textures and eye positions to the read's batch. Any
// failure, a stop request included, queues "ファイル読み込み中にエラーが発生しました。"
// and returns false (the loader drops the batch).

#include "exchange/vrml/QxVrmlParseContext.h"

#include <functional>

struct QxFileReadContext;

inline constexpr char16_t vrmlReadErrorMessage[] = u"ファイル読み込み中にエラーが発生しました。";

bool readVrmlFile(QxFileReadContext& context);

// The two walks over the record tree that follow the parse.
enum class QxVrmlWalk { fold, conversion };
// The same read, calling `beforeWalk` (when set) on the loader thread just
// before each walk starts: where a stop request that arrives after the
// parse is seen by the walks' own polls.
bool readVrmlFileWithWalkHook(QxFileReadContext& context,
                              const std::function<void(QxVrmlWalk)>& beforeWalk);

// The nearest property record of type code `type` for the shape `shape`:
// the first other child of that kind in the shape's group, then in the
// enclosing groups; for a file-level shape the first file-level record of
// that kind before it. None when there is none.
QxVrmlNode* findVrmlProperty(QxVrmlParseContext& context, QxVrmlNode* shape, std::int32_t type);

// The conversion of a VRML97 Shape: its geometry with the appearance's
// material, texture and texture transform.
void convertVrmlShape(QxVrmlShape& shape, const Qx3DTMatrix& m, QxVrmlParseContext& context);
