// The curves as they were drawn before the drawer became fast, pixel for pixel: the reference
// below is the former drawing code (a polyline through the records, or one cosmetic-pen stroke
// per pixel column from the column's min to its max, stretched to reach the previous column).
// The new drawer reads a logger's shared record-wise block (raw error values, a fixed cycle)
// and must give the same picture for every data shape and zoom.

#include "analysis/DiagrammZeichner.h"

#include "analysis/DiagrammControl.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include "shell/core/Zeit.h"
#include <cmath>

using namespace kv;

namespace {

constexpr double kStart = 46000.5;
constexpr int kZyklus = 10;   // seconds
constexpr double kFehler = 16352 + 4;   // a device error value as the logger window holds it

// The former drawer for one series: times and values with gaps as 1e308.
void Referenz(QPainter& p, const QRect& r, double tmin, double tmax, double ymin, double ymax,
              const std::vector<double>& zeiten, const std::vector<double>& werte, const QColor& farbe) {
    auto luecke = [](double v) { return !(v < 1e307); };
    auto xVon = [&](double t) { return r.left() + (t - tmin) / (tmax - tmin) * r.width(); };
    auto yVon = [&](double v) { return r.bottom() - (v - ymin) / (ymax - ymin) * r.height(); };
    p.save();
    p.setClipRect(r.adjusted(1, 1, 0, 0));
    p.setPen(QPen(farbe, 1, Qt::SolidLine));
    const long long n = (long long)zeiten.size();
    const long long von =
        std::max<long long>((std::lower_bound(zeiten.begin(), zeiten.end(), tmin) - zeiten.begin()) - 1, 0);
    const long long bis =
        std::min<long long>(std::upper_bound(zeiten.begin(), zeiten.end(), tmax) - zeiten.begin() + 1, n);
    if (bis > von) {
        const double jeSpalte = double(bis - von) / std::max(r.width(), 1);
        if (jeSpalte > 24) {
            // Columns by walking the records: [tmin + c*dt, tmin + (c+1)*dt), the last one takes tmax.
            const int breite = r.width();
            const double dt = (tmax - tmin) / breite;
            std::vector<MinMax> spalten(static_cast<size_t>(breite));
            int c = 0;
            for (long long i = 0; i < n; ++i) {
                const double t = zeiten[size_t(i)];
                if (t < tmin || t > tmax || luecke(werte[size_t(i)])) continue;
                while (c + 1 < breite && t >= tmin + (c + 1) * dt) ++c;
                spalten[size_t(c)].nehmen(werte[size_t(i)]);
            }
            QList<QLine> striche;
            const MinMax* vorige = nullptr;
            for (int c = 0; c < breite; ++c) {
                const MinMax& m = spalten[size_t(c)];
                if (m.leer()) {
                    vorige = nullptr;
                    continue;
                }
                const double unten = vorige ? std::min(m.min, vorige->max) : m.min;
                const double oben = vorige ? std::max(m.max, vorige->min) : m.max;
                striche << QLine(r.left() + c, int(std::lround(yVon(unten))), r.left() + c, int(std::lround(yVon(oben))));
                vorige = &m;
            }
            p.drawLines(striche);
        } else {
            QPolygonF zug;
            auto abschliessen = [&] {
                if (zug.size() > 1) p.drawPolyline(zug);
                else if (zug.size() == 1) p.drawPoint(zug.first());
                zug.clear();
            };
            for (long long i = von; i < bis; ++i) {
                if (luecke(werte[size_t(i)])) {
                    abschliessen();
                    continue;
                }
                zug << QPointF(xVon(zeiten[size_t(i)]), yVon(werte[size_t(i)]));
            }
            abschliessen();
        }
    }
    p.restore();
}

// Logger-like values of a shape: a daily swing with noise, and the shape's special points.
std::vector<double> Form(const QString& form, long long n) {
    std::vector<double> w(static_cast<size_t>(n));
    for (long long i = 0; i < n; ++i) w[size_t(i)] = 20 + 5 * std::sin(double(i) * 0.0007) + 0.3 * std::sin(double(i) * 0.7);
    if (form == QLatin1String("spitzen") && n > 0) {
        w[0] = 60;                  // a spike at the first record
        w[size_t(n - 1)] = -30;     // and one at the last
        w[size_t(n / 3)] = 55;      // one single record in the middle
    } else if (form == QLatin1String("fehler")) {
        for (long long i = 0; i < n; i += std::max<long long>(n / 37, 3)) w[size_t(i)] = kFehler;
        if (n > 0) w[size_t(n - 1)] = kFehler;
    } else if (form == QLatin1String("luecke")) {
        for (long long i = n / 4; i < n / 2; ++i) w[size_t(i)] = kFehler;   // a long run of error values
    } else if (form == QLatin1String("flach")) {
        std::fill(w.begin(), w.end(), 21.5);
    }
    return w;
}

} // namespace

class TestDiagrammBild : public QObject {
    Q_OBJECT
private slots:
    void wieVorher_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<long long>("n");
        QTest::addColumn<double>("von");   // visible window as shares of the whole time range
        QTest::addColumn<double>("bis");
        const QList<long long> groessen{1, 2, 50, 5000, 300000};
        const QList<std::pair<double, double>> fenster{{0, 1}, {0.45, 0.55}, {0.4999, 0.5001}, {-0.2, 0.3}, {0.8, 1.3}};
        for (const char* form : {"welle", "spitzen", "fehler", "luecke", "flach"})
            for (long long n : groessen)
                for (const auto& [von, bis] : fenster)
                    QTest::addRow("%s n=%lld %.4f..%.4f", form, n, von, bis) << QString::fromLatin1(form) << n << von << bis;
    }
    void wieVorher() {
        QFETCH(QString, form);
        QFETCH(long long, n);
        QFETCH(double, von);
        QFETCH(double, bis);
        // The logger window's block: two series, ours is the second.
        const std::vector<double> werte = Form(form, n);
        auto block = std::make_shared<std::vector<double>>();
        for (double v : werte) block->insert(block->end(), {99.0, v});
        const DatenBlock b{block, block->data(), 2, n, kStart, kZyklus, {}};

        DiagrammModell m;
        m.KurveHinzufuegen(QStringLiteral("s"), 0, 1, 2, b, QStringLiteral("°C"), QString(), 0, 50);
        m.ZoomAlles();
        const double dauer = std::max(double(n - 1), 1.0) * kZyklus / 86400;
        m.ZeitSetzen(kStart + von * dauer, kStart + bis * dauer);
        m.WerteSetzen(1, std::pair{-40.0, 70.0});

        DiagrammLayout l;
        l.flaeche = QRect(37, 21, 700, 300);
        QImage neu(800, 360, QImage::Format_RGB32), alt(800, 360, QImage::Format_RGB32);
        neu.fill(Qt::white);
        alt.fill(Qt::white);
        {
            QPainter p(&neu);
            KurvenZeichner().zeichnen(p, l, m, false, true);
        }
        // What the former hand-over gave the drawer: every time stamp, error values as 1e308.
        std::vector<double> zeiten, alteWerte;
        for (long long i = 0; i < n; ++i) {
            zeiten.push_back(kStart + double(i) * kZyklus / 86400.0);
            alteWerte.push_back(werte[size_t(i)] > 13056 ? 1e308 : werte[size_t(i)]);
        }
        {
            QPainter p(&alt);
            Referenz(p, l.flaeche, m.Tmin(), m.Tmax(), -40, 70, zeiten, alteWerte, m.kurve(1, 1)->farbe);
        }
        if (neu != alt) {
            neu.save(QDir::temp().filePath(QStringLiteral("diagrammbild-neu.png")));
            alt.save(QDir::temp().filePath(QStringLiteral("diagrammbild-alt.png")));
        }
        QVERIFY2(neu == alt, "pictures differ (saved as diagrammbild-neu/alt.png in the temp folder)");
        // Over the whole range there is always a curve to see (the comparison alone would let an
        // empty picture pass).
        if (n >= 50 && von == 0) {
            QImage weiss(800, 360, QImage::Format_RGB32);
            weiss.fill(Qt::white);
            QVERIFY(neu != weiss);
        }
    }

    // Several series over one another, as the former drawer painted them one after the other:
    // envelopes of one block that overlap, with gaps and spikes, and a short series drawn as a
    // polyline between them (which must end up over the earlier envelopes and under the later).
    void mehrereReihenWieVorher_data() {
        QTest::addColumn<double>("von");
        QTest::addColumn<double>("bis");
        QTest::newRow("whole range") << 0.0 << 1.0;
        QTest::newRow("a tenth") << 0.45 << 0.55;
        QTest::newRow("left edge outside") << -0.2 << 0.3;
        QTest::newRow("right edge outside") << 0.8 << 1.3;
    }
    void mehrereReihenWieVorher() {
        QFETCH(double, von);
        QFETCH(double, bis);
        constexpr long long n = 300000;
        const QStringList formen{QStringLiteral("welle"), QStringLiteral("luecke"), QStringLiteral("spitzen")};
        std::vector<std::vector<double>> reihen;
        for (int s = 0; s < 3; ++s) {
            std::vector<double> w = Form(formen[s], n);
            for (double& v : w)
                if (v < 13056) v += 2.0 * s;   // overlapping, not equal
            reihen.push_back(std::move(w));
        }
        auto block = std::make_shared<std::vector<double>>();
        for (long long i = 0; i < n; ++i)
            for (const auto& w : reihen) block->push_back(w[size_t(i)]);
        const DatenBlock b{block, block->data(), 3, n, kStart, kZyklus, {}};
        // A short series over the same time: few enough records per column for a polyline.
        constexpr long long nKurz = 60;
        const double zyklusKurz = double(kZyklus) * double(n - 1) / double(nKurz - 1);
        auto kurz = std::make_shared<std::vector<double>>();
        for (long long i = 0; i < nKurz; ++i) kurz->push_back(18 + 10 * std::sin(double(i) * 0.3));
        const DatenBlock bk{kurz, kurz->data(), 1, nKurz, kStart, zyklusKurz, {}};

        DiagrammModell m;
        const QString einheit = QStringLiteral("°C");
        m.KurveHinzufuegen(QStringLiteral("a"), 0, 1, 1, b, einheit, QString(), 0, 50);
        m.KurveHinzufuegen(QStringLiteral("b"), 0, 1, 2, b, einheit, QString(), 0, 50);
        m.KurveHinzufuegen(QStringLiteral("kurz"), 0, 2, 1, bk, einheit, QString(), 0, 50);
        m.KurveHinzufuegen(QStringLiteral("c"), 0, 1, 3, b, einheit, QString(), 0, 50);
        m.ZoomAlles();
        const double dauer = double(n - 1) * kZyklus / 86400;
        m.ZeitSetzen(kStart + von * dauer, kStart + bis * dauer);
        m.WerteSetzen(1, std::pair{5.0, 35.0});

        DiagrammLayout l;
        l.flaeche = QRect(37, 21, 700, 300);
        QImage neu(800, 360, QImage::Format_RGB32), alt(800, 360, QImage::Format_RGB32);
        neu.fill(Qt::white);
        alt.fill(Qt::white);
        {
            QPainter p(&neu);
            KurvenZeichner().zeichnen(p, l, m, false, true);
        }
        {
            QPainter p(&alt);
            auto alteReihe = [&](const DatenBlock& q, int kanal, const QColor& farbe) {
                std::vector<double> zeiten, werte;
                for (long long i = 0; i < q.datensaetze; ++i) {
                    zeiten.push_back(q.start + double(i) * q.zyklusSek / 86400.0);
                    const double v = q.werte[i * q.serien + kanal - 1];
                    werte.push_back(v > 13056 ? 1e308 : v);
                }
                Referenz(p, l.flaeche, m.Tmin(), m.Tmax(), 5, 35, zeiten, werte, farbe);
            };
            alteReihe(b, 1, m.kurve(1, 1)->farbe);
            alteReihe(b, 2, m.kurve(1, 2)->farbe);
            alteReihe(bk, 1, m.kurve(1, 3)->farbe);
            alteReihe(b, 3, m.kurve(1, 4)->farbe);
        }
        if (neu != alt) {
            neu.save(QDir::temp().filePath(QStringLiteral("diagrammbild-neu.png")));
            alt.save(QDir::temp().filePath(QStringLiteral("diagrammbild-alt.png")));
        }
        QVERIFY2(neu == alt, "pictures differ (saved as diagrammbild-neu/alt.png in the temp folder)");
        // Every series shows somewhere (four colours in the picture).
        for (int s = 1; s <= 4; ++s) {
            bool gesehen = false;
            const QRgb farbe = m.kurve(1, s)->farbe.rgb();
            for (int y = 0; y < neu.height() && !gesehen; ++y)
                for (int x = 0; x < neu.width() && !gesehen; ++x) gesehen = neu.pixel(x, y) == farbe;
            QVERIFY2(gesehen, qPrintable(QStringLiteral("series %1 not seen").arg(s)));
        }
    }

    // A drawer keeps the last picture's column envelopes; after a change it must not show them
    // again: its picture equals that of a drawer that never drew before.
    void nachAenderungNeu_data() {
        QTest::addColumn<QString>("aenderung");
        QTest::newRow("new data of the same size") << QStringLiteral("daten");
        QTest::newRow("time window moved") << QStringLiteral("zeit");
        QTest::newRow("series removed") << QStringLiteral("entfernt");
        QTest::newRow("nothing") << QString();
    }
    void nachAenderungNeu() {
        QFETCH(QString, aenderung);
        constexpr long long n = 200000;
        auto machBlock = [&](double versatz) {
            auto block = std::make_shared<std::vector<double>>();
            const std::vector<double> w = Form(QStringLiteral("spitzen"), n);
            for (double v : w) block->insert(block->end(), {v + versatz, 30 - v + versatz});
            return DatenBlock{block, block->data(), 2, n, kStart, kZyklus, {}};
        };
        DiagrammModell m;
        m.KurveHinzufuegen(QStringLiteral("a"), 0, 1, 1, machBlock(0), QStringLiteral("°C"), QString(), 0, 50);
        m.KurveHinzufuegen(QStringLiteral("b"), 0, 1, 2, machBlock(0), QStringLiteral("°C"), QString(), 0, 50);
        m.ZoomAlles();
        m.WerteSetzen(1, std::pair{-40.0, 70.0});
        DiagrammLayout l;
        l.flaeche = QRect(37, 21, 700, 300);
        auto bild = [&](KurvenZeichner& z) {
            QImage b(800, 360, QImage::Format_RGB32);
            b.fill(Qt::white);
            QPainter p(&b);
            z.zeichnen(p, l, m, false, true);
            p.end();
            return b;
        };
        KurvenZeichner zeichner;
        const QImage vorher = bild(zeichner);
        if (aenderung == QLatin1String("daten")) {
            QVERIFY(m.KurveAktualisieren(0, 1, 1, machBlock(7)));
        } else if (aenderung == QLatin1String("zeit")) {
            const double t0 = m.Tmin(), t1 = m.Tmax();
            m.ZeitSetzen(t0 + (t1 - t0) * 0.3, t1 - (t1 - t0) * 0.3);
        } else if (aenderung == QLatin1String("entfernt")) {
            QVERIFY(m.KurveEntfernen(1, 2));
        }
        const QImage nachher = bild(zeichner);
        KurvenZeichner frisch;
        QVERIFY(nachher == bild(frisch));
        QCOMPARE(nachher == vorher, aenderung.isEmpty());
    }

    // Printed at the printer's resolution every axis label comes out whole (read back from the
    // PDF), also the widest value labels and the dates.
    void druckBeschriftungGanz_data() {
        QTest::addColumn<int>("dpi");
        QTest::newRow("200 dpi") << 200;
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("600 dpi") << 600;
    }
    void druckBeschriftungGanz() {
        QFETCH(int, dpi);
        DiagrammControl c;
        c.resize(900, 600);
        std::vector<double> zeiten, werte;
        for (int i = 0; i < 2000; ++i) {
            zeiten.push_back(kStart + i * 40.0 / 86400);   // under a day: times and dates
            werte.push_back(-1246 + 2276 * (0.5 + 0.5 * std::sin(i * 0.01)));
        }
        c.KurveHinzufuegen(QStringLiteral("Tank"), 0, 1, 1, 2000, zeiten, werte, QStringLiteral("bar"), QString(), true, 0, 1);
        c.ZoomAlles();
        QTemporaryDir dir;
        // KV_PDF_BEHALTEN keeps the files to look at.
        dir.setAutoRemove(qEnvironmentVariableIsEmpty("KV_PDF_BEHALTEN"));
        const QString pdf = dir.filePath(QStringLiteral("d.pdf"));
        if (!dir.autoRemove()) qInfo("%s", qPrintable(pdf));
        {
            QPdfWriter w(pdf);
            w.setResolution(dpi);
            w.setPageSize(QPageSize(QPageSize::A4));
            w.setPageOrientation(QPageLayout::Landscape);
            QPainter p(&w);
            p.setFont(c.font());
            c.Zeichnen(p, QRect(QPoint(0, 0), QSize(w.width(), w.height() * 2 / 3)));
        }
        QProcess pt;
        pt.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(pt.waitForFinished(60000));
        const QString text = QString::fromUtf8(pt.readAllStandardOutput());
        QStringList woerter = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // The value axis reaches from below -1200 to above 1000: its end labels print whole.
        QVERIFY2(woerter.contains(QStringLiteral("-1200")) || woerter.contains(QStringLiteral("-1250")), qPrintable(text));
        QVERIFY2(woerter.contains(QStringLiteral("1000")), qPrintable(text));
        QVERIFY(woerter.contains(QStringLiteral("[bar]")));
        // Every time and date label is whole: hh:mm, and dates of the data's days.
        int zeitTexte = 0;
        for (const QString& w : woerter) {
            if (w.contains(u':')) {
                QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(w).hasMatch(), qPrintable(w));
                ++zeitTexte;
            }
        }
        QVERIFY(zeitTexte >= 3);
        QVERIFY(woerter.contains(DatumText(std::floor(NormalzeitZuOrtszeit(kStart) + 1e-7))));
    }
};

QTEST_MAIN(TestDiagrammBild)
#include "test_diagrammbild.moc"
