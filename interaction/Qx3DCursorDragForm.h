#pragma once
// The form of "三次元カーソルをドラッグで指定" (283): what a drag in the views
// sets (the base rectangle's size, the turn about the cursor's Z axis or the
// height), which face the dragged point stands for, and the cursor's centre
// (user coordinates), direction (user angles in degrees) and sizes as fields
// that "適用" and OK apply.

#include "interaction/Qx3DCursorAccess.h"
#include "interaction/QxFormCoordinates.h"

#include <functional>
#include <string>

class Qx3DCursorDragForm {
public:
    enum Mode { Size = 0, Rotate = 1, Height = 2 };
    enum Reference { Bottom = 0, Centre = 1, Top = 2 };
    static constexpr int modeIds[3] = {2218, 2294, 2295};
    static constexpr int referenceIds[3] = {1258, 1257, 2297};
    static constexpr int referenceGroupId = 2296;
    static constexpr int fromCentreId = 1109;
    static constexpr int collapseButtonId = 1061;
    static constexpr int centreIds[3] = {1234, 1235, 1236};
    static constexpr int directionIds[3] = {1075, 1077, 1076};
    static constexpr int sizeIds[3] = {1238, 1240, 1242};
    static constexpr int applyButtonId = 1078;

    Qx3DCursorDragForm(QxCurrentSystem system, Qx3DCursorAccess cursor);
    ~Qx3DCursorDragForm();

    // The fields from a cursor state, and a cursor state from the fields.
    void showCursor(const Qx3DCursorState& state);
    Qx3DCursorState fieldsAsCursor() const;
    // "適用": the fields set the cursor.
    void apply();
    void pressOk() {
        apply();
        end();
    }
    // The opening state comes back at once.
    void pressCancel();
    void chooseMode(int newMode);
    // The centre fields move so that the dragged point keeps standing for
    // the chosen face; then the fields are applied.
    void chooseReference(int newReference);
    // The right button: the mode's part of the opening state comes back.
    void resetForMode();
    static std::u16string helpText(int mode);

    // The orientation the direction fields give, in world.
    Qx3DTMatrix worldRotation() const;
    // Kept from one use of the form to the next during the program's run.
    struct Kept {
        int mode = Size;
        int reference = Bottom;
        bool fromCentre = false;
        bool collapsed = true;
    };
    static Kept& kept();

    int mode = Size;
    int reference = Bottom;
    bool fromCentre = false;
    bool collapsed = true;
    QxFloat3 centre{};
    QxFloat3 direction{};
    QxFloat3 size{};
    Qx3DCursorState opening;
    bool keepChanges = true;
    QxOptionWindowPlace windowPlace;
    std::function<void()> endOperation;
    // The mode changed (the operation shows the mode's help text).
    std::function<void()> modeChanged;

    const QxCurrentSystem& system() const { return system_; }

private:
    void end() {
        if (endOperation)
            endOperation();
    }

    QxCurrentSystem system_;
    Qx3DCursorAccess cursor_;
};
