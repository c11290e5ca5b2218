// Wire frames: the frame reader and its resynchronisation, fed the input in pieces as a serial
// line delivers it. Every frame it passes on must be one that RahmenBauen makes of that payload,
// and the same bytes in one piece must give the same frames.

#include "FuzzGemeinsam.h"

#include "protocol/Rahmen.h"

#include <QList>

using namespace sentrax::protokoll;

namespace {
QList<QByteArray> lesen(const QByteArray& bytes, int stueck, bool stillstandAmEnde, RahmenLeser& leser) {
    QList<QByteArray> rahmen;
    QByteArray n;
    for (qsizetype i = 0; i < bytes.size(); i += stueck) {
        leser.hinzufuegen(bytes.mid(i, stueck));
        while (leser.naechster(n)) rahmen.append(n);
    }
    // A quiet line makes the reader give up a frame that never completes, byte by byte.
    for (int i = 0; stillstandAmEnde && !leser.leer() && i < bytes.size() + 1; ++i) {
        leser.stillstand();
        while (leser.naechster(n)) rahmen.append(n);
    }
    return rahmen;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    if (groesse < 1) return 0;
    const int stueck = 1 + daten[0] % 64;
    const QByteArray bytes = kvfuzz::Eingabe(daten + 1, groesse - 1);

    RahmenLeser leser;
    const QList<QByteArray> stueckweise = lesen(bytes, stueck, true, leser);
    kvfuzz::Pruefen(leser.leer(), "bytes stay behind after the line went quiet");
    kvfuzz::Pruefen(leser.fremdtext().size() <= 256, "the foreign text grows without bound");
    qsizetype inRahmen = 0;
    for (const QByteArray& n : stueckweise) {
        kvfuzz::Pruefen(n.size() <= kMaxNutzlast, "a payload longer than a frame may carry");
        const QByteArray r = RahmenBauen(n);
        kvfuzz::Pruefen(bytes.contains(r), "a frame that was not on the line");
        inRahmen += r.size();
        // Built and read again, the payload is the same.
        RahmenLeser zurueck;
        zurueck.hinzufuegen(r);
        QByteArray wieder;
        kvfuzz::Pruefen(zurueck.naechster(wieder) && wieder == n && zurueck.leer(), "a built frame reads back differently");
    }
    kvfuzz::Pruefen(inRahmen + leser.verworfeneBytes() == bytes.size(), "bytes counted neither as frame nor as dropped");

    // Without the quiet line, the frames found are the same whatever pieces the bytes came in.
    RahmenLeser a, b;
    kvfuzz::Pruefen(lesen(bytes, stueck, false, a) == lesen(bytes, int(bytes.size()) + 1, false, b),
                    "frames depend on how the bytes were split");
    return 0;
}
