#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "visits/engine/Abbinamenti.h"

#include <gtest/gtest.h>

#include <deque>

using namespace nivaro;
using visite::Esito;

namespace
{

// Clients 1 (the current one) to 5, and the generic client 999999999; a chiedi that records each
// box and gives the scripted answers (No when none is left).
struct Archivio {
    testsupport::Libro l;
    QStringList domande;
    std::deque<int> risposte;
    visite::NumeroLetto numero{5, 0, true}; // a new pair or group offered to client 1
    Chiedi chiedi = [this](const Avviso &a) {
        domande << a.testo;
        if (risposte.empty()) return int(vb::vbNo);
        const int r = risposte.front();
        risposte.pop_front();
        return r;
    };
    Archivio()
    {
        for (long c : {1L, 2L, 3L, 4L, 5L, 999999999L})
            l.cliente(c, QStringLiteral("CLIENTE %1").arg(c));
        l.db.esegui(QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = 'ESTESO', CliAbbinamento = 0"));
    }
    dao::Database dati() const { return l.db.dati(); }
    visite::ClienteLetto letto(std::int32_t codice) const { return visite::LeggiCliente(dati(), codice); }
    QStringList coppie() const
    {
        return l.righe(QStringLiteral("SELECT AbbCliente, Abbinamento FROM AbbVisite ORDER BY AbbCliente"));
    }
    QStringList clienti(const QString &campo) const
    {
        return l.righe(QStringLiteral("SELECT CliCodice, IFNULL(%1, 'null') FROM Clienti ORDER BY CliCodice")
                           .arg(campo));
    }
    // The member's row (rowid) as the pair's or the group's list shows it; 0 when not listed.
    static long long listato(const std::vector<visite::RigaCliente> &membri, std::int32_t cliente)
    {
        for (const visite::RigaCliente &m : membri)
            if (m.codice == cliente) return m.rigaMembro;
        return 0;
    }
    long long inCoppia(std::int32_t coppia, std::int32_t cliente) const
    {
        return listato(visite::Abbinati(dati(), coppia), cliente);
    }
    long long inSquadra(std::int32_t squadra, std::int32_t cliente) const
    {
        return listato(visite::Associati(dati(), squadra), cliente);
    }
    QStringList squadre() const
    {
        return l.righe(QStringLiteral("SELECT Cliente, Squadra FROM Squadre ORDER BY Cliente"));
    }
    void guasto(const QString &quando)
    {
        l.db.esegui(QStringLiteral("CREATE TRIGGER %1.guasto %2 BEGIN SELECT RAISE(ABORT, 'disco'); END")
                        .arg(l.db.dati().schema(), quando));
    }
};

struct Coppie : ::testing::Test, Archivio {
};

TEST_F(Coppie, PairNumbers)
{
    EXPECT_EQ(visite::NumeroAbbinamento(dati(), 1).numero, 1);
    EXPECT_TRUE(visite::NumeroAbbinamento(dati(), 1).nuovo);
    l.abbinato(999999999, 4); // not looked at
    l.abbinato(7, 2);
    EXPECT_EQ(visite::NumeroAbbinamento(dati(), 1).numero, 8);
    EXPECT_EQ(visite::NumeroAbbinamento(dati(), 2).numero, 7);
    EXPECT_FALSE(visite::NumeroAbbinamento(dati(), 2).nuovo);
}

TEST_F(Coppie, PairingClients)
{
    const QString piano = QStringLiteral("S  S  S  S  X");
    visite::NumeroLetto cinque = visite::NumeroAbbinamento(dati(), 1);
    ASSERT_EQ(cinque.numero, 1);
    cinque.numero = 5;
    // The current client alone: a pair of one, no plan copied.
    ASSERT_EQ(
        visite::AbbinaCliente(dati(), cinque, letto(1), letto(1), piano, QStringLiteral("10:30"), chiedi),
        Esito::Fatto);
    EXPECT_EQ(coppie(), QStringList{"1|5"});
    EXPECT_TRUE(domande.isEmpty());
    // A client of no pair: added with the plan, no question.
    ASSERT_EQ(
        visite::AbbinaCliente(dati(), cinque, letto(1), letto(2), piano, QStringLiteral("10:30"), chiedi),
        Esito::Fatto);
    EXPECT_EQ(l.righe(QStringLiteral(
                  "SELECT CliAbbinamento, CliVisite, CliOraVisita FROM Clienti WHERE CliCodice = 2")),
              QStringList{"5|S  S  S  S  X|10:30"});
    EXPECT_EQ(l.conta(QStringLiteral("SELECT CliAbbinamento FROM Clienti WHERE CliCodice = 1")), 5);
    // A client of this pair: asked; Yes writes again and copies the new plan.
    risposte = {vb::vbYes};
    ASSERT_EQ(visite::AbbinaCliente(dati(), cinque, letto(1), letto(2), QStringLiteral("S"),
                                    QStringLiteral("09:00"), chiedi),
              Esito::Fatto);
    EXPECT_EQ(domande.last(), QStringLiteral("CLIENTE GIA' ABBINATO (5)\nCONFERMI IL NUOVO ABBINAMENTO?"));
    EXPECT_EQ(l.righe(QStringLiteral("SELECT CliVisite, CliOraVisita FROM Clienti WHERE CliCodice = 2")),
              QStringList{"S|09:00"});
    // A row holding 0: rewritten without a question.
    l.abbinato(0, 3);
    domande.clear();
    ASSERT_EQ(visite::AbbinaCliente(dati(), cinque, letto(1), letto(3), piano, QString(), chiedi),
              Esito::Fatto);
    EXPECT_TRUE(domande.isEmpty());
    // A client of another pair: No leaves everything, Yes moves him and his old pair keeps the rest.
    l.abbinato(9, 4);
    l.abbinato(9, 999999999);
    const QStringList prima = coppie();
    EXPECT_EQ(visite::AbbinaCliente(dati(), cinque, letto(1), letto(4), piano, QString(), chiedi),
              Esito::Annullato);
    EXPECT_EQ(coppie(), prima);
    risposte = {vb::vbYes};
    ASSERT_EQ(visite::AbbinaCliente(dati(), cinque, letto(1), letto(4), piano, QString(), chiedi),
              Esito::Fatto);
    EXPECT_EQ(coppie(), (QStringList{"1|5", "2|5", "3|5", "4|5", "999999999|9"}));

    // The members, the generic client's code whole as the row's client.
    auto membri = visite::Abbinati(dati(), 9);
    ASSERT_EQ(membri.size(), 1U);
    EXPECT_EQ(membri[0].codice, 999999999);
    EXPECT_EQ(membri[0].testo.size(), 81 + 3); // a code wider than six digits widens its row
    membri = visite::Abbinati(dati(), 5);
    ASSERT_EQ(membri.size(), 4U);
    EXPECT_EQ(
        membri[0].testo,
        QStringLiteral("CLIENTE 1              MILANO               VIA ROMA 1                   1 5     "));
    EXPECT_EQ(membri[0].testo.mid(68, 6).trimmed(), QStringLiteral("1"));

    // Removing the current client: the others stay.
    EXPECT_EQ(visite::DisabbinaCliente(dati(), 5, 1, inCoppia(5, 1), chiedi), Esito::Annullato);
    risposte = {vb::vbYes};
    ASSERT_EQ(visite::DisabbinaCliente(dati(), 5, 1, inCoppia(5, 1), chiedi), Esito::Fatto);
    EXPECT_EQ(domande.last(), QStringLiteral("CONFERMI IL DISABBINAMENTO DEL CLIENTE 1?"));
    EXPECT_EQ(coppie(), (QStringList{"2|5", "3|5", "4|5", "999999999|9"}));
    EXPECT_EQ(l.conta(QStringLiteral("SELECT CliAbbinamento FROM Clienti WHERE CliCodice = 1")), 0);
}

TEST_F(Coppie, AMissingClientIsNamedSo)
{
    l.abbinato(3, 1);
    l.db.esegui(QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (3, 77)"));
    const auto membri = visite::Abbinati(dati(), 3);
    ASSERT_EQ(membri.size(), 2U);
    EXPECT_TRUE(membri[1].testo.startsWith(QStringLiteral("*** CODICE INESISTENTE *** ")));
    EXPECT_EQ(membri[1].codice, 77);
}

TEST_F(Coppie, GroupsAndTheirLabels)
{
    l.membroSquadra(4, 3);
    l.membroSquadra(4, 4);
    // A client in no group: a new number, his label left alone.
    visite::NumeroLetto gruppo = visite::NumeroGruppo(dati(), 1);
    EXPECT_EQ(gruppo.numero, 5);
    EXPECT_EQ(visite::NumeroGruppo(dati(), 3).numero, 4);
    EXPECT_EQ(clienti(QStringLiteral("CliRagsocEstesa"))[0], QStringLiteral("1|ESTESO"));

    // A client of no group: both labelled.
    auto e = visite::AssociaCliente(dati(), gruppo, letto(1), letto(2), chiedi);
    ASSERT_EQ(e.esito, Esito::Fatto);
    EXPECT_EQ(e.etichettaCorrente, QStringLiteral("5"));
    EXPECT_EQ(squadre(), (QStringList{"1|5", "2|5", "3|4", "4|4"}));
    // One of a group of two: after Yes it moves, and the group left behind is dissolved.
    risposte = {vb::vbYes};
    ASSERT_EQ(visite::AssociaCliente(dati(), gruppo, letto(1), letto(3), chiedi).esito, Esito::Fatto);
    EXPECT_EQ(domande.last(),
              QStringLiteral("CLIENTE GIA' CON LA SQUADRA (4)\nCONFERMI LA NUOVA ASSOCIAZIONE?"));
    EXPECT_EQ(squadre(), (QStringList{"1|5", "2|5", "3|5"}));
    EXPECT_EQ(clienti(QStringLiteral("CliRagsocEstesa")),
              (QStringList{"1|5", "2|5", "3|5", "4| ", "5|ESTESO", "999999999|ESTESO"}));

    // From a group of three the others keep their labels; the current client taken out is blanked
    // in his record too.
    risposte = {vb::vbYes};
    e = visite::DissociaCliente(dati(), 5, 1, 1, inSquadra(5, 1), chiedi);
    ASSERT_EQ(e.esito, Esito::Fatto);
    EXPECT_EQ(e.etichettaCorrente, QStringLiteral(" "));
    EXPECT_EQ(squadre(), (QStringList{"2|5", "3|5"}));
    EXPECT_EQ(clienti(QStringLiteral("CliRagsocEstesa")).mid(0, 3), (QStringList{"1| ", "2|5", "3|5"}));
    // One of two: the group is dissolved.
    risposte = {vb::vbYes};
    e = visite::DissociaCliente(dati(), 5, 1, 2, inSquadra(5, 2), chiedi);
    EXPECT_EQ(e.etichettaCorrente, QStringLiteral(" "));
    EXPECT_TRUE(squadre().isEmpty());
    EXPECT_EQ(clienti(QStringLiteral("CliRagsocEstesa")).mid(0, 3), (QStringList{"1| ", "2| ", "3| "}));
}

// Each step refused in turn: the tables as they were and one message.
TEST_F(Coppie, AFailingStepChangesNothing)
{
    struct Caso {
        const char *guasto;
        std::function<Esito(Archivio &)> operazione;
    };
    const Caso casi[] = {
        {"BEFORE INSERT ON AbbVisite WHEN NEW.AbbCliente = 1",
         [](Archivio &a) {
             return visite::AbbinaCliente(a.dati(), a.numero, a.letto(1), a.letto(2), "S", "10:00", a.chiedi);
         }},
        {"BEFORE UPDATE ON Clienti WHEN NEW.CliCodice = 2",
         [](Archivio &a) {
             return visite::AbbinaCliente(a.dati(), a.numero, a.letto(1), a.letto(2), "S", "10:00", a.chiedi);
         }},
        {"BEFORE UPDATE ON Clienti WHEN NEW.CliCodice = 3",
         [](Archivio &a) {
             a.risposte = {vb::vbYes};
             return visite::DisabbinaCliente(a.dati(), 6, 3, a.inCoppia(6, 3), a.chiedi);
         }},
        {"BEFORE INSERT ON Squadre WHEN NEW.Cliente = 1",
         [](Archivio &a) {
             return visite::AssociaCliente(a.dati(), a.numero, a.letto(1), a.letto(2), a.chiedi).esito;
         }},
        {"BEFORE UPDATE ON Clienti WHEN NEW.CliCodice = 4",
         [](Archivio &a) {
             a.risposte = {vb::vbYes};
             return visite::AssociaCliente(a.dati(), a.numero, a.letto(1), a.letto(3), a.chiedi).esito;
         }},
        {"BEFORE DELETE ON Squadre WHEN OLD.Cliente = 4",
         [](Archivio &a) {
             a.risposte = {vb::vbYes};
             return visite::DissociaCliente(a.dati(), 4, 1, 3, a.inSquadra(4, 3), a.chiedi).esito;
         }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.guasto);
        Archivio a;
        a.l.abbinato(6, 3);
        a.l.membroSquadra(4, 3);
        a.l.membroSquadra(4, 4);
        const QStringList prima = a.coppie() + a.squadre() + a.clienti(QStringLiteral("CliRagsocEstesa")) +
                                  a.clienti(QStringLiteral("CliAbbinamento")) +
                                  a.clienti(QStringLiteral("CliVisite"));
        a.guasto(QString::fromLatin1(c.guasto));
        EXPECT_EQ(c.operazione(a), Esito::Errore);
        EXPECT_EQ(a.coppie() + a.squadre() + a.clienti(QStringLiteral("CliRagsocEstesa")) +
                      a.clienti(QStringLiteral("CliAbbinamento")) + a.clienti(QStringLiteral("CliVisite")),
                  prima);
        ASSERT_FALSE(a.domande.isEmpty());
        EXPECT_TRUE(a.domande.last().contains(QStringLiteral("NESSUNA MODIFICA"))) << a.domande.last();
    }
}

} // namespace
