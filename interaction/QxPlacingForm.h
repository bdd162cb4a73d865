#pragma once
// What the option dialogs of the placing operations share, free of any UI
// toolkit: the material of the new figures ("変更..." and "材質..."), the
// collapsed state, the link to the window that shows the fields, the commit
// of one figure as one undo step, and the end of the operation. Each
// operation's form derives from it and adds its own fields and rules; the Qt
// dialog binds its controls to the form and forwards the buttons.

#include <cstdint>
#include <functional>
#include <string>

class CMy3DViewDoc;
class QxMaterial;
class QxMaterialChooser;
class QxModelFigure;
class QxOptionWindow;
class QxViewManagerServices;

// The material chooser the "材質..." buttons of the option dialogs open; null
// (the button disabled) until the program or a test installs one.
QxMaterialChooser*& optionDialogMaterialChooser();

class QxPlacingForm {
public:
    // Takes the document's current material and the remembered collapsed
    // state; `rememberedCollapsed` gets the state back when the form goes.
    QxPlacingForm(QxViewManagerServices& views, bool& rememberedCollapsed);
    virtual ~QxPlacingForm();
    QxPlacingForm(const QxPlacingForm&) = delete;
    QxPlacingForm& operator=(const QxPlacingForm&) = delete;

    QxViewManagerServices& views() const noexcept { return views_; }
    CMy3DViewDoc& document() const;

    // ---- The window over the form ----
    // Set by the operation once its window is open (null without one).
    QxOptionWindow* window = nullptr;
    // Reads the controls into the form; false (nothing read) when a field
    // holds an invalid value. Without a reader the form's values stand.
    std::function<bool()> fieldReader;
    bool readFields();
    // The controls show the form's values again.
    void writeFields();
    // Activates the window with the focus on a field.
    void activateField(int controlId);

    // ---- Buttons that end the operation ----
    // OK (1, and a double click in a view) and Cancel (2, the close box,
    // Escape): both end the operation unless an operation says otherwise.
    // Nothing of the form may be touched after they return.
    virtual void ok();
    virtual void cancel();
    void endOperation();

    // ---- Colour and material ----
    // The swatch colour (0x00BBGGRR); white without a material.
    std::uint32_t materialColour() const;
    // "変更...": the document's material of the colour, made (with its own
    // "材質の作成" step) when the document has none.
    void chooseColour(std::uint32_t colour);
    bool canChooseMaterial() const;
    // "材質...": the chooser on the current material; true when one was taken.
    bool chooseMaterial();
    // The material is gone from the document (undo of its creation): the
    // document's first material instead.
    void recheckMaterial();

    // ">>": the compact frame or the full one.
    void toggleCollapsed() { collapsed = !collapsed; }

    QxMaterial* material = nullptr;
    bool collapsed = true;
    // "変更..." and "材質..." read the fields first (and do nothing when that
    // fails); the triangle and arc dialogs do not.
    bool readsFieldsBeforeMaterial = true;

protected:
    // Appends the figure as one step named `recordName` under the drawing
    // lock, marks the document changed and redraws. A form with an undo floor
    // switches the history on at its first commit.
    void commitFigure(QxModelFigure* figure, const std::u16string& recordName);
    // Sets the document's undo floor now and releases it with the form.
    void holdUndoFloor();

private:
    QxViewManagerServices& views_;
    bool& rememberedCollapsed_;
    bool holdsUndoFloor_ = false;
    bool firstCommit_ = true;
};
