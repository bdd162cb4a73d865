/*
 * Registers three commands from a table and a fourth, checkable one by hand, and supplies their
 * ids and menu places. The approximation command's form is served by a dialog runner that is
 * installed and removed separately from the commands.
 */
#include "app/RegisterMetaballSurfaceCommands.h"

#include "app/QxDocumentCommandTable.h"
#include "app/dialogs/QxInstalledFormDialog.h"
#include "app/dialogs/QxMetaApproximationDlg.h"
#include "commands/document/QxMetaballSurfaceCommands.h"
#include "document/CMy3DViewDoc.h"
#include "metaball/QxMetaApproximation.h"
#include "view/QxCommandRegistry.h"

#include <QPointer>

#include <memory>
#include <string>

namespace {

constexpr int smoothDisplayCommand = 33107;
constexpr char16_t smoothDisplayMenuText[] = u"滑らかに表示(&F)";

// A row holds the id, menu text, handler and update function; 33045 has no update function.
constexpr QxDocumentCommandEntry metaballSurfaceCommands[] = {
    {33044, u"メタボール形状から三角形メッシュを作成(&M)", onMakeMeshFromMetaballs,
     onUpdateMakeMeshFromMetaballs},
    {33045, u"形状の近似度合いの設定(&V)...", onMetaApproximation, nullptr},
    {33705, u"円弧/曲線から曲線メタボール作成", onMetaCurveFromCurves, onUpdateMetaCurveFromCurves},
};

// Carries the form's value through a dialog created anew for each run, so no input is left over
// from an earlier one.
class QxMetaApproximationDialogRunner : public QxMetaApproximationDialog {
public:
    explicit QxMetaApproximationDialogRunner(QWidget* parent) : parent_(parent) {}
    bool run(QxMetaApproximationForm& form) override {
        QxMetaApproximationDlg dialog(parent_);
        dialog.setValue(form.value);
        // On cancel the form keeps its old value and the caller gets false; the value is written
        // back only after acceptance.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        form.value = dialog.value();
        return true;
    }

private:
    // Turns null if the parent is destroyed first, so a later run opens the dialog without a
    // parent instead of using a dangling pointer.
    QPointer<QWidget> parent_;
};

} // namespace

void registerMetaballSurfaceCommands(QxCommandRegistry& registry, CMy3DViewDoc& document) {
    registerDocumentCommandTable(registry, document, metaballSurfaceCommands);
    CMy3DViewDoc* doc = &document;
    const std::u16string caption = commandCaptionFromMenuText(smoothDisplayMenuText);
    // The caption derived from the menu text serves as both prompt and tool tip. The update rule
    // always enables the command and reads the check mark from the document, so the mark follows
    // the document's setting however it was changed.
    registry.add({smoothDisplayCommand, smoothDisplayMenuText, caption, caption, "",
                  [doc] { onToggleMetaSmoothDisplay(*doc); },
                  [doc] {
                      return QxCommandState{true, isMetaSmoothDisplayOn(*doc)};
                  }});
}

std::vector<QxMenuPlacement> metaballSurfaceMenuPlacements() {
    const std::vector<std::u16string> metaballs{u"メタボール(&M)"};
    // Smooth display leads this list although it is registered last; this order does not depend on
    // the table's.
    return {
        {smoothDisplayCommand, metaballs, QxToolBarTheme::none, false},
        {33045, metaballs, QxToolBarTheme::none, false},
        {33044, metaballs, QxToolBarTheme::none, true},
        {33705, metaballs, QxToolBarTheme::none, false},
    };
}

const std::vector<int>& metaballSurfaceCommandIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> all = documentCommandTableIds(metaballSurfaceCommands);
        // Smooth display is not in the table, so its id has to be appended by hand, after the
        // table's ids as in the registration.
        all.push_back(smoothDisplayCommand);
        return all;
    }();
    return ids;
}

void installMetaballSurfaceDialogs(QWidget* dialogParent) {
    installFormDialogRunner<QxMetaApproximationForm, QxMetaApproximationDialogRunner>(dialogParent);
}

void removeMetaballSurfaceDialogs() {
    removeFormDialogRunner<QxMetaApproximationForm, QxMetaApproximationDialogRunner>();
}
