/*
 * Checks how text from outside is made fit for display: control characters removed, direction
 * marks confined to the text, and markup escaped. The three table tests compare exact strings, and
 * their rows show that isolating and styling both include the removal of controls. The last test
 * does not trust the marks alone: it lays out a composed line with Qt and measures whether a
 * reference after the name still runs left to right.
 */
#include "app/OutsideText.h"

#include <QFont>
#include <QGuiApplication>
#include <QTextLayout>
#include <QtTest>

using namespace brivel;

namespace {

// The Unicode marks for first strong isolate, pop directional isolate and right-to-left override.
// They are written as escapes because they are invisible and would reorder the source line in an
// editor.
const QString FSI = QStringLiteral("\u2068");
const QString PDI = QStringLiteral("\u2069");
const QString RLO = QStringLiteral("\u202e");

// The x of each character's leading edge in `text`, laid out on one line by
// Qt's own text engine, for the characters [from, from + count).
QList<qreal> edges(const QString &text, qsizetype from, qsizetype count)
{
    QTextLayout layout(text, QFont(QStringLiteral("DejaVu Sans"), 12));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The width is far beyond any text used here, so nothing wraps and all positions belong to
    // this one line.
    line.setLineWidth(10000);
    layout.endLayout();
    QList<qreal> xs;
    // The index counts characters in stored order while cursorToX gives the place on screen, so
    // reordered text shows as positions that do not grow.
    for (qsizetype i = from; i < from + count; ++i)
        xs.append(line.cursorToX(int(i)));
    return xs;
}

// Positions must grow strictly: 10, 20, 30 passes, while 30, 20, 10 fails at the second value. Two
// equal positions fail as well, and a list of fewer than two passes.
bool leftToRight(const QList<qreal> &xs)
{
    for (qsizetype i = 1; i < xs.size(); ++i) {
        if (!(xs[i] > xs[i - 1]))
            return false;
    }
    return true;
}

} // namespace

class TstOutsideText : public QObject
{
    Q_OBJECT

private slots:
    void plain_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ordinary text is untouched") << QStringLiteral("Ana Cruz \u20b1 \U0001F600")
                                                    << QStringLiteral("Ana Cruz \u20b1 \U0001F600");
        QTest::newRow("NUL") << QStringLiteral("Ana") + QChar(0) + QStringLiteral(" Cruz")
                             << QStringLiteral("Ana Cruz");
        QTest::newRow("bell, backspace, form feed, vertical tab")
            << QStringLiteral("a\u0007b\u0008c\u000cd\u000be") << QStringLiteral("abcde");
        // Only the escape character goes. The rest of the sequence is printable and stays as
        // ordinary text.
        QTest::newRow("terminal escape") << QStringLiteral("\u001b[31mred\u001b[0m") << QStringLiteral("[31mred[0m");
        QTest::newRow("DEL") << QStringLiteral("a\u007fb") << QStringLiteral("ab");
        QTest::newRow("C1 controls, next line included")
            << QStringLiteral("a\u0080b\u0085c\u009bd\u009fe") << QStringLiteral("abcde");
        QTest::newRow("line breaks and tabs stay") << QStringLiteral("one\ntwo\r\nthree\tfour")
                                                   << QStringLiteral("one\ntwo\r\nthree\tfour");
        QTest::newRow("no-break space and line separator stay")
            << QStringLiteral("a\u00a0b\u2028c") << QStringLiteral("a\u00a0b\u2028c");
        QTest::newRow("only controls") << QStringLiteral("\u0001\u0002") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void plain()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(outside_text::plain(text), shown);
    }

    void isolated_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a value") << QStringLiteral("Ana") << FSI + QStringLiteral("Ana") + PDI;
        QTest::newRow("an override inside stays inside") << RLO + QStringLiteral("abc")
                                                         << FSI + RLO + QStringLiteral("abc") + PDI;
        // The marks are put around the cleaned text, so the removed NUL leaves no trace between
        // them.
        QTest::newRow("controls are dropped first") << QStringLiteral("A\u0000na") << FSI + QStringLiteral("Ana") + PDI;
        // Left in place, this mark would close the outer isolate at once, and the override after
        // it would act on the rest of the line.
        QTest::newRow("an isolate end it did not open is dropped")
            << PDI + RLO + QStringLiteral("x") << FSI + RLO + QStringLiteral("x") + PDI;
        // Two end marks are needed: the first closes the isolate opened by the text, the second
        // the one put around it. With a single one the outer isolate would stay open.
        QTest::newRow("an isolate it opens is closed")
            << QStringLiteral("\u2067x") << FSI + QStringLiteral("\u2067x") + PDI + PDI;
        QTest::newRow("balanced isolates stay")
            << QStringLiteral("\u2066x\u2069y") << FSI + QStringLiteral("\u2066x\u2069y") + PDI;
        QTest::newRow("empty stays empty") << QString() << QString();
        // Emptiness is judged after cleaning, so no pair of marks is put around nothing.
        QTest::newRow("nothing left after the controls") << QStringLiteral("\u0000") << QString();
    }
    void isolated()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(outside_text::isolated(text), shown);
    }

    void styled_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Escaping covers both kinds of quotes too, so the result also fits inside an attribute
        // value. The isolate marks stay outside the escaped text.
        QTest::newRow("markup") << QStringLiteral("<b>Ana & 'Bo'</b> \"x\"")
                                << FSI + QStringLiteral("&lt;b&gt;Ana &amp; &#39;Bo&#39;&lt;/b&gt; &quot;x&quot;") + PDI;
        QTest::newRow("NUL inside a name") << QStringLiteral("Ana") + QChar(0) + QStringLiteral("<i>")
                                           << FSI + QStringLiteral("Ana&lt;i&gt;") + PDI;
        QTest::newRow("empty") << QString() << QString();
    }
    void styled()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(outside_text::styled(text), shown);
    }

    // What Qt's bidirectional layout makes of a composed line: the
    // reference after an isolated name reads left to right, whatever the name
    // holds; without the isolation the same name turns it around.
    void isolationHoldsInLayout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("right-to-left override") << RLO + QStringLiteral("Eve");
        QTest::newRow("override with a stray isolate end") << PDI + RLO + QStringLiteral("Eve");
        QTest::newRow("right-to-left embedding") << QStringLiteral("\u202bEve");
        QTest::newRow("Arabic name") << QStringLiteral("\u0639\u0644\u064a");
    }
    void isolationHoldsInLayout()
    {
        QFETCH(QString, name);
        const QString ref = QStringLiteral("REF-123");
        // The prefix length is where the reference starts in the whole string, so only the
        // reference is measured and the order within the name does not matter.
        const QString prefix = outside_text::isolated(name) + QStringLiteral(" \u00b7 ");
        QVERIFY2(leftToRight(edges(prefix + ref, prefix.size(), ref.size())), "isolated");

        // The counter-check shows that the measurement can fail at all. It runs just for the row
        // that begins with the override, which without isolation forces even Latin letters after
        // it to run right to left.
        if (name.startsWith(RLO)) {
            const QString raw = name + QStringLiteral(" \u00b7 ");
            QVERIFY2(!leftToRight(edges(raw + ref, raw.size(), ref.size())),
                     "the override reorders the reference when the name is not isolated");
        }
    }
};

// Fonts and text layout need a GUI application object, which the guiless main would not create.
QTEST_MAIN(TstOutsideText)
#include "tst_outside_text.moc"
