/*
 * Fills the object with one row of Mandati: plManMandato stores the code, ClsManLeggiMandato seeks
 * it on the primary index and copies the columns out, and the getters return what the last read
 * left. The overload without arguments opens a recordset and hands it to the other one, so a
 * single read and a run of reads fill the fields alike. The code must be set before reading.
 */
#include "data/Mandato.h"

#include "data/DataBase.h"
#include "data/LettoriCampi.h"
#include "platform/vb/Format.h"

namespace nivaro
{

bool MandatoChiuso(const dao::Value &manChiuso)
{
    return !campi::testo(manChiuso).trimmed().isEmpty();
}

Mandato::Mandato() = default;

Mandato::Mandato(dao::Database dati) : m_dati(std::move(dati)), m_datiPropri(true) {}

void Mandato::plManMandato(const vb::Variant &codice)
{
    m_mandato = codice.toString().trimmed();
}

void Mandato::ClsManLeggiMandato()
{
    // The flag, not the state of m_dati, picks the source: a default-constructed object looks at
    // gDbDati at each read.
    const dao::Database &db = m_datiPropri ? m_dati : gDbDati;
    dao::Recordset rs = db.openRecordset(QStringLiteral("Mandati"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    ClsManLeggiMandato(rs);
    rs.close();
}

void Mandato::ClsManLeggiMandato(dao::Recordset &rs)
{
    rs.seek(QStringLiteral("="), m_mandato);
    // Every field is reset here, so that an object reused for a code without a row does not keep
    // the previous mandate's data.
    if (rs.noMatch()) {
        m_prodotto.clear();
        m_tipo.clear();
        m_rata = 0;
        m_rataImp = 0;
        m_periodo = 0;
        m_tipoPeriodo = 0;
        m_note.clear();
        m_das.clear();
        m_contraente.clear();
        m_assicurato.clear();
        m_mappa.clear();
        m_scadenza = 0;
        m_chiuso.clear();
    } else {
        auto testo = [&](const char *campo) {
            return campi::testo(rs.field(QLatin1String(campo))).trimmed();
        };
        auto numero = [&](const char *campo) { return campi::numero(rs.field(QLatin1String(campo))); };
        m_prodotto = testo("ManProdotto");
        m_tipo = testo("ManTipo");
        m_rata = static_cast<std::int32_t>(vb::CLng(numero("ManRata")));
        m_rataImp = numero("ManRataImp");
        m_periodo = static_cast<std::int32_t>(vb::CLng(numero("ManPeriodo")));
        m_tipoPeriodo = static_cast<std::uint8_t>(vb::CInt(numero("ManTipoPeriodo")));
        m_note = testo("ManNote");
        m_das = testo("ManDAS");
        m_contraente = testo("ManContraente");
        m_assicurato = testo("ManAssicurato");
        m_mappa = testo("ManMappa");
        m_scadenza = static_cast<std::int32_t>(vb::CLng(numero("ManScadenza")));
        m_chiuso = campi::testo(rs.field(QStringLiteral("ManChiuso")));
    }
}

} // namespace nivaro
