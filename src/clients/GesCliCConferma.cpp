// The client record's box checks, its save, its print and what follows them when the client
// search opened the screen.
#include "clients/ChkCli.h"
#include "clients/CkDelCli.h"
#include "clients/EleCli.h"
#include "clients/GesCliC.h"
#include "clients/engine/CancellaCliente.h"
#include "common/DaAltri.h"
#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/CodiciTabelle.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "data/RigaCliente.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/grid/TextGrid.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "reports/RoutineStampa.h"
#include "ui/CampoTesto.h"
#include "ui/FileCliente.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nivaro
{

using clienti::StatoCliente;

clienti::ServiziControllo GesCliC::serviziControllo()
{
    clienti::ServiziControllo s;
    // The stored client the record holds is no duplicate of himself; a new client's code shown is
    // not his yet: another copy may have stored someone under it meanwhile.
    const std::int32_t tenuto = nonMemorizzato() ? 0 : gCodCliente;
    s.duplicati = [this, tenuto](const QString &testo) {
        EleCli elenco(this);
        const int altri = CercaPartitaIva(testo, tenuto, elenco);
        if (altri > 0) {
            // The list only shows who holds the value: a line chosen there reads no client.
            const std::int32_t codice = gCodCliente;
            const std::int16_t parametro = gParametro;
            gParametro = 1;
            gInRicerca = true;
            forms::ShowModal(elenco);
            gInRicerca = false;
            gParametro = parametro;
            gCodCliente = codice;
        }
        return altri;
    };
    s.omonimi = [this, tenuto](const QString &nome) {
        const clienti::Omonimi o = clienti::CercaOmonimi(gDbDati, nome, tenuto);
        gMessaggio = o.messaggio;
        // What the save finds again: a namesake stored after this answer is asked about there.
        m_omonimiVisti = clienti::OmonimiVisti{vb::Trim(nome), o.codici};
        if (o.codice <= 0) return true;
        const bool si = chiediOmonimi(gMessaggio);
        if (!si) m_omonimiVisti.reset();
        return si;
    };
    s.codice = [this](const QString &tabella, const QString &codice) -> std::optional<QString> {
        const std::optional<CodiceTabella> c = CalcolaCodice(gDbDati, tabella, codice);
        if (c) return c->descrizione;
        // A code the client's row held when read is his: deleted since in the code-table editor, it
        // refuses none of the user's other changes.
        if (clienti::CodiceTenutoDallaRiga(gDbDati, m_rigaLetta, tabella, codice)) return codice;
        return std::nullopt;
    };
    s.oggi = static_cast<std::int32_t>(Oggi().day());
    return s;
}

void GesCliC::lasciaCasella(int casella)
{
    if (m_listaAperta || gInRicerca || gParametro >= 1) return;
    // Back in the box before the check came round (from its own pick list): it was not left.
    if (Txt[std::size_t(casella)]->hasFocus()) return;
    // Left as the stored row filled it: another program's value, untouched, is not the user's to
    // answer for.
    if (m_schedaLetta && !clienti::CasellaCambiata(casella, scheda(), &*m_schedaLetta)) return;
    int errore = 0;
    QString descrizione;
    bool duplicato = false;
    clienti::ServiziControllo servizi = serviziControllo();
    servizi.duplicati = [altri = servizi.duplicati, &duplicato](const QString &testo) {
        const int n = altri(testo);
        duplicato = n > 0;
        return n;
    };
    try {
        errore = clienti::ControllaCampo(casella, scheda(), servizi, &descrizione);
    } catch (const vb::Error &e) {
        forms::MsgBox(QStringLiteral("ERRORE NELLA TABELLA CLIENTI") + QChar(10) + e.text(),
                      forms::vbCritical, titoloErrore(casella));
        return;
    }
    if (casella >= 29 && casella <= 32) scriviDescrizione(casella - 29, descrizione);
    // A refused tax code, VAT number or name goes back to what the box held, or to the stored value.
    const bool rimetti = duplicato || errore == clienti::kErroreOmonimo;
    if (rimetti) {
        QString testo = CampoTesto::di(Txt[std::size_t(casella)])->valorePrecedente();
        if (m_stato == StatoCliente::Esistente)
            testo = casella == 1 ? gCliCodiceFiscale.text()
                                 : (casella == 2 ? gCliPartitaIva.text() : gCliRagsoc.text());
        scriviBloccato(casella, testo);
    }
    if (errore > 0) SegnalaErrore(errore);
}

void GesCliC::SegnalaErrore(int errore)
{
    ++m_erroriSegnalati;
    gParametro = static_cast<std::int16_t>(errore);
    QLineEdit *box = Txt[std::size_t(clienti::CasellaErrore(errore))];
    if (errore != clienti::kErroreOmonimo) {
        erroreCampo(errore, clienti::MessaggioErrore(errore), box);
    } else {
        CampoTesto::SospendiControlli sospesi;
        box->setFocus();
    }
    gParametro = 0;
}

void GesCliC::conferma()
{
    if (!controllaESalva()) return;
    if (m_codiceIniziale > 0) {
        gDatiModificati = 1;
        accept();
        return;
    }
    const StatoCliente stato = m_stato;
    gClienteSalvato = true;
    m_stato = StatoCliente::Vuoto;
    PulisciMaschera();
    Txt[0]->setFocus();
    continuazione(stato);
}

bool GesCliC::controllaESalva()
{
    gInRicerca = true;
    gClienteSalvato = false;
    if (m_stato == StatoCliente::Vuoto) {
        gInRicerca = false;
        return false;
    }
    // Every box's rule first: a click leaves the last box unchecked.
    int errore = 0;
    try {
        errore =
            clienti::ControllaScheda(scheda(), serviziControllo(), m_schedaLetta ? &*m_schedaLetta : nullptr);
    } catch (const vb::Error &e) {
        forms::MsgBox(QStringLiteral("ERRORE NELLA TABELLA CLIENTI") + QChar(10) + e.text(),
                      forms::vbCritical, shell::programName().toUpper() + QStringLiteral(" -ERRORE"));
        gInRicerca = false;
        return false;
    }
    gInRicerca = false;
    if (errore > 0) {
        SegnalaErrore(errore);
        return false;
    }
    if (!salva()) return false;
    confermaDigitato();
    return true;
}

bool GesCliC::nonMemorizzato() const
{
    return !m_solaLettura && m_attesa != clienti::AttesaSalvataggio::Riga;
}

QString GesCliC::clienteNonLetto(long long identita) const
{
    return nonMemorizzato() ? MessaggioClienteNonMemorizzato(gCodCliente)
                            : MessaggioClienteCancellato(gDbDati, gCodCliente, identita);
}

bool GesCliC::memorizzatoPrima()
{
    // Opened for a given client, or shown from his row: stored, unless no row was found for him
    // then. That client was deleted before the record read him, not a client still to store.
    if (!nonMemorizzato()) {
        const long long identita = clienti::IdentitaRigaLetta(m_rigaLetta);
        if (identita > 0) {
            if (ClienteAncoraLetto(gDbDati, gCodCliente, identita)) return true;
            // Gone since the record read him: no screen is opened to refuse for him.
            forms::MsgBox(MessaggioClienteCancellato(gDbDati, gCodCliente, identita), forms::vbCritical,
                          shell::programName().toUpper() + QStringLiteral(" -ERRORE"));
            return false;
        }
        const std::int32_t codice = m_codiceIniziale > 0 ? m_codiceIniziale : gCodCliente;
        forms::MsgBox(QStringLiteral("IL CLIENTE ") + QString::number(codice) +
                          QStringLiteral(" E' STATO CANCELLATO") + DaUnAltroUtente(false),
                      forms::vbCritical, shell::programName().toUpper() + QStringLiteral(" -ERRORE"));
        return false;
    }
    if (forms::MsgBox(QStringLiteral("IL CLIENTE NON E' ANCORA MEMORIZZATO: LO MEMORIZZO ORA?"),
                      forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                      shell::programName().toUpper() + QStringLiteral(" -INSERIMENTO")) != forms::vbYes)
        return false;
    if (!controllaESalva()) return false;
    // The record stays on the client just stored, as on one whose code was typed: the step asked
    // for runs on him, and the next save is a change of his row, the one just written.
    gClienteSalvato = true;
    m_stato = StatoCliente::Esistente;
    m_attesa = clienti::AttesaSalvataggio::Riga;
    CmdI[0]->setText(QStringLiteral("&CONFERMA"));
    MostraCliente(false);
    Txt[0]->setEnabled(false);
    confermaDigitato();
    return true;
}

bool GesCliC::chiediOmonimi(const QString &messaggio)
{
    return forms::MsgBox(messaggio, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton1,
                         QStringLiteral("Clienti omonimi")) == forms::vbYes;
}

bool GesCliC::salva()
{
    const QString titolo = shell::programName().toUpper();
    clienti::OpzioniSalvataggio opzioni{m_attesa, m_rigaLetta, m_omonimiVisti};
    for (;;) {
        clienti::RecordDallaScheda(scheda(), pianoDaiMesi(true));
        const std::int32_t codice = gCodCliente;
        const clienti::EsitoSalvataggio esito = clienti::SalvaCliente(gDbDati, opzioni);
        if (!esito.riuscito) {
            forms::MsgBox(
                QStringLiteral("Errore in scrittura: operazione impossibile") + QChar(10) + esito.testo,
                forms::vbCritical, titolo + QStringLiteral(" -ERRORE N. ") + QString::number(esito.numero));
            CampoTesto::SospendiControlli sospesi;
            Txt[3]->setFocus();
            return false;
        }
        if (esito.errore > 0) {
            SegnalaErrore(esito.errore);
            return false;
        }
        if (esito.omonimi) {
            // Asked as the name box asks, with nothing held: Yes saves with the namesakes now seen.
            if (chiediOmonimi(esito.omonimi->messaggio)) {
                opzioni.omonimi->codici = esito.omonimi->codici;
                m_omonimiVisti = opzioni.omonimi;
                continue;
            }
            CampoTesto::SospendiControlli sospesi;
            Txt[3]->setFocus();
            return false;
        }
        const QString cliente = QString::number(codice);
        switch (esito.conflitto) {
        case clienti::ConflittoSalvataggio::Nessuno:
            if (esito.codicePrevisto != 0)
                forms::MsgBox(QStringLiteral("IL CODICE ") + QString::number(esito.codicePrevisto) +
                                  QStringLiteral(" E' STATO USATO NEL FRATTEMPO") +
                                  DaUnAltroUtente(esito.proprio) + QChar(10) +
                                  QStringLiteral("IL CLIENTE E' STATO INSERITO CON IL CODICE ") +
                                  QString::number(gCodCliente),
                              forms::vbInformation, titolo);
            // What a record that stays on the client expects to find at its next save.
            m_rigaLetta = esito.scritta;
            return true;
        case clienti::ConflittoSalvataggio::Cambiato:
            // Written over only when the user says so, against the row just met.
            if (forms::MsgBox(QStringLiteral("IL CLIENTE ") + cliente +
                                  QStringLiteral(" E' STATO MODIFICATO") + DaUnAltroUtente(esito.proprio) +
                                  QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                                  QStringLiteral("SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"),
                              forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2,
                              titolo + QStringLiteral(" -ATTENZIONE")) != forms::vbYes)
                break;
            opzioni.letta = esito.attuale;
            continue;
        case clienti::ConflittoSalvataggio::Cancellato:
            forms::MsgBox(QStringLiteral("IL CLIENTE ") + cliente + QStringLiteral(" E' STATO CANCELLATO") +
                              DaUnAltroUtente(esito.proprio) + QChar(10) +
                              QStringLiteral("MODIFICHE NON SALVATE"),
                          forms::vbCritical, titolo + QStringLiteral(" -ERRORE"));
            break;
        case clienti::ConflittoSalvataggio::CodiceUsato:
            forms::MsgBox(
                QStringLiteral("IL CODICE ") + cliente + QStringLiteral(" E' STATO USATO NEL FRATTEMPO") +
                    DaUnAltroUtente(esito.proprio) + QChar(10) + QStringLiteral("CLIENTE NON INSERITO"),
                forms::vbCritical, titolo + QStringLiteral(" -ERRORE"));
            break;
        }
        CampoTesto::SospendiControlli sospesi;
        Txt[3]->setFocus();
        return false;
    }
}

void GesCliC::StampaCliente()
{
    gInRicerca = true;
    gClienteSalvato = false;
    RoutineStampa r;
    r.tabelle = {QStringLiteral("PrtClienti")};
    r.modo = ModoRiempimento::Sql;
    const std::int32_t codice = gCodCliente;
    const long long identita = clienti::IdentitaRigaLetta(m_rigaLetta);
    const QString nonLetto = clienteNonLetto(identita);
    // The stored row, and only the one the record read: changes not yet confirmed are not printed,
    // and a client another operator put under the code since is not this record's.
    r.riempi = [codice, identita, nonLetto](TemporaneiStampa &t) {
        if (!CopiaClienteLetto(t.db(), QStringLiteral("PrtClienti"), codice, identita))
            throw vb::Error(kRiempimentoRifiutato, nonLetto);
    };
    r.chiave = QStringLiteral("Cliente1");
    StampaRoutine(r, this);
    gInRicerca = false;
    gParametro = 0;
    // No continuation: a client picked from the search would go under the printed client's boxes.
}

void GesCliC::elimina()
{
    gInRicerca = true;
    gClienteSalvato = false;
    const std::int32_t codice = gCodCliente;
    const QString titolo = shell::programName().toUpper();
    // The row as the screen showed it: a client renamed, or deleted and his code given to another
    // meanwhile, is not deleted without the user's say.
    clienti::RigaCliente letta = m_rigaLetta;
    // His documents are kept aside under his identity, and the question says where: only the
    // record read is named, and only once the marks deleted clients left under the code are resolved.
    const long long identitaLetta = clienti::IdentitaRigaLetta(letta);
    const long long identita = identitaLetta ? identitaLetta : IdentitaCliente(gDbDati, codice);
    DocumentiInCancellazione documenti(codice, identita);
    // The name his older saved files were stored under, as his record holds it.
    QString nome;
    (void)vb::ResumeNext([&] {
        if (const auto r = gDbDati.firstRow(QStringLiteral("SELECT CliRagsoc FROM Clienti WHERE rowid = ?"),
                                            {dao::Value(identita)}))
            nome = vb::Trim((*r)[0].toString());
    });
    QString domanda = QStringLiteral("CONFERMI LA CANCELLAZIONE DEL CLIENTE ") + QString::number(codice);
    const auto spostamenti = documenti.spostamenti();
    // A folder of his documents that cannot be told stops the deletion before it is asked for.
    if (const QString impedimento = documenti.impedimenti(); !impedimento.isEmpty()) {
        gInRicerca = false;
        forms::MsgBox(QStringLiteral("Cancellazione non effettuata") + QChar(10) + impedimento,
                      forms::vbOKOnly);
        return;
    }
    if (!spostamenti.empty()) {
        domanda += QStringLiteral("\n\nI SUOI DOCUMENTI SARANNO SPOSTATI NELLA CARTELLA ") +
                   QString::fromLatin1(kCartellaClientiCancellati).toUpper() + QLatin1Char(':');
        for (const auto &[da, a] : spostamenti)
            domanda += QChar(10) + QDir::toNativeSeparators(da) + QStringLiteral(" IN ") +
                       QDir::toNativeSeparators(a);
    }
    // No is the default: Enter must not delete a client.
    const int risposta = forms::MsgBox(domanda, forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                                       titolo + QStringLiteral(" -CANCELLAZIONE"));
    gInRicerca = false;
    if (risposta != forms::vbYes) return;
    QString errore;
    const QString cliente = QStringLiteral("IL CLIENTE ") + QString::number(codice);
    try {
        for (;;) {
            const std::vector<clienti::MandatoCliente> mandati = clienti::MandatiDelCliente(gDbDati, codice);
            gParametro = 0;
            if (!mandati.empty())
                MostraModale(Schermo::CkDelCli, this, [&](Schermata &s) {
                    if (auto *revisione = qobject_cast<CkDelCli *>(&s))
                        revisione->carica(Txt[0]->text(), Txt[3]->text(), mandati);
                });
            if (gParametro > 0) break;
            // Marked in the deletion's transaction, once it found the record read: a stop after the
            // commit leaves them to be moved before any use of the code.
            QString errorePrima;
            const clienti::EsitoCancellazioneCliente esito =
                clienti::CancellaCliente(gDbDati, codice, mandati, letta, [&](long long trovata) -> QString {
                    if (trovata != identita)
                        return errorePrima = cliente + QStringLiteral(" NON E' PIU' QUELLO LETTO");
                    errorePrima = documenti.segna(trovata);
                    return errorePrima;
                });
            if (!errorePrima.isEmpty()) {
                errore = errorePrima;
                break;
            }
            if (esito.conflitto == clienti::ConflittoSalvataggio::Cancellato) {
                forms::MsgBox(cliente + QStringLiteral(" E' STATO CANCELLATO") +
                                  DaUnAltroUtente(esito.proprio),
                              forms::vbCritical, titolo + QStringLiteral(" -ERRORE"));
                return;
            }
            if (esito.conflitto == clienti::ConflittoSalvataggio::Cambiato) {
                if (forms::MsgBox(cliente + QStringLiteral(" E' STATO MODIFICATO") +
                                      DaUnAltroUtente(esito.proprio) + QStringLiteral(" DOPO LA LETTURA") +
                                      QChar(10) + QStringLiteral("CANCELLO COMUNQUE?"),
                                  forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2,
                                  titolo + QStringLiteral(" -ATTENZIONE")) != forms::vbYes)
                    return;
                // Confirmed against the row just met, whose mandates are reviewed again.
                letta = esito.attuale;
                continue;
            }
            if (esito.cambiati)
                errore = esito.errore;
            else if (!esito.riuscita)
                errore = esito.passo + QStringLiteral(": ") + esito.errore;
            break;
        }
    } catch (const vb::Error &e) {
        errore = e.text();
    }
    if (gParametro > 0 || !errore.isEmpty()) {
        forms::MsgBox(QStringLiteral("Cancellazione non effettuata") +
                          (errore.isEmpty() ? QString() : QString(QChar(10)) + errore),
                      forms::vbOKOnly);
        gParametro = 0;
        return;
    }
    // His documents are moved aside and the program's files named by his code go: the next client
    // given the code must not open them.
    if (const QStringList fermi = documenti.sposta(); !fermi.isEmpty())
        forms::MsgBox(QStringLiteral("IMPOSSIBILE SPOSTARE I DOCUMENTI DEL CLIENTE ") +
                          QString::number(codice) + QChar(10) + fermi.join(QChar(10)),
                      forms::vbExclamation, titolo + QStringLiteral(" -ATTENZIONE"));
    const QStringList rimasti = TogliFileCliente(codice, identita, nome);
    if (!rimasti.isEmpty())
        forms::MsgBox(QStringLiteral("IMPOSSIBILE CANCELLARE I FILE DEL CLIENTE ") + QString::number(codice) +
                          QChar(10) + rimasti.join(QChar(10)),
                      forms::vbExclamation, titolo + QStringLiteral(" -ATTENZIONE"));
    m_stato = StatoCliente::Eliminato;
    gClienteSalvato = true;
    confermaDigitato();
    if (m_codiceIniziale < 1) {
        PulisciMaschera();
        if (!gDaGesCliC) Txt[0]->setFocus();
    } else {
        gDatiModificati = 1;
        accept();
        return;
    }
    continuazione(StatoCliente::Eliminato);
}

void GesCliC::continuazione(StatoCliente stato)
{
    if (!gDaGesCliC) return;
    auto *ricerca = qobject_cast<ChkCli *>(m_ricerca.data());
    const int righe = ricerca ? ricerca->GridRic->Rows() : 0;
    if (!ricerca || stato == StatoCliente::Nuovo || (stato == StatoCliente::Eliminato && righe <= 3)) {
        chiudiRicerca();
        gDaGesCliC = false;
        gClienteSalvato = false;
        return;
    }
    gCodCliente = 0;
    forms::ShowModal(*ricerca);
    gInRicerca = false;
    if (gCodCliente < 1) return;
    scriviBloccato(0, QString::number(gCodCliente));
    lasciaCodice();
}

} // namespace nivaro
