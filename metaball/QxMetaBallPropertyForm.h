#pragma once
// The attribute dialog of ball metaballs ("メタボールの属性") without its
// controls: the values it shows, which of them differ among the selected
// figures, its scroll-bar, warp and OK rules, and how a confirmed form is
// applied to each figure. A value that differs among the figures shows empty
// and is kept unless the user edits it.

#include "figures/core/QxDocumentLookups.h"
#include "figures/core/QxInstalledDialog.h"
#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaCommonPropertyForm.h"
#include "metaball/QxMetaWarpEditor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxMaterial;
class QxMetaBallFigure;

class QxMetaBallPropertyForm : public QxMetaCommonPropertyForm {
public:
    // Values below this count as equal among the figures and a smaller
    // visible radius is refused.
    static constexpr double tolerance = 5e-05;

    QxMetaBallPropertyForm() = default;

    // Fills the form from the first figure (at least one) and computes the
    // varies flags over all of them. The warp is a clone of the first
    // figure's.
    void fill(const std::vector<QxMetaBallFigure*>& figures, const QxUserCoordinates& ucs);

    // The warp's extents: the visible diameter on every axis.
    void warpSize(float& x, float& y, float& z) const override;

    // The OK rule: an empty text accepts (a warp is then resized to the
    // visible diameter); otherwise the message to show with the dialog open.
    std::u16string accept();

    // Applies the form to one figure, the figure's element being out of the
    // field (the caller brackets). Varying values are kept.
    void applyTo(QxMetaBallFigure& figure, const QxUserCoordinates& ucs) const;

    // Dialog data beside the shared values.
    float radius = 0.0f; // visible radius
    bool radiusVaries = false;
};

// The attribute dialog as the figures see it. run shows it modally on the
// form (filled) and returns true on OK, the form then holding the result.
class QxMetaBallPropertyDialog {
public:
    virtual ~QxMetaBallPropertyDialog() = default;
    virtual bool run(QxMetaBallPropertyForm& form, QxDocumentServices& document) = 0;
};

// The user coordinates that the metaball figures' editAttributes use; the
// application installs them (null: identity system).
void setMetaBallUserCoordinates(const QxUserCoordinates* ucs);
const QxUserCoordinates& getMetaBallUserCoordinates();

// The attribute edit: fills a form from the figures, runs the dialog and, on
// OK, under the drawing lock, gives each figure an undo record in the
// compound record and applies the form. On cancel the first figure's
// material is put back if it changed; false, nothing recorded.
bool editMetaBallAttributes(const std::vector<QxMetaBallFigure*>& figures,
                            QxCompoundUndoRecord& record, QxDocumentServices& document,
                            QxMetaBallPropertyDialog& dialog, const QxUserCoordinates& ucs);

// The document's material of the colour: the first whose diffuse colour is
// the colour, or a new one added to the document's material list.
QxMaterial* findOrCreateMaterialByColor(QxDocumentServices& document, std::uint32_t colour);
