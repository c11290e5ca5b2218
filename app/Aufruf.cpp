/*
 * Turns the running core application's arguments into an Aufruf, with help and error texts in the
 * system's language. AufrufLesen loads the translations, sets up the program's options and
 * positional files, and also accepts Qt's window-system options without listing them in the help.
 * Help, version and parse errors are printed here and set `beenden`. Otherwise the positional
 * arguments are split into views (.tvw) and data files, both made absolute.
 */
#include "Aufruf.h"

#include "shell/core/QtTexte.h"
#include "shell/core/Texte.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace kv {

namespace {

// Options QGuiApplication reads itself; they must not count as unknown here.
void qtOptionenDurchlassen(QCommandLineParser& p) {
    // These take a value, so each gets a value name; without it "-style Fusion" would leave
    // "Fusion" behind as a data file.
    for (const char* mitWert : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                                "geometry", "qwindowtitle", "title", "qwindowicon", "icon", "display", "style",
                                "stylesheet", "session", "name", "qdevicepixelratio"}) {
        QCommandLineOption o(QString::fromLatin1(mitWert), QString(), QStringLiteral("x"));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        p.addOption(o);
    }
    for (const char* schalter : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        QCommandLineOption o(QString::fromLatin1(schalter));
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        p.addOption(o);
    }
}

// Converts to the local 8-bit encoding and flushes at once, so the text is written before the
// caller returns and the program ends.
void ausgeben(FILE* f, const QString& text) {
    fputs(text.toLocal8Bit().constData(), f);
    fflush(f);
}

} // namespace

// German, Czech and French map to their own text base; every other system language gets English.
int SprachBasisDesSystems() {
    switch (QLocale::system().language()) {
    case QLocale::German: return Deutsch;
    case QLocale::Czech: return Tschechisch;
    case QLocale::French: return Franzoesisch;
    default: return Englisch;
    }
}

Aufruf AufrufLesen() {
    Aufruf a;
    const int basis = SprachBasisDesSystems();
    QtUebersetzungLaden(basis);

    QCommandLineParser p;
    // Reads single-dash words such as -platform as one long option, as Qt spells them, instead of
    // a cluster of one-letter options.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.setApplicationDescription(LeseTextIn(basis, 1350));
    const QCommandLineOption hilfe = p.addHelpOption();
    const QCommandLineOption version = p.addVersionOption();
    const QCommandLineOption demo(QStringLiteral("demo"), LeseTextIn(basis, 1351));
    const QCommandLineOption ordner(QStringLiteral("settings-dir"), LeseTextIn(basis, 1352), LeseTextIn(basis, 1353));
    p.addOption(demo);
    p.addOption(ordner);
    p.addPositionalArgument(LeseTextIn(basis, 1355), LeseTextIn(basis, 1354), LeseTextIn(basis, 1356));
    qtOptionenDurchlassen(p);

    const QString programm = QFileInfo(QCoreApplication::arguments().constFirst()).fileName();
    // A parse error prints the parser's message and text 1357 filled with the program name, and
    // ends with code 2.
    if (!p.parse(QCoreApplication::arguments())) {
        ausgeben(stderr, programm + QStringLiteral(": ") + p.errorText() + u'\n' +
                             LeseTextIn(basis, 1357).arg(programm) + u'\n');
        a.beenden = true;
        a.rueckgabe = 2;
        return a;
    }
    if (p.isSet(hilfe)) {
        QString text = p.helpText();
        // Qt names the program by the path it was started with; people type the bare name.
        text.replace(QCoreApplication::arguments().constFirst(), programm);
        ausgeben(stdout, text);
        a.beenden = true;
        return a;
    }
    if (p.isSet(version)) {
        ausgeben(stdout, QStringLiteral("KORVEDAT %1\n").arg(QStringLiteral(KV_VERSION)));
        a.beenden = true;
        return a;
    }
    a.demo = p.isSet(demo);
    // A relative folder is resolved against the working directory at start.
    if (p.isSet(ordner)) a.einstellungsOrdner = QFileInfo(p.value(ordner)).absoluteFilePath();
    for (const QString& arg : p.positionalArguments()) {
        // A desktop launcher's line ("path"<TAB>"path") goes to the start-up step exactly as given.
        if (arg.startsWith(u'"') || arg.contains(u'\t')) {
            a.dateien << arg;
            continue;
        }
        // For example "Raum.TVW" becomes an absolute path; the suffix test ignores case, so it
        // goes to the views.
        const QString pfad = QFileInfo(arg).absoluteFilePath();
        if (pfad.endsWith(QStringLiteral(".tvw"), Qt::CaseInsensitive)) a.ansichten << pfad;
        else a.dateien << pfad;
    }
    return a;
}

} // namespace kv
