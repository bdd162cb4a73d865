#include "app/dialogs/QxMeasurementWindows.h"

#include "app/dialogs/QxMeasureAngleDlg.h"
#include "app/dialogs/QxMeasureLengthDlg.h"
#include "app/dialogs/QxMeasurePositionDlg.h"
#include "interaction/QxMeasurementText.h"
#include "interaction/QxOptionWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <memory>

namespace {

// The option window over a measurement dialog: hidden and deleted later when
// the operation lets it go (it may be inside one of the dialog's signals).
class QxMeasureWindow : public QxOptionWindow {
public:
    explicit QxMeasureWindow(QxMeasureToolDialog* dialog) : dialog_(dialog) {}
    ~QxMeasureWindow() override {
        if (dialog_) {
            dialog_->closeRequested = nullptr;
            dialog_->hide();
            dialog_->deleteLater();
        }
    }
    void pressOk() override {
        if (dialog_) {
            dialog_->reject();
        }
    }
    void showFormValues() override {
        if (dialog_) {
            dialog_->writeFields();
        }
    }

private:
    QPointer<QxMeasureToolDialog> dialog_;
};

template <class Dialog, class Form>
std::unique_ptr<QxOptionWindow> openMeasureWindow(Form& form, QWidget* parent,
                                                  const QWidget* anchor, bool offset) {
    auto* dialog = new Dialog(form, parent);
    dialog->closeRequested = [&form] {
        if (form.closeRequested) {
            form.closeRequested();
        }
    };
    placeBesideAnchor(dialog, anchor, offset);
    dialog->show();
    return std::make_unique<QxMeasureWindow>(dialog);
}

} // namespace

void installMeasurementWindows(QWidget* dialogParent, const QWidget* anchor,
                               std::function<bool()> compositionEnabled) {
    const auto offset = [compositionEnabled] {
        return compositionEnabled && compositionEnabled();
    };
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
