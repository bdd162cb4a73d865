#pragma once
// The option dialog of the control-point move (dialog 207, the animated
// operation's 675): the move amount or the coordinates of the reported
// point with "適用" and "0", point move or global deformation with the
// influence cylinder and its two profiles, the switches to the arrange and
// scale tools, "一点に集める", "選択解除" and the direction guide. The form
// holds the values, their rules and what the dialog enables; the dialog
// binds its controls to it.

#include "operations/QxControlPointToolForm.h"

class QxControlPointFalloff;

class QxMoveControlPointsForm : public QxControlPointToolForm {
public:
    // Control ids.
    static constexpr int pointMoveRadio = 1316;
    static constexpr int deformationRadio = 1317;
    static constexpr int moveToPointBox = 1519;
    static constexpr int deselectButton = 1705;
    static constexpr int scaleButton = 1762;
    static constexpr int planeButton = 1729;
    static constexpr int lineButton = 1730;
    static constexpr int gatherButton = 1731;
    static constexpr int resetButton = 1621;
    static constexpr int resetPathsButton = 2131;
    static constexpr int deletePathsButton = 1920;
    static constexpr int writeFileButton = 2173;
    static constexpr int readFileButton = 2174;
    static constexpr int expandButton = 1061;
    static constexpr int xField = 1170;
    static constexpr int yField = 1171;
    static constexpr int zField = 1172;
    static constexpr int showCoordinatesBox = 1488;
    static constexpr int applyButton = 1333;
    static constexpr int hideGuideBox = 2298;
    static constexpr int rangeBox = 1332;
    static constexpr int radialList = 1727;
    static constexpr int axialList = 1728;
    static constexpr int radiusField = 1143;
    static constexpr int axisLengthField = 1222;

    // Kept from one operation to the next while the program runs.
    struct Remembered {
        float radius = 10.0f;
        float axisLength = 10.0f;
        int radialProfile = 0;
        int axialProfile = 0;
        int deformationMode = 0;
        bool showCoordinates = false;
        bool moveToPoint = false;
        bool compact = true;
        bool hideGuide = false;
    };
    static Remembered& remembered();

    QxMoveControlPointsForm(QxMoveControlPointsHandler& handler, bool animated);
    // Stores the remembered values.
    ~QxMoveControlPointsForm() override;

    std::u16string caption() const override;

    // ---- Called by the operation ----
    // The selection's total move and the reported point's position (world).
    void setMoveAndPosition(const Qx3DPoint& move, const Qx3DPoint& position);
    // Enabling of the buttons from the selection.
    void updateButtons();
    // Any component of the move amount above 5e-6 in magnitude.
    bool hasMove() const;
    // X, Y, Z and "適用".
    void enableMoveFields(bool enabled);
    // X, Y, Z show zero.
    void zeroValues();
    // The global deformation applies (radio on and a radius above 5e-5).
    bool usesFalloff() const;
    QxControlPointFalloff makeFalloff() const;

    // ---- Buttons ----
    void choosePointMove();
    void chooseGlobalDeformation();
    void deselect();
    void switchToPlane();
    void switchToLine();
    void switchToScale();
    void gather();
    void apply();
    void toggleShowCoordinates();
    void resetMove();
    void toggleRangeSpecification();
    void toggleMoveToPoint();
    void toggleHideGuide();
    void profilesChanged();
    // The animated operation's 2131, 1920, 2173 and 2174 (nothing otherwise).
    void resetAnimationPositions();
    void deletePaths();
    void writeAnimationFile();
    void readAnimationFile();
    // Enter, Esc, the close box: ends the operation.
    void close();

    // ---- Bound values ----
    int deformationMode = 0;
    bool moveToPoint = false;
    bool showCoordinates = false;
    bool hideGuide = false;
    bool rangeSpecification = false;
    int radialProfile = 0;
    int axialProfile = 0;
    float radius = 10.0f;
    float axisLength = 10.0f;
    // X, Y, Z as the edits hold them.
    float values[3] = {0, 0, 0};

    // ---- State ----
    // User coordinates of the point last reported.
    double coordinates[3] = {0, 0, 0};
    // The selection's total move, user coordinates.
    float moveAmount[3] = {0, 0, 0};
    // What X, Y, Z showed after the last update.
    float shown[3] = {0, 0, 0};
    // The step of the last apply that changed the values.
    float lastDelta[3] = {0, 0, 0};

    // ---- Enabling and visibility the dialog shows ----
    bool moveFieldsEnabled = false;
    bool deselectEnabled = false;
    bool modeButtonsEnabled = false;
    bool gatherEnabled = false;
    bool resetEnabled = false;
    bool pathButtonsEnabled = false;
    // "座標" or "移動量".
    std::u16string groupTitle() const { return showCoordinates ? u"座標" : u"移動量"; }

private:
    void showValues();
    void redraw();
    // Point move and global deformation share their switch.
    void switchDeformationMode(int mode);
};
