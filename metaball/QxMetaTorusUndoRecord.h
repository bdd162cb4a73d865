#pragma once
// The undo record of a torus metaball figure's attributes, named
// "トーラスメタボールの属性の変更": centre, radii, angles, weight, softness,
// warp, material and selection. Undo and redo are the same swap.

#include "metaball/QxMetaKindUndoRecord.h"
#include "metaball/QxMetaTorusElement.h"

#include <string>

class QxMetaTorusFigure;

struct QxMetaTorusValues : QxMetaTorusShape {
    static QxMetaTorusValues of(const QxMetaTorusFigure& figure);
    void applyTo(QxMetaTorusFigure& figure) const;
};

class QxMetaTorusUndoRecord : public QxMetaKindUndoRecord<QxMetaTorusFigure, QxMetaTorusValues> {
public:
    explicit QxMetaTorusUndoRecord(QxMetaTorusFigure& figure);
    ~QxMetaTorusUndoRecord() override;

    void getName(std::u16string& out) const override;
};
