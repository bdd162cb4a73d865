#pragma once
// What the dialogs of the control-point move share: the form they show and
// forget when the operation lets them go, button clicks routed to the form,
// the ">>" button (1061) and the window shown only while its tool runs.
// QxArrangeToolDlg adds the frame of the line and plane tools: the point
// groups of the lower part, "適用", the automatic fit, OK and Cancel.

#include "app/dialogs/QxOptionDialogBase.h"

#include <QAbstractButton>

#include <array>
#include <functional>
#include <vector>

class QGridLayout;
class QGroupBox;
class QWidget;
class Qx3DViewInputEdit;
class QxArrangeToolForm;
class QxControlPointToolForm;

class QxControlPointToolDlg : public QxOptionDialogBase {
    Q_OBJECT

public:
    void detach() override;

protected:
    QxControlPointToolDlg(QxControlPointToolForm& form, const QString& id, QWidget* parent);

    // Runs `action` (a member of Form or a callable taking Form&) on the
    // form unless the operation let the window go.
    template <class Form, class Action> void onForm(Action action) {
        if (form_ != nullptr)
            std::invoke(action, static_cast<Form&>(*form_));
    }
    // A click of `button` runs `action` on the form.
    template <class Form, class Action> void connectToForm(QAbstractButton* button, Action action) {
        connect(button, &QAbstractButton::clicked, this, [this, action] { onForm<Form>(action); });
    }
    // ">>" (expand_): flips the form's collapse and shows the values again.
    // Made where the dialog lays it out, so that the tab order follows the
    // layout.
    QxIconToggleButton* makeExpandButton();
    // The lower part collapsed as the form says, and the window shown only
    // while its tool runs.
    void showCollapseAndVisibility(QWidget* lower);

    QxControlPointToolForm* form_;
    QxIconToggleButton* expand_ = nullptr;
};

class QxArrangeToolDlg : public QxControlPointToolDlg {
    Q_OBJECT

public:
    void showFormValues() override;
    void pressOk() override;
    void accept() override { pressOk(); }
    void reject() override;

protected:
    QxArrangeToolDlg(QxArrangeToolForm& form, const QString& id, QWidget* parent);

    // The group of point k's fields (ids of X, Y, Z; labels from firstLabel),
    // in the lower part.
    QGroupBox* makePointGroup(const QString& title, const int (&ids)[3], int firstLabel);
    // Lays out `top` over the lower part, binds the fields to the form and
    // routes the automatic fit and "適用" to it.
    void finishLayout(QGridLayout* top, QAbstractButton* fit, QAbstractButton* apply);

    QWidget* lower_ = nullptr;

private:
    bool readControls();

    std::vector<std::array<Qx3DViewInputEdit*, 3>> points_;
};
