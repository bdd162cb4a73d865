/*
 * Lets the three corners of a triangle be typed and carries them to and from the form. The
 * constructor fills corners_ corner by corner, so field k belongs to corner k / 3 and coordinate k
 * % 3. Loading, reading and the focus filter all count on that order, so a change to it must be
 * made in all of them.
 */
#include "app/dialogs/QxAddTriangleInteractiveDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "interaction/QxAddTriangleForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

QxAddTriangleInteractiveDlg::QxAddTriangleInteractiveDlg(QxAddTriangleForm& form, QWidget* owner)
    : QxPlacingDialog(form, 159, QStringLiteral("三角形の追加"), owner), form_(form) {
    const QString titles[3] = {QStringLiteral("第1点"), QStringLiteral("第2点"),
                               QStringLiteral("第3点")};
    for (int p = 0; p < 3; ++p) {
        auto* group = new QGroupBox(titles[p], fullPart());
        const std::array<Qx3DViewInputEdit*, 3> corner = addPointFields(
            new QGridLayout(group), QxAddTriangleForm::cornerFields[std::size_t(p)], 1670 + 3 * p);
        for (int c = 0; c < 3; ++c) {
            // Without the filter on each field, eventFilter would not see the field's focus events
            // and the form would not learn which corner is being edited.
            corner[std::size_t(c)]->installEventFilter(this);
            corners_[std::size_t(3 * p + c)] = corner[std::size_t(c)];
        }
        fullLayout()->addWidget(group);
    }
    addAddButton(compactLayout(), QxAddTriangleForm::addButton,
                 [this] { form_.addTypedTriangle(); });
    addEndButtons(QStringLiteral("閉じる"), QString());
}

// Turns the focused field into its corner: the z field of the second point has index 5, and 5 / 3
// gives corner 1. Focus changes while the dialog is detached or loading are not reported to the
// form. The event is passed on to the base in every case, so the field still handles its focus
// normally.
bool QxAddTriangleInteractiveDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && !isDetached() && !isLoading()) {
        const auto found = std::find(corners_.begin(), corners_.end(), watched);
        if (found != corners_.end())
            form_.focusCornerGroup(static_cast<int>(found - corners_.begin()) / 3);
    }
    return QxPlacingDialog::eventFilter(watched, event);
}

void QxAddTriangleInteractiveDlg::loadControls() {
    for (int p = 0; p < 3; ++p) {
        const Qx3DPoint& corner = form_.corners[std::size_t(p)];
        writeNumber(corners_[std::size_t(3 * p)], corner.x);
        writeNumber(corners_[std::size_t(3 * p + 1)], corner.y);
        writeNumber(corners_[std::size_t(3 * p + 2)], corner.z);
    }
}

bool QxAddTriangleInteractiveDlg::readControls() {
    // All nine numbers are read into a local array first, so one unreadable field returns false
    // with the form's corners untouched.
    double v[9];
    for (int k = 0; k < 9; ++k)
        if (!readNumber(corners_[std::size_t(k)], v[k]))
            return false;
    for (int p = 0; p < 3; ++p)
        form_.corners[std::size_t(p)].set(v[3 * p], v[3 * p + 1], v[3 * p + 2]);
    return true;
}
