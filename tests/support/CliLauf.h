#pragma once
// Runs one of our command-line programs as a child process and keeps what a test looks at: the exit
// status (-1 when it crashed or did not end within the time) and both output streams.

#include <QProcess>
#include <QString>
#include <QStringList>

struct Lauf {
    int rc = -1;
    QString aus, fehler;
};

inline Lauf ProgrammLaufen(const QString& programm, const QStringList& args, int millisekunden = 60000) {
    QProcess p;
    p.start(programm, args);
    Lauf l;
    if (!p.waitForFinished(millisekunden)) return l;
    l.rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    l.aus = QString::fromUtf8(p.readAllStandardOutput());
    l.fehler = QString::fromUtf8(p.readAllStandardError());
    return l;
}
