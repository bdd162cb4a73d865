/*
 * Builds the modal option dialogs for reading and writing exchange files and moves their settings
 * between controls and forms. A shared frame gives each option dialog a single column: derived
 * constructors add their controls in display order and then call finishLayout, which puts the
 * buttons last. Input dialogs fill their controls on construction, the export dialog fills them
 * when shown, and accept writes to the form. For input, options pass through a temporary form and
 * are stored only on OK. For export, a holder keeps form and dialog together.
 */
#include "app/dialogs/QxExchangeOptionDlgs.h"

#include "app/QxFileIODlg.h"
#include "app/dialogs/QxOkCancelButtons.h"
#include "exchange/options/QxReadErrorImageNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The cast is unchecked. It holds because the frame's constructor installs a QVBoxLayout, so a
// derived dialog must not replace its top layout.
QVBoxLayout* exchangeDialogColumn(QDialog* dialog) {
    return static_cast<QVBoxLayout*>(dialog->layout());
}

QString fromForm(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

} // namespace

// ---- The shared frame ----

QxExchangeOptionDlg::QxExchangeOptionDlg(const char* id, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QString::fromLatin1(id));
    setWindowTitle(caption);
    setModal(true);
    // Constructing the layout with the dialog as parent installs it and gives the dialog
    // ownership, so no pointer is kept.
    new QVBoxLayout(this);
}

QCheckBox* QxExchangeOptionDlg::addCheck(const char* id, const QString& text, bool checked) {
    auto* check = new QCheckBox(text, this);
    check->setObjectName(QString::fromLatin1(id));
    check->setChecked(checked);
    addControl(check);
    return check;
}

// The group must already have a layout, as it is used without a test. Buttons with the same parent
// widget exclude each other, so the group also defines which radios belong together.
QRadioButton* QxExchangeOptionDlg::addRadio(QWidget* group, const char* id, const QString& text,
                                            bool checked) {
    auto* radio = new QRadioButton(text, group);
    radio->setObjectName(QString::fromLatin1(id));
    radio->setChecked(checked);
    group->layout()->addWidget(radio);
    return radio;
}

void QxExchangeOptionDlg::addControl(QWidget* control) {
    exchangeDialogColumn(this)->addWidget(control);
}

// Must come after the last control, because the column grows downwards.
void QxExchangeOptionDlg::finishLayout() {
    exchangeDialogColumn(this)->addWidget(makeOkCancelButtons(this));
}

// ---- 743 ----

QxReadDXFSetupDlg::QxReadDXFSetupDlg(QxReadDxfSetupForm& form, QWidget* parent)
    : QxExchangeOptionDlg("743", QStringLiteral("DXF読み込みの設定"), parent), form_(form) {
    auto* group = new QGroupBox(QStringLiteral("円弧の読み取り方法"), this);
    new QVBoxLayout(group);
    // Type 0 checks this button and 1 the next. Any other value, such as 2, checks neither, and OK
    // then stores 0.
    lines_ = addRadio(group, "1768", QStringLiteral("直線で分割して近似"), form_.arcType == 0);
    arcs_ = addRadio(group, "1767", QStringLiteral("円弧図形を作成"), form_.arcType == 1);
    auto* row = new QWidget(group);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(new QLabel(QStringLiteral("最大角度："), row));
    // The default format keeps six significant digits: 0.1f shows as 0.1 rather than 0.100000001,
    // but 12.34567 shows as 12.3457 and is stored that way on OK.
    angle_ = new QLineEdit(QString::number(static_cast<double>(form_.arcSegmentationAngle)), row);
    angle_->setObjectName(QStringLiteral("1309"));
    rowLayout->addWidget(angle_);
    rowLayout->addWidget(new QLabel(QStringLiteral("度"), row));
    group->layout()->addWidget(row);
    addControl(group);
    topYtoZ_ = addCheck("2348", QStringLiteral("上方向をＹ軸からＺ軸に変更"), form_.topYtoZ);
    finishLayout();
}

void QxReadDXFSetupDlg::accept() {
    bool number = false;
    // The angle is parsed whichever radio is checked, so an empty field blocks OK even when arcs
    // are to be created. Spaces around the number are accepted.
    const float angle = angle_->text().trimmed().toFloat(&number);
    if (!number) {
        // Not a number: the dialog stays open on the field.
        QApplication::beep();
        angle_->setFocus();
        angle_->selectAll();
        return;
    }
    // The form is written only after the parse has succeeded, so a refused OK leaves every field
    // of it unchanged.
    form_.arcType = arcs_->isChecked() ? 1 : 0;
    form_.arcSegmentationAngle = angle;
    form_.topYtoZ = topYtoZ_->isChecked();
    QDialog::accept();
}

// ---- 751 ----

QxReadColladaSetupDlg::QxReadColladaSetupDlg(QxReadColladaSetupForm& form, QWidget* parent)
    : QxExchangeOptionDlg("751", QStringLiteral("Collada読み込みの設定"), parent), form_(form) {
    polygons_ = addCheck("2355", QStringLiteral("多角形を三角形に分割"), form_.polygonsByTMesh);
    topYtoZ_ = addCheck("2354", QStringLiteral("上方向をＹ軸からＺ軸に変更"), form_.topYtoZ);
    makeBlock_ = addCheck("2339", QStringLiteral("パーツの読み込み"), form_.makeBlock);
    finishLayout();
}

// With check boxes only there is nothing to validate, so OK cannot be refused.
void QxReadColladaSetupDlg::accept() {
    form_.polygonsByTMesh = polygons_->isChecked();
    form_.topYtoZ = topYtoZ_->isChecked();
    form_.makeBlock = makeBlock_->isChecked();
    QDialog::accept();
}

// ---- 748 and 752 ----

QxReadPolygonSetupDlg::QxReadPolygonSetupDlg(const char* id, const QString& caption,
                                             QxReadPolygonSetupForm& form, QWidget* parent)
    : QxExchangeOptionDlg(id, caption, parent), form_(form) {
    // Both polygon formats get these same controls; their subclasses supply just the id and
    // caption.
    polygons_ = addCheck("2355", QStringLiteral("多角形を三角形に分割"), form_.polygonsByTMesh);
    topYtoZ_ = addCheck("2354", QStringLiteral("上方向をＹ軸からＺ軸に変更"), form_.topYtoZ);
    finishLayout();
}

void QxReadPolygonSetupDlg::accept() {
    form_.polygonsByTMesh = polygons_->isChecked();
    form_.topYtoZ = topYtoZ_->isChecked();
    QDialog::accept();
}

QxReadWRLFileSetupDlg::QxReadWRLFileSetupDlg(QxReadPolygonSetupForm& form, QWidget* parent)
    : QxReadPolygonSetupDlg("748", QStringLiteral("VRML読み込みの設定"), form, parent) {}

QxReadOBJFileSetupDlg::QxReadOBJFileSetupDlg(QxReadPolygonSetupForm& form, QWidget* parent)
    : QxReadPolygonSetupDlg("752", QStringLiteral("OBJ読み込みの設定"), form, parent) {}

// ---- 744 ----

QxReadFileCommonSetupDlg::QxReadFileCommonSetupDlg(QxReadFileCommonSetupForm& form, QWidget* parent)
    : QxExchangeOptionDlg("744", fromForm(form.caption), parent), form_(form) {
    // The caption comes from the form, so the form must have it before the dialog is constructed.
    topYtoZ_ = addCheck("2354", QStringLiteral("上方向をＹ軸からＺ軸に変更"), form_.topYtoZ);
    finishLayout();
}

void QxReadFileCommonSetupDlg::accept() {
    form_.topYtoZ = topYtoZ_->isChecked();
    QDialog::accept();
}

// ---- 746, 747 and 741 ----

namespace {

// The base class needs the id before any member exists, hence a free function. Kinds other than
// STL and IGES share the general dialog.
const char* writeDialogId(QxExportOptionDialog dialog) {
    switch (dialog) {
    case QxExportOptionDialog::stl:
        return "747";
    case QxExportOptionDialog::iges:
        return "741";
    default:
        return "746";
    }
}

// Its cases must stay in step with writeDialogId, or a dialog would carry another one's title.
QString writeDialogCaption(QxExportOptionDialog dialog) {
    switch (dialog) {
    case QxExportOptionDialog::stl:
        return QStringLiteral("STL書き出しの設定");
    case QxExportOptionDialog::iges:
        return QStringLiteral("IGES書き出しの設定");
    default:
        return QStringLiteral("ファイル書き出しの設定");
    }
}

} // namespace

QxWriteFileSetupDlg::QxWriteFileSetupDlg(QxWriteFileSetupForm& form, QWidget* parent)
    : QxExchangeOptionDlg(writeDialogId(form.dialog), writeDialogCaption(form.dialog), parent),
      form_(form) {
    // The kind is fixed at construction and decides which extra controls exist. The later methods
    // test binary_ and unit_ for null to learn which kind this is. The check states given here are
    // provisional, because showEvent sets them from the form.
    if (form_.dialog == QxExportOptionDialog::stl) {
        auto* group = new QWidget(this);
        new QVBoxLayout(group);
        binary_ = addRadio(group, "1540", QStringLiteral("バイナリ形式"), true);
        ascii_ = addRadio(group, "1541", QStringLiteral("テキスト(ASCII)形式"), false);
        addControl(group);
    } else if (form_.dialog == QxExportOptionDialog::iges) {
        auto* row = new QWidget(this);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(new QLabel(QStringLiteral("単位："), row));
        unit_ = new QComboBox(row);
        unit_->setObjectName(QStringLiteral("2333"));
        // The item order is the stored value: 0 is mm, 1 is m and 2 is inch. Reordering the items
        // would change the meaning of saved settings.
        unit_->addItems({QStringLiteral("mm"), QStringLiteral("m"), QStringLiteral("inch")});
        rowLayout->addWidget(unit_);
        addControl(row);
    }
    topZtoY_ = addCheck("2353", QStringLiteral("上方向をZ軸からY軸に変更"), false);
    lattice_ = addCheck("2356", QStringLiteral("細分割曲面の格子の書き出し"), false);
    finishLayout();
}

// Reloading from the form here means that a dialog cancelled and shown again starts from the
// form's values, not from the abandoned input.
void QxWriteFileSetupDlg::showEvent(QShowEvent* event) {
    if (binary_ != nullptr) {
        // Both calls are needed. A checked exclusive radio cannot be unchecked directly, so for
        // format 1 this call has no effect on a checked binary_, and checking ascii_ is what
        // clears it.
        binary_->setChecked(form_.stlFormat == 0);
        ascii_->setChecked(form_.stlFormat != 0);
    }
    if (unit_ != nullptr)
        unit_->setCurrentIndex(form_.igesUnit >= 0 && form_.igesUnit <= 2 ? form_.igesUnit : 0);
    topZtoY_->setChecked(form_.topZtoY);
    lattice_->setChecked(form_.writeSDivSurfaceByLattice);
    QxExchangeOptionDlg::showEvent(event);
}

// Settings without a control in this kind keep their values in the form. A non-zero stlFormat such
// as 3 was shown as text and is stored as 1.
void QxWriteFileSetupDlg::accept() {
    if (binary_ != nullptr)
        form_.stlFormat = binary_->isChecked() ? 0 : 1;
    if (unit_ != nullptr)
        form_.igesUnit = unit_->currentIndex();
    form_.topZtoY = topZtoY_->isChecked();
    form_.writeSDivSurfaceByLattice = lattice_->isChecked();
    QDialog::accept();
}

// ---- 749 ----

QxReadErrorImageNamesDlg::QxReadErrorImageNamesDlg(const QxReadErrorImageNamesForm& form,
                                                   QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("749"));
    setWindowTitle(QStringLiteral("画像の読み取りエラー"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("読み込めない画像ファイルがありました。"), this));
    names_ = new QListWidget(this);
    names_->setObjectName(QStringLiteral("2357"));
    // The names are copied into the list, so the form is not needed after construction.
    for (const std::u16string& name : form.names)
        names_->addItem(fromForm(name));
    layout->addWidget(names_);
    auto* buttons = new QDialogButtonBox(this);
    // The accept role makes a click raise the box's accepted signal, which is what closes the
    // dialog.
    QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("1"));
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// ---- Start-up ----

namespace {

// Runs one input option dialog over a form filled from `options`; OK
// stores the values back.
template <typename Dialog, typename Form>
void runReadOptionDialog(QWidget* parent, QxExchangeOptions& options, Form form) {
    // Loading has to precede the dialog, whose constructor reads the form. Only the local copy is
    // edited, so Cancel needs no undo.
    form.load(options);
    Dialog dialog(form, parent);
    if (dialog.exec() == QDialog::Accepted)
        form.store(options);
}

// The format is set before load runs, so the form already knows which file type it serves.
QxReadPolygonSetupForm polygonForm(QxReadPolygonSetupForm::Format format) {
    QxReadPolygonSetupForm form;
    form.format = format;
    return form;
}

} // namespace

void installExchangeOptionDialogs(QWidget* parent) {
    using Common = QxReadFileCommonSetupForm;
    // Each handler below captures a copy of this helper, so the helper may go out of scope when
    // installation returns.
    const auto dialogParent = [parent](QWidget* given) {
        return given != nullptr ? given : parent;
    };
    // A fresh form is made at each call, so nothing carries over from an earlier run except
    // through the options.
    registerFileOptionDialog(3, [=](QWidget* p, QxExchangeOptions& options) {
        runReadOptionDialog<QxReadDXFSetupDlg>(dialogParent(p), options, QxReadDxfSetupForm{});
    });
    registerFileOptionDialog(4, [=](QWidget* p, QxExchangeOptions& options) {
        runReadOptionDialog<QxReadColladaSetupDlg>(dialogParent(p), options,
                                                   QxReadColladaSetupForm{});
    });
    registerFileOptionDialog(5, [=](QWidget* p, QxExchangeOptions& options) {
        runReadOptionDialog<QxReadFileCommonSetupDlg>(dialogParent(p), options,
                                                      Common(Common::Format::threeDs));
    });
    registerFileOptionDialog(6, [=](QWidget* p, QxExchangeOptions& options) {
        runReadOptionDialog<QxReadWRLFileSetupDlg>(
            dialogParent(p), options, polygonForm(QxReadPolygonSetupForm::Format::vrml));
    });
    registerFileOptionDialog(7, [=](QWidget* p, QxExchangeOptions& options) {
        runReadOptionDialog<QxReadOBJFileSetupDlg>(
            dialogParent(p), options, polygonForm(QxReadPolygonSetupForm::Format::obj));
    });
    registerFileOptionDialog(8, [=](QWidget* p, QxExchangeOptions& options) {
        runReadOptionDialog<QxReadFileCommonSetupDlg>(dialogParent(p), options,
                                                      Common(Common::Format::stl));
    });
    registerFileOptionDialog(9, [=](QWidget* p, QxExchangeOptions& options) {
        runReadOptionDialog<QxReadFileCommonSetupDlg>(dialogParent(p), options,
                                                      Common(Common::Format::iges));
    });
    // Here no caller's parent is passed in, so the installed one is used directly.
    setReadErrorImageNamesDialog([parent](const QxReadErrorImageNamesForm& form) {
        QxReadErrorImageNamesDlg dialog(form, parent);
        dialog.exec();
    });
}

// Call this before the installed parent is destroyed, since the handlers hold a plain pointer to
// it.
void removeExchangeOptionDialogs() {
    for (int type = 3; type <= 9; ++type)
        registerFileOptionDialog(type, {});
    setReadErrorImageNamesDialog({});
}

QxExportOptionDialogHolder::QxExportOptionDialogHolder(QxExportOptionDialog dialog,
                                                       const QxExchangeOptions& options,
                                                       QWidget* parent)
    : form_(dialog) {
    // For none no dialog is built and the options are not loaded.
    if (dialog == QxExportOptionDialog::none)
        return;
    // The values are taken once, here; later changes to the options do not reach this form.
    form_.load(options);
    dialog_ = new QxWriteFileSetupDlg(form_, parent);
}

// Deleting null is harmless, which covers the none case. The form is a member, so it is still
// alive while the dialog is destroyed.
QxExportOptionDialogHolder::~QxExportOptionDialogHolder() {
    delete dialog_;
}
