// Writes the seed corpora of fuzz/corpus/ with the program's own writers: data files through the
// data file writer (the legacy .kvf through the tests' builder, the only one the project has),
// view files through the INI writer, scenarios as the simulator reads them, frames and payloads
// through the protocol's encoders. Run: build-fuzz/fuzz/fuzz_saat fuzz/corpus

#include "data/DatenFixture.h"

#include "protocol/Nachricht.h"
#include "protocol/Rahmen.h"
#include "data/DatenDatei.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "sim/Szenario.h"
#include "views/IniDatei.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace sentrax::protokoll;

namespace {

// The corpus root, set once in main before any writer runs; schreiben and ansicht both build their
// paths from it.
QString ziel;

void schreiben(const QString& ordner, const QString& name, const QByteArray& inhalt) {
    QDir().mkpath(ziel + u'/' + ordner);
    // An empty image counts as a failure too, so a writer that produced nothing stops the run with
    // exit code 1 instead of leaving an empty seed.
    if (inhalt.isEmpty() || !fixture::schreibeDatei(ziel + u'/' + ordner + u'/' + name, inhalt)) {
        std::fprintf(stderr, "cannot write %s/%s\n", qPrintable(ordner), qPrintable(name));
        std::exit(1);
    }
}

// Builds a view file with an MDI section, one logger and one diagram, saves it through IniDatei
// and returns the saved bytes, or an empty array when saving failed, which schreiben then refuses.
QByteArray ansicht() {
    kv::IniDatei ini;
    const QString mdi = QStringLiteral("MDI");
    ini.setzen(mdi, QStringLiteral("Version"), QStringLiteral("1.0.0"));
    ini.setzen(mdi, QStringLiteral("Program"), QStringLiteral("TRMVIEW32"));
    ini.setzen(mdi, QStringLiteral("State"), 0);
    ini.setzen(mdi, QStringLiteral("LoggerZahl"), 1);
    ini.setzen(mdi, QStringLiteral("Port"), QStringLiteral("DEMO"));
    ini.setzen(mdi, QStringLiteral("DiagrammZahl"), 1);
    const QString l = QStringLiteral("Logger1");
    ini.setzen(l, QStringLiteral("State"), 2);
    ini.setzen(l, QStringLiteral("Name"), QStringLiteral("Kühlraum 3"));
    ini.setzen(l, QStringLiteral("Schnittstelle"), 256);
    ini.setzen(l, QStringLiteral("Pfad"), QStringLiteral("/home/user/Messung.kv1"));
    ini.setzen(l, QStringLiteral("Tab"), 1);
    ini.setzen(l, QStringLiteral("MehrfachNr"), -1);
    const QString g = QStringLiteral("Diagramm1");
    ini.setzen(g, QStringLiteral("Top"), 300);
    ini.setzen(g, QStringLiteral("Width"), 9000);
    ini.setzen(g, QStringLiteral("Kurve1"), QStringLiteral("1,2"));
    ini.setzen(g, QStringLiteral("Xmin"), QStringLiteral("10.12.2026 08:00:00"));
    ini.setzen(g, QStringLiteral("1Ymin"), QStringLiteral("-12,5"));
    ini.setzen(g, QStringLiteral("Lcount"), 1);
    ini.setzen(g, QStringLiteral("Ltext1"), QStringLiteral("Tür offen"));
    // The scratch file sits in the corpus root, outside every seed folder, and is removed after it
    // has been read.
    const QString pfad = ziel + QStringLiteral("/tvw.tmp");
    QByteArray b;
    if (ini.speichern(pfad)) b = fixture::leseDatei(pfad);
    QFile::remove(pfad);
    return b;
}

// Two loggers, one with records given by a count and one with explicit values including an error
// entry, plus a module and a fehler section; its clock is simulated with a start, so fuzz_szenario
// keeps it unchanged for its round trip.
const char* const kKleinesSzenario = R"({
  "uhr": {"simuliert": true, "start": "2026-12-10T12:00:00"},
  "logger": [
    {"id": "01210001", "adresse": 1, "zyklus": 60, "speicher": 200, "zustand": 1,
     "aufzeichnungen": [{"zyklus": 60, "datensaetze": 50, "laufend": true}],
     "kanaele": [{"bezeichner": "A", "dp": 1, "alarm": [-5, 25]}, {"bezeichner": "B", "dp": 2, "fehlerAlle": 7}]},
    {"id": "01220001", "adresse": 5, "mehrfach": true, "zyklus": 120,
     "aufzeichnungen": [{"zyklus": 60, "werte": [[1.5, 2, {"fehler": 4}]], "neuester": -3600},
                        {"zyklus": 600, "datensaetze": 3, "neuester": 0}]}
  ],
  "module": [{"id": "03810007", "adresse": 9}],
  "fehler": {"korrupt": 0.01, "seed": 3}
})";

// Has no uhr section, so fuzz_szenario inserts a simulated clock with a fixed start before its
// round trip; the logger id is given as a number rather than a string.
const char* const kModemSzenario = R"({
  "umsetzer": 6, "sxw2": {"weckversuche": 1},
  "modem": {"rufnummer": "0815", "passwort": "geheim"},
  "logger": [{"id": 9961473, "adresse": 2, "uhr": false, "kanaele": [{"einheit": 2, "dp": 0}]}]
})";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_saat CORPUS_DIR\n");
        return 2;
    }
    ziel = QString::fromLocal8Bit(argv[1]);
    // English texts, as Einrichten sets them for the fuzz targets.
    kv::SetzeSprachBasis(kv::Englisch);

    // Each data file seed is the DateiAbbild of a fixture, the same kind of image fuzz_datendatei
    // compares after reading and writing.
    schreiben(QStringLiteral("kv1"), QStringLiteral("drei_serien.kv1"), kv::DateiAbbild(fixture::beispiel(3, 12)));
    schreiben(QStringLiteral("kv1"), QStringLiteral("ohne_bezeichner.kv1"), kv::DateiAbbild(fixture::beispiel(1, 4, false)));
    schreiben(QStringLiteral("kv1"), QStringLiteral("leer.kv1"), kv::DateiAbbild(fixture::beispiel(2, 0)));
    fixture::AltDatei alt;
    schreiben(QStringLiteral("kvf"), QStringLiteral("drei_werte.kvf"), alt.abbild());
    // The same AltDatei is used twice, so the full seed must be written before its values and
    // comment are cleared for the empty one.
    alt.werte.clear();
    alt.kommentar.clear();
    schreiben(QStringLiteral("kvf"), QStringLiteral("leer.kvf"), alt.abbild());

    schreiben(QStringLiteral("tvw"), QStringLiteral("ansicht.tvw"), ansicht());

    schreiben(QStringLiteral("szenario"), QStringLiteral("klein.json"), kKleinesSzenario);
    schreiben(QStringLiteral("szenario"), QStringLiteral("modem.json"), kModemSzenario);
    schreiben(QStringLiteral("szenario"), QStringLiteral("demo.json"), sim::DemoSzenarioText());

    // Payloads as the bus library and the simulator exchange them.
    const Kopf k{7, quint8(Op::Befehl) | kAntwortBit};
    // Only the command answer uses the named header k; the others give sequence and operation
    // bytes directly.
    const QList<QPair<QString, QByteArray>> nutzlasten = {
        {QStringLiteral("befehl_antwort"), Kodieren(k, BefehlAntwort{0, 3, 21.5, 4711})},
        {QStringLiteral("text_antwort"), Kodieren({8, 0x82}, TextAntwort{0, 0, 0, "Kuehlraum"})},
        {QStringLiteral("block_antwort"),
         Kodieren({9, 0x83}, BlockAntwort{0, {20.1, 20.2, 19.9, kFehlerwertBasis + 4, 1e-9, 1234567.8, -40.0}}, 1)},
        {QStringLiteral("suche_antwort"), Kodieren({10, 0x84}, SucheAntwort{0, {{0x01210001, 1}, {0x01210002, 2}}})},
        {QStringLiteral("nachricht"), Kodieren({11, 0x88}, TextNachricht{-57, {}})},
        {QStringLiteral("befehl_anfrage"), Kodieren({12, 0x01}, BefehlAnfrage{1, 224, 0, 0, 40})},
        {QStringLiteral("block_anfrage"), Kodieren({13, 0x03}, BlockAnfrage{5, 224, 100, 40})},
    };
    // Text that is not a frame comes first, so the frame reader meets foreign bytes before any
    // frame.
    QByteArray leitung = "\r\nCONNECT 9600\r\n";
    for (const auto& [name, n] : nutzlasten) {
        // Each payload is also kept alone under antwort, where fuzz_antwort takes the whole input
        // as a payload.
        schreiben(QStringLiteral("antwort"), name + QStringLiteral(".bin"), n);
        leitung += RahmenBauen(n);
        leitung += char(0x7E);   // a false start byte between frames
    }
    // The frame target takes its first byte as the size of the pieces the line delivers.
    schreiben(QStringLiteral("rahmen"), QStringLiteral("leitung.bin"), char(5) + leitung);
    // With first byte 63 the frame target reads pieces of 1 + 63 % 64 = 64 bytes, while the 5 of
    // leitung.bin gives pieces of 6; nutzlasten[2] is the block answer.
    schreiben(QStringLiteral("rahmen"), QStringLiteral("ein_rahmen.bin"), char(63) + RahmenBauen(nutzlasten[2].second));
    return 0;
}
