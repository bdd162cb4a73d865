#pragma once
// "テクスチャ（全面に）(&V)...": one texture laid over every triangle and
// triangle-mesh figure (hidden ones too) by a planar projection along the z
// axis of the current user coordinate system. The figures' common rectangle
// in that system's xy plane becomes the texture's unit square; the whole
// change is one undo step.

#include <optional>

class CMy3DViewDoc;

inline constexpr int kTextureOverAllFacesCommand = 32796;

// The texture chooser the command shows, with the docked texture list it
// hides for the time of the chooser. The program installs the one built on
// its texture-selection dialog; until one is installed the command stays
// disabled.
class QxTextureChooser {
public:
    virtual ~QxTextureChooser() = default;
    // Shows the chooser for the document modally: the index in the
    // document's texture list, nothing on Cancel.
    virtual std::optional<int> chooseTexture(CMy3DViewDoc& document) = 0;
    // The docked texture list pane.
    virtual bool isTexturePaneShown() const = 0;
    virtual void hideTexturePane() = 0;
    // Rebuilds the pane's list and shows it again.
    virtual void showTexturePaneRebuilt() = 0;
};

// Start-up installs the chooser (null removes it); not owned.
void setTextureOverAllFacesChooser(QxTextureChooser* chooser);
QxTextureChooser* textureOverAllFacesChooser();

// With the installed chooser; nothing without one.
void OnTextureOverAllFaces(CMy3DViewDoc& document);
void OnTextureOverAllFaces(CMy3DViewDoc& document, QxTextureChooser& chooser);

// At least one triangle (type 2) or triangle mesh (type 3) is visible.
bool OnUpdateHasVisibleFaces(const CMy3DViewDoc& document);
// The command's rule in the program: a chooser is installed and
// OnUpdateHasVisibleFaces holds.
bool canLayTextureOverAllFaces(const CMy3DViewDoc& document);
