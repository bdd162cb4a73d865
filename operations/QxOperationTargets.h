#pragma once
// The figures an editing operation of the selection starts on.

#include <string>
#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

// The selected figures, whole or through selected control points (the user
// picks them when nothing is selected), without those that belong to a
// bone. False when the selection was cancelled, or when only bone figures
// were selected: then "ボーンに属している図形は動かせません。" is shown.
bool selectMovableFigures(CMy3DViewDoc& document, QxViewManagerServices& views, int commandId,
                          const std::u16string& caption, std::vector<int>& indices);

// The selected whole figures (picked when nothing is selected). False when
// the selection was cancelled.
bool selectWholeFigures(QxViewManagerServices& views, int commandId,
                        const std::u16string& caption, std::vector<int>& indices);
