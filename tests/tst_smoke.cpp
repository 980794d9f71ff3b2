#include <QQmlEngine>
#include <QtTest>

#include <cstdio>

#include "app/Smoke.h"

using brivel::SmokeCheck;

namespace {

QString reportOf(SmokeCheck &check, int *code)
{
    std::FILE *out = std::tmpfile();
    *code = check.report(out);
    std::rewind(out);
    QByteArray text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out))
        text += buffer;
    std::fclose(out);
    return QString::fromLocal8Bit(text);
}

} // namespace

// The start-up check's own rules; the real list is run by app_smoke.
class TestSmoke : public QObject
{
    Q_OBJECT
private slots:
    // A listed type whose document was renamed or deleted fails the check
    // instead of being skipped.
    void listedTypeWithoutDocumentIsAProblem()
    {
        QQmlEngine engine;
        SmokeCheck check(&engine);
        check.createAll({QStringLiteral("NoSuchPage")}, nullptr);
        QCOMPARE(check.typeCount(), 1);
        int code = -1;
        QCOMPARE(reportOf(check, &code),
                 QStringLiteral("QML: NoSuchPage: no document of that name in module BrivelApp\n"
                                "smoke: 1 type(s), 1 warning(s)\n"));
        QCOMPARE(code, 1);
    }
};

QTEST_MAIN(TestSmoke)
#include "tst_smoke.moc"
