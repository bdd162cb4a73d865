#pragma once
// The values of the exchange formats' option dialogs, without the dialogs:
// each form is filled from the document's options, edited by its dialog
// (which writes the controls into the values only on OK, so that Cancel
// leaves them as they were opened) and stored back by the caller.

#include "document/QxDocumentPrompts.h"
#include "document/QxExchangeOptions.h"

#include <string>
#include <vector>

// Captions of the common input dialog 744.
extern const char16_t* const threeDsReadSetupCaption; // "3DSファイル読み込みの設定"
extern const char16_t* const stlReadSetupCaption;     // "STLファイル読み込みの設定"
extern const char16_t* const igesReadSetupCaption;    // "IGESファイル読み込みの設定"

// 743 "DXF読み込みの設定".
struct QxReadDxfSetupForm {
    int arcType = 0;                    // 0 lines, 1 arc figures
    float arcSegmentationAngle = 10.0f; // any float; the settings file limits it
    bool topYtoZ = false;

    void load(const QxExchangeOptions& options);
    void store(QxExchangeOptions& options) const;
};

// 751 "Collada読み込みの設定".
struct QxReadColladaSetupForm {
    bool polygonsByTMesh = false;
    bool topYtoZ = false;
    bool makeBlock = false;

    void load(const QxExchangeOptions& options);
    void store(QxExchangeOptions& options) const;
};

// 748 "VRML読み込みの設定" and 752 "OBJ読み込みの設定": the same two checks.
struct QxReadPolygonSetupForm {
    enum class Format { vrml, obj };
    Format format = Format::vrml;
    bool polygonsByTMesh = false;
    bool topYtoZ = false;

    void load(const QxExchangeOptions& options);
    void store(QxExchangeOptions& options) const;
};

// 744, captioned by its caller: the input `TopYtoZ` of 3DS, STL or IGES.
struct QxReadFileCommonSetupForm {
    enum class Format { threeDs, stl, iges };
    Format format = Format::threeDs;
    std::u16string caption;
    bool topYtoZ = false;

    explicit QxReadFileCommonSetupForm(Format f = Format::threeDs);
    void load(const QxExchangeOptions& options);
    void store(QxExchangeOptions& options) const;
};

// 746 "ファイル書き出しの設定" over the output block of DXF, Collada, 3DS or
// VRML; 747 "STL書き出しの設定" adds the format; 741 "IGES書き出しの設定"
// adds the unit.
struct QxWriteFileSetupForm {
    QxExportOptionDialog dialog = QxExportOptionDialog::none;
    // 747: 0 binary ("バイナリ形式"), 1 ASCII ("テキスト(ASCII)形式").
    int stlFormat = 0;
    // 741: 0 "mm", 1 "m", 2 "inch".
    int igesUnit = 0;
    bool topZtoY = false;
    bool writeSDivSurfaceByLattice = false;

    explicit QxWriteFileSetupForm(QxExportOptionDialog d = QxExportOptionDialog::none)
        : dialog(d) {}
    void load(const QxExchangeOptions& options);
    void store(QxExchangeOptions& options) const;
};

// 749 "画像の読み取りエラー": the image files a reader could not read, in the
// order the reader met them.
struct QxReadErrorImageNamesForm {
    std::vector<std::u16string> names;
};

// What the open dialog's "設定..." button edits for file type `typeIndex`
// of the open filter (3 DXF … 9 IGES).
enum class QxReadOptionDialog { none, dxf, collada, threeDs, vrml, obj, stl, iges };
QxReadOptionDialog readOptionDialogForType(int typeIndex);
