#include "mandates/engine/ComandiMandato.h"

#include "common/DaAltri.h"
#include "data/CancellaMandati.h"
#include "data/CodiciDigitati.h"
#include "data/LettoriCampi.h"
#include "data/RicercheBrevi.h"
#include "data/TabelleMovimento.h"
#include "mandates/engine/Cedole.h"
#include "mandates/engine/ControlliMandato.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Format.h"
#include "products/engine/ScritturaProdotti.h"

#include <optional>

namespace nivaro
{

namespace
{

QString NomeEseguibile()
{
    return shell::programName().toUpper();
}

QString TitoloCancellazione()
{
    return NomeEseguibile() + QStringLiteral(" -CANCELLAZIONE");
}

void Segnala(const Chiedi &chiedi, const QString &testo, int pulsanti = vb::vbOKOnly)
{
    Risposta(chiedi, Avviso{testo, pulsanti, QString()});
}

void SegnalaErroreScrittura(const Chiedi &chiedi, const QString &dettaglio)
{
    Risposta(chiedi,
             Avviso{QStringLiteral("Errore in scrittura: operazione impossibile") + QChar(10) + dettaglio,
                    vb::vbOKOnly + vb::vbCritical, NomeEseguibile() + QStringLiteral(" -ERRORE N. 0")});
}

QString TestoErrore(const vb::Error &e)
{
    return QString::number(e.number()) + QStringLiteral(": ") + e.text();
}

// A deletion met by a save (another operator's, or the user's own through another screen when
// `proprio`): nothing was written.
void SegnalaCancellato(const Chiedi &chiedi, const QString &cosa, bool proprio)
{
    Risposta(chiedi, Avviso{cosa + QStringLiteral(" E' STATO CANCELLATO") + DaUnAltroUtente(proprio) +
                                QChar(10) + QStringLiteral("MODIFICHE NON SALVATE"),
                            vb::vbOKOnly + vb::vbCritical, NomeEseguibile() + QStringLiteral(" -ERRORE")});
}

// A change met by a save (or a row, where the screen read none), another operator's or the user's
// own (`proprio`): written over only when the user says so.
bool ConfermaSovrascrittura(const Chiedi &chiedi, const QString &cosa, bool inserito, bool proprio)
{
    return Risposta(chiedi,
                    Avviso{cosa +
                               (inserito ? QStringLiteral(" E' STATO INSERITO NEL FRATTEMPO") +
                                               DaUnAltroUtente(proprio)
                                         : QStringLiteral(" E' STATO MODIFICATO") + DaUnAltroUtente(proprio) +
                                               QStringLiteral(" DOPO LA LETTURA")) +
                               QChar(10) + QStringLiteral("SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"),
                           vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2,
                           NomeEseguibile() + QStringLiteral(" -ATTENZIONE")}) == vb::vbYes;
}

bool Domanda(const Chiedi &chiedi, const QString &testo)
{
    // Anything that loses data defaults to No.
    return Risposta(chiedi, Avviso{testo, vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2,
                                   TitoloCancellazione()}) == vb::vbYes;
}

// CoIntestato from box 2: its number when it is one, else 0 (no linked holder).
long long CodiceMarriage(const ModuloMandato &m)
{
    const QString t = m.txt(2).trimmed();
    return vb::IsNumeric(t) ? static_cast<long long>(vb::CLng(vb::Variant(t))) : 0;
}

// The holder row the confirmation writes, compared in its transaction with the one the screen
// loaded. A form built by its caller, not loaded, was shown none: a row met now was put there
// meanwhile, and the save asks before writing over it.
RecordLetto::Controllo ControllaIntestatario(const ModuloMandato &m, const ContestoComandi &c,
                                             const QString &mandato)
{
    if (m.intestatarioLetto.letto()) return m.intestatarioLetto.controlla(c.dati);
    return RecordLetto::mancante(QStringLiteral("Cointestatari"),
                                 {QStringLiteral("CoMandato"), QStringLiteral("CoCliente")},
                                 {mandato, dao::Value(static_cast<long long>(c.cliente))})
        .controlla(c.dati);
}

// Unlinking was chosen by the holders the screen loaded, or, on a form built by its caller, by their
// number it was given (two or more, or the button deletes): this client's row is read again only
// while the mandate still has that many, so that with another holder gone meanwhile the mandate is
// not left held by nobody. `proprio`: the holders loaded were changed only by the user himself,
// through another screen. A form built by its caller read no row: there is no identity to compare
// (nor to tell whose change it was: false), and nothing is written under the row found.
bool IntestatariComeMostrati(const ModuloMandato &m, const ContestoComandi &c, const QString &mandato,
                             bool &proprio)
{
    proprio = false;
    if (m.intestatariLetti.letto()) {
        const RecordLetto::Controllo k = m.intestatariLetti.controlla(c.dati);
        proprio = k.proprio;
        return k.stato == RecordLetto::Stato::Invariato;
    }
    return RigaComeMostrata(c.dati, QStringLiteral("Cointestatari"),
                            {QStringLiteral("CoMandato"), QStringLiteral("CoCliente")},
                            {mandato, dao::Value(static_cast<long long>(c.cliente))},
                            {QStringLiteral("(SELECT COUNT(*) FROM Cointestatari AS tutti WHERE "
                                            "tutti.CoMandato = Cointestatari.CoMandato)")},
                            {dao::Value(static_cast<long long>(c.cointestatari))});
}

QString NomeIntestatario(const ContestoComandi &c, const QString &mandato)
{
    return QStringLiteral("IL COINTESTATARIO ") + QString::number(c.cliente) +
           QStringLiteral(" DEL MANDATO ") + mandato;
}

void ScriviIntestatario(const ModuloMandato &m, const ContestoComandi &c)
{
    const QString mandato = m.mandato.trimmed();
    const dao::Value cliente(static_cast<long long>(c.cliente));
    const dao::Value marriage(CodiceMarriage(m));
    const bool esiste =
        c.dati
            .firstRow(QStringLiteral("SELECT 1 FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ?"),
                      {mandato, cliente})
            .has_value();
    if (esiste)
        c.dati.execute(QStringLiteral("UPDATE Cointestatari SET CoIntestato = ?, CoChiuso = ' ' "
                                      "WHERE CoMandato = ? AND CoCliente = ?"),
                       {marriage, mandato, cliente});
    else
        c.dati.execute(
            QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) "
                           "VALUES (?, ?, ?, ' ')"),
            {mandato, cliente, marriage});
}

bool AltriMandatiDelProdotto(const dao::Database &dati, const QString &prodotto, const QString &mandato)
{
    return dati
        .firstRow(QStringLiteral("SELECT 1 FROM Mandati WHERE ManProdotto = ? AND ManMandato <> ? LIMIT 1"),
                  {prodotto, mandato})
        .has_value();
}

EsitoComando Resta(EsitoComando::Fuoco fuoco = EsitoComando::Fuoco::Nessuno)
{
    EsitoComando e;
    e.fuoco = fuoco;
    return e;
}

EsitoComando Chiudi()
{
    EsitoComando e;
    e.chiudi = true;
    e.modificato = true;
    return e;
}

EsitoComando Disabbina(const ModuloMandato &m, const ContestoComandi &c)
{
    const QString mandato = m.mandato.trimmed();
    const QString domanda = QStringLiteral("CONFERMI IL DISABBINAMENTO DEL COINTESTATARIO ") +
                            QString::number(c.cliente) + QChar(10) + QStringLiteral("DEL MANDATO '") +
                            mandato + QLatin1Char('\'');
    if (!Domanda(c.chiedi, domanda)) return Resta();
    bool cambiati = false, proprio = false;
    try {
        dao::Transaction t(c.dati);
        cambiati = !IntestatariComeMostrati(m, c, mandato, proprio);
        if (!cambiati) {
            c.dati.execute(QStringLiteral("DELETE FROM Cointestatari WHERE CoMandato = ? AND CoCliente = ?"),
                           {mandato, dao::Value(static_cast<long long>(c.cliente))});
            t.commit();
        }
    } catch (const vb::Error &e) {
        SegnalaErroreScrittura(c.chiedi, TestoErrore(e));
        return Resta();
    }
    if (cambiati)
        Risposta(c.chiedi,
                 Avviso{QStringLiteral("I COINTESTATARI DEL MANDATO ") + mandato +
                            QStringLiteral(" SONO STATI MODIFICATI") + DaUnAltroUtente(proprio) +
                            QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                            QStringLiteral("MODIFICHE NON SALVATE"),
                        vb::vbOKOnly + vb::vbExclamation, NomeEseguibile() + QStringLiteral(" -ERRORE")});
    return Chiudi();
}

// What the deletion of a mandate removes, as the question about it was asked: compared in the
// deletion's transaction, so that nothing added or changed meanwhile goes unseen.
std::vector<RecordLetto> LettiPerCancellazione(const dao::Database &dati, const QString &mandato)
{
    std::vector<RecordLetto> letti;
    const auto leggi = [&](const QString &tabella, const char *colonna) {
        letti.push_back(RecordLetto::leggi(dati, tabella, {QLatin1String(colonna)}, {mandato}));
    };
    leggi(QStringLiteral("Mandati"), "ManMandato"); // first: its deletion is told apart
    for (const QString &tabella : TabelleMovimenti())
        leggi(tabella, "MovMandato");
    leggi(QStringLiteral("Cointestatari"), "CoMandato");
    leggi(QStringLiteral("MandatiPac"), "PacMandato");
    leggi(QStringLiteral("Cedole"), "CeMandato");
    return letti;
}

} // namespace

EsitoComando::Fuoco ControllaPeriodo(const ModuloMandato &m, const Chiedi &chiedi)
{
    const int unita = m.periodo.indice;
    const double quanti = NumeroCasella(m.txt(9));
    if (unita >= 1 && unita <= 3 && quanti == 0) {
        Segnala(chiedi, QStringLiteral("Indicare quanti ") + m.periodo.testoSelezionato());
        return EsitoComando::Fuoco::Periodo;
    }
    if (unita <= 0 && quanti > 0) {
        Segnala(chiedi, QStringLiteral("Indicare il tipo periodo"));
        return EsitoComando::Fuoco::UnitaPeriodo;
    }
    return EsitoComando::Fuoco::Nessuno;
}

QString DomandaCancellazione(const dao::Database &dati, const QString &tabMovimenti, const QString &mandato)
{
    QString domanda = QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MANDATO  ") + mandato;
    const ContoMandati conto = ContaMandati(dati, SceltaMandati::mandato(mandato));
    const long long altri =
        conto.movimentiTotali() - conto.movimentiDi(TabellaMovimentiAmmessa(tabMovimenti));
    if (conto.movimentiTotali() > 0) domanda += QStringLiteral(" E DEI SUOI MOVIMENTI?");
    // The deletion empties every company's table: the user is told of the rows he cannot see.
    if (altri > 0) domanda += QChar(10) + QStringLiteral("(DI CUI %1 DELL'ALTRA DITTA)").arg(altri);
    return domanda;
}

EsitoComando ConfermaMandato(ModuloMandato &m, const ContestoComandi &c)
{
    const long long tipo = m.tipoMand.datoSelezionato();
    EsitoComando::Fuoco periodo = EsitoComando::Fuoco::Nessuno;
    if (tipo != kTipoContoCorrente) periodo = ControllaPeriodo(m, c.chiedi);

    if (tipo == kTipoPensione && c.rischio != QLatin1String("8")) {
        Segnala(c.chiedi, QStringLiteral("PENSIONE, MA IL PRODOTTO NON HA '8' COME BUONICATTIVI"));
        return Resta(periodo);
    }
    if (tipo != kTipoPensione && c.rischio == QLatin1String("8")) {
        Segnala(c.chiedi, QStringLiteral("NON PENSIONE, MA IL PRODOTTO HA '8' COME BUONICATTIVI"));
        return Resta(periodo);
    }
    if (periodo != EsitoComando::Fuoco::Nessuno || c.erroreInSospeso) return Resta(periodo);
    // A number pasted and left for the button with the mouse had no check: none is saved out of range.
    // A date left for the button unchecked is said, never stored as no date: that would erase one.
    for (const int errore : {PrimoNumeroErrato(m), PrimaDataErrata(m)})
        if (errore) {
            EsitoComando e = Resta(EsitoComando::Fuoco::Casella);
            e.casella = errore;
            return e;
        }

    const QString mandato = m.mandato.trimmed();
    QString erroreCedole;
    for (;;) {
        // What the save met instead of the records the screen loaded; checked under the write lock.
        enum class Ostacolo {
            Nessuno,
            Codice,
            Cliente,
            Mandato,
            Intestatario,
            Collegato,
            Cambiato,
            IntestatarioCambiato
        } ostacolo = Ostacolo::Nessuno;
        RecordLetto::Controllo riga, piano, intestatario;
        // The deletion or change met is the user's own, through another screen.
        bool proprio = false;
        std::optional<CodiceAssente> assente;
        try {
            dao::Transaction t(c.dati);
            // A client code the screen never found there is refused as its box refuses it; one it
            // showed and is gone now was deleted, and is told so below.
            const long long marriage = CodiceMarriage(m);
            assente = CodiceMancante(
                c.dati, {{"Cointestatari.CoCliente",
                          c.cliente > 0 ? dao::Value(static_cast<long long>(c.cliente)) : dao::Value(),
                          dao::Value::null(), c.identitaCliente},
                         {"Cointestatari.CoIntestato", marriage > 0 ? dao::Value(marriage) : dao::Value(),
                          dao::Value::null(), marriage == m.marriageMostrato ? m.identitaMarriage : 0}});
            if (assente && assente->cancellato) assente.reset();
            // The client the holder row is written under, his row as the screen loaded it: a row is
            // never added nor kept for a client another operator deleted, nor for the one he gave
            // the code to since.
            if (assente) {
                ostacolo = Ostacolo::Codice;
            } else if (c.cliente > 0 &&
                       !RigaEsiste(c.dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"),
                                   dao::Value(static_cast<long long>(c.cliente)), c.identitaCliente)) {
                ostacolo = Ostacolo::Cliente;
                proprio = dao::rigaPropria(c.dati, QStringLiteral("Clienti"), c.identitaCliente);
            } else if (CodiceMarriage(m) > 0 &&
                       (CodiceMarriage(m) != m.marriageMostrato ||
                        !RigaEsiste(c.dati, QStringLiteral("Clienti"), QStringLiteral("CliCodice"),
                                    dao::Value(CodiceMarriage(m)), m.identitaMarriage))) {
                // Nor does the holder row name, as its linked holder, a client deleted meanwhile:
                // the one box 2 showed, not another given his code since.
                ostacolo = Ostacolo::Collegato;
                proprio = CodiceMarriage(m) == m.marriageMostrato &&
                          dao::rigaPropria(c.dati, QStringLiteral("Clienti"), m.identitaMarriage);
            } else {
                riga = m.letto.controlla(c.dati);
                piano = m.pianoLetto.controlla(c.dati);
                // The holder row the save writes: one another operator removed is not brought back.
                intestatario = ControllaIntestatario(m, c, mandato);
                if (riga.stato == RecordLetto::Stato::Cancellato)
                    ostacolo = Ostacolo::Mandato;
                else if (intestatario.stato == RecordLetto::Stato::Cancellato)
                    ostacolo = Ostacolo::Intestatario;
                else if (riga.stato != RecordLetto::Stato::Invariato ||
                         piano.stato != RecordLetto::Stato::Invariato)
                    ostacolo = Ostacolo::Cambiato;
                else if (intestatario.stato != RecordLetto::Stato::Invariato)
                    ostacolo = Ostacolo::IntestatarioCambiato;
                const auto spiegato = [](const RecordLetto::Controllo &k) {
                    return k.stato == RecordLetto::Stato::Invariato || k.proprio;
                };
                proprio = ostacolo == Ostacolo::Mandato        ? riga.proprio
                          : ostacolo == Ostacolo::Intestatario ? intestatario.proprio
                          : ostacolo == Ostacolo::Cambiato     ? spiegato(riga) && spiegato(piano)
                                                               : intestatario.proprio;
            }
            if (ostacolo == Ostacolo::Nessuno) {
                // The mandate first: the holder row hangs on it.
                const EsitoSalvaMandato salvato = SalvaMandato(m, c.dati);
                if (salvato.stato == EsitoSalvaMandato::Stato::TipoMancante) {
                    t.rollback();
                    Segnala(c.chiedi, salvato.messaggio, vb::vbOKOnly + vb::vbExclamation);
                    return Resta(EsitoComando::Fuoco::TipoMandato);
                }
                if (salvato.stato == EsitoSalvaMandato::Stato::ProdottoMancante) {
                    t.rollback();
                    Segnala(c.chiedi, salvato.messaggio, vb::vbOKOnly + vb::vbCritical);
                    EsitoComando e = Resta(EsitoComando::Fuoco::Casella);
                    e.casella = 1;
                    return e;
                }
                if (salvato.stato == EsitoSalvaMandato::Stato::PrelievoMancante) {
                    t.rollback();
                    Segnala(c.chiedi, salvato.messaggio, vb::vbOKOnly + vb::vbExclamation);
                    return Resta(EsitoComando::Fuoco::Conferma);
                }
                if (salvato.stato == EsitoSalvaMandato::Stato::Errore) {
                    t.rollback();
                    SegnalaErroreScrittura(c.chiedi, salvato.messaggio);
                    return Resta(EsitoComando::Fuoco::Conferma);
                }
                ScriviIntestatario(m, c);
                // The schedule of a mandate that has none, in the save's transaction: the mandate
                // is never stored with its coupon data and without its coupons. A schedule that
                // cannot be written (its own savepoint gone) is told once the files are free.
                try {
                    if (DatiCedoleCompleti(m) && CalcolaContaCedole(c.dati, mandato) == 0)
                        GeneraCedole(m, c.dati, 0, salvato.identita);
                } catch (const vb::Error &e) {
                    erroreCedole = TestoErrore(e);
                }
                t.commit();
                break;
            }
        } catch (const vb::Error &e) {
            SegnalaErroreScrittura(c.chiedi, TestoErrore(e));
            return Resta(EsitoComando::Fuoco::Conferma);
        }
        // The transaction is over: no box is shown while the files are locked.
        switch (ostacolo) {
        case Ostacolo::Codice: {
            if (assente->posizione == 0) {
                Segnala(c.chiedi, assente->messaggio, vb::vbOKOnly + vb::vbCritical);
                return Resta(EsitoComando::Fuoco::Conferma);
            }
            // The linked holder's box says it, once, as its own check does, and takes the focus.
            EsitoComando e = Resta(EsitoComando::Fuoco::Casella);
            e.casella = 2;
            return e;
        }
        case Ostacolo::Cliente:
            SegnalaCancellato(c.chiedi, QStringLiteral("IL CLIENTE ") + QString::number(c.cliente), proprio);
            return Chiudi();
        case Ostacolo::Mandato:
            SegnalaCancellato(c.chiedi, QStringLiteral("IL MANDATO ") + mandato, proprio);
            return Chiudi();
        case Ostacolo::Intestatario:
            SegnalaCancellato(c.chiedi, NomeIntestatario(c, mandato), proprio);
            return Chiudi();
        case Ostacolo::Collegato: {
            SegnalaCancellato(c.chiedi, QStringLiteral("IL CLIENTE ") + QString::number(CodiceMarriage(m)),
                              proprio);
            return Resta(EsitoComando::Fuoco::Marriage);
        }
        case Ostacolo::IntestatarioCambiato:
            if (!ConfermaSovrascrittura(c.chiedi, NomeIntestatario(c, mandato),
                                        !m.intestatarioLetto.trovato() && intestatario.attuale.trovato(),
                                        proprio))
                return Resta(EsitoComando::Fuoco::Conferma);
            m.intestatarioLetto = intestatario.attuale;
            continue;
        case Ostacolo::Cambiato:
            if (!ConfermaSovrascrittura(c.chiedi, QStringLiteral("IL MANDATO ") + mandato,
                                        !m.letto.trovato() && riga.attuale.trovato(), proprio))
                return Resta(EsitoComando::Fuoco::Conferma);
            // Written over against the records just met.
            m.letto = riga.attuale;
            m.pianoLetto = piano.attuale;
            continue;
        case Ostacolo::Nessuno:
            break;
        }
    }

    // The mandate is saved: a schedule that could not be written is told, and the screen closes.
    if (!erroreCedole.isEmpty())
        Segnala(c.chiedi, QStringLiteral("ERRORE NELLA CREAZIONE DELLE CEDOLE") + QChar(10) + erroreCedole,
                vb::vbOKOnly + vb::vbCritical);
    return Chiudi();
}

EsitoComando EliminaMandato(const ModuloMandato &m, const ContestoComandi &c)
{
    if (c.cointestatari >= 2) return Disabbina(m, c);

    const QString mandato = m.mandato.trimmed();
    QString prodotto;
    bool ancheProdotto = false;
    std::vector<RecordLetto> letti;
    try {
        letti = LettiPerCancellazione(c.dati, mandato);
        if (!Domanda(c.chiedi, DomandaCancellazione(c.dati, c.tabMovimenti, mandato))) {
            EsitoComando no = Chiudi();
            no.rinuncia = true;
            return no;
        }
        const auto riga = c.dati.firstRow(
            QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = ?"), {mandato});
        if (riga) prodotto = campi::testo((*riga)[0]).trimmed();
        // A product that other mandates still name is not offered: they would lose it. Both questions
        // come first: no box is shown while the deletion holds the files.
        ancheProdotto =
            !prodotto.isEmpty() && !AltriMandatiDelProdotto(c.dati, prodotto, mandato) &&
            Domanda(c.chiedi, QStringLiteral("CONFERMI ANCHE LA CANCELLAZIONE DEL PRODOTTO  ") + prodotto);
    } catch (const vb::Error &e) {
        SegnalaErroreScrittura(c.chiedi, TestoErrore(e));
        return Resta();
    }

    bool prodottoUsato = false;
    enum class Ostacolo { Nessuno, Cancellato, Cambiato } ostacolo = Ostacolo::Nessuno;
    // Every difference met is the user's own, through another screen.
    bool proprio = true;
    try {
        // The mandate and its product go together or not at all.
        dao::Transaction t(c.dati);
        // Deleting was chosen by the holders the screen loaded (one or none), and the question
        // counted the rows as they were then: a holder, a movement or anything else another
        // operator gave the mandate since stops it.
        if (const RecordLetto::Controllo k = m.intestatariLetti.controlla(c.dati);
            k.stato != RecordLetto::Stato::Invariato) {
            ostacolo = Ostacolo::Cambiato;
            proprio = k.proprio;
        }
        for (std::size_t i = 0; i < letti.size() && ostacolo == Ostacolo::Nessuno; ++i) {
            const RecordLetto::Controllo k = letti[i].controlla(c.dati);
            if (i == 0 && k.stato == RecordLetto::Stato::Cancellato)
                ostacolo = Ostacolo::Cancellato;
            else if (k.stato != RecordLetto::Stato::Invariato)
                ostacolo = Ostacolo::Cambiato;
            proprio = k.proprio;
        }
        if (ostacolo == Ostacolo::Nessuno) {
            CancellaMandati(c.dati, SceltaMandati::mandato(mandato));
            if (ancheProdotto) {
                // A mandate another operator gave the product meanwhile keeps it.
                prodottoUsato = AltriMandatiDelProdotto(c.dati, prodotto, mandato);
                if (!prodottoUsato) {
                    dao::Recordset indici =
                        c.indici.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
                    indici.setIndex(QStringLiteral("primaria"));
                    CancellaProdotto(c.dati, indici, prodotto);
                    indici.close();
                }
            }
            t.commit();
        }
    } catch (const vb::Error &e) {
        SegnalaErroreScrittura(c.chiedi, TestoErrore(e));
        return Resta();
    }
    // The transaction is over: no box is shown while the files are locked.
    if (ostacolo == Ostacolo::Cancellato) {
        // Read at the click, with only the questions since: nobody but another operator deleted it.
        SegnalaCancellato(c.chiedi, QStringLiteral("IL MANDATO ") + mandato, false);
        return Chiudi();
    }
    if (ostacolo == Ostacolo::Cambiato) {
        Risposta(c.chiedi,
                 Avviso{QStringLiteral("IL MANDATO ") + mandato + QStringLiteral(" E' STATO MODIFICATO") +
                            DaUnAltroUtente(proprio) + QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                            QStringLiteral("NON CANCELLATO"),
                        vb::vbOKOnly + vb::vbExclamation, NomeEseguibile() + QStringLiteral(" -ERRORE")});
        return Chiudi();
    }
    if (prodottoUsato)
        Segnala(
            c.chiedi,
            QStringLiteral("IL PRODOTTO ") + prodotto +
                QStringLiteral(" E' STATO ASSEGNATO NEL FRATTEMPO A UN ALTRO MANDATO: NON VIENE CANCELLATO"),
            vb::vbOKOnly + vb::vbExclamation);
    return Chiudi();
}

EsitoComando EliminaMarriage(ModuloMandato &m, const ContestoComandi &c)
{
    const QString codice = m.txt(2), nome = m.txt(3);
    m.txt(2).clear();
    m.txt(3).clear();
    const EsitoComando e = ConfermaMandato(m, c);
    if (e.chiudi) return e;
    // A confirmation that stopped has written nothing: the boxes show the stored link again, and
    // the screen closes all the same, the caller reloading its list.
    m.txt(2) = codice;
    m.txt(3) = nome;
    return Chiudi();
}

} // namespace nivaro
