#pragma once
// The option window "円/円弧の追加" of the arc operation, without its
// controls: centre, radius and angles as typed or built from clicks, the
// input and output choices, and the click sequence that turns two or three
// points into an arc. The window writes every edit into these fields at once
// (the numeric edits never hold an invalid value) and shows them again when
// the form calls showValues.

#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CMy3DViewDoc;
class Qx3DFigure;
class QxMaterial;
class QxOptionWindow;

class QxAddArcForm {
public:
    // Control ids of the window.
    enum Control : int {
        idOk = 1,
        idCancel = 2,
        idChangeColour = 1031,
        idSwatch = 1034,
        idMaterial = 1036,
        idCollapse = 1061,
        idCompactFrame = 1063,
        idFullFrame = 1065,
        idApply = 1078,
        idCentreX = 1140,
        idCentreY = 1141,
        idCentreZ = 1142,
        idRadius = 1143,
        idThreePoints = 1749,
        idArcFigure = 1767,
        idCentreAndTwoPoints = 1815,
        idPolyline = 1816,
        idCircle = 1817,
        idDivisionLabel = 1818,
        idDivisionCount = 1819,
        idStartAngle = 1820,
        idEndAngle = 1821,
        idSupplementary = 2091,
    };
    static constexpr int minimumDivisionCount = 1;
    // Larger counts only exhaust memory; the edit clamps to it.
    static constexpr int maximumDivisionCount = 10000;

    // Starts from the remembered choices and the document's current material.
    explicit QxAddArcForm(CMy3DViewDoc& document);
    // Remembers the collapsed state, the input and output choices and the
    // division count for the next run.
    ~QxAddArcForm();
    QxAddArcForm(const QxAddArcForm&) = delete;
    QxAddArcForm& operator=(const QxAddArcForm&) = delete;

    // A clicked or typed world point. True when it was taken; a refused
    // point restarts the sequence.
    bool addPoint(const Qx3DPoint& point);

    // "円": a full circle from angle 0.
    void makeCircle();
    // "補角": the other way about the circle to the same end.
    void takeSupplementaryAngle();
    // "適用": the typed centre becomes the reference of the next clicks.
    void apply();
    // Radios 1749 / 1815 (0, 1): the sequence restarts.
    void setInputMode(int mode);
    // Radios 1767 / 1816 (0 arc figure, 1 polyline).
    void setOutputKind(int kind);
    // "材質..." and "変更..." (the colour becomes the document's material of
    // that colour, made with its own undo step when none exists).
    void setMaterial(QxMaterial* chosen);
    void setColour(std::uint32_t colour);
    // After undo or redo of material changes: the material when the document
    // still has it, else its first.
    void recheckMaterial();
    // OK commits the arc when the operation ends; Cancel drops it.
    void accept();
    void cancel();

    // The shape of the current output kind: a QxArc, or a polyline shape of
    // divisionCount segments (at least 3 for a full turn, else 2). A sweep
    // beyond one turn is clamped first, changing endAngle.
    std::unique_ptr<Qx3DFigure> buildShape();

    // The help text of the input mode.
    std::u16string helpText() const;

    // Back to the choices of a new program run.
    static void resetRemembered();

    // ---- Fields ----
    float centre[3] = {0, 0, 0}; // current user coordinates
    int divisionCount = 10;
    float radius = 0;
    float endAngle = 0;
    float startAngle = 0;
    int inputMode = 0;  // 0 three points, 1 centre and two points
    int outputKind = 0; // 0 arc figure, 1 polyline
    QxMaterial* material = nullptr;
    bool collapsed = true;
    // World unit vectors of the arc's plane and of angle 0.
    Qx3DPoint normal{0, 0, 1};
    Qx3DPoint startDirection{1, 0, 0};
    Qx3DPoint points[3];
    int pointCount = 0;
    bool commitPending = false;

    // ---- Links ----
    // The open window (null headless): showValues writes the fields into it.
    QxOptionWindow* window = nullptr;
    // The arc changed: the operation rebuilds its preview.
    std::function<void()> arcChanged;
    // The input mode changed: the help text is shown again.
    std::function<void()> helpChanged;
    // OK or Cancel: the operation ends (the form is gone afterwards).
    std::function<void()> endOperation;

    void showValues();

private:
    void notifyArcChanged();

    CMy3DViewDoc& document_;
};
