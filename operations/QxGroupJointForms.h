#pragma once
// The forms of the add group/joint dialog and of the joint detail dialogs:
// the settings they hold, the limits each kind starts with, the degree
// conversion between the stored radians and the shown degrees, validation
// and the swapping of reversed limits. The dialogs over these forms live in
// app/dialogs; the new-group command and the properties dialog use them.

#include <array>
#include <string>

// What the add dialog and the properties dialog hold for one node. Limits
// are in internal units (lengths, radians, factors).
struct QxJointSettings {
    std::u16string name;
    int groupOrJoint = 0; // 0 group, 1 joint
    int kindIndex = 0;    // joint kind - 1
    bool rangeEnabled = false;
    bool bone = false;
    bool orientAlongPath = true;
    std::array<float, 6> lower{};
    std::array<float, 6> upper{};
    float originWeight = 0.0f;
    float tipWeight = 0.0f;
};

// The limits a kind gets when its range is reset; `atConstruction` gives
// the add dialog's first limits (a move joint then starts at 0 … 1).
void setDefaultJointLimits(QxJointSettings& settings, int kindIndex, bool atConstruction);

// The detail dialog of one joint kind: range flag, the limits as shown
// (degrees for angles), bone flag and weights, and the bone-state lock.
struct QxJointDetailForm {
    // Dialog ids: 445 move, 444 rotate, 446 scale, 447 free rotation, 472
    // move path, 702 free move/rotate.
    static int dialogIdOf(int kindIndex);
    static const char16_t* captionOf(int kindIndex);

    int kindIndex = 0;
    bool rangeEnabled = false;
    std::array<double, 6> lower{};
    std::array<double, 6> upper{};
    bool bone = false;
    bool orientAlongPath = true;
    double originWeight = 0.0;
    double tipWeight = 0.0;
    // While set, "ボーン" refuses changes with `lockMessage`.
    bool boneLocked = false;
    std::u16string lockMessage;

    // The number of limit pairs shown (0 for the move-path dialog).
    int pairCount() const;
    // Whether pair i is an angle (shown in degrees).
    bool isAnglePair(int i) const;
    // The weight edits are enabled.
    bool weightsEnabled() const { return bone && !boneLocked; }

    // A click on "ボーン" that would set `wanted`: empty and the flag taken,
    // or the lock message and the flag kept.
    std::u16string clickBone(bool wanted);
    // The range check of the dialog's values; empty when they pass, else
    // the message of the first failure.
    std::u16string validate() const;
    // OK after validation: reversed pairs swapped (never for kind index 5).
    void finish();

    // Copies in from settings (angles to degrees) and back (to radians).
    void load(const QxJointSettings& settings);
    void store(QxJointSettings& settings) const;
};

// The add dialog's form with the settings remembered for the process.
class QxAddGroupForm {
public:
    // Takes the remembered settings and the limits of the remembered kind.
    QxAddGroupForm();

    QxJointSettings settings;

    // The combo box and "詳細..." are enabled only for a joint.
    bool kindChoiceEnabled() const { return settings.groupOrJoint == 1; }
    // Another kind in the combo box: that kind's reset limits.
    void chooseKind(int kindIndex);
    // "詳細...": the detail form for the chosen kind (limits reset first
    // while the range is off); `acceptDetail` takes it back after OK.
    QxJointDetailForm prepareDetail();
    void acceptDetail(const QxJointDetailForm& detail);
    // OK: the remembered settings take the dialog's values.
    void confirm() const;

    // The process-wide values, back to their first-run state (for tests).
    static void resetRemembered();
};
