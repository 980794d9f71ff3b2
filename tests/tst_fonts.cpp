#include "app/Fonts.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

using brivel::registerFonts;

namespace {

const QString kPeso = QString(QChar(0x20b1));

void clearSubstitutions()
{
    QFont::removeSubstitutions("Sora");
    QFont::removeSubstitutions("Plus Jakarta Sans");
}

// The families that draw each glyph run of `text` set in `font`, in order.
QStringList runFamilies(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families.append(run.rawFont().familyName());
    return families;
}

QImage render(const QString &text, const QFont &font, int width = 160)
{
    QImage image(width, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

QFont pixelFont(const QString &family, int weight)
{
    QFont font(family);
    font.setPixelSize(36);
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

class TstFonts : public QObject
{
    Q_OBJECT

    // A folder made of copies of the bundled files (and broken ones).
    QString folder(QTemporaryDir &dir, const QMap<QString, QString> &files)
    {
        for (auto it = files.begin(); it != files.end(); ++it) {
            if (it.value() == "<dir>") {
                QDir(dir.path()).mkdir(it.key());
                continue;
            }
            QFile out(dir.filePath(it.key()));
            if (!out.open(QIODevice::WriteOnly))
                return {};
            if (it.value().startsWith(":/")) {
                QFile in(it.value());
                if (!in.open(QIODevice::ReadOnly))
                    return {};
                out.write(in.readAll());
            } else {
                out.write(it.value().toUtf8());
            }
        }
        return dir.path();
    }

private slots:
    void bundledFonts()
    {
        const QStringList families = registerFonts();
        // Every family the database reports, once each and sorted: the three
        // typographic families, and the style-named families some files
        // also carry ("Sora SemiBold").
        for (const QString &family : {"Plus Jakarta Sans", "Sora", "VelmPeso"})
            QVERIFY2(families.contains(family), qPrintable(families.join(", ")));
        for (const QString &family : families)
            QVERIFY(family.startsWith("Sora") || family.startsWith("Plus Jakarta Sans") || family == "VelmPeso");
        QStringList sorted = families;
        sorted.sort();
        sorted.removeDuplicates();
        QCOMPARE(families, sorted);
        QCOMPARE(QFont::substitutes("Sora"), QStringList{"velmpeso"});
        QCOMPARE(QFont::substitutes("Plus Jakarta Sans"), QStringList{"velmpeso"});

        for (const QString &family : {QStringLiteral("Sora"), QStringLiteral("Plus Jakarta Sans")}) {
            const QStringList styles = QFontDatabase::styles(family);
            for (const QString &style : {"Regular", "Medium", "SemiBold", "Bold"})
                QVERIFY2(styles.contains(style), qPrintable(family + " " + style));
        }
        // The password fields mask with the body face's own bullet.
        QVERIFY(QRawFont::fromFont(QFont("Plus Jakarta Sans")).supportsCharacter(0x2022u));
        // The peso font holds the one glyph, in three weights.
        QStringList pesoStyles = QFontDatabase::styles("VelmPeso");
        pesoStyles.sort();
        QCOMPARE(pesoStyles, QStringList({"Bold", "Regular", "SemiBold"}));
        QVERIFY(QRawFont::fromFont(QFont("VelmPeso")).supportsCharacter(0x20b1u));
        QVERIFY(!QRawFont::fromFont(QFont("VelmPeso")).supportsCharacter(QLatin1Char('A')));
    }

    // Sora lacks the peso sign: it must come from VelmPeso, in the weight of
    // the text around it, and the digits stay in Sora.
    void pesoSignInSoraText_data()
    {
        QTest::addColumn<int>("weight");
        QTest::newRow("regular") << int(QFont::Normal);
        QTest::newRow("semibold") << int(QFont::DemiBold);
        QTest::newRow("bold") << int(QFont::Bold);
    }
    void pesoSignInSoraText()
    {
        QFETCH(int, weight);
        const QFont sora = pixelFont("Sora", weight);
        QVERIFY(!QRawFont::fromFont(sora).supportsCharacter(QChar(0x20b1)));
        QStringList families = runFamilies(kPeso + "1,500", sora);
        families.sort();
        QCOMPARE(families, QStringList({"Sora", "VelmPeso"}));

        // Drawn: the peso sign in Sora text is VelmPeso's glyph of that weight.
        const QImage inSora = render(kPeso, sora);
        QCOMPARE(inSora, render(kPeso, pixelFont("VelmPeso", weight)));
        if (qEnvironmentVariableIsSet("BRIVEL_FONT_SHOTS"))
            render(kPeso + "1,500.50  A" + kPeso + "9", sora, 400)
                .save(qEnvironmentVariable("BRIVEL_FONT_SHOTS") + QString("/peso-%1.png").arg(weight));
    }

    // The folder cases change the process's substitutions: they run last.
    void folderCases_data()
    {
        QTest::addColumn<QStringList>("names");    // files of the folder, see below
        QTest::addColumn<QStringList>("expected"); // families returned
        QTest::addColumn<QStringList>("broken");   // file names reported as failed
        QTest::addColumn<bool>("substituted");
        // A name's suffix picks the content: "*sora*" Sora Regular, "*peso*"
        // VelmPeso Bold, "*broken*" garbage, "dir:" a folder, else text.
        QTest::newRow("damaged file among good ones")
            << QStringList{"a-broken.ttf", "Sora.ttf", "peso.ttf"} << QStringList{"Sora", "VelmPeso"}
            << QStringList{"a-broken.ttf"} << true;
        QTest::newRow("upper-case extension, other kinds and folders skipped")
            << QStringList{"PESO.TTF", "notes.txt", "dir:folder.ttf", "sora.otf"} << QStringList{"VelmPeso"}
            << QStringList{} << true;
        QTest::newRow("no peso font") << QStringList{"sora.ttf"} << QStringList{"Sora"} << QStringList{} << false;
        QTest::newRow("nothing to register") << QStringList{"readme.md"} << QStringList{} << QStringList{} << false;
    }
    void folderCases()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, broken);
        QFETCH(bool, substituted);

        QMap<QString, QString> files;
        for (const QString &name : names) {
            const QString lower = name.toLower();
            if (name.startsWith("dir:"))
                files.insert(name.mid(4), "<dir>");
            else if (lower.contains("broken"))
                files.insert(name, "this is not a font");
            else if (lower.contains("peso"))
                files.insert(name, ":/brivel/fonts/VelmPeso-Bold.ttf");
            else if (lower.contains("sora"))
                files.insert(name, ":/brivel/fonts/Sora-Regular.ttf");
            else
                files.insert(name, "plain text");
        }
        QTemporaryDir dir;
        const QString path = folder(dir, files);
        QVERIFY(!path.isEmpty());

        for (const QString &name : broken)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("[fonts] failed to load \"%1\"").arg(name)));
        if (!substituted)
            QTest::ignoreMessage(QtWarningMsg,
                                 "[fonts] VelmPeso missing: prices will not render their peso sign correctly");
        QTest::failOnWarning(QRegularExpression(".*"));
        clearSubstitutions();

        QCOMPARE(registerFonts(path), expected);
        QCOMPARE(QFont::substitutes("Sora"), substituted ? QStringList{"velmpeso"} : QStringList{});
        QCOMPARE(QFont::substitutes("Plus Jakarta Sans"), substituted ? QStringList{"velmpeso"} : QStringList{});
    }

    // Start-up registers the first screens' three files before the window's
    // first frame and the rest after it: together they are the whole folder,
    // and only the second part sets up the peso substitution.
    void firstScreensThenTheRest()
    {
        QTemporaryDir dir;
        const QString path = folder(dir, {{"Sora-Bold.ttf", ":/brivel/fonts/Sora-Bold.ttf"},
                                          {"sora-regular.TTF", ":/brivel/fonts/Sora-Regular.ttf"},
                                          {"PlusJakartaSans-SemiBold.ttf", ":/brivel/fonts/PlusJakartaSans-SemiBold.ttf"},
                                          {"PlusJakartaSans-Bold.ttf", ":/brivel/fonts/PlusJakartaSans-Bold.ttf"},
                                          {"VelmPeso-Bold.ttf", ":/brivel/fonts/VelmPeso-Bold.ttf"}});
        QVERIFY(!path.isEmpty());
        QTest::failOnWarning(QRegularExpression(".*"));
        clearSubstitutions();

        const QStringList first = registerFonts(path, brivel::FontSet::FirstScreens);
        QVERIFY2(first.contains("Sora") && first.contains("Plus Jakarta Sans"), qPrintable(first.join(", ")));
        QVERIFY(!first.contains("VelmPeso"));
        QCOMPARE(QFont::substitutes("Sora"), QStringList{});

        const QStringList rest = registerFonts(path, brivel::FontSet::Rest);
        QVERIFY2(rest.contains("VelmPeso") && rest.contains("Sora") && rest.contains("Plus Jakarta Sans"),
                 qPrintable(rest.join(", ")));
        QCOMPARE(QFont::substitutes("Sora"), QStringList{"velmpeso"});
        QCOMPARE(QFont::substitutes("Plus Jakarta Sans"), QStringList{"velmpeso"});
    }
};

QTEST_MAIN(TstFonts)
#include "tst_fonts.moc"
