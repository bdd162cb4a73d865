#pragma once
// The part figure ("パーツ図形", type 20): an instance of a part definition
// placed in the model with its own origin, rotation and scale. Its shape is a
// QxPartReference; it has no material.

#include "figures/core/QxDocumentLookups.h"
#include "figures/core/QxModelFigure.h"

#include <cstdint>
#include <vector>

class QxPart;
class QxPartReference;

class QxPartFigure : public QxModelFigure {
public:
    // No shape (the creator sets a QxPartReference), boxOnly 0.
    QxPartFigure();
    explicit QxPartFigure(QxPartReference* reference);

    int getType() const override { return kFigurePart; }
    bool canHaveMaterial() const override { return false; }
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void copyAttributes(const QxModelFigure& source) override;
    // A copy of the source's shape and boxOnly; the base fields stay.
    void assign(const QxModelFigure& source) override;
    // Shape and boxOnly only: no group, material or selection.
    QxModelFigure* clone() const override;
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    void reverse() override {}
    // Moves the placement's origin.
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // One handle, index 0, at the placed origin of the part.
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;

    QxPartReference* getReference() const;
    // The referenced part, or null.
    QxPart* getPart() const;

    // 1 draws only the part's box with its axes ("パーツ図形を囲む直方体のみ描画").
    std::int32_t boxOnly = 0;
};

// What the "パーツ図形の属性" dialog shows and returns. A flag per field tells
// whether the field holds a value: on entry, whether every figure agrees (a
// differing field shows empty); on OK, whether it is to be applied.
struct QxPartFigureAttributeValues {
    QxPart* part = nullptr;
    bool partSet = false;
    bool boxOnly = false;
    bool boxOnlySet = false;
    double origin[3] = {0, 0, 0}; // user coordinates
    bool originSet[3] = {false, false, false};
    double angles[3] = {0, 0, 0}; // degrees, user coordinates
    bool anglesSet[3] = {false, false, false};
    double expansion[3] = {1, 1, 1};
    bool expansionSet[3] = {false, false, false};
    // A figure follows a posed joint: origin, angles and expansion are locked.
    bool placementLocked = false;
};

// The dialog as the attribute routine sees it: true on OK with the values edited.
class QxPartFigureAttributeDialog {
public:
    virtual ~QxPartFigureAttributeDialog() = default;
    virtual bool run(QxPartFigureAttributeValues& values,
                     const std::vector<QxPart*>& documentParts) = 0;
};

// The application installs the dialog (null: the routine cancels).
void setPartFigureAttributeDialog(QxPartFigureAttributeDialog* dialog);
QxPartFigureAttributeDialog* getPartFigureAttributeDialog();

// The values the dialog starts with for the figures (at least one).
QxPartFigureAttributeValues getPartFigureAttributeValues(const std::vector<QxPartFigure*>& figures,
                                                         const QxUserCoordinates& ucs);

// The part-figure share of the figure-attributes command: on OK, under the
// drawing lock, one QxPartFigureAttributeUndoRecord per figure is appended to
// record and the set values are applied. False on cancel (nothing changes).
bool editPartFigureAttributes(QxCompoundUndoRecord& record,
                              const std::vector<QxPartFigure*>& figures,
                              QxDocumentServices& document, QxPartFigureAttributeDialog& dialog,
                              const QxUserCoordinates& ucs = QxUserCoordinates());
// The same with the installed dialog.
bool editPartFigureAttributes(QxCompoundUndoRecord& record,
                              const std::vector<QxPartFigure*>& figures,
                              QxDocumentServices& document);
