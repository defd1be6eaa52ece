/*
 * Turns class balances and their category subtotals into pie slices with shares, angles, colours
 * and label numbers. CalcolaTorte takes the classes in the order given and asks its callback for
 * each category's colour text, which ValoreColore turns into a number; ColoreCategoria reads such
 * a text from TabCategorie. Within a pie each slice starts where the previous one ended, so the
 * order of the subtotals fixes the drawing.
 */
#include "situation/engine/Spicchi.h"

#include "platform/dao/Recordset.h"
#include "platform/vb/Format.h"

#include <algorithm>
#include <limits>

namespace nivaro
{

QString ColoreCategoria(const dao::Database &dati, const QString &categoria)
{
    if (categoria.trimmed().isEmpty()) return {};
    dao::Recordset rs = dati.openRecordset(QStringLiteral("TabCategorie"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), dao::Value(categoria));
    if (rs.noMatch()) return {};
    const dao::Value colore = rs.field(QStringLiteral("Colore"));
    if (colore.isNull()) return QStringLiteral(" ");
    const QString testo = colore.toString();
    return testo.isEmpty() ? QStringLiteral(" ") : testo;
}

std::uint32_t ValoreColore(const QString &testo)
{
    bool ok = false;
    const qlonglong valore = testo.trimmed().toLongLong(&ok);
    // The single space that stands for a category without a colour trims to nothing, fails the
    // conversion and gets the fallback here as well.
    if (!ok || valore < 0 || valore > 0xFFFFFF) return kColoreMancante;
    return static_cast<std::uint32_t>(valore);
}

QString TestoQuota(double quota)
{
    return vb::CStr(quota);
}

Torte CalcolaTorte(const std::vector<ClasseTorta> &classi,
                   const std::function<QString(const QString &)> &coloreDi)
{
    Torte torte;
    const int n = std::min(static_cast<int>(classi.size()), kMaxTorte);
    torte.numero = n;
    torte.larghezza = n * kLarghezzaTorta;
    for (int k = 0; k < n; ++k) {
        const ClasseTorta &classe = classi[static_cast<std::size_t>(k)];
        // A balance that shows as zero gives no slices, only labels.
        double mostrato = 0;
        // Tested as displayed, at three decimals: 0.0004 formats as 0.000 and counts as zero. A
        // true result also means the division by the balance below has a non-zero divisor.
        const bool conSaldo =
            vb::TryCDbl(vb::Format(classe.saldo, QStringLiteral("#0.000")), mostrato) && mostrato != 0;
        float inizio = kInizioTorta;
        for (const VoceTorta &voce : classe.voci) {
            Spicchio s;
            s.torta = k + 1;
            s.indice = voce.indice;
            s.categoria = voce.categoria;
            s.colore = ValoreColore(coloreDi ? coloreDi(voce.categoria) : QString());
            s.quota = conSaldo ? vb::FormatRound(voce.saldo * 100.0 / classe.saldo, 2) : 0.0;
            float fine = conSaldo ? static_cast<float>(static_cast<double>(inizio) + s.quota) : inizio;
            // Three subtotals of 100 on a balance of 300 take 33.33 each and would end near 99.99;
            // the third is cut to the cap here.
            fine = std::min(fine, kFineMassimaTorta);
            s.inizio = inizio;
            s.fine = fine;
            s.angoloInizio = kDuePi * static_cast<double>(inizio) / 100.0;
            s.angoloFine = kDuePi * static_cast<double>(fine) / 100.0;
            const QString sette = QStringLiteral("0.0000000");
            // A positive slice that follows one already at the cap starts and ends there: it is
            // not drawn but keeps its entry and its label.
            s.disegnato = vb::Format(s.angoloInizio, sette) != vb::Format(s.angoloFine, sette);
            // Index 3 in the second pie (k = 1) gives label 13. An index of 10 would fall among
            // the next pie's labels, so it gets none.
            if (s.indice >= 0 && s.indice < kEtichettePerTorta)
                s.etichetta = k * kEtichettePerTorta + s.indice;
            torte.spicchi.push_back(s);
            inizio = fine;
        }
    }
    return torte;
}

} // namespace nivaro
