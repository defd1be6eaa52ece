/*
 * Copies the situation screen and its grid into plain values that can be stored or exported.
 * MemorizzaSituazione first refuses a grid with nothing in it, then has IstantaneaSituazione build
 * the snapshot and passes it to ScriviSituazione. The spreadsheet export takes its file name and
 * rows from the last two functions and needs no snapshot.
 */
#include "statements/engine/IstantaneaSituazione.h"

namespace nivaro
{

namespace
{

QString DataDiCaselle(const VideoSituazione &v, int primo)
{
    // primo is the day box, followed by month and year. The text is not checked as a date: three
    // empty boxes give "//".
    return v.txt[std::size_t(primo)].trimmed() + QLatin1Char('/') + v.txt[std::size_t(primo + 1)].trimmed() +
           QLatin1Char('/') + v.txt[std::size_t(primo + 2)].trimmed();
}

} // namespace

SituazioneSalvata IstantaneaSituazione(const VideoSituazione &v, const GrigliaCelle &griglia)
{
    SituazioneSalvata s;
    s.titolo = v.titolo.trimmed();
    s.testata[kTestataCodice] = v.txt[1].trimmed();
    s.testata[kTestataNome] = v.txt[2].trimmed();
    s.testata[kTestataDal] = DataDiCaselle(v, 3);
    s.testata[kTestataAl] = DataDiCaselle(v, 6);
    s.testata[kTestataVisita] = DataDiCaselle(v, 9);
    s.testata[kTestataMarriage] = v.marriage ? QStringLiteral("1") : QStringLiteral("0");
    s.testata[kTestataChiusi] = v.chiusi ? QStringLiteral("1") : QStringLiteral("0");
    s.testata[kTestataNettoLordo] = v.nettoLordo;
    s.identita = v.identita;
    s.colonne = griglia.colonne;
    s.colonneFisse = griglia.colonneFisse;
    // A column without a width gets 0, so the list has one entry per column.
    for (int c = 0; c < griglia.colonne; ++c)
        s.larghezze.push_back(std::size_t(c) < griglia.larghezze.size() ? griglia.larghezze[std::size_t(c)]
                                                                        : 0);
    std::vector<int> allineamenti;
    // Starts after the fixed columns, so entry 0 belongs to the first non-fixed one: 5 columns
    // with 2 fixed give 3 entries.
    for (int c = griglia.colonneFisse; c < griglia.colonne; ++c)
        allineamenti.push_back(
            std::size_t(c) < griglia.allineamenti.size() ? griglia.allineamenti[std::size_t(c)] : 0);
    s.allineamenti = allineamenti;
    for (int r = 0; r < griglia.righe; ++r) {
        std::vector<QString> riga;
        for (int c = 0; c < griglia.colonne; ++c)
            riga.push_back(griglia.testo(r, c));
        s.righe.push_back(std::move(riga));
    }
    return s;
}

bool GrigliaDaNonMemorizzare(const GrigliaCelle &griglia)
{
    // With one heading row, a grid of 2 rows is refused and one of 3 is stored.
    return griglia.righeFisse + 1 >= griglia.righe;
}

RisultatoScrittura MemorizzaSituazione(const QString &cartella, std::int32_t cliente, std::int32_t dataFine,
                                       const QString &nome, const VideoSituazione &v,
                                       const GrigliaCelle &griglia)
{
    // Tested before any write, so a snapshot stored earlier under the same name stays as it was.
    if (GrigliaDaNonMemorizzare(griglia))
        return {EsitoFileSituazione::NienteDaMemorizzare, QString(), QString()};
    return ScriviSituazione(cartella, TipoSituazione::Cliente, cliente, dataFine, nome,
                            IstantaneaSituazione(v, griglia));
}

QString NomeEsportazioneGriglia(std::int32_t cliente)
{
    // Client 42 gives "expsxc42.csv"; zero or a negative code gives "expsxc.csv".
    return QStringLiteral("expsxc") + (cliente > 0 ? QString::number(cliente) : QString()) +
           QStringLiteral(".csv");
}

QList<QStringList> RigheGriglia(const GrigliaCelle &griglia)
{
    QList<QStringList> righe;
    for (int r = 0; r < griglia.righe; ++r) {
        QStringList riga;
        for (int c = 0; c < griglia.colonne; ++c)
            riga << griglia.testo(r, c);
        righe << riga;
    }
    return righe;
}

} // namespace nivaro
