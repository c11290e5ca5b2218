#pragma once
// A logger on the in-process simulator with its clock standing still, the program clock following
// it, no daylight saving, scripted message boxes, and a display that records what it was shown.

#include "bus/datentexte/BusGeraeteTexte.h"
#include "bus/transaktion/BusBibliothek.h"
#include "device/Geraet.h"
#include "sentrax/SimFixture.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "support/Skript.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

struct Anzeige : kv::GeraeteAnzeige {
    QString zustand;
    QMap<int, QString> info;
    int infoZeilen = 6;
    int batterie = -1;
    QMap<int, QString> werte, status;
    QMap<int, bool> statusRot;
    bool batterieRot = false, uhrKnopf = false, normsignal = false;
    QString name;
    QList<int> aufzeichnungen;     // rows written by the directory read
    QList<int> fortschritt;        // one entry per block and channel of a readout
    int abbrechenNach = -1;        // Cancel is pressed after this many blocks
    int bloecke = 0;
    std::function<void(int)> nachFortschritt;
    std::function<void()> beimBeginn;   // just before the first block read
    bool verworfen = false, gelesen = false;

    QString Titel() const override { return QStringLiteral("Logger"); }
    void NormsignalKnopf(bool s) override { normsignal = s; }
    QString Name() const override { return name; }
    void NameZeigen(const QString& n) override { name = n; }
    void ZustandZeigen(const QString& t) override { zustand = t; }
    void InfoZeile(int z, const QString& t) override { info[z] = t; }
    void InfoZeilenzahl(int n) override { infoZeilen = n; }
    int Batterie() const override { return batterie; }
    void BatterieZeigen(int p) override { batterie = p; }
    void UhrKnopf(bool s) override { uhrKnopf = s; }
    void MesswertZeigen(int k, const QString& t) override { werte[k] = t; }
    void StatusZeigen(int k, const QString& t, bool rot) override {
        status[k] = t;
        statusRot[k] = rot;
    }
    void BatterieRot(bool r) override { batterieRot = r; }
    void AufzeichnungZeigen(int k) override { aufzeichnungen << k; }
    void LesenBeginnen(const QString&) override {
        if (beimBeginn) beimBeginn();
    }
    void LesenFortschritt(int p, const QString&) override {
        fortschritt << p;
        if (nachFortschritt) nachFortschritt(fortschritt.size());
    }
    bool LesenAbgebrochen() override { return ++bloecke == abbrechenNach; }
    void DatenVerworfen() override { verworfen = true; }
    void DatenGelesen(bool) override { gelesen = true; }
};

struct GeraetUmgebung {
    SimFixture sim;
    std::shared_ptr<SkriptMeldungen> meldungen;
    kv::LoggerDaten daten;
    Anzeige anzeige;
    std::unique_ptr<kv::Geraet> geraet;

    // The demo bus, on a simulated clock.
    static QJsonObject demo() {
        QFile f(QStringLiteral(":/scenarios/demo.json"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        o.remove(QStringLiteral("modem"));
        return o;
    }
    // A bus with one logger (fields as in a scenario file) at address 1.
    static QJsonObject einLogger(const QJsonObject& logger) {
        QJsonObject l = logger;
        if (!l.contains(QStringLiteral("id"))) l[QStringLiteral("id")] = QStringLiteral("01200001");
        if (!l.contains(QStringLiteral("kanaele")))
            l[QStringLiteral("kanaele")] = QJsonArray{QJsonObject{{QStringLiteral("bezeichner"), QStringLiteral("T")}}};
        return QJsonObject{{QStringLiteral("logger"), QJsonArray{l}}};
    }

    // Opens the bus on converter `umsetzer` with the clock standing at 10.12.2026 12:00.
    bool oeffnen(QJsonObject szenario, int umsetzer = 1) {
        szenario[QStringLiteral("uhr")] =
            QJsonObject{{QStringLiteral("simuliert"), true}, {QStringLiteral("start"), QStringLiteral("2026-12-10T12:00:00")}};
        kv::G = kv::GlobalerZustand{};
        kv::SetzeSprachBasis(kv::Englisch);
        kv::BusTexteFuerDatenInstallieren();
        kv::BibliothekZuruecksetzen();
        kv::SetzeBusUhr({{}, [](double) {}});   // the one-second waits of the retries pass at once
        kv::SetzeZeitzonenQuelle([] { return kv::ZeitzonenInfo{}; });
        kv::ZeitzoneLesen();
        kv::Region() = kv::RegionaleFormate{};
        kv::Region().Dezimaltrenner = QStringLiteral(".");
        meldungen = SkriptMeldungen::installieren();
        if (sim.oeffnen(QJsonDocument(szenario).toJson(), umsetzer) < 0) return false;
        kv::G.SchnittstelleBelegt = true;
        kv::G.Umsetzertyp = umsetzer;
        kv::SetzeJetztFunktion([this] { return sim.bus().uhr.serial(); });
        return true;
    }
    // A fresh window's data for the logger at this address, connected.
    bool verbinden(int adresse) {
        daten = kv::LoggerDaten{};
        daten.FensterZuruecksetzen(qint16(adresse));
        anzeige = Anzeige{};
        geraet = std::make_unique<kv::Geraet>(daten, anzeige);
        return geraet->Verbinden();
    }
    sim::Logger& logger(quint32 id) { return *sim.bus().loggerMitId(id); }

    ~GeraetUmgebung() {
        kv::SetzeJetztFunktion({});
        kv::SetzeBusUhr({});
        kv::SetzeZeitzonenQuelle({});
    }
};
