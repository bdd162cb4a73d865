#pragma once
// The material editor "材質設定": the pane editor (template 656, docked in
// pane 4) or a chooser's popup editor (template 657, a tool window with
// "閉じる"). It shows one document material; every change is applied to it
// at once as one history entry (QxMaterialEditorModel). Controls carry their
// ids as object names.

#include "materials/material/QxMaterialEditorModel.h"
#include "materials/plugins/QxPluginHostState.h"
#include "view/QxToolWindows.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class Qx3DViewManager;
class QxIconToggleButton;
class QxMFCColorPickerCtrl;
class QxMaterialPreviewBox;
class QxSelectMaterialDlg;

class QxSetupMaterialDlg : public QDialog, public QxMaterialEditorWindow, public QxPluginPreviewTarget {
    Q_OBJECT

public:
    // Without an owner: the pane editor of the view manager's document. With
    // one: the owner's popup editor on the same document.
    QxSetupMaterialDlg(QxSelectMaterialDlg* owner, Qx3DViewManager* views, QWidget* parent = nullptr);
    ~QxSetupMaterialDlg() override;

    // QxMaterialEditorWindow
    bool isShown() const override { return isVisible(); }
    QxMaterial* material() const override { return model_.material(); }
    void showMaterial(QxMaterial* material) override;
    void refresh() override;
    void refreshPreviews() override;

    // QxPluginPreviewTarget: the open material editor of the plug-ins' live
    // preview (the editor made last is the one registered).
    int getEffectCount() const override { return model_.effectCount(); }
    void previewWithBlock(int index, void* data, int size) override;

    // Reloads from `material` when it is the edited one (or from the edited
    // one when null).
    void onMaterialChanged(QxMaterial* material);
    QxMaterialEditorModel& model() noexcept { return model_; }
    // The right part (effects and their preview). With `resize` (the ">>"
    // button) a floating pane is fitted to the editor and a popup editor is
    // moved back onto its screen where it would pass an edge.
    void showPreviewPane(bool shown, bool resize = false);
    bool rightPartShown() const noexcept { return rightPartShown_; }

    // How the pane editor lets its floating pane turn translucent (set by the
    // main frame): the dialogs run over the editor keep the pane opaque.
    void setPaneTranslucencySwitch(std::function<void(bool allow)> allow) {
        paneTranslucency_ = std::move(allow);
    }

    // The pane editor's state for the settings file; applied without resizing.
    static void setPaneExpandState(bool expand);
    static bool paneExpandState();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Marks a drag in the palette or luminance control at mouse-down and
    // applies once at mouse-up.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override {}

private:
    void buildControls();
    void loadControls();
    void updatePreviews();
    void afterApply();
    void chooseColor(int slot);
    void saveFile();
    void loadFile();
    void eraseSelectedEffect();
    void setupPreview();
    void addEffect();
    void setupSelectedEffect();
    // The name box's list: the document's material names, keeping the typed
    // text and its selection.
    void refillNameList();
    // Fills the swatches; with `setPalette` the palette and luminance
    // controls take the colour of the current colour choice.
    void updateSwatches(bool setPalette);
    void onPickerColor(QxMFCColorPickerCtrl* source);

    QxSelectMaterialDlg* owner_;
    Qx3DViewManager* views_;
    QxMaterialEditorModel model_;
    bool loading_ = false;
    bool rightPartShown_ = true;

    QComboBox* name_ = nullptr;
    QCheckBox* ambientSeparate_ = nullptr;
    std::array<QPushButton*, 5> colorButtons_{};
    std::array<QWidget*, 5> swatches_{};
    std::array<QRadioButton*, 4> choices_{};
    std::array<QLineEdit*, materialScalarCount> edits_{};
    std::array<QSlider*, materialScalarCount> sliders_{};
    QCheckBox* castsShadow_ = nullptr;
    QxMaterialPreviewBox* basePreview_ = nullptr;
    QxMaterialPreviewBox* effectPreview_ = nullptr;
    QListWidget* effects_ = nullptr;
    QPushButton* eraseEffect_ = nullptr;
    QPushButton* previewSettings_ = nullptr;
    QxIconToggleButton* expand_ = nullptr;
    QxMFCColorPickerCtrl* palette_ = nullptr;
    QxMFCColorPickerCtrl* luminance_ = nullptr;
    bool pickerDragging_ = false;
    bool luminanceDragging_ = false;
    QPushButton* setupEffect_ = nullptr;
    QWidget* rightPart_ = nullptr;
    std::function<void(bool)> paneTranslucency_;
};
