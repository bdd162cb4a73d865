#pragma once
// The settings dialog of the checker and lattice plug-ins ("チェックの設定",
// "格子の設定"). Control ids are the widgets' object names. Every completed
// change previews at once through the host; OK refuses values out of range.

#include "FuncMaterials/frame/QxPluginExport.h"
#include "FuncMaterials/pattern/core/QxPatternForm.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QRadioButton;
class QScrollBar;
class QxColorFrameCtrl;
class QxInputEdit;

class QxSetupDlg : public QDialog {
    Q_OBJECT
public:
    QxSetupDlg(const pattern::QxPatternDialogKind& kind, const pattern::PatternParams& params,
               int entryIndex, int left, int top, int width, int height);

    // The fields as OK leaves them.
    const pattern::QxPatternForm& form() const { return form_; }

    void accept() override;

private:
    QxInputEdit* addEdit(const char* id, bool signedReal);
    QScrollBar* addBar(const char* id, pattern::PatternBar bar);
    // The controls' values into the fields; false (after the standard
    // message) when an edit holds no number.
    bool transferFromControls();
    void transferToControls();
    void preview();
    void transferAndPreview();
    void applyOffsetEnabling();
    void applyMixEnabling();
    void onBarAction(pattern::PatternBar bar, QScrollBar* scrollBar, int action);

    const pattern::QxPatternDialogKind& kind_;
    pattern::QxPatternForm form_;
    int entryIndex_;
    int width_;
    int height_;

    QComboBox* direction_ = nullptr;
    QRadioButton* colourRadio_ = nullptr;
    QRadioButton* holeRadio_ = nullptr;
    QxColorFrameCtrl* swatch_ = nullptr;
    QxInputEdit* mixEdit_ = nullptr;
    QScrollBar* mixBar_ = nullptr;
    QxInputEdit* sizeEdit_ = nullptr;
    QScrollBar* sizeBar_ = nullptr;
    QxInputEdit* turbulenceEdit_ = nullptr;
    QScrollBar* turbulenceBar_ = nullptr;
    QxInputEdit* turbulenceSizeEdit_ = nullptr;
    QScrollBar* turbulenceSizeBar_ = nullptr;
    std::array<QxInputEdit*, 3> offsetEdits_{};
    std::array<QLabel*, 3> offsetLabels_{};
};

// kfm_setup of both plug-ins: reads the block (defaults for a short one),
// runs the dialog modally and on OK writes a 34-byte block by the writing
// rule. False, block untouched, on cancel or without an application.
bool runPatternSetup(const pattern::QxPatternDialogKind& kind, std::uint8_t defaultDirection,
                     void** data, std::int32_t* size, const QxSetupDialogPlace& place);
