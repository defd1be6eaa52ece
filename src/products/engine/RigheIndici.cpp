/*
 * Keeps the price sheet in five parallel vectors: cell texts, product currencies, exact prices,
 * records read and product identities. One index stands for the same product in all five, so
 * adding, removing, moving or clearing rows must touch every vector. Row numbers start at 1 and go
 * through riga(), which refuses a bad one before a vector is indexed. The text of the value cell
 * and the exact price are tied: new text drops the price, and impostaPrezzo() sets both.
 */
#include "products/engine/RigheIndici.h"

#include "platform/vb/Error.h"
#include "platform/vb/Format.h"

#include <algorithm>

namespace nivaro
{

namespace
{

// A price cell read as the runtime reads a typed number; blank and unreadable
// text count as 0.
double numeroCella(const QString &testo)
{
    double v = 0;
    if (testo.trimmed().isEmpty() || !vb::TryCDbl(testo, v)) return 0;
    return v;
}

} // namespace

void RigheIndici::sposta(int da, int a)
{
    // Called only for their range check, before the first rotation, so a bad number leaves all
    // five vectors as they were.
    riga(da);
    riga(a);
    const auto celle = m_celle.begin();
    const auto monete = m_monete.begin();
    // The range is [basso, alto) counted from 0. Moving 2 to 4 gives basso 1, alto 4, perno 2, and
    // rows 2,3,4 become 3,4,2; moving 4 to 2 gives perno 3 and 4,2,3. With da equal to a, perno
    // equals basso and nothing moves.
    const int basso = std::min(da, a) - 1;
    const int alto = std::max(da, a);
    // Down: the first of the range goes last; up: the last goes first.
    const int perno = da < a ? basso + 1 : alto - 1;
    std::rotate(celle + basso, celle + perno, celle + alto);
    std::rotate(monete + basso, monete + perno, monete + alto);
    const auto prezzi = m_prezzi.begin();
    std::rotate(prezzi + basso, prezzi + perno, prezzi + alto);
    const auto letti = m_letti.begin();
    std::rotate(letti + basso, letti + perno, letti + alto);
    const auto prodotti = m_prodotti.begin();
    std::rotate(prodotti + basso, prodotti + perno, prodotti + alto);
}

void RigheIndici::togli(int r)
{
    // The check must precede the erasures: erase() on an iterator outside the vector is undefined.
    riga(r);
    const auto i = static_cast<std::ptrdiff_t>(r - 1);
    m_celle.erase(m_celle.begin() + i);
    m_monete.erase(m_monete.begin() + i);
    m_prezzi.erase(m_prezzi.begin() + i);
    m_letti.erase(m_letti.begin() + i);
    m_prodotti.erase(m_prodotti.begin() + i);
}

void RigheIndici::svuota()
{
    m_celle.clear();
    m_monete.clear();
    m_prezzi.clear();
    m_letti.clear();
    m_prodotti.clear();
}

void RigheIndici::aggiungi(const QString &codice, const QString &descrizione, const QString &moneta,
                           const QString &tipo, long long identitaProdotto)
{
    std::array<QString, kColonneIndici> r;
    r.fill(QStringLiteral("0"));
    r[kColCodice - 1] = codice;
    r[kColDescrizione - 1] = descrizione;
    r[kColMoneta - 1] = moneta;
    r[kColModifica - 1] = QStringLiteral(" ");
    r[kColAnteriore - 1] = QStringLiteral(" ");
    r[kColTipo - 1] = tipo;
    m_celle.push_back(r);
    m_monete.push_back(moneta);
    // The empty entry has noto false, so prezzo() gives nothing and the price is read from the "0"
    // in the cell.
    m_prezzi.emplace_back();
    m_letti.emplace_back();
    m_prodotti.push_back(identitaProdotto);
}

const RecordLetto &RigheIndici::letto(int r) const
{
    riga(r);
    return m_letti[static_cast<size_t>(r - 1)];
}

void RigheIndici::impostaLetto(int r, RecordLetto letto)
{
    riga(r);
    m_letti[static_cast<size_t>(r - 1)] = std::move(letto);
}

std::array<QString, kColonneIndici> &RigheIndici::riga(int r)
{
    if (r < 1 || r > righe())
        throw vb::RuntimeError(9, QStringLiteral("Indice non compreso nell'intervallo"));
    return m_celle[static_cast<size_t>(r - 1)];
}

const std::array<QString, kColonneIndici> &RigheIndici::riga(int r) const
{
    // The cast is harmless because the other overload only checks the number and returns a
    // reference, which becomes const again here.
    return const_cast<RigheIndici *>(this)->riga(r);
}

const QString &RigheIndici::cella(int r, int colonna) const
{
    if (colonna < 1 || colonna > kColonneIndici)
        throw vb::RuntimeError(9, QStringLiteral("Indice non compreso nell'intervallo"));
    return riga(r)[static_cast<size_t>(colonna - 1)];
}

void RigheIndici::imposta(int r, int colonna, const QString &testo)
{
    if (colonna < 1 || colonna > kColonneIndici)
        throw vb::RuntimeError(9, QStringLiteral("Indice non compreso nell'intervallo"));
    riga(r)[static_cast<size_t>(colonna - 1)] = testo;
    // riga() has already thrown on a bad row, so this index needs no check. The exact price is
    // forgotten even when the new text equals the old one.
    if (colonna == kColValore) m_prezzi[static_cast<size_t>(r - 1)].noto = false;
}

const QString &RigheIndici::monetaProdotto(int r) const
{
    riga(r);
    return m_monete[static_cast<size_t>(r - 1)];
}

long long RigheIndici::identitaProdotto(int r) const
{
    riga(r);
    return m_prodotti[static_cast<size_t>(r - 1)];
}

void RigheIndici::impostaPrezzo(int r, double valore, const QString &testo)
{
    // Must come first: imposta() checks the row and clears noto, so the other order would lose the
    // price just stored.
    imposta(r, kColValore, testo);
    m_prezzi[static_cast<size_t>(r - 1)] = {valore, testo, true};
}

std::optional<double> RigheIndici::prezzo(int r) const
{
    const QString &testo = cella(r, kColValore);
    const PrezzoEsatto &p = m_prezzi[static_cast<size_t>(r - 1)];
    // A price of 12.3456 shown as "12,35" comes back as 12.3456 until imposta() writes the cell.
    if (!p.noto || p.testo != testo) return std::nullopt;
    return p.valore;
}

bool RigheIndici::qualcunaMarcata() const
{
    for (int r = 1; r <= righe(); ++r)
        if (marcata(r)) return true;
    return false;
}

bool RigheIndici::MarcaTutti()
{
    bool marcate = false;
    for (int r = 1; r <= righe(); ++r) {
        // The exact price decides before the text does, so a small price whose rounded text reads
        // as zero is still marked.
        if (prezzo(r).value_or(numeroCella(cella(r, kColValore))) == 0) continue;
        imposta(r, kColModifica, kMarcaModifica);
        marcate = true;
    }
    return marcate;
}

std::optional<long> RigheIndici::giornoDeiBox() const
{
    const QString testo = testoGiorno.trimmed() + QLatin1Char('/') + testoMese.trimmed() + QLatin1Char('/') +
                          testoAnno.trimmed();
    if (!vb::IsDate(testo)) return std::nullopt;
    return vb::CDate(testo).day();
}

void RigheIndici::impostaBox(long g)
{
    // The whole day number carries no time of day.
    const vb::Date d(static_cast<double>(g));
    testoGiorno = vb::Format(d, QStringLiteral("dd"));
    testoMese = vb::Format(d, QStringLiteral("mm"));
    testoAnno = vb::Format(d, QStringLiteral("yyyy"));
}

} // namespace nivaro
