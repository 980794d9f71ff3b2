#include "app/Theme.h"

namespace brivel {

QColor Theme::toneBg(const QString &tone) const
{
    if (tone == QLatin1String("green"))
        return QColor(0xf0fdf4);
    if (tone == QLatin1String("blue"))
        return QColor(0xf0f9ff);
    if (tone == QLatin1String("amber"))
        return QColor(0xfffbeb);
    if (tone == QLatin1String("red"))
        return QColor(0xfef2f2);
    if (tone == QLatin1String("purple"))
        return QColor(0xfaf5ff);
    if (tone == QLatin1String("brand"))
        return brandSoft;
    return panel2;
}

QColor Theme::toneText(const QString &tone) const
{
    if (tone == QLatin1String("green"))
        return QColor(0x15803d);
    if (tone == QLatin1String("blue"))
        return QColor(0x0369a1);
    if (tone == QLatin1String("amber"))
        return QColor(0xb45309);
    if (tone == QLatin1String("red"))
        return QColor(0xb91c1c);
    if (tone == QLatin1String("purple"))
        return QColor(0x7e22ce);
    if (tone == QLatin1String("brand"))
        return brand600;
    if (tone == QLatin1String("danger"))
        return QColor(0xdc2626);
    if (tone == QLatin1String("dim"))
        return dim;
    return muted;
}

QColor Theme::toneRing(const QString &tone) const
{
    if (tone == QLatin1String("green"))
        return rgba(22, 163, 74, 0.2);
    if (tone == QLatin1String("blue"))
        return rgba(2, 132, 199, 0.2);
    if (tone == QLatin1String("amber"))
        return rgba(217, 119, 6, 0.2);
    if (tone == QLatin1String("red"))
        return rgba(220, 38, 38, 0.2);
    if (tone == QLatin1String("purple"))
        return rgba(147, 51, 234, 0.2);
    if (tone == QLatin1String("brand"))
        return brandLine;
    return line;
}

QColor Theme::markerFill(const QString &tone) const
{
    if (tone == QLatin1String("good"))
        return QColor(0xf0fdf4);
    if (tone == QLatin1String("warn"))
        return QColor(0xfffbeb);
    if (tone == QLatin1String("bad"))
        return QColor(0xfef2f2);
    return panel2;
}

QColor Theme::markerRing(const QString &tone) const
{
    if (tone == QLatin1String("good"))
        return QColor(0xbbf7d0);
    if (tone == QLatin1String("warn"))
        return QColor(0xfde68a);
    if (tone == QLatin1String("bad"))
        return QColor(0xfecaca);
    return line;
}

QColor Theme::markerInk(const QString &tone) const
{
    if (tone == QLatin1String("good"))
        return QColor(0x15803d);
    if (tone == QLatin1String("warn"))
        return QColor(0xb45309);
    if (tone == QLatin1String("bad"))
        return QColor(0xb91c1c);
    return muted;
}

} // namespace brivel
