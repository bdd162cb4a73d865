/*
 * Builds a titled group of three real-number edits for X, Y and Z and converts between their text
 * and numbers. Each control id is stored as the edit's object name, and both the lookup by id and
 * the focus watcher read it back from there. Renaming an edit would therefore break both.
 */
#include "app/dialogs/QxCoordinateFields.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxNumberText.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {

const QString axisLabels[3] = {QStringLiteral("Ｘ："), QStringLiteral("Ｙ："),
                               QStringLiteral("Ｚ：")};

class FocusWatcher : public QObject {
public:
    FocusWatcher(QObject* owner, std::function<void(int)> focused)
        : QObject(owner), focused_(std::move(focused)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A name that is not a number would be reported as 0.
        if (event->type() == QEvent::FocusIn)
            focused_(watched->objectName().toInt());
        // False passes the event on; true would keep the edit from handling its own focus.
        return false;
    }

private:
    std::function<void(int)> focused_;
};

} // namespace

QxCoordinateFields::QxCoordinateFields(QWidget* parent, const QString& title,
                                       const int (&ids)[3], int firstLabelId) {
    group = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(axisLabels[i], group);
        // Label ids run on from the first: 1670 gives 1670, 1671 and 1672.
        label->setObjectName(QString::number(firstLabelId + i));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edits[i] = new Qx3DViewInputEdit(group);
        edits[i]->setObjectName(QString::number(ids[i]));
        edits[i]->valueKind = QxInputEdit::Real;
        grid->addWidget(label, i, 0);
        grid->addWidget(edits[i], i, 1);
    }
}

std::array<double, 3> QxCoordinateFields::values() const {
    std::array<double, 3> v{};
    for (int i = 0; i < 3; ++i)
        v[i] = parseLeadingReal(edits[i]->text().toStdU16String());
    return v;
}

// Narrowing may round: 16777217 comes back as 16777216.
std::array<float, 3> QxCoordinateFields::floatValues() const {
    const auto v = values();
    return {float(v[0]), float(v[1]), float(v[2])};
}

void QxCoordinateFields::show(const std::array<double, 3>& v) {
    for (int i = 0; i < 3; ++i)
        edits[i]->setText(QString::fromStdU16String(formatReal(v[i], 9)));
}

void QxCoordinateFields::show(const std::array<float, 3>& v) {
    for (int i = 0; i < 3; ++i)
        edits[i]->setText(QString::fromStdU16String(formatReal(double(v[i]), 8)));
}

// Compares addresses, so null gives false, as does a label of the group.
bool QxCoordinateFields::contains(const QObject* object) const {
    for (auto* e : edits)
        if (e == object)
            return true;
    return false;
}

// Null when none of the three has this id, so the result needs a test before use.
Qx3DViewInputEdit* QxCoordinateFields::edit(int controlId) const {
    for (auto* e : edits)
        if (e->objectName().toInt() == controlId)
            return e;
    return nullptr;
}

void watchFieldFocus(QObject* owner, const QxCoordinateFields& fields,
                     std::function<void(int controlId)> focused) {
    // One watcher serves all three edits and is deleted with its owner, so whatever the callback
    // captures must live as long as the owner does. Calling this twice adds a second watcher, and
    // both callbacks then run.
    auto* watcher = new FocusWatcher(owner, std::move(focused));
    for (auto* e : fields.edits)
        e->installEventFilter(watcher);
}
