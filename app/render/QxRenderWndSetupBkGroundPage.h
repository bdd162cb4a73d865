#pragma once
// "環境" (237): background colour, fog, the sky image in reflections and the
// background effects, with a live preview of the background as the render
// would compute it; and "背景効果の追加" (659), which lists the background
// plug-ins and previews the page's effects with the candidate appended.
// While the sheet is open the page is the plug-ins' open environment page
// (kfb_updatePreview reaches it).

#include "app/render/QxRenderWndSetupPages.h"
#include "geometry/QxImageBuffer.h"
#include "materials/plugins/QxPluginHostState.h"
#include "render/window/QxRenderBackgroundPreview.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

// A sunken frame that shows an image centred, unscaled.
class QxRenderSetupPreviewFrame : public QWidget {
    Q_OBJECT
public:
    QxRenderSetupPreviewFrame(int id, QWidget* parent);
    // Not owned; null or empty draws nothing.
    const QxImageBuffer* image = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class QxRenderWndSetupBkGroundPage : public QxRenderWndSetupPage, public QxPluginPreviewTarget {
    Q_OBJECT
public:
    explicit QxRenderWndSetupBkGroundPage(QxRenderWndSetupSheet& sheet);
    void showValues() override;
    bool readValues() override;

    // The preview for the preview frame's size, painted at once.
    void updatePreview();
    // What the preview reads now (the eye-position page's unsaved choice).
    QxBackgroundPreviewInput previewInput() const;
    const QxImageBuffer& previewImage() const { return preview; }
    std::vector<const QxFunctionalBackground*> effectPointers() const {
        return values.environment.effectPointers();
    }
    QListWidget* effectListWidget() const { return effectList; }

    // QxPluginPreviewTarget.
    int getEffectCount() const override;
    void previewWithBlock(int index, void* data, int size) override;

    // Replaces the add dialog (tests); it returns the identifier chosen.
    static std::function<std::optional<std::u16string>(QxRenderWndSetupBkGroundPage&)>
        addDialogRunner;

private:
    void onColourButton();
    void onColourChanged();
    void onMatch();
    void onFog();
    void onAdd();
    void onRemove();
    void onEffectSettings();
    void onSelectionChanged();
    void showMatchEnabling();

    QxRenderSetupPreviewFrame* previewFrame;
    QPushButton* effectSettingsButton;
    QListWidget* effectList;
    QPushButton* removeButton;
    Qx3DViewInputEdit* fogStrength;
    QLabel* fogStrengthLabel;
    QxColorFrameCtrl* colourFrame;
    QCheckBox* fog;
    QPushButton* matchButton;
    QCheckBox* skyImageReflection;
    QxImageBuffer preview;
};

class QxRenderWndSetupBkGroundPage_AddKfbDlg : public QDialog {
    Q_OBJECT
public:
    explicit QxRenderWndSetupBkGroundPage_AddKfbDlg(QxRenderWndSetupBkGroundPage& page,
                                                    QWidget* parent = nullptr);
    // The identifier of the chosen plug-in after OK.
    std::optional<std::u16string> chosenIdentifier() const;
    const QxImageBuffer& previewImage() const { return preview; }

private:
    void onSelectionChanged();

    QxRenderWndSetupBkGroundPage& page;
    std::vector<std::u16string> names;
    std::vector<std::u16string> ids;
    QxImageBuffer preview;
    int selection = -1;
    QListWidget* list;
    QxRenderSetupPreviewFrame* previewFrame;
    QPushButton* okButton;
};
