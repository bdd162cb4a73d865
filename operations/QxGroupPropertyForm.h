#pragma once
// The properties dialog's rules over its values: the kind text, the detail
// dialog it opens for a joint (with the bone-state lock of the node), the
// values it takes back, and the check of OK.

#include "figures/groups/QxJointFigureDialogs.h"
#include "operations/QxGroupJointForms.h"

#include <string>

// "グループ" or the joint kind's name.
std::u16string groupKindText(const QxGroupPropertyValues& values);
// The detail form of a joint's values; the ranges are shown as stored,
// except that a free move/rotate joint with its range off starts from the
// default range.
QxJointDetailForm makePropertyDetailForm(QxGroupPropertyValues& values);
void acceptPropertyDetailForm(QxGroupPropertyValues& values, const QxJointDetailForm& detail);
// Empty when OK may close the dialog, else the message to show.
std::u16string checkGroupPropertyValues(const QxGroupPropertyValues& values);
