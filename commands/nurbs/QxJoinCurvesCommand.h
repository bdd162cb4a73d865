#pragma once
// "連結(&C)" of the curve menu (33093): two open curves joined at their
// partially selected end points into one curve (nurbs/QxCurveJoin.h)
// that replaces both, as one history entry "曲線の連結". The whole figure
// list is scanned in order: each open curve outside a bone with a selected
// end gives that end (its start when both are selected); only the first two
// are joined. The joined curve takes the first curve's drawing settings, the
// finer drawing precision of the two, the shared material and group (else
// the first material and no group), and is not selected.

class CMy3DViewDoc;

void onJoinCurves(CMy3DViewDoc& document);
