/*
 * Gathers environment variables and device nodes into a GraphicsFacts, judges from those facts
 * alone whether OpenGL would be drawn in software, and switches Qt Quick to its own software
 * renderer if so. Only ofThisMachine() looks at the machine; onlySoftwareOpenGL() is a pure
 * function of its argument, so its rules can be tried with made-up facts. rendererName() is
 * separate and reads the choice back from a live window.
 */
#include "app/SceneGraph.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace brivel {

namespace {

// Mesa reads LIBGL_ALWAYS_SOFTWARE as true for any value but "0" and "false".
bool mesaTrue(const QString &value)
{
    // Trimming and lowering make " False " count as false. An unset variable arrives as an empty
    // string and is false too.
    const QString v = value.trimmed().toLower();
    return !v.isEmpty() && v != QLatin1String("0") && v != QLatin1String("false");
}

} // namespace

GraphicsFacts GraphicsFacts::ofThisMachine()
{
    GraphicsFacts facts;
    facts.quickBackend = qEnvironmentVariable("QT_QUICK_BACKEND");
    // The older variable counts only when the newer one is unset or empty.
    if (facts.quickBackend.isEmpty())
        facts.quickBackend = qEnvironmentVariable("QMLSCENE_DEVICE");
    facts.rhiBackend = qEnvironmentVariable("QSG_RHI_BACKEND");
    facts.alwaysSoftware = qEnvironmentVariable("LIBGL_ALWAYS_SOFTWARE");
    facts.galliumDriver = qEnvironmentVariable("GALLIUM_DRIVER");
    // QDir::System is what admits device nodes; with QDir::Files alone renderD128 would not be
    // listed and the GPU would be missed. A missing directory gives an empty list.
    facts.driNodes = QDir(QStringLiteral("/dev/dri")).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    facts.nvidiaDevice = QFileInfo::exists(QStringLiteral("/dev/nvidiactl"));
    return facts;
}

bool onlySoftwareOpenGL(const GraphicsFacts &facts)
{
    // The user's own choice is tested first, so it wins even over LIBGL_ALWAYS_SOFTWARE=1.
    if (!facts.quickBackend.isEmpty() || !facts.rhiBackend.isEmpty())
        return false;
    // Mesa's overrides come before the device checks because they hold even where a render node
    // exists.
    if (mesaTrue(facts.alwaysSoftware))
        return true;
    const QString gallium = facts.galliumDriver.trimmed().toLower();
    if (gallium == QLatin1String("llvmpipe") || gallium == QLatin1String("softpipe"))
        return true;
    if (facts.nvidiaDevice)
        return false;
    // A GPU that can render has a render node; a display-only device
    // ("card0" of a plain frame buffer) leaves Mesa to render in software.
    for (const QString &node : facts.driNodes) {
        if (node.startsWith(QLatin1String("renderD")))
            return false;
    }
    // Reached with no nodes at all or with {"card0"}; {"card0", "renderD128"} has already returned
    // false.
    return true;
}

bool preferSoftwareSceneGraph()
{
    if (!onlySoftwareOpenGL(GraphicsFacts::ofThisMachine()))
        return false;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return true;
}

QString rendererName(const QQuickWindow *window)
{
    const QSGRendererInterface *renderer = window ? window->rendererInterface() : nullptr;
    if (!renderer)
        return QStringLiteral("unknown");
    switch (renderer->graphicsApi()) {
    case QSGRendererInterface::Software: return QStringLiteral("software");
    case QSGRendererInterface::OpenVG: return QStringLiteral("openvg");
    case QSGRendererInterface::OpenGL: return QStringLiteral("opengl");
    case QSGRendererInterface::Direct3D11: return QStringLiteral("d3d11");
    case QSGRendererInterface::Vulkan: return QStringLiteral("vulkan");
    case QSGRendererInterface::Metal: return QStringLiteral("metal");
    case QSGRendererInterface::Null: return QStringLiteral("null");
    default: return QStringLiteral("unknown");
    }
}

} // namespace brivel
