// The probe context that tells whether this display can draw the views: the
// editing views use the fixed-function API of OpenGL 1.1 in a compatibility
// context, and their pictures need at least 16 colour bits.

#include "app/QxOpenGLProbe.h"

#include "view/QxGLViewEngine.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

namespace {

// Red + green + blue of the context's format; read from the current context
// when the platform does not report the sizes.
int colourBitsOf(QOpenGLContext& context) {
    const QSurfaceFormat format = context.format();
    if (format.redBufferSize() > 0 && format.greenBufferSize() > 0 && format.blueBufferSize() > 0) {
        return format.redBufferSize() + format.greenBufferSize() + format.blueBufferSize();
    }
    QOpenGLFunctions* gl = context.functions();
    GLint red = 0;
    GLint green = 0;
    GLint blue = 0;
    gl->glGetIntegerv(GL_RED_BITS, &red);
    gl->glGetIntegerv(GL_GREEN_BITS, &green);
    gl->glGetIntegerv(GL_BLUE_BITS, &blue);
    return red + green + blue;
}

} // namespace

QxOpenGLProbeFindings probeOpenGL() {
    QxOpenGLProbeFindings findings;
    QOffscreenSurface surface;
    surface.setFormat(engineSurfaceFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(engineSurfaceFormat());
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) {
        return findings;
    }
    findings.contextCreated = true;
    const QSurfaceFormat format = context.format();
    findings.compatibilityProfile = format.profile() != QSurfaceFormat::CoreProfile &&
                                    format.renderableType() != QSurfaceFormat::OpenGLES;
    findings.majorVersion = format.majorVersion();
    findings.minorVersion = format.minorVersion();
    findings.colourBits = colourBitsOf(context);
    context.doneCurrent();
    return findings;
}

bool isOpenGLSuitable(const QxOpenGLProbeFindings& findings) {
    if (!findings.contextCreated || !findings.compatibilityProfile) {
        return false;
    }
    const bool version11 =
        findings.majorVersion > 1 || (findings.majorVersion == 1 && findings.minorVersion >= 1);
    return version11 && findings.colourBits >= 16;
}
