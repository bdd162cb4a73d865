#pragma once
// Undo records of the document's materials and of the animation position.

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxUndoRecord.h"

#include <memory>
#include <string>
#include <vector>

class QxBSplineCurve;
class QxDocumentServices;
class QxFigureViewServices;

// A change of the animation position together with the records of what the
// change did (poses applied at the new position). Undo exchanges the position
// back after undoing the children; redo redoes them first.
class QxAnimationPositionUndoRecord : public QxCompoundUndoRecord {
public:
    // `otherPosition` is the position that is not current.
    QxAnimationPositionUndoRecord(QxDocumentServices* document, float otherPosition);

    // Exchanges the position, undoes the children and sets the pose times,
    // without the window updates of undo and redo.
    void swapPosition();

    float position;
    QxDocumentServices* document;

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    void exchangePosition();
    void updatePoseTimes();
    void updateWindows();
};

// Holds the state a material had before an edit; undo and redo exchange it
// with the material's.
class QxEditMaterialUndoRecord : public QxUndoRecord {
public:
    explicit QxEditMaterialUndoRecord(QxDocumentServices* document);

    // Sets the edited material and takes the copy from it (before the edit).
    void setMaterial(QxMaterial* edited);
    void getName(std::u16string& out) const override { out = u"材質を編集"; }

    QxDocumentServices* document;
    QxMaterial* material = nullptr;
    QxMaterial copy;

protected:
    bool doUndo() override { return exchange(); }
    bool doRedo() override { return exchange(); }

private:
    bool exchange();
};

// A material read (kind 0), created (1) or deleted (2). Kinds 0 and 1 refer to
// the last material of the list, kind 2 to the one at `index`.
class QxMaterialListUndoRecord : public QxUndoRecord {
public:
    enum Kind : int { kindRead = 0, kindCreate = 1, kindDelete = 2 };

    QxMaterialListUndoRecord(QxDocumentServices* document, int kind, int index);
    ~QxMaterialListUndoRecord() override;

    void getName(std::u16string& out) const override;

    QxDocumentServices* document;
    // Owned while it is outside the document.
    std::unique_ptr<QxMaterial> heldMaterial;
    int kind;
    int index;

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    // Puts the held material back into the list.
    bool putBack();
    // Takes the material out; figures using it get the first material.
    bool takeOut();
    void markChanged();
};

// The animation curves and display ranges of one material parameter, built-in
// or of one of the material's effects. Undo and redo exchange them with the
// material's, then refresh the animation window's marks of the material.
class QxMaterialAnimationUndoRecord : public QxUndoRecord {
public:
    // Built-in parameter: three components for 0, 1, 2, 4, 7 and 12, one for
    // the others up to 14, none above.
    QxMaterialAnimationUndoRecord(QxFigureViewServices* viewManager, QxMaterial* material,
                                  int parameter);
    // Parameter j of effect e.
    QxMaterialAnimationUndoRecord(QxMaterial* material, int effect, int parameter,
                                  QxFigureViewServices* viewManager);
    ~QxMaterialAnimationUndoRecord() override;

    QxFigureViewServices* viewManager;
    QxMaterial* material;
    bool builtIn;
    int effect;
    int parameter;
    int componentCount;
    std::vector<std::unique_ptr<QxBSplineCurve>> curves; // null stays null
    std::vector<float> rangeMax;
    std::vector<float> rangeMin;

protected:
    bool doUndo() override { return exchange(); }
    bool doRedo() override { return exchange(); }

private:
    // Copies of the material's current curves and ranges of the parameter.
    void takeCopies(std::vector<std::unique_ptr<QxBSplineCurve>>& outCurves,
                    std::vector<float>& outMax, std::vector<float>& outMin) const;
    bool exchange();
};
