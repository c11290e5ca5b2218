#include "loggerfenster/device/EinstellungenBearbeiten.h"

#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "data/LoggerGitter.h"
#include "device/ui/frm_ConfigVTrak.h"
#include "loggerfenster/EinstellungsSeite.h"
#include "loggerfenster/Gitter.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "loggerfenster/device/GeraeteFenster.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/ui/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace kv {

namespace {
// Cells the logger has a setting for: they open the editor, also while the logger refuses changes
// (the attempt tells the person what to do).
constexpr int kBearbeitbar = Qt::UserRole + 7;

// Restores a flag on every way out of a display pass.
struct Merker {
    bool& f;
    explicit Merker(bool& flag) : f(flag) { f = true; }
    ~Merker() { f = false; }
};
} // namespace

EinstellungenBearbeiten::EinstellungenBearbeiten(GeraeteFenster& g)
    : QObject(&g), g_(g), f_(g.fenster()), e_(g.geraet(), g) {
    setObjectName(QStringLiteral("EinstellungenBearbeiten"));
    EinstellungsSeite* s = f_.einstellungsSeite();
    Gitter* grid = s->grd_Einstellungen();
    editor_ = new QLineEdit(grid->viewport());
    editor_->setObjectName(QStringLiteral("txb_Edit"));
    editor_->hide();
    grid->viewport()->installEventFilter(this);

    connect(editor_, &QLineEdit::editingFinished, this, &EinstellungenBearbeiten::EinstellungUebernehmen);
    connect(f_.Register(), &QTabWidget::currentChanged, this, &EinstellungenBearbeiten::seiteGewechselt);
    connect(&f_, &frm_Logger::menuesGeprueft, this, &EinstellungenBearbeiten::nachZustandswechsel);
    connect(s->chk_AlarmHalten(), &QCheckBox::clicked, this,
            [this](bool an) { flagGeklickt(flag::AlarmHalten, an); });
    connect(s->chk_Hoehenkorrektur(), &QCheckBox::clicked, this,
            [this](bool an) { flagGeklickt(flag::Hoehenkorrektur, an); });
    connect(s->chk_Tastensperre(), &QCheckBox::clicked, this,
            [this](bool an) { flagGeklickt(flag::Tastensperre, an); });
    connect(s->btn_AlarmReset(), &QPushButton::clicked, this, [this] {
        AktivitaetMerken();
        e_.AlarmZuruecksetzen();
    });
    connect(s->btn_Eingang(), &QPushButton::clicked, this, &EinstellungenBearbeiten::btn_ConfigNormsignal_Click);

    // A stop or clear asked for by a write changes the logger's state: menus and device page follow.
    e_.ZustandGeaendert = [this] { g_.LoggerinfoZeigen(); };
    e_.BezeichnerGeaendert = [this] { f_.ZeigeEigenschaften(); };
}

EinstellungenBearbeiten* EinstellungenBearbeiten::fuer(const frm_Logger* f) {
    GeraeteFenster* g = GeraeteFenster::fuer(f);
    return g ? g->findChild<EinstellungenBearbeiten*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void EinstellungenBearbeiten::seiteGewechselt(int seite) {
    if (anzeigeLaeuft_) return;
    LoggerDaten& d = f_.Daten();
    if (seite != SeiteEinstellungen) editorVerbergen();
    // While a readout runs the bus is its own: the page shows what is known and reads once it is
    // over (nachZustandswechsel).
    const bool lesen = !G.LeseVorgangAktiv;
    if (seite == SeiteEinstellungen) {
        if (!d.EinstellungenGeladen && lesen) e_.Register_EinstellungenLesen();
        Register_EinstellungenZeigeWerte();
        Register_EinstellungenZeigeFarben();
    } else if (seite == SeiteInfo) {
        if (!d.EinstellungenGeladen && lesen) e_.Register_EinstellungenLesen();
        Register_EinstellungenZeigeWerte();
        if (!d.InfoErweitertGeladen && lesen) e_.Register_InfoErweitertLesen();
        Register_InfoErweitertZeigen();
    }
}

void EinstellungenBearbeiten::Nachladen() {
    LoggerDaten& d = f_.Daten();
    if (!d.EinstellungenGeladen && !e_.Register_EinstellungenLesen()) return;
    if (!d.InfoErweitertGeladen) e_.Register_InfoErweitertLesen();
}

void EinstellungenBearbeiten::nachZustandswechsel() {
    // A start, stop or clear marks the settings unread; the page in view reads them again once
    // the operation is over.
    if (nachlesenGeplant_ || f_.Daten().EinstellungenGeladen) return;
    const int seite = f_.Register()->currentIndex();
    if (seite != SeiteEinstellungen && seite != SeiteInfo) return;
    nachlesenGeplant_ = true;
    QTimer::singleShot(0, this, [this] {
        nachlesenGeplant_ = false;
        if (G.LeseVorgangAktiv || G.MeldungOffen) return;
        const int s = f_.Register()->currentIndex();
        if (!f_.Daten().EinstellungenGeladen && (s == SeiteEinstellungen || s == SeiteInfo)) seiteGewechselt(s);
    });
}

void EinstellungenBearbeiten::Register_EinstellungenZeigeWerte() {
    Merker m(anzeigeLaeuft_);
    const LoggerDaten& d = f_.Daten();
    EinstellungsSeite* s = f_.einstellungsSeite();
    s->Fuellen(EinstellungsZeilen(d));
    const EinstellungsFlags& fl = e_.flags;
    auto zeigen = [](QWidget* w, bool sichtbar) {
        w->setEnabled(true);
        w->setVisible(sichtbar);
    };
    zeigen(s->chk_AlarmHalten(), fl.alarmHaltenMoeglich);
    s->chk_AlarmHalten()->setChecked(fl.alarmHalten);
    zeigen(s->btn_AlarmReset(), fl.alarmHaltenMoeglich && fl.alarmHalten);
    zeigen(s->chk_Hoehenkorrektur(), fl.hoehenkorrekturMoeglich);
    s->chk_Hoehenkorrektur()->setChecked(fl.hoehenkorrekturMoeglich && fl.hoehenkorrektur);
    zeigen(s->chk_Tastensperre(), fl.tastensperreMoeglich);
    s->chk_Tastensperre()->setChecked(fl.tastensperre);
    zeigen(s->btn_Eingang(), d.ProgKennung == 75);
    f_.infoSeite()->Fuellen(InfoZeilen(d));
    fensterAufGitter();
}

void EinstellungenBearbeiten::Register_EinstellungenZeigeFarben() {
    const LoggerDaten& d = f_.Daten();
    Gitter* grid = f_.einstellungsSeite()->grd_Einstellungen();
    const bool schnittstelle = IstSchnittstellenLogger(d.ID);
    // A logger that records onto data it holds refuses every change until the person stops it:
    // its settings are not shown as editable then (a click still says why).
    const bool gesperrt = d.LoggerHasData() && d.LoggerAktiv && !d.P_LoggerHalted;
    const int n = std::min<int>({int(d.Kanal.size()), int(d.Alarm.size()), int(d.Erweitert.size()),
                                 grid->columnCount() - 1});
    for (int i = 0; i < n; ++i) {
        const KanalAlarm& a = d.Alarm[i];
        const KanalErweitert& e = d.Erweitert[i];
        const bool korrektur = schnittstelle && e.KorrekturVorhanden;
        const bool vorhanden[7] = {d.LoggerBezeichner, a.MinVorhanden, a.MinVorhanden, a.VerzoegerungVorhanden,
                                   e.HoeheVorhanden, korrektur, korrektur};
        const bool jetzt[7] = {false, a.MinAenderbar, a.MinAenderbar, a.VerzoegerungAenderbar, e.HoeheAenderbar,
                               e.OffsetAenderbar, e.SteigungAenderbar};
        for (int z = 0; z < 7 && z < grid->rowCount(); ++z) {
            QTableWidgetItem* it = grid->item(z, i + 1);
            if (!it) it = grid->setzeText(z, i + 1, QString());
            it->setData(kBearbeitbar, vorhanden[z]);
            const bool farbe = vorhanden[z] && (jetzt[z] || !gesperrt);
            it->setBackground(farbe ? QBrush(EinstellungsSeite::EditierbarFarbe()) : QBrush());
        }
    }
}

void EinstellungenBearbeiten::Register_InfoErweitertZeigen() {
    f_.infoSeite()->Fuellen(InfoZeilen(f_.Daten()));
    fensterAufGitter();
}

void EinstellungenBearbeiten::fensterAufGitter() {
    f_.MindestgroesseBerechnen();
    f_.FensterAnordnen();
    f_.Form_Resize();
    // A grid cut off by the window's width makes the window wider, as far as the work area allows.
    int fehlt = 0;
    for (Gitter* g : {f_.einstellungsSeite()->grd_Einstellungen(), f_.infoSeite()->grd_Info()}) {
        if (g->isHidden()) continue;
        // A grid that fits is as wide as its columns + 100 twips (see the pages' layout).
        fehlt = std::max(fehlt, g->spaltenSumme() + TwipsZuPixelX(100) - g->width());
    }
    QMdiSubWindow* r = f_.rahmen();
    if (fehlt <= 0 || !r || r->isMaximized() || r->isMinimized()) return;
    int breite = r->width() + fehlt + TwipsZuPixelX(60);
    if (QWidget* bereich = r->parentWidget()) breite = std::min(breite, bereich->width() - r->x());
    if (breite <= r->width()) return;
    r->resize(breite, r->height());
    f_.Form_Resize();
}

void EinstellungenBearbeiten::EinstellungBearbeiten(int zeile, int spalte) {
    Gitter* grid = f_.einstellungsSeite()->grd_Einstellungen();
    QTableWidgetItem* it = grid->item(zeile, spalte);
    if (spalte < 1 || !it || !it->data(kBearbeitbar).toBool()) {
        editorVerbergen();
        return;
    }
    editorKanal_ = spalte;
    editorZeile_ = zeile;
    editor_->setGeometry(grid->visualItemRect(it).adjusted(1, 1, -1, -1));
    editor_->setText(it->text());
    editor_->show();
    editor_->raise();
    editorFokussieren();
}

void EinstellungenBearbeiten::editorFokussieren() {
    // The editor takes the focus once no message is in the way; until then it asks again. A member
    // call keeps nothing alive beyond this object (a self-holding callable would leak one per edit).
    if (!editor_->isVisible()) return;
    if (G.MeldungOffen) {
        QTimer::singleShot(50, this, &EinstellungenBearbeiten::editorFokussieren);
        return;
    }
    editor_->setFocus();
    editor_->selectAll();
}

void EinstellungenBearbeiten::EinstellungUebernehmen() {
    if (anzeigeLaeuft_ || uebernimmt_ || G.MeldungOffen || editor_->isHidden() || editorZeile_ < 0) return;
    {
        Merker m(uebernimmt_);
        AktivitaetMerken();
        e_.Schreiben(EinstellungsZeile(editorZeile_), editorKanal_, editor_->text());
        editorVerbergen();
    }
    Register_EinstellungenZeigeWerte();
    Register_EinstellungenZeigeFarben();
}

void EinstellungenBearbeiten::editorVerbergen() {
    // A focused widget that hides hands the focus to the next one in the main window, which may
    // sit in another logger window and would bring that one to the front: the grid keeps it here.
    if (editor_->hasFocus()) f_.einstellungsSeite()->grd_Einstellungen()->setFocus(Qt::OtherFocusReason);
    editor_->hide();
}

void EinstellungenBearbeiten::flagGeklickt(int flagNummer, bool an) {
    AktivitaetMerken();
    e_.FlagSchreiben(flagNummer, an);
    // The boxes show what the logger has now: a refused change puts its box back.
    Register_EinstellungenZeigeWerte();
    Register_EinstellungenZeigeFarben();
}

bool EinstellungenBearbeiten::eventFilter(QObject* o, QEvent* e) {
    Gitter* grid = f_.einstellungsSeite()->grd_Einstellungen();
    if (o == grid->viewport() && e->type() == QEvent::MouseButtonRelease) {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        const QModelIndex i = grid->indexAt(p);
        if (i.isValid()) EinstellungBearbeiten(i.row(), i.column());
        else editorVerbergen();
    }
    return QObject::eventFilter(o, e);
}

void EinstellungenBearbeiten::btn_ConfigNormsignal_Click() {
    AktivitaetMerken();
    LoggerDaten& d = f_.Daten();
    if (d.Kanal.isEmpty() || d.Erweitert.isEmpty()) return;
    const int adresse = d.Kanal[0].Adresse;
    qint16 k = 0;
    double w = 0;
    qint32 z = 0;
    // Whether the logger takes a new display description now: the display minimum written back.
    // A minimum that could not be read is never written back.
    if (BusBefehl(adresse, befehl::AnzeigeMin, k, w, z) != 0) return;
    const int r = BusBefehl(adresse, befehl::AnzeigeMinSetzen, k, w, z);
    if (r == kNichtAngeboten) {
        if (!e_.PruefeAenderungErlaubt()) return;
    } else if (r != 0) {
        return;
    }
    if (!d.InfoErweitertGeladen && !e_.Register_InfoErweitertLesen()) return;

    frm_ConfigVTrak dlg(&f_);
    const KanalDaten& kd = d.Kanal[0];
    const KanalErweitert& ke = d.Erweitert[0];
    dlg.cfg_MessMin = ke.BereichMin;
    dlg.cfg_MessMax = ke.BereichMax;
    dlg.cfg_MessDP = ke.BereichDP;
    dlg.cfg_MessEinheit = EinheitText(ke.BereichEinheitCode);
    dlg.cfg_AnzMin = kd.AnzeigeMin;
    dlg.cfg_AnzMax = kd.AnzeigeMax;
    dlg.cfg_AnzDP = kd.DP;
    dlg.cfg_AnzEinheit = kd.EinheitCode;
    dlg.cfg_AnzMessart = kd.MessartCode;
    dlg.cfg_Adresse = adresse;
    dlg.ZeigeKonfiguration();
    if (frm_ConfigVTrak::Zeigen()(dlg) != QDialog::Accepted || !dlg.cfg_Changed) return;

    // The logger may have adapted more than what was typed: every channel's description is read back.
    for (int s = 1; s <= d.P_Serien && s <= d.Kanal.size() && s <= d.Alarm.size(); ++s) {
        const int a = d.Kanal[s - 1].Adresse;
        auto lesen = [&](int code, bool ohneErlaubt) {
            w = 0;
            z = 0;
            const int st = BusBefehl(a, code, k, w, z);
            return st == 0 ? 0 : (ohneErlaubt && st == kNichtAngeboten ? 1 : -1);
        };
        if (lesen(befehl::Dezimalpunkt, false) < 0) break;
        d.P_Daten_DP(s, z);
        int st = lesen(befehl::AnzeigeMin, true);
        if (st < 0) break;
        if (st == 0) d.P_Daten_Min(s, w);
        if ((st = lesen(befehl::AnzeigeMax, true)) < 0) break;
        if (st == 0) d.P_Daten_Max(s, w);
        if ((st = lesen(befehl::AnzeigeEinheit, true)) < 0) break;
        if (st == 0) d.SetzeEinheitCode(s, z & ~0x8000);
        if ((st = lesen(befehl::Anzeigemessart, true)) < 0) break;
        d.SetzeMessartCode(s, st == 0 ? z : KeineMessart);
        if (lesen(befehl::AlarmMin, false) < 0) break;
        d.Alarm[s - 1].MinGrenze = w;
        if (lesen(befehl::AlarmMax, false) < 0) break;
        d.Alarm[s - 1].MaxGrenze = w;
    }
    f_.ZeigeEigenschaften();
    Register_EinstellungenZeigeWerte();
    Register_EinstellungenZeigeFarben();
}

void EinstellungenVerdrahten() {
    auto vorher = Haken().GeraetErzeugen;
    Haken().GeraetErzeugen = [vorher](frm_Logger& f) -> std::unique_ptr<LoggerGeraet> {
        std::unique_ptr<LoggerGeraet> g = vorher ? vorher(f) : nullptr;
        if (auto* gf = dynamic_cast<GeraeteFenster*>(g.get())) new EinstellungenBearbeiten(*gf);
        return g;
    };
}

} // namespace kv
