#pragma once
// Command 33131 "交差計算(&R)": the selected segments, polylines, curves and
// arcs are cut where they meet one another, in one entry "線の交差計算".

class CMy3DViewDoc;

void onComputeLineIntersections(CMy3DViewDoc& document);
