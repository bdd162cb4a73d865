#pragma once
// "一点に集める(&1)": the selected knot points of each curve gather at their
// common average; each selected knot line of a surface collapses to a point.
// The figures keep their identity; one entry "一点に集める".

class CMy3DViewDoc;

inline constexpr int gatherToOnePointCommandId = 33108;

// 33108.
void onGatherToOnePoint(CMy3DViewDoc& document);
