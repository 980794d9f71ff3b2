/*
 * Draws icons through the provider and checks the pixels that come back. The direct tests hand one
 * shared provider an id, with an optional colour query, and a wanted size, then compare the
 * picture's stroke colour, size or blankness with the expected result. Functions ending in _data
 * supply the rows for the test of the same name. The last two tests go through a real QML engine,
 * with a recording subclass in the provider's place. One list of icon names serves both the scan
 * of the QML documents and the drawing check, so a name found by the scan must also draw.
 */
#include "app/IconProvider.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtMath>
#include <QDirIterator>
#include <QRegularExpression>
#include <QImageReader>
#include <QtTest>

using brivel::IconProvider;

namespace {

// The colour of the icon's strokes: the colour of the fully opaque pixels,
// or an invalid colour when no pixel is fully opaque.
QColor strokeColor(const QImage &image)
{
    // Edge pixels are partly transparent and premultiplied storage rounds their colour, so they
    // are skipped. The first fully opaque pixel in reading order decides; a picture in two colours
    // would report just one of them.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                return QColor(image.pixel(x, y)).name();
    // An invalid colour differs from the valid ones the tests expect, so a blank picture fails the
    // colour comparison.
    return {};
}

// A null image has no pixels and counts as transparent too, which is why refusedNames compares the
// size first.
bool fullyTransparent(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// Records what the engine asks for.
class RecordingProvider : public IconProvider
{
public:
    // Ids are kept in order of arrival, repeats included, so the length tells how many requests
    // came in. The picture beside it is just the newest one.
    QStringList ids;
    QImage last;
    QImage requestImage(const QString &id, QSize *size, const QSize &requested) override
    {
        ids.append(id);
        // The real provider still draws, so what is recorded is also what the QML element
        // receives.
        last = IconProvider::requestImage(id, size, requested);
        return last;
    }
};

// Adding or removing a name also means changing the count in everyIconOfTheSet.
const QStringList kIconSet = {
    "arrow-right", "arrow-up-right", "badge-check", "ban", "banknote", "boxes", "building-2",
    "calendar-check", "calendar-clock", "calendar-x-2", "calendar-x", "calendar", "check",
    "chevron-left", "chevron-right", "circle-check", "circle-dot", "circle-x", "circle", "clock",
    "corner-left-up", "download", "external-link", "eye-off", "eye", "file-text", "file", "fingerprint", "flag",
    "folder-open", "folder", "globe", "hand-coins", "history", "hourglass", "image-off", "image", "inbox", "info",
    "landmark", "layout-dashboard", "link-2", "list-checks", "lock", "log-in", "log-out", "mail",
    "map-pin", "menu", "message-circle", "message-square", "messages-square", "monitor", "moon", "phone",
    "plus", "receipt", "refresh-cw", "rocket", "rotate-ccw", "send", "shield-check",
    "square-check-big", "trending-up", "triangle-alert", "undo-2", "user-check", "user", "users",
    "wallet", "wifi-off", "x", "zoom-in", "zoom-out"};

} // namespace

class TstIconProvider : public QObject
{
    Q_OBJECT
    IconProvider provider;

private slots:
    // Every icon a document of the interface names literally is one of the set.
    void documentsNameOnlyIconsOfTheSet()
    {
        // Takes a quoted literal directly after the colon: name: "check" yields check, while name:
        // open ? "eye" : "eye-off" yields nothing. A name property that has nothing to do with
        // icons is held to the set too, if its value is made of lower-case letters, digits and
        // hyphens.
        static const QRegularExpression named(QStringLiteral("\\b(?:name|iconName)\\s*:\\s*\"([a-z0-9-]+)\""));
        int documents = 0;
        QDirIterator it(QStringLiteral(":/qt/qml/BrivelApp"), {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++documents;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto m = named.globalMatch(text); m.hasNext();) {
                const QString icon = m.next().captured(1);
                QVERIFY2(kIconSet.contains(icon), qPrintable(file.fileName() + ": " + icon));
            }
        }
        // Without this floor, a wrong resource path would give an empty iteration and the test
        // would pass having read nothing.
        QVERIFY(documents > 10);
    }

    // Every icon the console names is in the resources, recolourable, and draws.
    void everyIconOfTheSet()
    {
        QCOMPARE(kIconSet.size(), 74);
        for (const QString &name : kIconSet) {
            QFile file(IconProvider::iconPath(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            // This counts in the file's text, not in the drawing: an icon that states currentColor
            // twice, or not at all, fails even if it would draw.
            QCOMPARE(file.readAll().count("currentColor"), qsizetype(1));
            // %23 is an encoded "#". Red is far from the default stroke colour, so an ignored
            // query shows up. The null pointer also checks that a caller need not ask for the
            // size.
            const QImage image = provider.requestImage(name + "?color=%23ff0000", nullptr, QSize(48, 48));
            QCOMPARE(strokeColor(image), QColor("#ff0000"));
        }
    }

    // The application's mark is served too, in its own colours, drawn as
    // Qt's own SVG image reader draws it at that size, so that the screens'
    // mark looks as it did when it was read as an image file.
    void applicationMark()
    {
        QSize reported;
        const QImage mark = provider.requestImage(QString::fromLatin1(IconProvider::kMarkName), &reported, QSize(72, 72));
        QCOMPARE(reported, QSize(72, 72));
        QImageReader reader(QStringLiteral(":/qt/qml/BrivelApp/resources/icons/app.svg"));
        // The size must be set before read(), so that the SVG is drawn at 72x72 rather than scaled
        // afterwards.
        reader.setScaledSize(QSize(72, 72));
        // Images of different formats do not compare equal, so the reader's picture is brought to
        // the format the provider returns. A failed read stays null through the conversion and is
        // caught by the next check.
        const QImage read = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY2(!read.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(mark, read);
        QCOMPARE(mark.pixelColor(36, 36), QColor("#0a0d16"));
    }

    void colour_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no query: default") << "check" << "#0f1320";
        QTest::newRow("percent-encoded #") << "check?color=%23ff0000" << "#ff0000";
        QTest::newRow("raw #") << "check?color=#00ff00" << "#00ff00";
        // Each digit is doubled, so #f00 becomes #ff0000.
        QTest::newRow("three digits") << "check?color=%23f00" << "#ff0000";
        QTest::newRow("upper-case digits") << "check?color=%230000FF" << "#0000ff";
        QTest::newRow("other items first") << "check?size=3&color=%2300ff00" << "#00ff00";
        QTest::newRow("first color counts") << "check?color=%23ff0000&color=%2300ff00" << "#ff0000";
        QTest::newRow("invalid first color is not skipped") << "check?color=red&color=%2300ff00" << "#0f1320";
        // QColor itself knows this name, and also the nine-digit form below. The provider is
        // expected to be narrower and fall back to its default for both.
        QTest::newRow("colour name") << "check?color=red" << "#0f1320";
        QTest::newRow("functional form") << "check?color=rgb(255,0,0)" << "#0f1320";
        QTest::newRow("two digits") << "check?color=%23ff" << "#0f1320";
        QTest::newRow("nine digits") << "check?color=%23ff00ff00f" << "#0f1320";
        QTest::newRow("empty value") << "check?color=" << "#0f1320";
        // Decodes to a double quote, a slash, a closing and an opening angle bracket and an x,
        // which is no colour, so the default applies.
        QTest::newRow("markup in value") << "check?color=%22%2F%3E%3Cx" << "#0f1320";
        QTest::newRow("empty query") << "check?" << "#0f1320";
    }
    void colour()
    {
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(strokeColor(provider.requestImage(id, nullptr, QSize(48, 48))), QColor(expected));
    }

    void size_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("expected");
        // Unless both sides are positive the whole request is dropped for 24x24: 32x0 becomes
        // neither 32x32 nor 32x24. The -1x-1 row is what a default-constructed QSize holds.
        QTest::newRow("0x0") << QSize(0, 0) << QSize(24, 24);
        QTest::newRow("-1x-1") << QSize(-1, -1) << QSize(24, 24);
        QTest::newRow("32x0") << QSize(32, 0) << QSize(24, 24);
        QTest::newRow("0x32") << QSize(0, 32) << QSize(24, 24);
        // The proportions of the request win over those of the icon.
        QTest::newRow("40x20 stretched") << QSize(40, 20) << QSize(40, 20);
        QTest::newRow("hi-dpi 72x72") << QSize(72, 72) << QSize(72, 72);
    }
    void size()
    {
        QFETCH(QSize, requested);
        QFETCH(QSize, expected);
        // Starts as -1x-1, so a provider that never writes the size fails the comparison.
        QSize reported;
        const QImage image = provider.requestImage("x", &reported, requested);
        QCOMPARE(image.size(), expected);
        QCOMPARE(reported, expected);
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(!fullyTransparent(image));
        // Drawn over the whole image: "x" reaches into every quadrant.
        const QImage left = image.copy(0, 0, expected.width() / 2, expected.height());
        // For 40x20 the halves are columns 0 to 19 and 20 to 39. An icon drawn only 20x20 at the
        // left edge would leave this half blank.
        const QImage right = image.copy(expected.width() / 2, 0, expected.width() / 2, expected.height());
        QVERIFY(!fullyTransparent(left) && !fullyTransparent(right));
    }

    void refusedNames_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("capital letter") << "Check";
        QTest::newRow("extension") << "check.svg";
        QTest::newRow("slash") << "lucide/check";
        QTest::newRow("parent folder") << "../icons/app-256.png";
        QTest::newRow("leading space") << " check";
        QTest::newRow("trailing space") << "check ";
        QTest::newRow("empty") << "";
        QTest::newRow("empty with query") << "?color=%23ff0000";
        // Well formed, unlike the rows above, but no such icon exists; the outcome must be the
        // same.
        QTest::newRow("not in the set") << "alarm-clock";
        QTest::newRow("licence file") << "LICENSE";
    }
    void refusedNames()
    {
        QFETCH(QString, id);
        QSize reported;
        // A refused name still gets a blank picture of the requested size. A null one would put a
        // QML Image into its error state.
        const QImage image = provider.requestImage(id, &reported, QSize(32, 32));
        QCOMPARE(image.size(), QSize(32, 32));
        QCOMPARE(reported, QSize(32, 32));
        QVERIFY(fullyTransparent(image));
    }

    // What the QML engine hands over for the source a QML element builds,
    // with the colour percent-encoded and with a raw "#".
    void fromQml_data()
    {
        QTest::addColumn<QString>("source");
        // Each row is a QML expression with its own quotes, pasted unchanged after "source:" in
        // the test's document.
        QTest::newRow("encoded") << "\"image://icon/check?color=\" + encodeURIComponent(\"#ff0000\")";
        QTest::newRow("raw") << "\"image://icon/check?color=#ff0000\"";
    }
    void fromQml()
    {
        QFETCH(QString, source);
        QQmlEngine engine;
        // The engine takes ownership in addImageProvider, so this pointer is not deleted here and
        // is valid only while the engine lives.
        auto *recorder = new RecordingProvider;
        engine.addImageProvider("icon", recorder);
        QQmlComponent component(&engine);
        component.setData(("import QtQuick\nImage { sourceSize: Qt.size(40, 40); source: " + source + " }").toUtf8(),
                          QUrl());
        std::unique_ptr<QObject> image(component.create());
        QVERIFY2(image, qPrintable(component.errorString()));
        QTRY_COMPARE(image->property("status").toInt(), 1 /* Image.Ready */);
        QCOMPARE(recorder->ids.size(), 1);
        QCOMPARE(recorder->last.size(), QSize(40, 40));
        // Red rather than the default colour proves that the part from "#" on reached the provider
        // and was not cut off as a URL fragment.
        QCOMPARE(strokeColor(recorder->last), QColor("#ff0000"));
    }

    // An icon in a window is drawn from a picture of its own size at the
    // window's pixel ratio: the provider is asked for the size times the
    // ratio, not for that again times the ratio (the suite runs this once
    // more with QT_SCALE_FACTOR=2). The window need not be drawn for it.
    void iconAtItsWindowsPixelRatio()
    {
        QQmlEngine engine;
        // Lets the engine find the BrivelApp module, and with it VelmIcon, in the compiled-in
        // resources.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        auto *recorder = new RecordingProvider;
        engine.addImageProvider("icon", recorder);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Window\nimport BrivelApp\n"
                          "Window { width: 120; height: 120\n"
                          "  VelmIcon { name: \"check\"; size: 18; color: \"#123456\" } }",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(window);
        // Items declared inside a Window become children of its content item. value(0) gives null
        // for an empty list, which the next check reports.
        QQuickItem *icon = window->contentItem()->childItems().value(0);
        QVERIFY(icon);
        QTRY_COMPARE(icon->property("status").toInt(), 1 /* Image.Ready */);
        const qreal ratio = window->effectiveDevicePixelRatio();
        // At ratio 2 this is 36, and at 1.25 it is 22.5 rounded up to 23. Applying the ratio twice
        // would give 72 at ratio 2, but at ratio 1 the mistake would not show.
        const int side = qCeil(18 * ratio);
        QTRY_COMPARE(recorder->last.size(), QSize(side, side));
        QCOMPARE(icon->width(), 18.0);
        // The element keeps its size in logical units; multiplying here as well would apply the
        // ratio a second time.
        QCOMPARE(icon->property("sourceSize").toSize(), QSize(18, 18));
    }
};

// Windows and QML images need a GUI application object, which this macro creates.
QTEST_MAIN(TstIconProvider)
#include "tst_icon_provider.moc"
