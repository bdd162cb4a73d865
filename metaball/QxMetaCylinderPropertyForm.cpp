/*
 * Carries the two end caps between cylinder figures and the attribute dialog, on top of the values
 * the base form handles. fill reads a selection into the form and applyTo writes a confirmed form
 * into one figure; the varies flags set by the first decide what the second leaves alone.
 * editAttributes hands editMetaCylinderAttributes to the installed-dialog helper, which is how a
 * form gets created and run.
 */
#include "metaball/QxMetaCylinderPropertyForm.h"

#include "metaball/QxMetaConeCylinderPropertyFormImpl.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "metaball/QxMetaCylinderUndoRecord.h"

#include <algorithm>

template class QxMetaConeCylinderPropertyForm<QxMetaCylinderFigure>;

void QxMetaCylinderPropertyForm::fill(const std::vector<QxMetaCylinderFigure*>& figures,
                                      const QxUserCoordinates& ucs) {
    QxMetaConeCylinderPropertyForm::fill(figures, ucs);
    if (figures.empty())
        return;
    // Each figure in the list must have an element, because the pointers are used unchecked from
    // here on.
    const QxMetaCylinderElement& e = *figures.front()->getElement();
    capTop = e.hasCapTop();
    capBottom = e.hasCapBottom();
    // The first figure supplies the value shown, and one that differs sets the flag: tops closed,
    // closed, open give capTop true and capTopVaries true.
    capTopVaries = std::any_of(figures.begin(), figures.end(), [&](const QxMetaCylinderFigure* f) {
        return f->getElement()->hasCapTop() != capTop;
    });
    capBottomVaries =
        std::any_of(figures.begin(), figures.end(), [&](const QxMetaCylinderFigure* f) {
            return f->getElement()->hasCapBottom() != capBottom;
        });
}

void QxMetaCylinderPropertyForm::applyTo(QxMetaCylinderFigure& figure,
                                         const QxUserCoordinates& ucs) const {
    QxMetaConeCylinderPropertyForm::applyTo(figure, ucs);
    QxMetaCylinderElement& element = *figure.getElement();
    // setCaps takes both caps at once, so a varying one is handed its own present value. With
    // capTopVaries set and capBottom false, a closed top stays closed while the bottom opens.
    element.setCaps(capTopVaries ? element.hasCapTop() : capTop,
                    capBottomVaries ? element.hasCapBottom() : capBottom);
}

bool editMetaCylinderAttributes(const std::vector<QxMetaCylinderFigure*>& figures,
                                QxCompoundUndoRecord& record, QxDocumentServices& document,
                                QxMetaCylinderPropertyDialog& dialog,
                                const QxUserCoordinates& ucs) {
    QxMetaCylinderPropertyForm form;
    return editMetaKindAttributes<QxMetaCylinderUndoRecord>(form, figures, record, document, dialog,
                                                            ucs);
}

bool QxMetaCylinderFigure::editAttributes(const std::vector<QxMetaCylinderFigure*>& figures,
                                          QxCompoundUndoRecord& record,
                                          QxDocumentServices& document) {
    return editWithInstalledMetaDialog(&editMetaCylinderAttributes, figures, record, document);
}
