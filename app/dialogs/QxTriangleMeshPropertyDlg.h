#pragma once

#include "figures/trimesh/QxTriangleMeshAttributes.h"

#include <QColor>
#include <QDialog>
#include <QFrame>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class Qx3DViewInputEdit;
class QxDocumentServices;
class QxMaterialByColor;
class QxMaterialChooser;
class QxMaterialSwatchForm;
class QxTriangleMeshPropertyForm;

// The colour swatch of the property dialogs: filled with the colour, or, while
// the selected figures have different materials, a "?" on an empty ground.
class QxMaterialSwatch : public QFrame {
    Q_OBJECT

public:
    explicit QxMaterialSwatch(QWidget* parent = nullptr);

    void setSwatch(const QColor& colour, bool unknown);
    QColor colour() const { return colour_; }
    bool isUnknown() const { return unknown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_ = Qt::white;
    bool unknown_ = false;
};

// Opens the colour dialog on a colour; true with the choice on OK. Dialogs use
// the program's colour dialog unless a test installs another picker.
using QxColourPicker = std::function<bool(QWidget* parent, QColor& colour)>;
QxColourPicker& propertyDialogColourPicker();

// Packed 0x00BBGGRR colours of the forms and QColor.
QColor packedToColour(std::uint32_t packed);
std::uint32_t colourToPacked(const QColor& colour);

// Wires "変更...", "材質..." and the swatch of a property dialog to its form.
class QxMaterialButtons : public QObject {
    Q_OBJECT

public:
    QxMaterialButtons(QDialog* dialog, QxMaterialSwatch* swatch, QPushButton* colourButton,
                      QPushButton* materialButton);
    // Binds a form and shows its colour: any form with colour,
    // chooseColour, chooseMaterial, canChooseMaterial and
    // showsUnknownMaterial, kept by the caller while bound.
    template <class Form> void bind(Form* form) {
        form_ = form != nullptr ? std::make_unique<FormOf<Form>>(*form) : nullptr;
        refresh();
    }
    void bind(std::nullptr_t) {
        form_.reset();
        refresh();
    }

    // The colour row of a property dialog: "色：", the swatch, "変更..." 1031
    // and "材質..." 1036, with the buttons that wire them (children of
    // dialog).
    static QxMaterialButtons* makeColourRow(QDialog* dialog, QHBoxLayout*& row);

private:
    // What the buttons ask of the bound form.
    struct BoundForm {
        virtual ~BoundForm() = default;
        virtual std::uint32_t colour() const = 0;
        virtual void chooseColour(std::uint32_t chosen) = 0;
        virtual bool chooseMaterial() = 0;
        virtual bool canChooseMaterial() const = 0;
        virtual bool showsUnknownMaterial() const = 0;
    };
    template <class Form> struct FormOf final : BoundForm {
        explicit FormOf(Form& f) : form(f) {}
        std::uint32_t colour() const override { return form.colour; }
        void chooseColour(std::uint32_t chosen) override { form.chooseColour(chosen); }
        bool chooseMaterial() override { return form.chooseMaterial(); }
        bool canChooseMaterial() const override { return form.canChooseMaterial(); }
        bool showsUnknownMaterial() const override { return form.showsUnknownMaterial(); }
        Form& form;
    };

    void refresh();

    QDialog* dialog_;
    QxMaterialSwatch* swatch_;
    QPushButton* materialButton_;
    std::unique_ptr<BoundForm> form_;
};

// Dialog 175 "三角形メッシュの属性": the colour or material and the display
// settings of the selected meshes at once. The attribute command runs it
// through QxTriangleMeshAttributeDialog.
class QxTriangleMeshPropertyDlg : public QDialog, public QxTriangleMeshAttributeDialog {
    Q_OBJECT

public:
    // None of the services is owned; each may be null ("材質..." stays
    // disabled without a chooser and a material list).
    explicit QxTriangleMeshPropertyDlg(QxDocumentServices* document = nullptr,
                                       QxMaterialByColor* colours = nullptr,
                                       QxMaterialChooser* chooser = nullptr,
                                       QWidget* parent = nullptr);
    ~QxTriangleMeshPropertyDlg() override;

    // Shows the values modally; on OK they hold the confirmed settings.
    bool run(QxTriangleMeshAttributeValues& values) override;

    // The form while the dialog runs (null otherwise).
    QxTriangleMeshPropertyForm* form() const { return form_.get(); }

    void accept() override;

private:
    void loadControls();
    void updateEnabling();
    void setSmoothShadingGrey(bool grey);

    QxDocumentServices* document_;
    QxMaterialByColor* colours_;
    QxMaterialChooser* chooser_;
    std::unique_ptr<QxTriangleMeshPropertyForm> form_;
    bool loading_ = false;

    QxMaterialButtons* materialButtons_ = nullptr;
    QCheckBox* smoothShading_ = nullptr;
    Qx3DViewInputEdit* angle_ = nullptr;
    QComboBox* drawType_ = nullptr;
    QCheckBox* autoDivision_ = nullptr;
    QCheckBox* roundInward_ = nullptr;
    QPlainTextEdit* info_ = nullptr;
};
