#pragma once
// For the suites that run a test once per database kind: the data rows and a fresh archive per row.

#include <QTest>

namespace archivfixture {

// The rows of a test that runs once per database kind: the column "backend", "sqlite" and "postgresql".
inline void backendZeilen() {
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

} // namespace archivfixture

// A fresh archive of the row's kind from the test's neuesArchiv(): a PostgreSQL row is skipped when
// the server's binaries are absent (pgFehlt, pgGrund) and fails when the server did not start.
#define ARCHIV(url)                                                                                    \
    const QString url = neuesArchiv();                                                                 \
    if (url.isEmpty()) {                                                                               \
        if (pgFehlt) QSKIP(qPrintable(pgGrund));                                                      \
        QFAIL(qPrintable(QStringLiteral("PostgreSQL test server did not start: ") + pgGrund));        \
    }
