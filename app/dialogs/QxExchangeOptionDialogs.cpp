// The exchange formats' option dialogs behind the open dialog's "設定..."
// and dialog 749 of the readers' finishing steps, installed at start-up.

#include "app/dialogs/QxExchangeOptionDialogs.h"

#include "app/dialogs/QxFileIODlg.h"
#include "app/dialogs/QxExchangeOptionDlgs.h"
#include "exchange/options/QxReadErrorImageNames.h"

namespace {

// Runs one input option dialog over a form filled from `options`; OK
// stores the values back.
template <typename Dialog, typename Form>
void runReadOptionDialog(QWidget* parent, QxExchangeOptions& options, Form form) {
    // The form is a by-value copy and is loaded before the dialog is built, because the dialog
    // fills its controls from it. On Cancel the copy is dropped and the options stay untouched.
    form.load(options);
    Dialog dialog(form, parent);
    if (dialog.exec() == QDialog::Accepted)
        form.store(options);
}

// VRML and OBJ share one form type; the format is set here, before the form is loaded from the
// options.
QxReadPolygonSetupForm polygonForm(QxReadPolygonSetupForm::Format format) {
    QxReadPolygonSetupForm form;
    form.format = format;
    return form;
}

} // namespace

void installExchangeOptionDialogs(QWidget* parent) {
    using Common = QxReadFileCommonSetupForm;
    // A parent given by the caller wins, and null falls back to the one given at installation.
    // That pointer is copied into the handlers, so the widget must live as long as they can be
    // called.
    const auto dialogParent = [parent](QWidget* given) {
        return given != nullptr ? given : parent;
    };
    registerFileOptionDialog(3, [=](QWidget* p, QxExchangeOptions& options) {
        runReadOptionDialog<QxReadDXFSetupDlg>(dialogParent(p), options, QxReadDxfSetupForm{});
    });
    registerFileOptionDialog(4, [=](QWidget* p, QxExchangeOptions& options) {
        runReadOptionDialog<QxReadColladaSetupDlg>(dialogParent(p), options,
                                                   QxReadColladaSetupForm{});
    });
    registerFileOptionDialog(5, [=](QWidget* p, QxExchangeOptions& options) {
        // Types 5, 8 and 9 share one dialog; the format passed to the form tells them apart.
        runReadOptionDialog<QxReadFileCommonSetupDlg>(dialogParent(p), options,
                                                      Common(Common::Format::threeDs));
    });
    registerFileOptionDialog(6, [=](QWidget* p, QxExchangeOptions& options) {
        runReadOptionDialog<QxReadWRLFileSetupDlg>(
            dialogParent(p), options, polygonForm(QxReadPolygonSetupForm::Format::vrml));
    });
    registerFileOptionDialog(7, [=](QWidget* p, QxExchangeOptions& options) {
        runReadOptionDialog<QxReadOBJFileSetupDlg>(
            dialogParent(p), options, polygonForm(QxReadPolygonSetupForm::Format::obj));
    });
    registerFileOptionDialog(8, [=](QWidget* p, QxExchangeOptions& options) {
        runReadOptionDialog<QxReadFileCommonSetupDlg>(dialogParent(p), options,
                                                      Common(Common::Format::stl));
    });
    registerFileOptionDialog(9, [=](QWidget* p, QxExchangeOptions& options) {
        runReadOptionDialog<QxReadFileCommonSetupDlg>(dialogParent(p), options,
                                                      Common(Common::Format::iges));
    });
    // The result of exec is ignored, since this dialog only reports names and changes no options.
    setReadErrorImageNamesDialog([parent](const QxReadErrorImageNamesForm& form) {
        QxReadErrorImageNamesDlg dialog(form, parent);
        dialog.exec();
    });
}

// The range must match the types registered above, or a handler would keep its pointer to the
// parent.
void removeExchangeOptionDialogs() {
    for (int type = 3; type <= 9; ++type)
        registerFileOptionDialog(type, {});
    setReadErrorImageNamesDialog({});
}
