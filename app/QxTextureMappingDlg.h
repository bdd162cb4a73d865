#pragma once
// "テクスチャの設定" (dialog 206): the settings window of the texture placement
// operation (mode 28) over its QxTextureMappingForm. Kind 1336, method 1337,
// direction 1165, "選択..." 1218, the hidden "適用" 1078, ">>" 1061, OK,
// Cancel, "削除" 1450, the mouse modes 1570/1499/1571, "0" 1621, the starts
// 1211/1210, counts 1213/1212, rotation 1572 and the base point 1140-1142.
// Every change is applied to the figures at once as a preview.

#include "app/dialogs/QxOptionDialogBase.h"

#include <functional>

class QButtonGroup;
class QComboBox;
class QWidget;
class Qx3DViewInputEdit;
class QxIconToggleButton;
class QxTextureMappingHandler;
class CMy3DViewDoc;
class QxTextureListWindow;

// What the window needs of the program beyond its operation.
struct QxTextureMappingDlgServices {
    // The views display kind k (a kind change in the window).
    std::function<void(int)> setDrawingTextureType;
    // The texture list pane while it exists (disabled while the chooser runs).
    std::function<QWidget*()> textureListPane;
};

class QxTextureMappingDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    static constexpr int dialogId = 206;
    static constexpr int kindId = 1336;
    static constexpr int methodId = 1337;
    static constexpr int directionId = 1165;
    static constexpr int chooseId = 1218;
    static constexpr int applyId = 1078;
    static constexpr int expandId = 1061;
    static constexpr int deleteId = 1450;
    static constexpr int modeStartId = 1570;
    static constexpr int modeRotationId = 1499;
    static constexpr int modeBaseId = 1571;
    static constexpr int resetId = 1621;
    static constexpr int startUId = 1211;
    static constexpr int startVId = 1210;
    static constexpr int countUId = 1213;
    static constexpr int countVId = 1212;
    static constexpr int rotationId = 1572;
    static constexpr int baseXId = 1140;
    static constexpr int baseYId = 1141;
    static constexpr int baseZId = 1142;

    QxTextureMappingDlg(QxTextureMappingHandler& handler, QxTextureMappingDlgServices services,
                        QWidget* parent);

    void accept() override;
    void reject() override;
    void showFormValues() override;
    void detach() override { handler_ = nullptr; }

    // "選択...": the modal chooser; the chosen texture becomes the operation's.
    void chooseTexture();

private:
    // The controls into the form.
    void readControls();
    void showEnabling();
    void onKindChanged();
    void onMethodChanged();
    void onDirectionChanged();
    void onResetPressed();
    void onApply();
    void onDelete();

    QxTextureMappingHandler* handler_;
    QxTextureMappingDlgServices services_;
    QComboBox* kind_ = nullptr;
    QComboBox* method_ = nullptr;
    QComboBox* direction_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* delete_ = nullptr;
    QxIconToggleButton* expand_ = nullptr;
    QWidget* lowerPart_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    Qx3DViewInputEdit* startU_ = nullptr;
    Qx3DViewInputEdit* startV_ = nullptr;
    Qx3DViewInputEdit* countU_ = nullptr;
    Qx3DViewInputEdit* countV_ = nullptr;
    Qx3DViewInputEdit* rotation_ = nullptr;
    Qx3DViewInputEdit* baseX_ = nullptr;
    Qx3DViewInputEdit* baseY_ = nullptr;
    Qx3DViewInputEdit* baseZ_ = nullptr;
};

// The option-window maker of mode 28: the window at the view manager's corner.
std::unique_ptr<QxOptionWindow> openTextureMappingDlg(QxTextureMappingHandler& handler,
                                                      QxTextureMappingDlgServices services,
                                                      QWidget* parent);
