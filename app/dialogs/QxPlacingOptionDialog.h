#pragma once
// The option window of an interactive add operation over its form: the
// maker it installs opens it at the views' corner for every such operation,
// and ">>" folds its full part away and back as the form keeps it.

#include "app/dialogs/QxFormOptionDialog.h"
#include "app/dialogs/QxPlacingDialogParts.h"
#include "interaction/QxOptionWindow.h"

#include <memory>

class CMy3DViewDoc;
class QxIconToggleButton;
class QxMaterialChooser;

template <class Form> class QxPlacingOptionDialog : public QxFormOptionDialog<Form> {
protected:
    using QxFormOptionDialog<Form>::QxFormOptionDialog;
    using QxFormOptionDialog<Form>::form_;

    // Installs the maker that opens a `Dialog`, built from the form, the
    // document, the chooser and the parent, for every operation over a Form.
    template <class Dialog>
    static void installPlacing(CMy3DViewDoc& document, QxMaterialChooser* chooser, QWidget* parent,
                               QxOptionDialogOrigin origin) {
        installOptionWindow<Form>(
            [&document, chooser, parent, origin](Form& form) -> std::unique_ptr<QxOptionWindow> {
                return showOptionDialog(new Dialog(form, document, chooser, parent),
                                        origin ? origin() : QPoint());
            });
    }

    // The full part folded away or shown as the form keeps it.
    void applyCollapsed() {
        if (form_ == nullptr)
            return;
        this->collapseLowerParts(form_->collapsed, collapse_, {fullPart_});
    }

    // Set while the controls show the form's values, so that their signals
    // do not read them back.
    bool showing_ = false;
    QxIconToggleButton* collapse_ = nullptr;
    QWidget* fullPart_ = nullptr;
};
