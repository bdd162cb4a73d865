#pragma once
// The arc dialog keeps start direction, normal and radius consistent when
// the focus leaves one of their fields. The rules work on the dialog's float
// fields and mixed flags, in double precision.

struct QxArcDialogFields {
    float startDirection[3] = {1.0f, 0.0f, 0.0f};
    float normal[3] = {0.0f, 0.0f, 1.0f};
    float radius = 1.0f;
    bool startMixed[3] = {false, false, false};
    bool normalMixed[3] = {false, false, false};
    bool radiusMixed = false;
};

// Each rule returns whether the fields changed and the controls are to be
// rewritten; `skip` (the first return) is decided before the controls are read.

// Leaving normal field `axis`: nothing when a start component or another
// normal component is mixed. A zero normal gets Z 1; the radius becomes the
// start direction's length and the start direction is projected onto the
// plane of the normal, keeping its length (left alone when parallel to it).
bool arcNormalRuleApplies(const QxArcDialogFields& fields, int axis);
bool applyArcNormalLeft(QxArcDialogFields& fields);

// Leaving the radius field: nothing when a start component is mixed. The
// radius is at least 1e-8; a zero start direction becomes a direction
// perpendicular to the normal, otherwise the start direction is rescaled.
bool arcRadiusRuleApplies(const QxArcDialogFields& fields);
bool applyArcRadiusLeft(QxArcDialogFields& fields);

// Leaving start field `axis`: nothing when another start component is mixed;
// the radius becomes the start direction's length.
bool arcStartRuleApplies(const QxArcDialogFields& fields, int axis);
bool applyArcStartLeft(QxArcDialogFields& fields);
