/*
 * Works out what the risk split panel shows and where the panel and the pies stand.
 * LeggiRipartizioneRischio reads one staging row into plain values and hands them to
 * CalcolaRipartizioneRischio, which needs no database. The placement functions are independent of
 * both and work on sizes alone.
 */
#include "statements/engine/RipartizioneRischio.h"

#include "data/LettoriCampi.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"

#include <algorithm>

namespace nivaro
{

RipartizioneRischio CalcolaRipartizioneRischio(const ValoriRischio &v, const ImpostazioniValuta &valuta)
{
    RipartizioneRischio r;
    double left = kSinistraBarra;
    for (std::size_t i = 0; i < 3; ++i) {
        SegmentoRischio &s = r.segmenti[i];
        s.left = left;
        s.width = kTwipsPerPunto * v.pesi[i];
        // Each segment starts where the one before ends: weights 20, 30 and 50 give widths 1000,
        // 1500 and 2500, starting at 70, 1070 and 2570.
        left += s.width;
        RigaRischio &riga = r.righe[i];
        riga.peso = vb::CStr(v.pesi[i]);
        const QString lettera = v.lettere[i].trimmed();
        double importo = 0;
        if (lettera == QLatin1String("A")) {
            riga.titolo = QStringLiteral("Azionario");
            riga.colore = kColoreAzionario;
            importo = v.varia;
        } else if (lettera == QLatin1String("O")) {
            riga.titolo = QStringLiteral("Obbligazionario");
            riga.colore = kColoreObbligazionario;
            importo = v.fisso;
        } else if (lettera == QLatin1String("P")) {
            riga.titolo = QStringLiteral("Previdenziale");
            riga.colore = kColorePrevidenziale;
            importo = v.polizze;
        } else {
            // With any other letter, lower case included, the slot keeps its weight and its bar
            // segment but gets no title, colour or amount.
            continue;
        }
        riga.colora = true;
        riga.importo = FormattaImporto(importo, 0, valuta);
    }
    return r;
}

std::optional<RipartizioneRischio> LeggiRipartizioneRischio(const dao::Database &work,
                                                            const ImpostazioniValuta &valuta)
{
    dao::Recordset rs;
    try {
        rs = work.openRecordset(
            QStringLiteral("SELECT ClaPeso1, ClaPeso2, ClaPeso3, ClaFlg1, ClaFlg2, ClaFlg3, "
                           "ClaSaldoFisso, ClaSaldoVaria, ClaSaldo7 FROM BuoniCattivi"),
            dao::RecordsetType::Snapshot);
    } catch (const vb::Error &) {
        // Only a failure to open the query ends here; the caller must tell this apart from the
        // empty panel returned below.
        return std::nullopt;
    }
    RipartizioneRischio vuoto;
    if (rs.eof()) return vuoto;
    ValoriRischio v;
    // Fields are read by position, weights at 0 to 2 and letters at 3 to 5, so the column order of
    // the SELECT must stay as it is.
    for (int i = 0; i < 3; ++i) {
        const dao::Value peso = rs.field(i);
        if (peso.isNull()) return vuoto;
        v.pesi[std::size_t(i)] = peso.toDouble();
        v.lettere[std::size_t(i)] = campi::testo(rs.field(3 + i));
    }
    v.fisso = campi::diretto(rs.field(6));
    v.varia = campi::diretto(rs.field(7));
    v.polizze = campi::diretto(rs.field(8));
    rs.close();
    return CalcolaRipartizioneRischio(v, valuta);
}

Posizione PosizioneRischioSolo(const Dimensioni &esterno, const Dimensioni &rischio)
{
    return {(esterno.width - rischio.width) / 2, (esterno.height - rischio.height) / 2};
}

PosizioniTorte PosizioneTorteERischio(const Dimensioni &esterno, const Dimensioni &interno,
                                      const Dimensioni &torte, const Dimensioni &rischio)
{
    PosizioniTorte p;
    p.torte.top = std::max(0.0, (esterno.height - torte.height - rischio.height) / 2);
    p.torte.left = std::max(0.0, (interno.width - torte.width) / 2);
    p.rischio.top = p.torte.top + torte.height;
    // With an outer height of 800, an inner one of 700, pies of 600 and a panel of 300, the pies
    // start at 0 and the panel moves up from 600 to 400, over their lower part.
    if (p.rischio.top + rischio.height > interno.height) p.rischio.top = interno.height - rischio.height;
    p.rischio.left = (esterno.width - rischio.width) / 2;
    return p;
}

} // namespace nivaro
