#pragma once
// A compound record whose history text is fixed.

#include "figures/core/QxCompoundUndoRecord.h"

class QxSplitSegmentsUndoRecord : public QxCompoundUndoRecord {
public:
    void getName(std::u16string& out) const override { out = u"線分の分割"; }
};
