// Two operators, as two processes: between the moment a mandate screen loaded a client or a mandate
// and its write, the other operator deletes the row and makes a new one under the same code. The
// write meets the new row as the deletion it is: the screen's message, nothing written.
#include "ModuloAperto.h"
#include "data/CancellaMandati.h"
#include "mandates/engine/Cedole.h"
#include "mandates/engine/ComandiMandato.h"
#include "mandates/engine/ElencoMandati.h"
#include "mandates/engine/RigheMandato.h"
#include "mandates/engine/SpostaMandati.h"
#include "support/AltroOperatore.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nivaro;

namespace
{

// A write as its screen makes it on `dati`: what the screen loads first, then `altro` (the other
// operator's step), then the write; the messages it shows, joined by "|".
using Scrittura = std::function<QString(const dao::Database &dati, const std::function<void()> &altro)>;

long long Identita(const dao::Database &dati, const char *tabella, const char *colonna, const dao::Value &v)
{
    return IdentitaRiga(dati, QLatin1String(tabella), QLatin1String(colonna), v);
}

Scrittura Spostamento(std::int32_t primo, QStringList mandatiPrimo, std::int32_t secondo,
                      QStringList mandatiSecondo)
{
    return [=](const dao::Database &dati, const std::function<void()> &altro) {
        // The lists as the screen fills them, before the exchange.
        const ElencoLetto a = IntestazioniLette(dati, primo), b = IntestazioniLette(dati, secondo);
        altro();
        return SpostaMandati(dati, primo, mandatiPrimo, secondo, mandatiSecondo, a, b).messaggio;
    };
}

// The link of the mandate list: the client shown in its box, the question answered Yes while the
// other operator works.
Scrittura Collegamento(const char *mandato, std::int32_t cliente)
{
    return [=](const dao::Database &dati, const std::function<void()> &altro) {
        const long long identita =
            Identita(dati, "Clienti", "CliCodice", dao::Value(static_cast<long long>(cliente)));
        const EsitoCollegamento e =
            CollegaIntestatario(dati, QLatin1String(mandato), cliente, identita, 9, [&](const Avviso &) {
                altro();
                return static_cast<int>(vb::vbYes);
            });
        return e.rifiuto;
    };
}

// The detail of M1 as the screen opens it for `cliente`, box 2 showing `marriage` (0: none); the ISIN
// typed, a coupon schedule complete, then "&CONFERMA" or, with `cedole`, the coupon panel's
// generation.
Scrittura Dettaglio(std::int32_t cliente, std::int32_t marriage, bool cedole = false)
{
    return [=](const dao::Database &dati, const std::function<void()> &altro) {
        ModuloMandato m = testmandati::ModuloAperto(QStringLiteral("M1"), dati, QStringLiteral("F"));
        m.txt(1) = QStringLiteral("FONDO");
        m.letto =
            RecordLetto::leggi(dati, QStringLiteral("Mandati"), {QStringLiteral("ManMandato")}, {m.mandato});
        m.pianoLetto = RecordLetto::leggi(dati, QStringLiteral("MandatiPac"), {QStringLiteral("PacMandato")},
                                          {m.mandato});
        m.intestatarioLetto = RecordLetto::leggi(dati, QStringLiteral("Cointestatari"),
                                                 {QStringLiteral("CoMandato"), QStringLiteral("CoCliente")},
                                                 {m.mandato, dao::Value(static_cast<long long>(cliente))});
        m.intestatariLetti = RecordLetto::leggi(dati, QStringLiteral("Cointestatari"),
                                                {QStringLiteral("CoMandato")}, {m.mandato});
        if (marriage > 0) {
            m.txt(2) = QString::number(marriage);
            m.marriageMostrato = marriage;
            m.identitaMarriage =
                Identita(dati, "Clienti", "CliCodice", dao::Value(static_cast<long long>(marriage)));
        }
        ContestoComandi c;
        c.dati = dati;
        c.tabMovimenti = QStringLiteral("Movimenti");
        c.cliente = cliente;
        c.identitaCliente =
            Identita(dati, "Clienti", "CliCodice", dao::Value(static_cast<long long>(cliente)));
        c.cointestatari = ContaCointestatari(dati, m.mandato);
        c.rischio = QStringLiteral("3");
        RecordLetto lette =
            RecordLetto::leggi(dati, QStringLiteral("Cedole"), {QStringLiteral("CeMandato")}, {m.mandato});
        m.txt(4) = QStringLiteral("IT0001");
        const std::pair<int, const char *> caselle[] = {{9, "1"},   {10, "01"}, {11, "01"},   {12, "2024"},
                                                        {16, "31"}, {17, "01"}, {18, "2024"}, {19, "1000"},
                                                        {21, "31"}, {22, "03"}, {23, "2024"}};
        for (const auto &[i, t] : caselle)
            m.txt(i) = QLatin1String(t);
        m.periodo.indice = 2;
        altro();
        QStringList avvisi;
        c.chiedi = [&avvisi](const Avviso &a) {
            avvisi << a.testo;
            return static_cast<int>(vb::vbCancel);
        };
        if (cedole)
            GeneraCedole(m, dati, 0, lette, c.chiedi);
        else
            ConfermaMandato(m, c);
        return avvisi.join(QLatin1Char('|'));
    };
}

struct Caso {
    const char *nome;
    const char *altro; // the other operator's statements, in one transaction
    Scrittura scrittura;
    const char *messaggio;
};

const char *const kNonSalvate = "\nMODIFICHE NON SALVATE";

// The book every case starts from: M1 of client 5 on FONDO, clients 7 and 40 with no mandate.
void Libro(testsupport::Libro &libro)
{
    libro.cliente(5, QStringLiteral("ROSSI MARIO"));
    libro.cliente(7, QStringLiteral("BIANCHI ANNA"));
    libro.cliente(40, QStringLiteral("VERDI LUCA"));
    libro.prodotto(QStringLiteral("FONDO"));
    libro.mandato(QStringLiteral("M1"), QStringLiteral("FONDO"), 5);
}

// What a write could leave: the holder rows with their linked holder, the mandate's ISIN, the coupons.
QStringList Contenuto(const testsupport::Libro &libro)
{
    return libro.righe(
               QStringLiteral("SELECT CoMandato, CoCliente, CoIntestato, (SELECT ManISIN FROM Mandati "
                              "WHERE ManMandato = CoMandato) FROM Cointestatari ORDER BY 1, 2")) +
           libro.righe(QStringLiteral("SELECT count(*) FROM Cedole"));
}

const char *const kClienteRifatto =
    "DELETE FROM Clienti WHERE CliCodice = %1; INSERT INTO Clienti (CliCodice, "
    "CliRagsoc) VALUES (%1, 'NUOVO')";
const char *const kMandatoRifatto = "DELETE FROM Mandati WHERE ManMandato = 'M1'; INSERT INTO Mandati "
                                    "(ManMandato, ManProdotto, ManPiano) VALUES ('M1', 'FONDO', '00')";

TEST(RigheRifatte, UnaScritturaNonPassaSullaRigaFattaDiNuovoSottoLoStessoCodice)
{
    const auto cliente = [](int codice) {
        return QString::fromLatin1(kClienteRifatto).arg(codice).toLatin1();
    };
    const QByteArray c5 = cliente(5), c7 = cliente(7), c40 = cliente(40);
    const Caso casi[] = {
        {"the move: a client whose list is empty", c7.constData(),
         Spostamento(5, {}, 7, {QStringLiteral("M1")}),
         "IL CLIENTE 7 E' STATO CANCELLATO DA UN ALTRO UTENTE"},
        {"the move: a mandate of the lists, its holder rows kept", kMandatoRifatto,
         Spostamento(5, {}, 40, {QStringLiteral("M1")}),
         "UN MANDATO DEGLI ELENCHI E' STATO CANCELLATO DA UN ALTRO UTENTE"},
        {"the list's link: the client shown", c40.constData(), Collegamento("M1", 40),
         "IL CLIENTE 40 E' STATO CANCELLATO DA UN ALTRO UTENTE"},
        {"the list's link: the mandate asked about", kMandatoRifatto, Collegamento("M1", 40),
         "IL MANDATO M1 E' STATO CANCELLATO DA UN ALTRO UTENTE"},
        {"the detail's confirmation: its holder", c5.constData(), Dettaglio(5, 0),
         "IL CLIENTE 5 E' STATO CANCELLATO DA UN ALTRO UTENTE"},
        {"the detail's confirmation: the linked holder box 2 showed", c40.constData(), Dettaglio(5, 40),
         "IL CLIENTE 40 E' STATO CANCELLATO DA UN ALTRO UTENTE"},
        {"the coupon panel's schedule: the mandate", kMandatoRifatto, Dettaglio(5, 0, true),
         "IL MANDATO M1 E' STATO CANCELLATO DA UN ALTRO UTENTE"},
    };
    // The same deletion and new row made by this process (the user himself, through another screen)
    // is refused alike, and named as nobody's; the move's list of mandates holds no row to tell by,
    // and the link's mandate is read at the click, with only the question before the write.
    const QString daAltri = QStringLiteral(" DA UN ALTRO UTENTE");
    for (const bool qui : {false, true})
        for (const Caso &caso : casi) {
            SCOPED_TRACE(qui ? "this process" : "the other operator");
            SCOPED_TRACE(caso.nome);
            QString atteso = QString::fromLatin1(caso.messaggio);
            // The list's link reads its mandate at the click: only its question comes between.
            if (qui &&
                (atteso.startsWith(QLatin1String("UN MANDATO DEGLI ELENCHI")) ||
                 QLatin1String(caso.nome) == QLatin1String("the list's link: the mandate asked about")))
                continue;
            if (qui) atteso.remove(daAltri);
            testsupport::Libro libro;
            Libro(libro);
            const QString sql = QString::fromLatin1(caso.altro);
            const auto scrivi = [sql](const dao::Database &dati) {
                dao::Transaction t(dati);
                for (const char *tabella : {"Clienti", "Mandati"})
                    dati.execute(QStringLiteral("SELECT dao_riga_letta('%1', rowid) FROM %1")
                                     .arg(QLatin1String(tabella)));
                // The product a mandate made again names, found as its screen finds it.
                RigaEsiste(dati, QStringLiteral("TabProdotti"), QStringLiteral("Codice"),
                           QStringLiteral("FONDO"),
                           Identita(dati, "TabProdotti", "Codice", QStringLiteral("FONDO")));
                for (const QString &s : sql.split(QLatin1Char(';')))
                    dati.execute(s.trimmed());
                t.commit();
            };
            const auto altro = testsupport::AltroOperatoreSu(
                libro.db, {[scrivi](dao::Workspace &ws) { scrivi(ws.dati()); }});
            libro.db.riapri();
            QStringList prima;
            const QString messaggio = caso.scrittura(libro.db.dati(), [&] {
                if (qui)
                    scrivi(libro.db.dati());
                else
                    ASSERT_EQ(altro->eseguiInPausa(0), QString());
                prima = Contenuto(libro);
            });
            EXPECT_EQ(messaggio, atteso + QLatin1String(kNonSalvate));
            EXPECT_EQ(Contenuto(libro), prima) << "written under the row made again";
        }
}

// Rows the screens loaded changed (not made again) before the write: by the other operator, or by
// the user himself through another screen. The write stops or asks alike; only the other
// operator's change is said to be his.
TEST(RigheRifatte, UnaModificaDellUtenteStessoNonNominaNessuno)
{
    const char *const salvo = "\nSALVO COMUNQUE I DATI DI QUESTA SCHEDA?";
    const struct {
        const char *nome;
        const char *sql;
        Scrittura scrittura;
        QString messaggio; // as after the other operator's change
    } casi[] = {
        {"the move: the holder rows of a list",
         "UPDATE Cointestatari SET CoChiuso = 'S' WHERE CoMandato = 'M1'",
         Spostamento(5, {}, 7, {QStringLiteral("M1")}),
         QStringLiteral("I MANDATI DEL CLIENTE 5 SONO STATI MODIFICATI DA UN ALTRO UTENTE DOPO LA LETTURA") +
             QLatin1String(kNonSalvate)},
        {"the detail's confirmation: its holder row gone",
         "DELETE FROM Cointestatari WHERE CoMandato = 'M1' AND CoCliente = 5", Dettaglio(5, 0),
         QStringLiteral("IL COINTESTATARIO 5 DEL MANDATO M1 E' STATO CANCELLATO DA UN ALTRO UTENTE") +
             QLatin1String(kNonSalvate)},
        {"the detail's confirmation: its holder row changed",
         "UPDATE Cointestatari SET CoChiuso = 'S' WHERE CoMandato = 'M1' AND CoCliente = 5", Dettaglio(5, 0),
         QStringLiteral("IL COINTESTATARIO 5 DEL MANDATO M1 E' STATO MODIFICATO DA UN ALTRO UTENTE DOPO LA "
                        "LETTURA") +
             QLatin1String(salvo)},
        {"the coupon panel's schedule: the coupons",
         "INSERT INTO Cedole (CeMandato, CeData, CeImporto, CeSpese, CeCommissioni, CeStato, CeMovPlus, "
         "CeMovPrel) VALUES ('M1', 45000, 1, 0, 0, 1, 0, 0)",
         Dettaglio(5, 0, true),
         QStringLiteral("LE CEDOLE DEL MANDATO M1 SONO STATE MODIFICATE DA UN ALTRO UTENTE DOPO LA LETTURA\n"
                        "SALVO COMUNQUE LE CEDOLE RIGENERATE?")},
    };
    for (const bool qui : {false, true})
        for (const auto &caso : casi) {
            SCOPED_TRACE(qui ? "this process" : "the other operator");
            SCOPED_TRACE(caso.nome);
            testsupport::Libro libro;
            Libro(libro);
            const QString sql = QString::fromLatin1(caso.sql);
            const auto scrivi = [sql](const dao::Database &dati) {
                dao::Transaction t(dati);
                dati.execute(
                    QStringLiteral("SELECT dao_riga_letta('Cointestatari', rowid) FROM Cointestatari"));
                // The mandate new coupons hang on, found as its screen finds it.
                RigaEsiste(dati, QStringLiteral("Mandati"), QStringLiteral("ManMandato"),
                           QStringLiteral("M1"),
                           Identita(dati, "Mandati", "ManMandato", QStringLiteral("M1")));
                dati.execute(sql);
                t.commit();
            };
            const auto altro = testsupport::AltroOperatoreSu(
                libro.db, {[scrivi](dao::Workspace &ws) { scrivi(ws.dati()); }});
            libro.db.riapri();
            QStringList prima;
            const QString messaggio = caso.scrittura(libro.db.dati(), [&] {
                if (qui)
                    scrivi(libro.db.dati());
                else
                    ASSERT_EQ(altro->eseguiInPausa(0), QString());
                prima = Contenuto(libro);
            });
            EXPECT_EQ(messaggio, qui ? QString(caso.messaggio).remove(QStringLiteral(" DA UN ALTRO UTENTE"))
                                     : caso.messaggio);
            EXPECT_EQ(Contenuto(libro), prima) << "written over the row changed";
        }
}

// The mandate list's INSERISCI wrote a bare NU1 with its holder; the detail left unconfirmed takes
// it back. Meanwhile the other operator deleted NU1 and wrote a bare NU1 again, held by the same
// client: the same values, another mandate, which stays. Alone, the bare row goes.
TEST(RigheRifatte, UnMandatoVuotoFattoDiNuovoNonSiTogliePerIlPrimo)
{
    const struct {
        const char *nome;
        bool letto; // the detail read the row (else its reading failed: it read nothing)
        bool altro;
        bool tolto;
    } casi[] = {
        {"read, made again meanwhile", true, true, false},
        {"not read, made again meanwhile", false, true, false},
        {"read, alone", true, false, true},
        {"not read, alone", false, false, true},
    };
    const QString nu1 = QStringLiteral("NU1");
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::Libro libro;
        Libro(libro);
        // As the list writes it, the rows made one by one.
        const auto scriviVuoto = [nu1](const dao::Database &dati) {
            return CreaMandatoVuoto(dati, nu1) && AggiungiIntestatario(dati, nu1, 5);
        };
        const auto altro =
            testsupport::AltroOperatoreSu(libro.db, {[nu1, scriviVuoto](dao::Workspace &ws) {
                                              CancellaMandati(ws.dati(), SceltaMandati::mandato(nu1));
                                              scriviVuoto(ws.dati());
                                          }});
        libro.db.riapri();
        const dao::Database dati = libro.db.dati();
        ASSERT_TRUE(scriviVuoto(dati));
        const RecordLetto letto = c.letto ? RecordLetto::leggi(dati, QStringLiteral("Mandati"),
                                                               {QStringLiteral("ManMandato")}, {nu1})
                                          : RecordLetto();
        const RecordLetto intestatari = c.letto ? RecordLetto::leggi(dati, QStringLiteral("Cointestatari"),
                                                                     {QStringLiteral("CoMandato")}, {nu1})
                                                : RecordLetto();
        if (c.altro) {
            ASSERT_EQ(altro->eseguiInPausa(0), QString());
        }
        const long long prima = Identita(dati, "Mandati", "ManMandato", nu1);
        EXPECT_EQ(TogliMandatoVuoto(dati, nu1, letto, intestatari).tolto, c.tolto);
        EXPECT_EQ(Identita(dati, "Mandati", "ManMandato", nu1), c.tolto ? 0 : prima);
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT count(*) FROM Cointestatari WHERE CoMandato = 'NU1'")),
                  c.tolto ? 0 : 1);
    }
}

// As one operator alone the same writes go through.
TEST(RigheRifatte, DaSoliLeStesseScrittureVanno)
{
    struct Solo {
        const char *nome;
        Scrittura scrittura;
        QStringList dopo;
    };
    const Solo casi[] = {
        {"the move", Spostamento(5, {}, 7, {QStringLiteral("M1")}), {"M1|7|0|", "0"}},
        {"the list's link", Collegamento("M1", 40), {"M1|5|0|", "M1|40|0|", "0"}},
        {"the detail's confirmation", Dettaglio(5, 40), {"M1|5|40|IT0001", "3"}},
        {"the coupon panel's schedule", Dettaglio(5, 0, true), {"M1|5|0|", "3"}},
    };
    for (const Solo &s : casi) {
        SCOPED_TRACE(s.nome);
        testsupport::Libro libro;
        Libro(libro);
        EXPECT_EQ(s.scrittura(libro.db.dati(), [] {}), QString());
        EXPECT_EQ(Contenuto(libro), s.dopo);
    }
}

} // namespace
