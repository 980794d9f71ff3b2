#pragma once

#include <QQuickImageProvider>

namespace brivel {

// Serves "image://icon/<name>?color=<colour>": one of the console's line
// icons from the application's resources, drawn in the requested colour at
// exactly the requested pixel size (24 x 24 when none is given). A name
// outside the icon set, or one that is not a plain lower-case icon name,
// gives a transparent image; a missing or malformed colour draws in #0f1320.
// The colour may arrive percent-encoded ("%23" for "#") or as it stands.
// "image://icon/app" is the application's mark, in its own colours: drawn
// here rather than read as an image file, whose format Qt would find out by
// loading every image plugin it has, before the starting screen's first frame.
class IconProvider : public QQuickImageProvider
{
public:
    static constexpr const char *kMarkName = "app";

    IconProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The resource path of an icon's SVG file.
    static QString iconPath(const QString &name);
};

} // namespace brivel
