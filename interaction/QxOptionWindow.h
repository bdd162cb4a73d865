#pragma once
// The option window a mouse operation opens on its form. Operations know only
// their form (a Qt-free class holding the fields, remembered values and
// rules); the program installs, per form type, a maker that builds the Qt
// dialog over it. Without a maker (headless tests) no window opens, or a
// test installs a scripted one.

#include <functional>
#include <memory>

class QxOptionWindow {
public:
    virtual ~QxOptionWindow() = default;
    // Exactly what pressing the window's OK button does (the double-click of
    // many operations confirms their dialog this way).
    virtual void pressOk() = 0;
    // The form's values changed from outside (a click): the controls show
    // them again.
    virtual void showFormValues() = 0;
    // Activates the window and gives a field (control id) the focus.
    virtual void focusField(int controlId) { (void)controlId; }
};

template <class Form>
using QxOptionWindowMaker = std::function<std::unique_ptr<QxOptionWindow>(Form&)>;

template <class Form>
QxOptionWindowMaker<Form>& optionWindowMaker() {
    static QxOptionWindowMaker<Form> maker;
    return maker;
}

// Installed at start-up by the program (and by tests).
template <class Form>
void installOptionWindow(QxOptionWindowMaker<Form> maker) {
    optionWindowMaker<Form>() = std::move(maker);
}

// Null when no maker is installed for the form's type.
template <class Form>
std::unique_ptr<QxOptionWindow> openOptionWindow(Form& form) {
    auto& maker = optionWindowMaker<Form>();
    return maker ? maker(form) : nullptr;
}
