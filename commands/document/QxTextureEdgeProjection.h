#pragma once
// "辺をテクスチャに投影" (33751): the edges of the selected faces, taken in
// texture space, are drawn as black one-pixel lines into the document
// textures they use, so that a texture can be painted along the mesh layout.
// A repeating texture receives every piece of an edge in its own tile,
// wrapped into the image. One entry "辺をテクスチャに投影" restores the
// images.

#include <vector>

class CMy3DViewDoc;
class QxImageBuffer;
class QxTexture;

// One edge in texture coordinates (u right, v up) and the texture it
// belongs to.
struct QxTextureEdge {
    double us = 0.0;
    double vs = 0.0;
    double ue = 0.0;
    double ve = 0.0;
    QxTexture* texture = nullptr;
};

// At most this many tile borders are crossed by an edge that gets drawn.
inline constexpr double kMaxTextureEdgeTileBorders = 10000.0;

// The points of the edge in pixel units of a width × height image (x = u ×
// width, y = v × height): its two ends and its crossings with every whole
// number of u and of v strictly between them (1e-6 inside), ordered along the
// edge, a point at the parameter of one already present left out. False,
// with both lists empty, when a coordinate is not finite or the edge crosses
// more than kMaxTextureEdgeTileBorders borders. The lists are emptied first.
bool splitTextureEdgeAtTileBorders(int width, int height, double us, double vs, double ue,
                                   double ve, std::vector<double>& xs, std::vector<double>& ys);

// Brings a piece (both ends in one tile) into the image: both coordinates
// move up by `size` while either is below −1e-6, then down while either is
// above size + 1e-6, done with floor arithmetic so far-away tiles cost no
// more than near ones.
void wrapTextureEdgePiece(double& a, double& b, double size);

// A black line on the image's rows (bottom row first, blue, green, red) from
// pixel (x0, y0) to (x1, y1), the end pixel left out; pixels outside the
// image are skipped.
void drawTextureLine(QxImageBuffer& image, int x0, int y0, int x1, int y1);

// Draws the edge into the image: split at the tile borders, each piece
// wrapped and its coordinates truncated to whole pixels. False (nothing
// drawn) for an edge splitTextureEdgeAtTileBorders refuses. The two lists
// are scratch space the caller may reuse.
bool drawTextureEdge(QxImageBuffer& image, const QxTextureEdge& edge, std::vector<double>& xs,
                     std::vector<double>& ys);

// The texture-space edges of the figures (indices into the figure list), in
// order: a triangle's three edges while the main view shows the standard
// texture kind; a mesh's face edges for each texture kind it carries (the
// selected faces when it has some, else all); a subdivision surface's face
// edges for each filled per-face slot (all faces when the figure is selected
// as a whole, else its selected faces). Entries without a texture are left out.
void collectTextureEdges(CMy3DViewDoc& document, const std::vector<int>& figures,
                         std::vector<QxTextureEdge>& edges);

void onProjectEdgesOntoTexture(CMy3DViewDoc& document);
