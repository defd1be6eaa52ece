// Every write of a row looks up, in its own transaction, each code it stores in a column the table
// of references lists with a box's message: swept over that table, never over a list of writes.
// Another operator, a process of his own, deletes the code after this process found it (the
// screen's check) and before the write: the write is refused with the box's message and nothing
// of it is kept. A code that is there is written; a code the row already held when the write
// changed another of its columns is never looked up.
#include "AmbienteDati.h"
#include "data/GuardiaLibro.h"
#include "data/RiferimentiCodici.h"

#include "platform/dao/Error.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/Workspace.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"

#include <QStringList>
#include <vector>

using namespace nivaro;

namespace
{

// The columns the sweep writes: each reference with a box's message.
std::vector<const RiferimentoCodice *> Riferimenti()
{
    std::vector<const RiferimentoCodice *> r;
    for (const RiferimentoCodice &c : RiferimentiCodici())
        if (c.messaggio && !*c.prefisso) r.push_back(&c);
    return r;
}

bool Numerico(dao::FieldType t)
{
    return t != dao::FieldType::Text && t != dao::FieldType::Memo;
}

// A code of the owner's column that no installation holds: the `n`-th of the sweep.
dao::Value Codice(const dao::Database &db, const ProprietarioCodice &p, int n, int variante)
{
    for (const dao::FieldInfo &f : db.locate(QLatin1String(p.tabella)).fields(QLatin1String(p.tabella)))
        if (f.name.compare(QLatin1String(p.colonna), Qt::CaseInsensitive) == 0 && Numerico(f.type))
            return dao::Value(static_cast<long long>(900000 + n * 10 + variante));
    return dao::Value(QStringLiteral("Q%1%2").arg(n).arg(QChar(QLatin1Char('A' + variante))));
}

// An INSERT of a row of `tabella` with `colonna` = `valore`, every other required column filled
// with something plain and every other code column of a box left blank (a blank is never looked
// up). With `genitori`, inside the write's transaction, the parents the row is written under
// count as found first, as a screen's find makes them (the guard's other rule, not the one swept).
void Inserisci(const dao::Database &db, const QString &tabella, const QString &colonna,
               const dao::Value &valore, int n, bool genitori = false)
{
    QStringList nomi, segni;
    dao::Params valori;
    for (const dao::FieldInfo &f : db.locate(tabella).fields(tabella)) {
        const bool codice = f.name.compare(colonna, Qt::CaseInsensitive) == 0;
        const RiferimentoCodice *altro = RiferimentoDi(tabella + QLatin1Char('.') + f.name);
        const bool bianco = !codice && altro && altro->messaggio;
        if (!codice && !f.required && !bianco) continue;
        nomi << f.name;
        segni << QStringLiteral("?");
        if (codice)
            valori.push_back(valore);
        else if (bianco)
            valori.push_back(f.required ? (Numerico(f.type) ? dao::Value(0) : dao::Value(QString()))
                                        : dao::Value::null());
        else if (Numerico(f.type))
            valori.push_back(dao::Value(static_cast<long long>(800000 + n)));
        else
            valori.push_back(dao::Value(QStringLiteral("R%1").arg(n)));
    }
    if (genitori)
        for (const dao::Genitore &g : RegoleGuardiaLibro().genitori) {
            if (g.figlio.compare(tabella, Qt::CaseInsensitive) != 0) continue;
            for (qsizetype k = 0; k < nomi.size(); ++k)
                if (nomi[k].compare(g.colonnaFiglio, Qt::CaseInsensitive) == 0)
                    db.firstRow(QStringLiteral("SELECT dao_chiave_letta(?, ?, ?, 'ProvaCodici')"),
                                {dao::Value(g.tabella), dao::Value(g.colonna), valori[std::size_t(k)]});
        }
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(tabella, nomi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
               valori);
}

long long Righe(const dao::Database &db, const QString &tabella, const QString &colonna, const dao::Value &v)
{
    const auto r =
        db.firstRow(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tabella, colonna), {v});
    return r ? (*r)[0].toLong() : -1;
}

class CodiciDellaScritturaTest : public testdati::AmbienteDati
{
};

TEST_F(CodiciDellaScritturaTest, OgniColonnaDiCodiceELettaDallaScritturaNellaSuaTransazione)
{
    const std::vector<const RiferimentoCodice *> riferimenti = Riferimenti();
    ASSERT_GT(riferimenti.size(), 20u);
    // The other operator's steps, one per column: he deletes the code the write is about to store.
    std::vector<testsupport::AltroOperatore::Passo> passi;
    std::vector<dao::Value> tolti, tenuti, vecchi;
    for (std::size_t i = 0; i < riferimenti.size(); ++i) {
        const ProprietarioCodice &p = ProprietarioDi(riferimenti[i]->codice);
        tolti.push_back(Codice(fx->work(), p, int(i), 0));
        tenuti.push_back(Codice(fx->work(), p, int(i), 1));
        vecchi.push_back(Codice(fx->work(), p, int(i), 2));
        passi.push_back([tabella = QString::fromLatin1(p.tabella), colonna = QString::fromLatin1(p.colonna),
                         codice = tolti.back()](dao::Workspace &ws) {
            dao::Transaction t(ws);
            ws.dati().execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabella, colonna), {codice});
            t.commit();
        });
    }
    auto altro = testsupport::AltroOperatoreSu(*fx, std::move(passi));
    fx->riapri();
    const dao::Database db = fx->work();
    for (std::size_t i = 0; i < riferimenti.size(); ++i) {
        const RiferimentoCodice &r = *riferimenti[i];
        const ProprietarioCodice &p = ProprietarioDi(r.codice);
        const QString tabella = QString::fromLatin1(r.tabella), colonna = QString::fromLatin1(r.colonna);
        const QString proprietario = QString::fromLatin1(p.tabella), chiave = QString::fromLatin1(p.colonna);
        SCOPED_TRACE((tabella + QLatin1Char('.') + colonna).toStdString());
        Inserisci(db, proprietario, chiave, tolti[i], int(i) * 3);
        Inserisci(db, proprietario, chiave, tenuti[i], int(i) * 3 + 1);
        // A row stored by another program with a code its table never held.
        Inserisci(db, tabella, colonna, vecchi[i], int(i) * 3 + 2);

        // Found by the screen's check, deleted by the other operator, then written.
        ASSERT_TRUE(db.firstRow(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(proprietario, chiave),
                                {tolti[i]}));
        ASSERT_EQ(altro->esegui(int(i)), QString());
        try {
            dao::Transaction t(fx->workspace());
            Inserisci(db, tabella, colonna, tolti[i], 700000 + int(i), true);
            t.commit();
            ADD_FAILURE() << "a code deleted before the write was stored";
        } catch (const dao::Error &e) {
            EXPECT_EQ(e.number(), dao::err::CodiceInesistente);
            EXPECT_EQ(e.text(), QString::fromUtf8(r.messaggio));
        }
        EXPECT_EQ(Righe(db, tabella, colonna, tolti[i]), 0);

        // A code that is there is written.
        {
            dao::Transaction t(fx->workspace());
            Inserisci(db, tabella, colonna, tenuti[i], 710000 + int(i), true);
            EXPECT_NO_THROW(t.commit());
        }
        EXPECT_EQ(Righe(db, tabella, colonna, tenuti[i]), 1);

        // The row that held an unknown code: another of its columns changed, the code kept.
        {
            dao::Transaction t(fx->workspace());
            db.execute(QStringLiteral("UPDATE %1 SET %2 = %2 WHERE dao_riga_letta('%1', rowid) AND %2 = ?")
                           .arg(tabella, colonna),
                       {vecchi[i]});
            EXPECT_NO_THROW(t.commit());
        }
        EXPECT_EQ(Righe(db, tabella, colonna, vecchi[i]), 1);
        // ... and the same row given the deleted code is refused.
        try {
            dao::Transaction t(fx->workspace());
            for (const dao::Genitore &g : RegoleGuardiaLibro().genitori)
                if (g.figlio.compare(tabella, Qt::CaseInsensitive) == 0 &&
                    g.colonnaFiglio.compare(colonna, Qt::CaseInsensitive) == 0)
                    db.firstRow(QStringLiteral("SELECT dao_chiave_letta(?, ?, ?, 'ProvaCodici')"),
                                {dao::Value(g.tabella), dao::Value(g.colonna), tolti[i]});
            db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE dao_riga_letta('%1', rowid) AND %2 = ?")
                           .arg(tabella, colonna),
                       {tolti[i], vecchi[i]});
            t.commit();
            ADD_FAILURE() << "a code changed to one deleted was stored";
        } catch (const dao::Error &e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(r.messaggio));
        }
        EXPECT_EQ(Righe(db, tabella, colonna, vecchi[i]), 1);

        // Nothing left behind that names a client or mandate not there.
        for (const dao::Value &v : {tenuti[i], vecchi[i]})
            db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabella, colonna), {v});
        db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(proprietario, chiave), {tenuti[i]});
    }
}

} // namespace
