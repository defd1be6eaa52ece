#pragma once
// One row of Mandati read by its code.
#include "platform/dao/Dao.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

// ManChiuso as every reader takes it: closed for any non-blank value, open for blanks and Null.
bool MandatoChiuso(const dao::Value &manChiuso);

class Mandato
{
  public:
    // Reads from gDbDati unless another operational database is given.
    Mandato();
    explicit Mandato(dao::Database dati);

    // The code to read, stored as its text, trimmed.
    void plManMandato(const vb::Variant &codice);

    // Reads the row of the code; a code without a row leaves texts empty and numbers 0. Errors of
    // the database reach the caller.
    void ClsManLeggiMandato();
    // The same through a table recordset of the mandates already open on its primary index, for
    // callers that read many mandates one after another.
    void ClsManLeggiMandato(dao::Recordset &mandati);

    const QString &pgManProdotto() const { return m_prodotto; }
    const QString &pgManTipo() const { return m_tipo; }
    std::int32_t pgManRata() const { return m_rata; }
    double pgManRataImp() const { return m_rataImp; }
    std::int32_t pgManPeriodo() const { return m_periodo; }
    std::uint8_t pgManTipoPeriodo() const { return m_tipoPeriodo; }
    const QString &pgManNote() const { return m_note; }
    const QString &pgManDAS() const { return m_das; }
    const QString &pgManContraente() const { return m_contraente; }
    const QString &pgManAssicurato() const { return m_assicurato; }
    const QString &pgManMappa() const { return m_mappa; }
    std::int32_t pgManScadenza() const { return m_scadenza; }
    // Not trimmed: one blank for a mandate whose ManChiuso is empty, "" when no row was found.
    const QString &pgManChiuso() const { return m_chiuso; }

  private:
    dao::Database m_dati;
    bool m_datiPropri = false;
    QString m_mandato;
    QString m_prodotto, m_tipo, m_note, m_das, m_contraente, m_assicurato, m_mappa, m_chiuso;
    std::int32_t m_rata = 0;
    double m_rataImp = 0;
    std::int32_t m_periodo = 0;
    std::uint8_t m_tipoPeriodo = 0;
    std::int32_t m_scadenza = 0;
};

} // namespace nivaro
