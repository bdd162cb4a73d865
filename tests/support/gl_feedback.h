#pragma once
// What a drawing sends to OpenGL, read back through feedback mode: every
// primitive in drawing order with its window-space vertices (x, y and, but
// for GL_2D, depth) and, for GL_3D_COLOR, their RGBA colours. A drawing too large for the
// buffer, or a token the reader does not know, fails the test instead of
// being read as something else.
//
//     const auto lines = glFeedback::lines(glFeedback::capture([&] { drawer.draw(...); }));
//
// Header-only: the test programs that use it already link OpenGL.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace glFeedback {

struct Vertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

struct Primitive {
    // GL_POINT_TOKEN, GL_LINE_TOKEN, GL_LINE_RESET_TOKEN, GL_POLYGON_TOKEN,
    // GL_BITMAP_TOKEN, GL_DRAW_PIXEL_TOKEN, GL_COPY_PIXEL_TOKEN or
    // GL_PASS_THROUGH_TOKEN.
    GLenum token = 0;
    std::vector<Vertex> vertices;
    // The value of a pass-through token.
    float passThrough = 0.0f;

    bool isPoint() const { return token == GL_POINT_TOKEN; }
    bool isLine() const { return token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN; }
    bool isPolygon() const { return token == GL_POLYGON_TOKEN; }
    bool isBitmap() const { return token == GL_BITMAP_TOKEN; }
};

// The primitives of `count` values of a feedback buffer of `type` (GL_2D,
// GL_3D or GL_3D_COLOR in RGBA mode).
inline std::vector<Primitive> parse(const std::vector<GLfloat>& buffer, int count, GLenum type) {
    std::vector<Primitive> primitives;
    if (count < 0) {
        ADD_FAILURE() << "the feedback buffer of " << buffer.size() << " values overflowed";
        return primitives;
    }
    const std::size_t end = std::min(buffer.size(), static_cast<std::size_t>(count));
    const std::size_t stride = type == GL_3D_COLOR ? 7 : type == GL_2D ? 2 : 3;
    std::size_t i = 0;
    const auto readVertex = [&](Primitive& primitive) {
        if (i + stride > end)
            return false;
        Vertex v;
        v.x = buffer[i];
        v.y = buffer[i + 1];
        if (stride >= 3)
            v.z = buffer[i + 2];
        if (stride == 7) {
            v.r = buffer[i + 3];
            v.g = buffer[i + 4];
            v.b = buffer[i + 5];
            v.a = buffer[i + 6];
        }
        primitive.vertices.push_back(v);
        i += stride;
        return true;
    };
    while (i < end) {
        Primitive primitive;
        primitive.token = static_cast<GLenum>(buffer[i++]);
        std::size_t vertices = 0;
        switch (primitive.token) {
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            vertices = 1;
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            vertices = 2;
            break;
        case GL_POLYGON_TOKEN:
            if (i >= end) {
                ADD_FAILURE() << "a polygon token without its corner count";
                return primitives;
            }
            vertices = static_cast<std::size_t>(buffer[i++]);
            break;
        case GL_PASS_THROUGH_TOKEN:
            if (i >= end) {
                ADD_FAILURE() << "a pass-through token without its value";
                return primitives;
            }
            primitive.passThrough = buffer[i++];
            break;
        default:
            ADD_FAILURE() << "unexpected feedback token " << primitive.token;
            return primitives;
        }
        for (std::size_t k = 0; k < vertices; ++k) {
            if (!readVertex(primitive)) {
                ADD_FAILURE() << "a feedback primitive cut short";
                return primitives;
            }
        }
        primitives.push_back(std::move(primitive));
    }
    return primitives;
}

// Runs `draw` in feedback mode and returns what it drew.
inline std::vector<Primitive> capture(const std::function<void()>& draw, GLenum type = GL_3D_COLOR,
                                      std::size_t bufferValues = 1 << 16) {
    std::vector<GLfloat> buffer(bufferValues);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), type, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const int count = glRenderMode(GL_RENDER);
    return parse(buffer, count, type);
}

// The primitives of one kind, in drawing order.
inline std::vector<Primitive> only(const std::vector<Primitive>& primitives,
                                   bool (Primitive::*kind)() const) {
    std::vector<Primitive> kept;
    for (const Primitive& p : primitives)
        if ((p.*kind)())
            kept.push_back(p);
    return kept;
}
inline std::vector<Primitive> lines(const std::vector<Primitive>& primitives) {
    return only(primitives, &Primitive::isLine);
}
inline std::vector<Primitive> points(const std::vector<Primitive>& primitives) {
    return only(primitives, &Primitive::isPoint);
}
inline std::vector<Primitive> polygons(const std::vector<Primitive>& primitives) {
    return only(primitives, &Primitive::isPolygon);
}

// A drawn line in window coordinates with its colour.
struct Segment {
    std::array<float, 2> a, b;
    std::array<float, 3> colour;
};

// The lines and the number of polygons a drawing sent (GL_3D_COLOR, a buffer
// large enough for a drawer test's whole picture).
struct LinesAndPolygons {
    std::vector<Segment> segments;
    int polygons = 0;
    bool empty() const { return segments.empty() && polygons == 0; }

    static LinesAndPolygons of(const std::function<void()>& draw) {
        LinesAndPolygons f;
        for (const Primitive& p : capture(draw, GL_3D_COLOR, 1 << 20)) {
            if (p.isLine()) {
                const Vertex& v = p.vertices[0];
                const Vertex& w = p.vertices[1];
                f.segments.push_back({{v.x, v.y}, {w.x, w.y}, {v.r, v.g, v.b}});
            } else if (p.isPolygon()) {
                ++f.polygons;
            }
        }
        return f;
    }
    // How many segments have the packed colour rgb (red in the low byte).
    int segmentsOf(std::uint32_t rgb) const {
        int n = 0;
        for (const Segment& s : segments) {
            bool same = true;
            for (int k = 0; k < 3; ++k)
                same &= std::fabs(s.colour[std::size_t(k)] -
                                  float((rgb >> (8 * k)) & 0xFF) / 256.0f) < 0.01f;
            n += same ? 1 : 0;
        }
        return n;
    }
};

} // namespace glFeedback
