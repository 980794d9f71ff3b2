#pragma once

#include <QString>
#include <QTest>

namespace brivel::testing {

// The rows of a data table of ids that cannot name one record as a path
// segment (empty, "." and ".."), in the column "id": each must send nothing.
inline void addUnusableIdRows()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("empty") << QString();
    QTest::newRow("dot") << QStringLiteral(".");
    QTest::newRow("dot dot") << QStringLiteral("..");
}

} // namespace brivel::testing
