/*
 * Installs Qt's own translation catalogue for one language block. One static state keeps the
 * application object, the block last asked for and the translator installed. A repeat call for the
 * same application and block returns at once; any change first removes and deletes the previous
 * translator.
 */
#include "shell/core/QtTexte.h"

#include "shell/core/Texte.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace kv {

namespace {

// Only German, Czech and French have a catalogue code; English and any other block give an empty
// code, and no translation is loaded.
QString sprachKuerzel(int basis) {
    switch (basis) {
    case Deutsch: return QStringLiteral("de");
    case Tschechisch: return QStringLiteral("cs");
    case Franzoesisch: return QStringLiteral("fr");
    default: return QString();
    }
}

struct Zustand {
    QPointer<QCoreApplication> app;   // the translator belongs to this application object
    int basis = Englisch;
    QTranslator* uebersetzer = nullptr;
};

Zustand& zustand() {
    static Zustand z;
    return z;
}

} // namespace

bool QtUebersetzungLaden(int basis) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    Zustand& z = zustand();
    // The block is recorded even when loading failed, so a repeated call for it answers false
    // without trying the files again.
    if (z.app == app && z.basis == basis) return z.uebersetzer != nullptr;
    if (z.uebersetzer) {
        // A translator left over from an earlier, already destroyed application is only deleted,
        // not removed.
        if (z.app == app) QCoreApplication::removeTranslator(z.uebersetzer);
        delete z.uebersetzer;
        z.uebersetzer = nullptr;
    }
    z.app = app;
    z.basis = basis;
    const QString kuerzel = sprachKuerzel(basis);
    if (kuerzel.isEmpty()) return false;
    auto* t = new QTranslator;
    // Qt's installed translations, else a "translations" folder beside the program (a Windows
    // installation carries them there).
    const QString name = QStringLiteral("qtbase_") + kuerzel;
    if (!t->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        !t->load(name, QCoreApplication::applicationDirPath() + QStringLiteral("/translations"))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    z.uebersetzer = t;
    return true;
}

} // namespace kv
