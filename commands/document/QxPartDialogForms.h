#pragma once
// What the parts commands hand to their dialogs and read back, Qt-free: the
// creation of a part (dialog 655), the replacement of a part's figures
// (dialog 512) and the parts list (dialog 511). The program installs one
// dialog per form (QxFormDialog, run through runCommandForm); a command
// whose dialog is not installed stays disabled.

#include <string>
#include <utility>
#include <vector>

class CMy3DViewDoc;
class QxPartFigure;
class QxViewManagerServices;

// "パーツ作成" (655): opens with the proposed base point (in the current
// user coordinate system) and name; after OK both hold the chosen ones.
struct QxCreateBlockForm {
    static constexpr int dialogId = 655;

    double basePoint[3] = {0, 0, 0};
    std::u16string name;
};

// "パーツの置き換え" (512): opens with the document, the proposed base point
// (current user coordinate system) and the selected part figures (whose
// parts the selection cannot replace); after OK it holds the chosen base
// point and the index of the part to replace in the document's parts list.
struct QxReplaceBlockForm {
    static constexpr int dialogId = 512;

    QxReplaceBlockForm(CMy3DViewDoc& doc, const float point[3],
                       std::vector<QxPartFigure*> partFigures)
        : document(doc), selectedPartFigures(std::move(partFigures)) {
        for (int i = 0; i < 3; ++i)
            basePoint[i] = point[i];
    }

    CMy3DViewDoc& document;
    float basePoint[3] = {0, 0, 0};
    std::vector<QxPartFigure*> selectedPartFigures;
    int partIndex = -1;
};

// "パーツ一覧" (511) for the view manager: renames and deletes parts and
// selects their part figures, each as its own history step.
struct QxBlockTableForm {
    static constexpr int dialogId = 511;

    QxViewManagerServices& views;
};
