#pragma once

#include <QString>
#include <QStringList>

class QQuickWindow;

namespace brivel {

// What the console can tell about the machine's graphics without creating
// an OpenGL context: the environment variables that choose a renderer and
// the GPU device nodes.
struct GraphicsFacts
{
    QString quickBackend;      // QT_QUICK_BACKEND (or its old name QMLSCENE_DEVICE)
    QString rhiBackend;        // QSG_RHI_BACKEND
    QString alwaysSoftware;    // LIBGL_ALWAYS_SOFTWARE (Mesa)
    QString galliumDriver;     // GALLIUM_DRIVER (Mesa)
    QStringList driNodes;      // the entries of /dev/dri ("card0", "renderD128", ...)
    bool nvidiaDevice = false; // /dev/nvidiactl: NVIDIA's own driver renders without /dev/dri

    static GraphicsFacts ofThisMachine();
};

// True when Qt Quick's OpenGL would run on a software rasteriser anyway
// (Mesa's llvmpipe or softpipe): there is no render node and no NVIDIA
// device to draw on, or Mesa is told to render in software. Qt Quick's own
// software renderer then does the same work in about half the time and
// memory. False whenever the user chose a scene graph or rendering backend.
bool onlySoftwareOpenGL(const GraphicsFacts &facts);

// Makes Qt Quick's software renderer the default where onlySoftwareOpenGL()
// holds for this machine; a user's QT_QUICK_BACKEND still wins. Call before
// the first window exists. Returns whether it did.
bool preferSoftwareSceneGraph();

// The scene graph a window draws with, as a measurement names it:
// "software", "opengl", "vulkan", ...; "unknown" before the window has one.
QString rendererName(const QQuickWindow *window);

} // namespace brivel
