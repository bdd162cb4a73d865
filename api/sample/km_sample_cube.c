/* A sample command extension: "サンプル" > "立方体の追加" adds a cube of
 * edge 20 centred at the origin as a triangle mesh, in one undo step.
 *
 * It is plain C99 and uses the public headers alone:
 *   gcc -std=c99 -Wall -Wextra -pedantic -fPIC -shared \
 *       $(pkg-config --cflags kalvenmodeller-extension) km_sample_cube.c -o km_sample_cube.so
 * Put the .so into ~/.local/share/KalvenModeller/Plugins/ (or the Plugins/
 * folder beside the program); its command appears under 拡張(X) at the next
 * start. C99 has no u"" literals, so the texts are written in UTF-8 and turned
 * into the UTF-16 the interface takes. */
#include <km_api.h>

#include <stddef.h>

/* UTF-8 to null-terminated UTF-16 (characters of the Basic Multilingual Plane,
 * which is all this sample writes); false when `capacity` is short. */
static int sampleUtf16(const char* utf8, char16_t* out, size_t capacity) {
    const unsigned char* p = (const unsigned char*)utf8;
    size_t n = 0;
    while (*p != 0) {
        unsigned int c;
        if (p[0] < 0x80) {
            c = p[0];
            p += 1;
        } else if ((p[0] & 0xE0) == 0xC0 && p[1] != 0) {
            c = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
            p += 2;
        } else if ((p[0] & 0xF0) == 0xE0 && p[1] != 0 && p[2] != 0) {
            c = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
            p += 3;
        } else {
            return 0;
        }
        if (n + 1 >= capacity)
            return 0;
        out[n++] = (char16_t)c;
    }
    out[n] = 0;
    return 1;
}

static char16_t sampleName[32];
static char16_t sampleMessage[64];
static char16_t sampleStepName[32];

void kmc_getVersion(int32_t* major, int32_t* minor) {
    *major = 1;
    *minor = 0;
}

/* The menu path: a line feed separates the submenu from the command. */
const char16_t* kmc_getName(void) {
    return sampleUtf16("サンプル\n立方体の追加", sampleName, 32) ? sampleName : NULL;
}

/* The status-bar text while the command is highlighted. */
const char16_t* kmc_getMessage(void) {
    return sampleUtf16("原点に一辺 20 の立方体を追加します。", sampleMessage, 64) ? sampleMessage
                                                                                : NULL;
}

/* 0: loaded for each call and closed afterwards. */
int32_t kmc_getType(void) { return 0; }

void kmc_execute(void) {
    static const double x[8] = {-10, 10, 10, -10, -10, 10, 10, -10};
    static const double y[8] = {-10, -10, 10, 10, -10, -10, 10, 10};
    static const double z[8] = {-10, -10, -10, -10, 10, 10, 10, 10};
    /* Two triangles per side, counter-clockwise seen from outside. */
    static int32_t corners[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7},
                                     {0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5},
                                     {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    int32_t* triangles[12];
    km_handle mesh;
    int i;
    for (i = 0; i < 12; ++i)
        triangles[i] = corners[i];
    if (!sampleUtf16("立方体の追加", sampleStepName, 32))
        return;

    mesh = km_model_makeTriangleMesh();
    if (mesh == NULL)
        return;
    if (km_triangleMesh_init(mesh, x, y, z, 8, triangles, 12) &&
        km_model_beginUndoCommand(sampleStepName)) {
        km_model_addFigure(mesh);
        km_model_endUndoCommand();
    }
    /* Added or not, this handle is ours to release. */
    km_object_decrementRefCount(mesh);
}
