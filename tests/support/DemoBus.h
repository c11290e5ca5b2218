#pragma once
// The built-in demo bus as device-window tests use it: no modem, on a simulated clock that stands
// still at 10.12.2026 12:00 until the test moves it.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// Writes the scenario into the folder and returns its path; empty when it could not be written.
inline QString DemoBusMitStehenderUhr(const QString& verzeichnis) {
    QFile f(QStringLiteral(":/scenarios/demo.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    o.remove(QStringLiteral("modem"));
    o[QStringLiteral("uhr")] = QJsonObject{{QStringLiteral("simuliert"), true},
                                           {QStringLiteral("start"), QStringLiteral("2026-12-10T12:00:00")}};
    QFile s(QDir(verzeichnis).filePath(QStringLiteral("demo.json")));
    if (!s.open(QIODevice::WriteOnly) || s.write(QJsonDocument(o).toJson()) < 0) return {};
    return s.fileName();
}
