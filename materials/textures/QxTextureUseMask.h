#pragma once
// Which texture kinds of a figure use a texture: bit k set when the figure
// uses it as a texture of kind k (0 "標準" … 6 "発光"). Triangle figures
// answer from their own mapping whatever kind the views display.

class QxModelFigure;
class QxTexture;

// Null `texture` asks for any texture.
int textureUseMaskOf(const QxModelFigure& figure, const QxTexture* texture);
