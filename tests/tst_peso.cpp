/*
 * Pins how amounts become peso or currency text, and how text is measured and cut by its UTF-8
 * size. Qt Test pairs a slot ending in _data with the slot of the same name and runs the latter
 * once per row. The last slot has no table: it walks a range of byte budgets over one mixed text
 * and checks the cut against the length function, so those two must agree on how characters are
 * counted.
 */
#include <QtTest>

#include "rules/Display.h"
#include "rules/Peso.h"

using namespace brivel;
using namespace Qt::StringLiterals;

// Money text and UTF-8 byte caps.
class TestPeso : public QObject
{
    Q_OBJECT

private slots:
    // Decimals show when the rounded amount has centavos: 1500.5 gives two digits, while 1500.004
    // rounds to 1500.00 and loses them.
    void formatPeso_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1500.0 << u"₱1,500"_s;
        QTest::newRow("half") << 1500.5 << u"₱1,500.50"_s;
        QTest::newRow("rounds up to centavos") << 1500.499 << u"₱1,500.50"_s;
        QTest::newRow("rounds down to whole") << 1500.004 << u"₱1,500"_s;
        QTest::newRow("rounds up to whole, loses decimals") << 99.996 << u"₱100"_s;
        // 0.125 is exact in binary, so this is a true tie; rounding half to even would give 0.12
        // instead.
        QTest::newRow("half a centavo away from zero") << 0.125 << u"₱0.13"_s;
        QTest::newRow("negative half a centavo") << -0.125 << u"₱-0.13"_s;
        // The nearest double to 1.005 lies slightly below it, so it rounds to 1.00 and the
        // decimals are dropped.
        QTest::newRow("1.005 is stored below the half") << 1.005 << u"₱1"_s;
        QTest::newRow("negative") << -1500.0 << u"₱-1,500"_s;
        QTest::newRow("zero") << 0.0 << u"₱0"_s;
        // The sign has to follow the rounded value, or this would read as minus zero.
        QTest::newRow("tiny negative is zero, no minus") << -0.001 << u"₱0"_s;
        QTest::newRow("millions") << 1234567.5 << u"₱1,234,567.50"_s;
    }
    void formatPeso()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        // Qualified because the slot of the same name hides the namespace's function inside this
        // class.
        QCOMPARE(brivel::formatPeso(amount), text);
    }

    // Unlike formatPeso, centavos stay for whole amounts. PHP and an empty code give the sign
    // without a space; another code is put in front with one.
    void money_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        QTest::newRow("PHP") << 1500.0 << "PHP" << u"₱1,500.00"_s;
        QTest::newRow("no currency") << 1500.0 << "" << u"₱1,500.00"_s;
        QTest::newRow("another currency") << 1500.5 << "USD" << u"USD 1,500.50"_s;
        QTest::newRow("negative") << -20.0 << "PHP" << u"₱-20.00"_s;
        QTest::newRow("lower-case code is not the peso") << 20.0 << "php" << u"php 20.00"_s;
        QTest::newRow("code kept as sent") << 12.5 << " USD" << u" USD 12.50"_s;
        QTest::newRow("rounds to centavos") << 99.996 << "PHP" << u"₱100.00"_s;
        QTest::newRow("half a centavo") << 0.125 << "EUR" << u"EUR 0.13"_s;
    }
    void money()
    {
        QFETCH(double, amount);
        QFETCH(QString, currency);
        QFETCH(QString, text);
        QCOMPARE(display::money(amount, currency), text);
    }

    void utf8Length_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("ASCII") << "note" << 4;
        QTest::newRow("two-byte") << u"ñé"_s << 4;
        QTest::newRow("peso sign") << u"₱"_s << 3;
        QTest::newRow("outside the basic plane") << u"😀"_s << 4;
        // 1 + 3 + 4 bytes, although the QString holds four UTF-16 units.
        QTest::newRow("mixed") << u"a₱😀"_s << 8;
    }
    void utf8Length()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(display::utf8Length(text), bytes);
    }

    void clampUtf8_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("clamped");
        QTest::newRow("fits") << "hello" << 10 << "hello";
        QTest::newRow("fits exactly") << u"ab₱"_s << 5 << u"ab₱"_s;
        QTest::newRow("ASCII cut") << "hello" << 3 << "hel";
        QTest::newRow("pair not split") << u"ab😀"_s << 5 << "ab";
        QTest::newRow("pair kept whole") << u"ab😀"_s << 6 << u"ab😀"_s;
        QTest::newRow("peso signs, 7 bytes") << u"₱₱₱"_s << 7 << u"₱₱"_s;
        // The peso sign would bring the total to 4, so the cut ends there even though "b" alone
        // would still fit.
        QTest::newRow("stops at the first misfit") << u"a₱bc"_s << 3 << "a";
        QTest::newRow("two-byte cut") << u"ñññ"_s << 5 << u"ññ"_s;
        QTest::newRow("blanks are kept, never trimmed") << "  a  " << 4 << "  a ";
        QTest::newRow("zero") << "abc" << 0 << "";
        QTest::newRow("negative") << "abc" << -5 << "";
        QTest::newRow("empty text, zero") << "" << 0 << "";
    }
    void clampUtf8()
    {
        QFETCH(QString, text);
        QFETCH(int, maxBytes);
        QFETCH(QString, clamped);
        const QString got = display::clampUtf8(text, maxBytes);
        QCOMPARE(got, clamped);
        // A negative cap counts as zero, since no length can be below it.
        QVERIFY(display::utf8Length(got) <= qMax(maxBytes, 0));
    }

    // Whatever the budget, the result is a prefix that fits and that no
    // longer whole-character prefix would also fit.
    void clampUtf8IsTheLongestFittingPrefix()
    {
        // Holds characters of one, two, three and four bytes, so some budgets end inside a
        // character.
        const QString text = u"Reply: ₱1,500 ✓ 😀 ñ done"_s;
        for (int max = 0; max <= display::utf8Length(text) + 1; ++max) {
            const QString got = display::clampUtf8(text, max);
            QVERIFY(text.startsWith(got));
            QVERIFY(display::utf8Length(got) <= max);
            if (got.size() < text.size()) {
                // The next character takes two units when it starts a surrogate pair; adding one
                // unit would measure half of it.
                const qsizetype next = got.size() + (text.at(got.size()).isHighSurrogate() ? 2 : 1);
                QVERIFY2(display::utf8Length(text.left(next)) > max, qPrintable(QString::number(max)));
                QVERIFY(!got.isEmpty() ? !got.back().isHighSurrogate() : true);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestPeso)
#include "tst_peso.moc"
