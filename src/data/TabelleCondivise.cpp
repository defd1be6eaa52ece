/*
 * Opens and closes the program's shared DAO recordsets, which live in global variables. Those that
 * nested screens use go through a Condiviso: apriLivello puts the current cursor on a stack and
 * chiudiLivello pops it back, so openers and closers must come in pairs. The others are replaced
 * by apriSemplice at each opening, or by ApriTabella when the table or mode changes. Except in the
 * silent Layout opener, attempts run inside ApriConRiprova, which turns a dao::Error into a Retry
 * or Cancel question and leaves its text and answer in gMessaggio and gRisposta.
 */
#include "data/TabelleCondivise.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/vb/Error.h"

#include <QRegularExpression>
#include <vector>

namespace nivaro
{

namespace
{

// One shared recordset with its flag and the cursors of the screens below the current one.
struct Condiviso {
    // rs and aperto refer to the globals themselves, so code that reads gRsClienti sees a change
    // of level at once. sotto keeps the outer cursors, the nearest caller last.
    dao::Recordset &rs;
    bool &aperto;
    std::vector<dao::Recordset> sotto;
    int riusi = 0; // Cointestatari: openers that found it open
};

// Each of these accessors builds its Condiviso at the first call and returns the same one
// afterwards, so the stack and the count last from an opener to its closer.
Condiviso &clienti()
{
    static Condiviso c{gRsClienti, gApertoClienti, {}};
    return c;
}
Condiviso &cointestatari()
{
    static Condiviso c{gRsCointestatari, gApertoCointestatari, {}};
    return c;
}
Condiviso &layout()
{
    static Condiviso c{gRsLayout, gApertoLayout, {}};
    return c;
}
Condiviso &mandati()
{
    static Condiviso c{gRsMandati, gApertoMandati, {}};
    return c;
}
Condiviso &movimenti()
{
    static Condiviso c{gRsMovimenti, gApertoMovimenti, {}};
    return c;
}
Condiviso &prodotti()
{
    static Condiviso c{gRsProdotti, gApertoProdotti, {}};
    return c;
}
Condiviso &squadre()
{
    static Condiviso c{gRsSquadre, gApertoSquadre, {}};
    return c;
}
Condiviso &sql()
{
    static Condiviso c{gRsSql, gApertoSql, {}};
    return c;
}

// With an empty indice no index is chosen. Both steps run inside the opener's attempt, so an error
// from setIndex counts as a failed opening too.
dao::Recordset apriTabellaIndice(const dao::Database &db, const QString &tabella, const QString &indice)
{
    dao::Recordset rs = db.openRecordset(tabella, dao::RecordsetType::Table);
    if (!indice.isEmpty()) rs.setIndex(indice);
    return rs;
}

// Opens a new level: the caller's cursor (if any) is kept aside until the matching closer. A
// failed open still takes a level, so that the closer the screen runs on unload gives the
// caller's cursor back.
void apriLivello(Condiviso &c, const QString &messaggio, const std::function<dao::Recordset()> &apri,
                 bool silenzioso = false)
{
    // The flag reads true while the attempt and its question are running; the outcome replaces it
    // at the end. The new cursor is opened into a local, so the caller's stays in place until the
    // answer is known.
    c.aperto = true;
    dao::Recordset nuovo;
    bool ok = false;
    if (silenzioso) {
        ok = !vb::ResumeNext([&] { nuovo = apri(); });
    } else {
        ok = ApriConRiprova(messaggio, [&] { nuovo = apri(); });
    }
    // A failed level below still counts: its empty slot must come back when this level closes.
    if (c.rs.isOpen() || !c.sotto.empty()) c.sotto.push_back(std::move(c.rs));
    // Example: with A open, a failed opening leaves A on the stack and rs empty; a third opening C
    // then pushes that empty slot. Closing C brings back the empty slot with the flag false, and
    // the next closer brings back A with the flag true.
    c.rs = ok ? std::move(nuovo) : dao::Recordset();
    c.aperto = ok;
}

// A recordset whose workspace has gone (after the databases were released) may refuse to close.
void chiudiSenzaErrori(dao::Recordset &rs)
{
    vb::ResumeNext([&] {
        if (rs.isOpen()) rs.close();
    });
}

void chiudiLivello(Condiviso &c)
{
    // After three openers of Cointestatari riusi is 2, so two closers only count down and the
    // third closes. For the other recordsets riusi stays 0.
    if (c.riusi > 0) {
        --c.riusi;
        return;
    }
    chiudiSenzaErrori(c.rs);
    c.rs = dao::Recordset();
    if (!c.sotto.empty()) {
        c.rs = std::move(c.sotto.back());
        c.sotto.pop_back();
    }
    // The flag follows the cursor given back, which may be the empty slot of a failed level.
    c.aperto = c.rs.isOpen();
}

void azzera(Condiviso &c)
{
    for (auto &r : c.sotto)
        chiudiSenzaErrori(r);
    c.sotto.clear();
    chiudiSenzaErrori(c.rs);
    c.rs = dao::Recordset();
    c.aperto = false;
    c.riusi = 0;
}

// The recordset without a closer: every opener replaces it (its user closes it).
void apriSemplice(dao::Recordset &rs, bool *aperto, const QString &messaggio,
                  const std::function<dao::Recordset()> &apri)
{
    if (aperto) *aperto = true;
    dao::Recordset nuovo;
    const bool ok = ApriConRiprova(messaggio, [&] { nuovo = apri(); });
    // The old recordset goes even when the new opening failed, so after a Cancel the variable is
    // empty instead of holding old rows under a false flag.
    chiudiSenzaErrori(rs);
    rs = ok ? std::move(nuovo) : dao::Recordset();
    if (aperto) *aperto = ok;
}

QString nomeTabellaAperta; // the table gRsTabella holds in mode 1

} // namespace

bool ApriConRiprova(const QString &messaggio, const std::function<void()> &apri)
{
    // Only dao::Error is caught; anything else reaches the caller. apri runs from its start at
    // each retry, so it must bear being repeated.
    for (;;) {
        try {
            apri();
            return true;
        } catch (const dao::Error &e) {
            gMessaggio =
                messaggio + QChar(10) + QString::number(e.number()) + QStringLiteral(": ") + e.text();
            gRisposta = static_cast<std::int16_t>(
                Risposta(gChiediApertura, {gMessaggio, vb::vbExclamation + vb::vbRetryCancel,
                                           QStringLiteral("ERRORE APERTURA TABELLA")}));
            if (gRisposta != vb::vbRetry) return false;
        }
    }
}

void ApriClienti()
{
    apriLivello(clienti(), QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'CLIENTI'"), [] {
        return apriTabellaIndice(gDbDati, QStringLiteral("Clienti"), QStringLiteral("primaria"));
    });
}

void ApriCointestatari()
{
    Condiviso &c = cointestatari();
    // A reuse is counted only over a cursor that is really open: after a failed opening the next
    // caller tries again.
    if (c.aperto && c.rs.isOpen()) {
        ++c.riusi;
        return;
    }
    apriLivello(c, QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'COINTESTATARI'"),
                [] { return apriTabellaIndice(gDbDati, QStringLiteral("Cointestatari"), QString()); });
}

void ApriColori()
{
    apriSemplice(gRsColori, &gApertoColori, QStringLiteral("ERRORE IN APERTURA TABELLA 'COLORI'"), [] {
        return apriTabellaIndice(gDbDati, QStringLiteral("Colori"), QStringLiteral("primaria"));
    });
}

void ApriColoriGrp()
{
    apriSemplice(
        gRsColoriGrp, &gApertoColoriGrp, QStringLiteral("ERRORE IN APERTURA TABELLA 'COLORIGRP'"),
        [] { return apriTabellaIndice(gDbDati, QStringLiteral("ColoriGrp"), QStringLiteral("primaria")); });
}

void ApriIndici()
{
    apriSemplice(gRsIndici, &gApertoIndici, QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'INDICI'"), [] {
        return apriTabellaIndice(gDbIndici, QStringLiteral("Indici"), QStringLiteral("primaria"));
    });
}

void ApriLayout()
{
    // The empty message is never shown, as the silent path asks nothing; a failure is seen only in
    // gApertoLayout being false.
    apriLivello(
        layout(), QString(),
        [] { return apriTabellaIndice(gDbDati, QStringLiteral("Layout"), QStringLiteral("primaria")); },
        true);
}

void ApriMandati()
{
    apriLivello(mandati(), QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'MANDATI'"), [] {
        return apriTabellaIndice(gDbDati, QStringLiteral("Mandati"), QStringLiteral("primaria"));
    });
}

void ApriMovimenti()
{
    apriLivello(movimenti(), QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'MOVIMENTI'"), [] {
        // The check throws a dao::Error, so a bad name ends in the same Retry or Cancel question;
        // gTabMovimenti is read again at each retry.
        ControllaNomeTabella(gTabMovimenti);
        return apriTabellaIndice(gDbDati, gTabMovimenti, QString());
    });
}

void ApriProdotti()
{
    apriLivello(prodotti(), QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'PRODOTTI'"),
                [] { return apriTabellaIndice(gDbDati, QStringLiteral("TabProdotti"), QString()); });
}

void ApriRecordsetSql()
{
    apriLivello(sql(), QStringLiteral("ERRORE IN APERTURA RECORDSET"),
                [] { return gDbWork.openRecordset(gSql, dao::RecordsetType::Snapshot); });
}

void ApriSquadre()
{
    apriLivello(squadre(), QStringLiteral("ERRORE IN APERTURA TABELLA 'SQUADRE'"), [] {
        return apriTabellaIndice(gDbDati, QStringLiteral("Squadre"), QStringLiteral("primaria"));
    });
}

void ApriTabella(int modo)
{
    // A table asked for by another name is a different recordset, even in the same mode.
    const bool stessaTabella = modo != 1 || nomeTabellaAperta.compare(gNomeTabella, Qt::CaseInsensitive) == 0;
    // A repeated request keeps the recordset as it stands. In mode 2 the text of gSql is not
    // compared, so a new query needs ChiudiTabella first.
    if (gModoTabella == modo && stessaTabella) return;
    if (gModoTabella >= 1 && gModoTabella <= 98) ChiudiTabella();
    // ChiudiTabella puts the mode back to 0, so the new one must be stored after it.
    gModoTabella = static_cast<std::uint8_t>(modo);
    const bool ok = ApriConRiprova(QStringLiteral("ERRORE IN APERTURA TABELLA ") + gNomeTabella, [&] {
        gModoTabella = static_cast<std::uint8_t>(modo);
        if (modo == 1) {
            ControllaNomeTabella(gNomeTabella);
            gRsTabella = gDbDati.openRecordset(gNomeTabella, dao::RecordsetType::Table);
            nomeTabellaAperta = gNomeTabella;
        } else if (modo == 2) {
            gRsTabella = gDbDati.openRecordset(gSql, dao::RecordsetType::Snapshot);
            nomeTabellaAperta.clear();
        }
    });
    if (!ok) {
        // Mode 0 lets the next call try again instead of taking the early return above.
        gModoTabella = 0;
        gRsTabella = dao::Recordset();
    }
}

bool ApriTabAzioni()
{
    bool aperto = false;
    apriSemplice(gRsTabAzioni, &aperto, QStringLiteral("ERRORE IN APERTURA TABELLA AZIONI"), [] {
        return apriTabellaIndice(gDbVisite, QStringLiteral("TabAzioni"), QStringLiteral("primaria"));
    });
    return aperto;
}

void ApriScratch(const QString &tabella, const QString &etichetta)
{
    apriSemplice(gRsScratch, &gApertoScratch, QStringLiteral("ERRORE IN APERTURA ARCHIVIO ") + etichetta,
                 [&] {
                     ControllaNomeTabella(tabella);
                     return apriTabellaIndice(gDbDati, tabella, QString());
                 });
}

void ChiudiClienti()
{
    chiudiLivello(clienti());
}
void ChiudiCointestatari()
{
    chiudiLivello(cointestatari());
}
void ChiudiLayout()
{
    chiudiLivello(layout());
}
void ChiudiMandati()
{
    chiudiLivello(mandati());
}
void ChiudiMovimenti()
{
    chiudiLivello(movimenti());
}
void ChiudiProdotti()
{
    chiudiLivello(prodotti());
}
void ChiudiRecordsetSql()
{
    chiudiLivello(sql());
}
void ChiudiSquadre()
{
    chiudiLivello(squadre());
}

void ChiudiTabella()
{
    if (gModoTabella != 0) chiudiSenzaErrori(gRsTabella);
    gRsTabella = dao::Recordset();
    nomeTabellaAperta.clear();
    gModoTabella = 0;
}

void ChiudiTabelleCondivise()
{
    // The stacked levels go too, so a closer that runs afterwards finds nothing to give back.
    for (Condiviso *c :
         {&clienti(), &cointestatari(), &layout(), &mandati(), &movimenti(), &prodotti(), &squadre(), &sql()})
        azzera(*c);
    ChiudiTabella();
    for (auto [rs, flag] :
         {std::pair{&gRsColori, &gApertoColori}, std::pair{&gRsColoriGrp, &gApertoColoriGrp},
          std::pair{&gRsIndici, &gApertoIndici}, std::pair{&gRsScratch, &gApertoScratch},
          std::pair{&gRsTabAzioni, static_cast<bool *>(nullptr)}}) {
        chiudiSenzaErrori(*rs);
        *rs = dao::Recordset();
        if (flag) *flag = false;
    }
}

void ControllaNomeTabella(const QString &nome)
{
    // An empty name, a leading digit or a blank inside is refused: "Tab_2" passes, "2Tab" and "Tab
    // 2" throw.
    static const QRegularExpression identificatore(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identificatore.match(nome).hasMatch())
        throw dao::Error(dao::err::InvalidArgument,
                         QStringLiteral("Nome di tabella non valido: '%1'").arg(nome));
}

} // namespace nivaro
