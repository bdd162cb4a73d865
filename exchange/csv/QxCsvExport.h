#pragma once
// The File menu's CSV exports: visible points, visible segments and
// polylines, visible triangles and triangle meshes, and the distinct control
// points of the selected figures. Numbers are written as "%.10g", separated
// by commas, one record per line ended by CR LF, in world coordinates.

#include <string>

class CMy3DViewDoc;
class Qx3DPoint;

namespace QxCsvCommand {
inline constexpr int exportPoints = 32816;
inline constexpr int exportLines = 32817;
inline constexpr int exportFaces = 32818;
inline constexpr int exportSelectedVertices = 32863;
} // namespace QxCsvCommand

extern const char16_t* const csvPointsFilter; // "csvファイル(点) (*.csv)|*.csv||"
extern const char16_t* const csvLinesFilter;
extern const char16_t* const csvFacesFilter;

// "表示されている点がありません。", "表示されている線分やポリラインがありません。"
// and "表示されている三角形や三角形メッシュがありません。".
extern const char16_t* const noVisiblePointsMessage;
extern const char16_t* const noVisibleLinesMessage;
extern const char16_t* const noVisibleTrianglesMessage;

void OnFileExportCsvPoints(CMy3DViewDoc& document);
void OnFileExportCsvLines(CMy3DViewDoc& document);
void OnFileExportCsvFaces(CMy3DViewDoc& document);
void OnFileExportSelectedVertices(CMy3DViewDoc& document);

// Appends one record of `count` points ("x,y,z,…" and CR LF).
void appendCsvRecord(std::string& out, const Qx3DPoint* points, int count);
