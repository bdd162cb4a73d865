#pragma once
// Texture placement of one triangle: the (u, v) pair of each corner, corner k
// belonging to the triangle's vertex k, and the texture they address.
// Coordinates are single precision; doubles are rounded to the nearest float
// when stored.

class QxTexture;

struct QxTriangleTextureCoords {
    float u[3] = {0.0f, 0.0f, 0.0f};
    float v[3] = {0.0f, 0.0f, 0.0f};
    // Referred to, never owned: the document's texture list owns the texture,
    // and copies of the record share it.
    QxTexture* texture = nullptr;
};
