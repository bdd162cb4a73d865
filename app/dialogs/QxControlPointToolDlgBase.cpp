/*
 * Ties the control-point tool dialogs to their forms in both directions: clicks reach the form
 * through onForm, and fieldReader gives the form a way to read the edits back. For the line and
 * plane tools, a derived constructor builds its top grid and point groups and then calls
 * finishLayout, which sets the reader and shows the first values. After detach has cleared form_,
 * clicks and reads do nothing.
 */
#include "app/dialogs/QxControlPointToolDlgBase.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxAxisLabelColours.h"
#include "app/dialogs/QxMakeFigureDlgParts.h"
#include "operations/QxControlPointToolForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

QxControlPointToolDlg::QxControlPointToolDlg(QxControlPointToolForm& form, const QString& id,
                                             QWidget* parent)
    : QxOptionDialogBase(QString::fromStdU16String(form.caption()), parent), form_(&form) {
    setObjectName(id);
}

QxIconToggleButton* QxControlPointToolDlg::makeExpandButton() {
    expand_ = new QxIconToggleButton(this);
    expand_->setObjectName(QStringLiteral("1061"));
    connect(expand_, &QPushButton::clicked, this, [this] {
        onForm<QxControlPointToolForm>(&QxControlPointToolForm::toggleCompact);
        showFormValues();
    });
    return expand_;
}

void QxControlPointToolDlg::detach() {
    // The reader captures this dialog, so it is cleared while the form can still be reached. A
    // second call finds form_ null and does nothing.
    if (form_ != nullptr)
        form_->fieldReader = nullptr;
    form_ = nullptr;
}

void QxControlPointToolDlg::showCollapseAndVisibility(QWidget* lower) {
    // Uses form_ without a test; the showFormValues methods that call it return early when it is
    // null.
    collapseLowerParts(form_->compact, expand_, {lower});
    if (isVisible() != form_->visible)
        setVisible(form_->visible);
}

// ---- The line and plane tools --------------------------------------------------------

QxArrangeToolDlg::QxArrangeToolDlg(QxArrangeToolForm& form, const QString& id, QWidget* parent)
    : QxControlPointToolDlg(form, id, parent), lower_(new QWidget(this)) {}

// Each call appends one triple to points_, so the order of the calls fixes the index handed to
// pointValues: the group made first is point 0.
QGroupBox* QxArrangeToolDlg::makePointGroup(const QString& title, const int (&ids)[3],
                                            int firstLabel) {
    auto* group = new QGroupBox(title, lower_);
    auto* grid = new QGridLayout(group);
    const char* const names[3] = {"Ｘ：", "Ｙ：", "Ｚ："};
    // This reference holds only until the next emplace_back, so no other group may be made inside
    // the loop.
    std::array<Qx3DViewInputEdit*, 3>& edits = points_.emplace_back();
    for (int k = 0; k < 3; ++k) {
        edits[std::size_t(k)] = makeRealField(group, ids[k], QxInputEdit::Real);
        grid->addWidget(makeFieldLabel(group, QString::fromUtf8(names[k]), firstLabel + k), k, 0);
        grid->addWidget(edits[std::size_t(k)], k, 1);
    }
    return group;
}

// Must come last in a derived constructor: showFormValues fills the edits in points_ and passes on
// expand_, so the groups and the expand button have to exist by then.
void QxArrangeToolDlg::finishLayout(QGridLayout* top, QAbstractButton* fit, QAbstractButton* apply) {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lower_);
    form_->fieldReader = [this] { return readControls(); };
    connectToForm<QxArrangeToolForm>(fit, &QxArrangeToolForm::fit);
    connectToForm<QxArrangeToolForm>(apply, &QxArrangeToolForm::preview);
    colorAxisLabels(this);
    showFormValues();
}

bool QxArrangeToolDlg::readControls() {
    if (form_ == nullptr)
        return false;
    auto& form = static_cast<QxArrangeToolForm&>(*form_);
    for (std::size_t p = 0; p < points_.size(); ++p) {
        // Points into the form's own storage, so the loop below changes the form directly, X, Y
        // and Z in turn.
        float* values = form.pointValues(static_cast<int>(p));
        for (std::size_t k = 0; k < 3; ++k)
            values[k] = readRealField(*points_[p][k]);
    }
    return true;
}

void QxArrangeToolDlg::showFormValues() {
    if (form_ == nullptr)
        return;
    auto& form = static_cast<QxArrangeToolForm&>(*form_);
    for (std::size_t p = 0; p < points_.size(); ++p) {
        const float* values = form.pointValues(static_cast<int>(p));
        for (std::size_t k = 0; k < 3; ++k)
            showRealField(*points_[p][k], values[k]);
    }
    showCollapseAndVisibility(lower_);
}

void QxArrangeToolDlg::pressOk() { onForm<QxArrangeToolForm>(&QxArrangeToolForm::ok); }

void QxArrangeToolDlg::reject() { onForm<QxArrangeToolForm>(&QxArrangeToolForm::cancel); }
