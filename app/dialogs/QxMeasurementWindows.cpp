/*
 * Connects the measuring forms to the Qt windows that show them, by registering one factory for
 * each form type, and sends measurement text to the system clipboard. A factory gets a form,
 * builds the matching dialog over the common parent and places it by the anchor. Removal passes
 * null for the same three form types and the text sink, so a window added to one function needs
 * its line in the other.
 */
#include "app/dialogs/QxMeasurementWindows.h"

#include "app/dialogs/QxMeasureAngleDlg.h"
#include "app/dialogs/QxMeasureLengthDlg.h"
#include "app/dialogs/QxMeasurePositionDlg.h"
#include "interaction/QxMeasurementText.h"

#include <QClipboard>
#include <QGuiApplication>

#include <memory>

namespace {

template <class Dialog, class Form>
std::unique_ptr<QxOptionWindow> openMeasureWindow(Form& form, QWidget* parent,
                                                  const QWidget* anchor, bool offset) {
    auto* dialog = new Dialog(form, parent);
    // Holds the form by reference, so the form must outlive the window. Its handler is looked up
    // at the moment of closing, so one set after the window opened still runs, and an empty one is
    // skipped.
    dialog->closeRequested = [&form] {
        if (form.closeRequested) {
            form.closeRequested();
        }
    };
    // Without an anchor the window opens where the window system puts it.
    return showOptionDialog(dialog,
                            anchor != nullptr ? anchorCorner(*anchor, offset) : dialog->pos());
}

} // namespace

void installMeasurementWindows(QWidget* dialogParent, const QWidget* anchor,
                               std::function<bool()> compositionEnabled) {
    // Asked again for each window that opens, so a later change of the setting takes effect; an
    // empty function counts as false.
    const auto offset = [compositionEnabled] {
        return compositionEnabled && compositionEnabled();
    };
    // The copied parent and anchor are plain pointers: both widgets must live as long as the
    // factories can be called.
    installOptionWindow<QxMeasurePositionForm>([=](QxMeasurePositionForm& form) {
        return openMeasureWindow<QxMeasurePositionDlg>(form, dialogParent, anchor, offset());
    });
    // The length dialog sits at the corner itself.
    installOptionWindow<QxMeasureLengthForm>([=](QxMeasureLengthForm& form) {
        return openMeasureWindow<QxMeasureLengthDlg>(form, dialogParent, anchor, false);
    });
    installOptionWindow<QxMeasureAngleForm>([=](QxMeasureAngleForm& form) {
        return openMeasureWindow<QxMeasureAngleDlg>(form, dialogParent, anchor, offset());
    });
    installClipboardTextSink([](const std::u16string& text) {
        // Without a clipboard object the text is dropped.
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->setText(QString::fromStdU16String(text));
        }
    });
}

void removeMeasurementWindows() {
    installOptionWindow<QxMeasurePositionForm>(nullptr);
    installOptionWindow<QxMeasureLengthForm>(nullptr);
    installOptionWindow<QxMeasureAngleForm>(nullptr);
    installClipboardTextSink(nullptr);
}
