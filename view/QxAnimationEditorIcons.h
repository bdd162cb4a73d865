#pragma once
// The animation editor's pictures: the icons of its buttons and the 16 × 16
// image list of its tree, whose image 7 is the mark drawn over the icon of
// an animated object.

#include <QIcon>

// Images of the tree's list.
enum QxAnimationTreeImage {
    animationTreeGroupImage = 0,
    animationTreeJointImage = 1,
    animationTreeFolderImage = 2,
    animationTreeMaterialImage = 3,
    animationTreeColourImage = 4,
    animationTreeScalarImage = 5,
    animationTreeEffectImage = 6,
    animationTreeMarkImage = 7,
};

// Decodes every picture of the editor (once); the frame calls it at
// start-up. Throws std::bad_alloc when memory runs out.
void loadAnimationEditorIcons();

// The icon of a button, by its icon number (":/icons/<number>"); null for a
// number the program has no picture for.
QIcon animationEditorButtonIcon(int iconNumber);

// The icon number shown by the editor's control `controlId` (1872 → 480 and
// so on); 0 for a control without one.
int animationEditorIconOfControl(int controlId);

// Image `image` of the tree's list, with the animated mark drawn over it
// when `animated`; null outside 0 … 6.
QIcon animationTreeIcon(int image, bool animated);
