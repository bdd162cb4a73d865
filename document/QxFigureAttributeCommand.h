#pragma once
// The figure-attributes command's dispatch ("図形の属性変更"): the figures are
// split by type code and each type's attribute routine runs once, in a fixed
// order, with its figures (selection order), one compound record and the
// document. Each routine reaches its dialog through the runner the program
// installed for that figure kind; a kind without an installed runner is
// skipped.

#include <vector>

class CMy3DViewDoc;
class QxCompoundUndoRecord;
class QxModelFigure;

// The routines append their records to `compound`; true when at least one
// type's dialog was confirmed.
bool editAttributesByType(const std::vector<QxModelFigure*>& figures, CMy3DViewDoc& document,
                          QxCompoundUndoRecord& compound);

// The type codes in the order their dialogs appear.
const std::vector<int>& attributeDialogOrder();
