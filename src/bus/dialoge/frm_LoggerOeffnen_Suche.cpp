// The search for loggers: find the modules on the bus (by converter type, or address by address
// over a telephone line), settle collisions, then read each logger's label and channels.

#include "frm_LoggerOeffnen.h"

#include "CheckSchnittstelle.h"

#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "bus/ui/CL_Logger.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>

namespace kv {

namespace {

constexpr int kMaxKanaele = 10;
constexpr int kMaxRemoteAdresse = 250;   // above are the converter's own addresses
constexpr qint64 kSx2000InitMs = 300000; // five minutes

QString zeilen(std::initializer_list<int> texte) {
    QString s;
    for (int k : texte)
        s += u'\n' + LeseText(k);
    return s;
}

// Identity of channel k (from 1): the eight hexadecimal digits read as a decimal number, plus k - 1.
qint32 KanalKennung(qint32 id, int k) {
    const qint64 dezimal = IdText(id).toLongLong();
    bool ok = false;
    const quint32 r = QString::number(dezimal + k - 1).toUInt(&ok, 16);
    return ok ? qint32(r) : id;
}

} // namespace

void frm_LoggerOeffnen::wartenZeigen(const QString& text) {
    warten_->setText(text);
    warten_->show();
    // Lets the person see the step and press Cancel on the progress of a long search.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frm_LoggerOeffnen::listeLeeren() {
    Liste.clear();
    LoggerAnzahl = 0;
    cl_Logger_->Leeren();
}

void frm_LoggerOeffnen::sucheBeginnen(const QString& text) {
    sucheLaeuft_ = true;
    // The search lets window events run between its steps; the real-time polling of open device
    // windows must not talk to the bus in between.
    pauseVorher_ = G.PauseVerbinden;
    G.PauseVerbinden = true;
    kollisionsAdressen_.clear();
    listeLeeren();
    ok_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    wartenZeigen(text);
}

void frm_LoggerOeffnen::sucheBeenden() {
    warten_->hide();
    hoeheAnpassen();
    QApplication::restoreOverrideCursor();
    G.PauseVerbinden = pauseVorher_;
    sucheLaeuft_ = false;
}

bool frm_LoggerOeffnen::meldenUndStoppen(const QString& text, int knoepfe) {
    listeLeeren();
    Meldung(text, knoepfe, windowTitle());
    return false;
}

frm_LoggerOeffnen::Sx3000 frm_LoggerOeffnen::sx3000Pruefen() {
    qint16 k = 0;
    double w = 0;
    qint32 z = -1;
    letztePruefung_ = Bibliothek().SXTransmit(4092, 14, k, w, z);
    if (letztePruefung_ >= 0) return Sx3000::Erkannt;
    if (letztePruefung_ == -23 || letztePruefung_ == -32 || letztePruefung_ == -34) return Sx3000::NichtErkannt;
    return Sx3000::Fehler;
}

QString frm_LoggerOeffnen::pruefungsFehlerText() const {
    QString text = LeseText(1252) + u'\n' + BusFehlertext(letztePruefung_) + zeilen({751, 752, 753, 754});
    if (G.Umsetzertyp == 6 && letztePruefung_ == -24) text += zeilen({763});
    return text;
}

bool frm_LoggerOeffnen::umadressierenVorbereiten(bool fragen) {
    if (!GeraetefensterOffen()) return true;
    if (fragen && Meldung(LeseText(1250), MB_YESNO + MB_ICONQUESTION, windowTitle()) != ID_YES) return false;
    if (GeraetefensterSchliessen()) return true;
    Meldung(LeseText(1251), MB_ICONWARNING, windowTitle());
    return false;
}

bool frm_LoggerOeffnen::alleModuleSuchen(QList<Modul>& module) {
    const int n = Bibliothek().SXSearchAddresses(0);
    if (n < 0) {
        meldenUndStoppen(BusFehlertext(n) + zeilen({751, 752}), MB_ICONWARNING);
        return false;
    }
    module.clear();
    for (int i = 0; i < n; ++i)
        module.append({Bibliothek().SXReadID(i), Bibliothek().SXReadAddress(i)});
    return true;
}

frm_LoggerOeffnen::Weiter frm_LoggerOeffnen::sx2000Scan(QList<Modul>& module, int& kollision) {
    bool antwort = false; // did the address before answer?
    for (int a = 1; a <= kMaxRemoteAdresse && (a <= 9 || antwort); ++a) {
        qint32 id = 0;
        qint16 k = 0;
        double wert = 0;
        const int r = BusBefehl(a, 12, k, wert, id);
        antwort = r != kKeineAntwort;
        if (Kollisionsfehler(r)) {
            if (kollision < 0) kollision = a;
            kollisionsAdressen_.insert(a);
        } else if (r == kKeineAntwort) {
            continue;
        } else if (r < 0) {
            meldenUndStoppen(BusFehlertext(r) + zeilen({751, 752, 753, 754}), MB_ICONWARNING);
            return Weiter::Stopp;
        } else if (FamilieGezaehlt(id)) {
            module.append({id, a});
        }
    }
    return Weiter::Lesen;
}

void frm_LoggerOeffnen::NeueSucheLocal() {
    Weiter w = Weiter::Nochmal;
    while (w == Weiter::Nochmal)
        w = sucheLokal();
}

void frm_LoggerOeffnen::NeueSucheRemote() {
    if (!G.SchnittstelleBelegt) return;
    Weiter w = Weiter::Nochmal;
    while (w == Weiter::Nochmal && G.SchnittstelleBelegt)
        w = sucheRemote();
}

frm_LoggerOeffnen::Weiter frm_LoggerOeffnen::sucheLokal() {
    sucheBeginnen(LeseText(251) + AnschlussName + QStringLiteral("..."));
    const int typ = G.Umsetzertyp;
    const bool schnell = chk_Fast_->isChecked();
    QList<Modul> module; // every module counted (loggers and family 0x23)
    int kollision = -1;
    auto ende = [this](Weiter w) {
        sucheBeenden();
        return w;
    };

    if (typ == 0) {
        const Sx3000 p = sx3000Pruefen();
        if (p != Sx3000::NichtErkannt) {
            meldenUndStoppen(p == Sx3000::Fehler ? pruefungsFehlerText() : LeseText(747) + zeilen({751, 752}),
                             MB_ICONWARNING);
            return ende(Weiter::Stopp);
        }
        if (sx2000Scan(module, kollision) == Weiter::Stopp) return ende(Weiter::Stopp);
    } else {
        int n = 0;
        if (typ == 1) {
            const Sx3000 p = sx3000Pruefen();
            if (p != Sx3000::Erkannt) {
                meldenUndStoppen(p == Sx3000::Fehler ? pruefungsFehlerText()
                                                     : LeseText(748) + zeilen({751, 752, 753}),
                                 MB_ICONWARNING);
                return ende(Weiter::Stopp);
            }
            n = Bibliothek().SXSearchAddresses(schnell ? 1 : 0);
        } else {
            // The system initialisation numbers every module anew.
            auto sysinit = [&]() -> bool {
                const Sx3000 p = sx3000Pruefen();
                if (p != Sx3000::NichtErkannt) {
                    meldenUndStoppen(p == Sx3000::Fehler ? pruefungsFehlerText()
                                                         : LeseText(747) + zeilen({751, 752}),
                                     MB_ICONWARNING);
                    return false;
                }
                if (!umadressierenVorbereiten(true)) {
                    listeLeeren();
                    return false;
                }
                n = Bibliothek().SXSysinit(255);
                return true;
            };
            if (schnell) {
                n = Bibliothek().SXSearchAddresses(1);
                if (Kollisionsfehler(n)) {
                    BusBefehl(255, 240);
                    Warten(0.5f);
                    if (!sysinit()) return ende(Weiter::Stopp);
                }
            } else if (!sysinit()) {
                return ende(Weiter::Stopp);
            }
            BusBefehl(255, 240);
            Warten(0.5f);
        }
        if (n == -47 || n == -29 || n == -34) {
            meldenUndStoppen(BusFehlertext(n) + zeilen({751, 752}), MB_ICONWARNING);
            return ende(Weiter::Stopp);
        }
        if (n < 0) {
            QString text = BusFehlertext(n) + zeilen({751, 752});
            if (typ == 6 && letztePruefung_ == -24) text += zeilen({763});
            meldenUndStoppen(text, MB_ICONWARNING);
            return ende(Weiter::Stopp);
        }
        QSet<int> belegt;
        for (int i = 0; i < n; ++i) {
            const Modul m{Bibliothek().SXReadID(i), Bibliothek().SXReadAddress(i)};
            if (belegt.contains(m.adresse)) {
                if (kollision < 0) kollision = m.adresse;
                kollisionsAdressen_.insert(m.adresse);
            }
            belegt.insert(m.adresse);
            // every module takes part in a new address assignment, the counted ones are read
            module.append(m);
        }
        // A factory-fresh module sits at address 0 even when it is alone there: it needs an
        // address before anything can talk to it.
        if (belegt.contains(0)) {
            if (kollision < 0) kollision = 0;
            kollisionsAdressen_.insert(0);
        }
    }

    if (kollision >= 0) {
        const Weiter w = kollisionBehandeln(kollision, module);
        if (w != Weiter::Lesen) return ende(w);
    }
    QList<Modul> gezaehlt;
    for (const Modul& m : std::as_const(module))
        if (FamilieGezaehlt(m.id)) gezaehlt.append(m);
    if (gezaehlt.isEmpty()) {
        QString text = LeseText(750) + zeilen({751, 752, 753, 754});
        if (typ == 0) text += zeilen({755});
        meldenUndStoppen(text, MB_ICONINFORMATION);
        return ende(Weiter::Stopp);
    }
    wartenZeigen(LeseText(263));
    QSet<qint32> kanalIds;
    for (const Modul& m : std::as_const(gezaehlt))
        if (FamilieLogger(m.id) && !modulLesen(m, kanalIds, false)) return ende(Weiter::Stopp);
    if (!Liste.isEmpty()) {
        LoggerAnzahl = int(Liste.size());
        LoggerZeigen();
        ok_->setEnabled(true);
        listeSpeichern();
    } else {
        Meldung(LeseText(750), MB_ICONINFORMATION, windowTitle());
    }
    return ende(Weiter::Lesen);
}

frm_LoggerOeffnen::Weiter frm_LoggerOeffnen::sucheRemote() {
    AktivitaetMerken();
    const QString kopf = LeseText(265) + AnschlussName + LeseText(266);
    sucheBeginnen(kopf + QStringLiteral("1"));
    QList<Modul> module;
    int kollision = -1;
    bool irgendeine = false; // did any address answer at all?
    auto ende = [this](Weiter w) {
        sucheBeenden();
        return w;
    };
    // Over a telephone line every silent address costs seconds: the loggers are expected at
    // 1, 2, 3, ... and the first silent address ends the scan.
    for (int a = 1; a <= kMaxRemoteAdresse; ++a) {
        if (a > 1) wartenZeigen(kopf + QString::number(a - 1) + QStringLiteral("..."));
        qint32 id = 0;
        qint16 k = 0;
        double wert = 0;
        const int r = BusBefehl(a, 12, k, wert, id);
        if (r == kKeineAntwort) break;
        irgendeine = true;
        if (Kollisionsfehler(r)) {
            if (kollision < 0) kollision = a;
            kollisionsAdressen_.insert(a);
            continue;
        }
        if (r < 0) {
            meldenUndStoppen(BusFehlertext(r) + zeilen({751, 752, 753, 754}), MB_ICONWARNING);
            return ende(Weiter::Stopp);
        }
        if (FamilieGezaehlt(id)) {
            AktivitaetMerken();
            module.append({id, a});
        }
    }
    if (kollision >= 0) {
        // The scan saw only that several modules share an address, not who they are.
        if (G.Umsetzertyp != 0) {
            if (!alleModuleSuchen(module)) return ende(Weiter::Stopp);
            QSet<int> belegt;
            for (const Modul& m : std::as_const(module)) {
                if (belegt.contains(m.adresse) || m.adresse == 0) kollisionsAdressen_.insert(m.adresse);
                belegt.insert(m.adresse);
            }
        }
        const Weiter w = kollisionBehandeln(kollision, module);
        if (w != Weiter::Lesen) return ende(w);
    }
    if (!irgendeine) {
        QString text = LeseText(750) + zeilen({751, 752, 753, 754});
        text += G.Umsetzertyp != 0 ? zeilen({758, 759}) : zeilen({755});
        meldenUndStoppen(text, MB_ICONINFORMATION);
        wartenZeigen(LeseText(271));
        VerbindungTrennen();
        sucheBeenden();
        if (!G.FernverbindungOffen) {
            Cancelled = true;
            reject();
        }
        return Weiter::Stopp;
    }
    if (module.isEmpty()) {
        // Something answers on the line, only no logger: the line itself is fine.
        QString text = LeseText(750) + zeilen({751, 752, 753, 754});
        if (G.Umsetzertyp == 0) text += zeilen({755});
        meldenUndStoppen(text, MB_ICONINFORMATION);
        return ende(Weiter::Stopp);
    }
    QSet<qint32> kanalIds;
    for (const Modul& m : std::as_const(module)) {
        if (!FamilieLogger(m.id)) continue;
        wartenZeigen(LeseText(263) + LeseText(266) + QString::number(m.adresse));
        if (!modulLesen(m, kanalIds, true)) return ende(Weiter::Stopp);
    }
    if (!Liste.isEmpty()) {
        LoggerAnzahl = int(Liste.size());
        LoggerZeigen();
        ok_->setEnabled(true);
        trennen_->setEnabled(true);
        listeSpeichern();
    } else {
        Meldung(LeseText(750), MB_ICONINFORMATION, windowTitle());
    }
    return ende(Weiter::Lesen);
}

frm_LoggerOeffnen::Weiter frm_LoggerOeffnen::kollisionBehandeln(int adresse, QList<Modul>& module) {
    if (G.Umsetzertyp == 0) return sx2000Initialisieren(module);
    return adressenVergeben(adresse, module);
}

frm_LoggerOeffnen::Weiter frm_LoggerOeffnen::ohneUmadressieren(QList<Modul>& module) {
    // A logger alone on its address is not touched by a collision elsewhere on the bus: it stays
    // listed and can be opened. Only the modules that share an address (or wait at 0) are left out.
    module.removeIf([this](const Modul& m) { return kollisionsAdressen_.contains(m.adresse); });
    for (const Modul& m : std::as_const(module))
        if (FamilieLogger(m.id)) return Weiter::Lesen;
    listeLeeren();
    return Weiter::Stopp;
}

frm_LoggerOeffnen::Weiter frm_LoggerOeffnen::sx2000Initialisieren(QList<Modul>& module) {
    qint16 k = 0;
    double faehigkeit = 0;
    qint32 z = 0;
    int r = BusBefehl(254, 254, k, faehigkeit, z);
    if (r < 0 || faehigkeit < 16) {
        meldenUndStoppen(LeseText(745), MB_ICONINFORMATION);
        return Weiter::Stopp;
    }
    if (Meldung(LeseText(746), MB_OKCANCEL + MB_ICONQUESTION, windowTitle()) != ID_OK) return ohneUmadressieren(module);
    if (!umadressierenVorbereiten(false)) return ohneUmadressieren(module);
    if ((r = BusBefehl(254, 240)) < 0) {
        meldenUndStoppen(BusFehlertext(r), MB_ICONWARNING);
        return Weiter::Stopp;
    }
    wartenZeigen(LeseText(262));
    const qint64 beginn = TickMs();
    for (;;) {
        Warten(0.5f);
        if (BusBefehl(254, 254) == 0) break;
        if (TickMs() - beginn > kSx2000InitMs) {
            meldenUndStoppen(LeseText(749), MB_ICONCRITICAL);
            return Weiter::Stopp;
        }
    }
    Warten(1.0f);
    return Weiter::Nochmal;
}

frm_LoggerOeffnen::Weiter frm_LoggerOeffnen::adressenVergeben(int adresse, QList<Modul>& module) {
    const QString frage = zeilen({789, 790});
    QString text;
    bool geparkt = false; // a module waits at the parking address
    if (adresse != 0) {
        text = LeseText(787) + QString::number(adresse) + LeseText(788) + frage;
    } else {
        // Factory-fresh modules all sit at address 0: park one to see what is left there. The
        // last one found goes, so that a logger whose channels all sit at 0 keeps its first
        // channel there, and only the first channel tells the logger's channel count.
        qint32 id = 0;
        for (const Modul& m : std::as_const(module))
            if (m.adresse == 0) id = m.id;
        int r = BusBefehl(251, 13, id);
        if (r < 0) {
            meldenUndStoppen(BusFehlertext(r), MB_ICONWARNING);
            return Weiter::Stopp;
        }
        qint32 gelesen = 0;
        qint16 k = 0;
        double w = 0;
        if (BusBefehl(0, 12, k, w, gelesen) < 0) {
            BusBefehl(251, 240);
            text = LeseText(785) + frage;
        } else {
            geparkt = true;
            qint32 kanaele = gelesen;
            r = BusBefehl(0, 208, k, w, kanaele);
            text = LeseText(r < 0 || kanaele <= 1 ? 785 : 786) + frage;
        }
    }
    auto lassen = [&] {
        if (geparkt) BusBefehl(251, 240); // the parked module goes back where it was
        BusBefehl(255, 240);
        Warten(0.5f);
        return ohneUmadressieren(module);
    };
    if (Meldung(text, MB_YESNO + MB_ICONINFORMATION, windowTitle()) != ID_YES) return lassen();
    if (!umadressierenVorbereiten(false)) return lassen();
    for (int i = 1; i <= module.size(); ++i) {
        const int r = BusBefehl(i, 13, module[i - 1].id);
        if (r < 0) {
            meldenUndStoppen(BusFehlertext(r), MB_ICONWARNING);
            return Weiter::Stopp;
        }
        module[i - 1].adresse = i;
    }
    kollisionsAdressen_.clear();
    // the modules learn their new addresses before anything is read from them
    BusBefehl(255, 240);
    Warten(0.5f);
    return Weiter::Lesen;
}

bool frm_LoggerOeffnen::modulLesen(const Modul& m, QSet<qint32>& kanalIds, bool remote) {
    // The further channels of a logger answer at their own addresses with their own identities;
    // they belong to the logger already listed.
    if (kanalIds.contains(m.id)) return true;
    auto stoppMit = [this](int r, const QString& schritt) {
        listeLeeren();
        Meldung(BusFehlertext(r), MB_ICONINFORMATION, windowTitle() + u' ' + schritt);
        return false;
    };
    if (remote) AktivitaetMerken();
    QString label;
    int r = BusTextBefehl(m.adresse, 1, label);
    if (r == kNichtAngeboten)
        label = QStringLiteral("---");
    else if (r < 0)
        return stoppMit(r, QStringLiteral("(xString 1)"));
    qint32 kanaele = m.id; // goes in holding the identity, as the logger expects
    qint16 k = 0;
    double w = 0;
    r = BusBefehl(m.adresse, 208, k, w, kanaele);
    if (r < 0 && r != kNichtAngeboten) return stoppMit(r, QStringLiteral("(Get#Channels)"));
    // A logger that does not know the command has one channel.
    if (r == kNichtAngeboten) kanaele = 1;
    if (kanaele <= 0) return true;
    LetzterLogger e;
    e.Adresse = m.adresse;
    e.ID = m.id;
    e.Typ = GeraetetypText(m.id);
    // A logger whose window is open already is not ticked again: OK would only bring it to the front.
    e.Checked = GeraetefensterMitAdresse(m.adresse) == 0;
    e.Labels << label;
    kanalIds.insert(m.id);
    for (int kanal = 2; kanal <= qMin<qint32>(kanaele, kMaxKanaele); ++kanal) {
        const qint32 kanalId = KanalKennung(m.id, kanal);
        kanalIds.insert(kanalId);
        qint32 adresse = kanalId; // comes back as the channel's bus address
        r = BusBefehl(255, 14, k, w, adresse);
        if (r < 0) return stoppMit(r, QStringLiteral("(GetAddress 2)"));
        // A further channel on an address that several modules share cannot be read: the logger
        // is left out like the colliding modules themselves, the search goes on.
        if (kollisionsAdressen_.contains(adresse)) return true;
        QString text;
        r = BusTextBefehl(adresse, 1, text);
        if (r == kNichtAngeboten)
            text = QStringLiteral("---");
        else if (r < 0)
            return stoppMit(r, QStringLiteral("(xString 2)"));
        e.Labels << text;
    }
    Liste.append(e);
    return true;
}

} // namespace kv
