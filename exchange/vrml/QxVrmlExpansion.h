#pragma once
// What a VRML scene expands to before it is converted: every use of a DEF
// converts the shared records again, so a file of a few lines can ask for
// billions of figures. The figures and triangles of each record are counted
// once (a record's count is the sum of its children's), the top-level uses
// summed, and the total reserved from the read's budget.

struct QxVrmlParseContext;

// True when the read's budget holds the expanded scene (now reserved);
// otherwise the budget's message is added to the read's messages and false
// is returned. Without a loader context nothing is reserved.
bool reserveVrmlExpansion(QxVrmlParseContext& context);
