#pragma once
// What ties a metaball attribute dialog (the ball's and the other kinds')
// to its form: the numeric edits bound to the form's values and varies
// flags, the softness text, the handlers of the common controls and the OK
// rule. A value whose flag is set shows empty and is not read back; typing
// into its edit clears the flag.

#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxFormAccept.h"
#include "app/dialogs/QxMetaDialogParts.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <vector>

template <typename Form> class QxMetaFormEdits {
public:
    QxMetaFormEdits(Form& form, QxDocumentServices& document, QxMaterialChooser* chooser)
        : form_(form), document_(document), chooser_(chooser) {}

    // Binds edit to value; varies may be null (always shown and read).
    void bind(QLineEdit* edit, float& value, bool* varies) {
        bindings_.push_back({edit, &value, varies});
        if (varies != nullptr)
            QObject::connect(edit, &QLineEdit::textEdited, edit, [varies] { *varies = false; });
    }

    // Shows the values whose flags are clear, and the softness.
    void write() const {
        for (const Binding& b : bindings_) {
            if (b.varies == nullptr || !*b.varies)
                b.edit->setText(metaRealText(*b.value));
        }
        if (!form_.softnessVaries)
            controls_.softness->setText(metaSoftnessText(form_.softness));
    }

    // Reads the edits whose flags are clear into their values.
    void read() const {
        for (const Binding& b : bindings_) {
            if (b.varies == nullptr || !*b.varies)
                *b.value = static_cast<float>(parseLeadingReal(b.edit->text().toStdU16String()));
        }
    }

    // Connects the common controls of dialog: "変更..." through colourRun,
    // "材質..." through the chooser, the softness bar and "変形..." through
    // warpRun (both read when clicked).
    void connect(QDialog* dialog, const QxMetaCommonControls& controls,
                 const QxMetaColourRun& colourRun, const QxMetaWarpDialogRun& warpRun) {
        controls_ = controls;
        QObject::connect(controls.changeColour, &QPushButton::clicked, dialog, [this, &colourRun] {
            if (changeMetaColour(form_, document_, colourRun))
                controls_.swatch->update();
        });
        QObject::connect(controls.chooseMaterial, &QPushButton::clicked, dialog, [this] {
            if (chooseMetaMaterial(form_, document_, chooser_))
                controls_.swatch->update();
        });
        QObject::connect(controls.softnessBar, &QScrollBar::actionTriggered, dialog,
                         [this](int action) {
                             scrollMetaSoftness(
                                 form_, *controls_.softnessBar, action, [this] { read(); },
                                 [this] { write(); });
                         });
        QObject::connect(controls.warp, &QPushButton::clicked, dialog, [this, &warpRun] {
            read();
            form_.editWarp(warpRun);
        });
    }

    // Reads the edits and applies the form's OK rule: true accepts; a
    // refusal is shown over dialog and focus (may be null) gets the focus,
    // its text selected.
    bool accept(QWidget* dialog, QWidget* focus) {
        read();
        if (refusalNoneOrTold(dialog, form_.accept()))
            return true;
        if (focus != nullptr) {
            focus->setFocus();
            if (auto* edit = qobject_cast<QLineEdit*>(focus))
                edit->selectAll();
        }
        return false;
    }

private:
    struct Binding {
        QLineEdit* edit;
        float* value;
        bool* varies;
    };

    Form& form_;
    QxDocumentServices& document_;
    QxMaterialChooser* chooser_;
    QxMetaCommonControls controls_;
    std::vector<Binding> bindings_;
};
