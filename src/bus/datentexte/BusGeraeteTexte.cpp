/*
 * Implements the data model's text seam by forwarding each request to the sentrax library. The
 * current bus language offset is added to the code so the answer comes in the language in use.
 * BusTexteFuerDatenInstallieren registers one shared instance as the data model's source.
 */
#include "bus/datentexte/BusGeraeteTexte.h"

#include "bus/sentrax/Sentrax.h"
#include "data/GeraeteTexte.h"
#include "shell/core/Texte.h"

namespace kv {
namespace {

class BusGeraeteTexte : public GeraeteTextQuelle {
public:
    QString EinheitText(int code) const override { return sentrax::GetUnit(code + BusSprachOffset()); }
    // Uses the caller's offset instead of the current one, so a text can be read in another
    // language.
    QString EinheitTextIn(int code, int offset) const override { return sentrax::GetUnit(code + offset); }
    QString MessartText(int code) const override { return sentrax::GetMeasurement(code + BusSprachOffset()); }
    QString LoggerTypText(qint32 id) const override {
        // The library answers type texts in the language of the text asked for last.
        sentrax::GetUnit(BusSprachOffset());
        return sentrax::GetType(quint32(id));
    }
    QString FehlerText(int k) const override { return sentrax::GetErrorMessageFL(1e8 + k + BusSprachOffset()); }
};

} // namespace

void BusTexteFuerDatenInstallieren() { SetzeGeraeteTextQuelle(std::make_shared<BusGeraeteTexte>()); }

} // namespace kv
