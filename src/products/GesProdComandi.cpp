// The product detail's checks and commands: the box checks, the period check, the category's
// proposed risk class, the editors and the currency lookup, the split grid, and the save,
// deletion and duplication.
#include "common/Avviso.h"
#include "common/DaAltri.h"
#include "common/Globali.h"
#include "common/ParametriProgramma.h"
#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/grid/DataGrid.h"
#include "platform/shell/System.h"
#include "platform/vb/Format.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/Strings.h"
#include "products/GesProd.h"
#include "products/ModelloRipartizione.h"
#include "products/engine/ScritturaProdotti.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioProdotti.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace nivaro
{

namespace
{

QString TitoloCancellazione()
{
    return shell::programName().toUpper() + QStringLiteral(" -CANCELLAZIONE");
}

// The first entry equal to the text, -1 when there is none.
int CercaCategoria(const QComboBox &lista, const QString &testo)
{
    for (int i = 0; i < lista.count(); ++i)
        if (lista.itemText(i) == testo) return i;
    return -1;
}

// What the product's deletion takes with it, for the second question: the mandates and the
// movements of every company's table.
QString DomandaMandati(const ContoMandati &conto)
{
    QString domanda = QStringLiteral("CONFERMI LA CANCELLAZIONE DEI SUOI MANDATI  E DEI LORO MOVIMENTI?");
    QStringList tabelle;
    for (const auto &[tabella, righe] : conto.movimenti)
        tabelle << QStringLiteral("%1 %2").arg(tabella).arg(righe);
    domanda += QChar(10) + QStringLiteral("(MANDATI %1; MOVIMENTI: %2)")
                               .arg(conto.mandati)
                               .arg(tabelle.join(QStringLiteral(", ")));
    return domanda;
}

} // namespace

ModuloProdotto GesProd::modulo() const
{
    ModuloProdotto m;
    m.codice = Cod2->text();
    m.descrizione = Des2->text();
    m.vovovu = chkVovovu->isChecked();
    m.categoria = cmbCateg->currentIndex() > 0 ? cmbCateg->currentText() : QString();
    m.gruppo = cmbGruppi->currentIndex() > 0 ? cmbGruppi->currentText() : QString();
    m.classe = std::max(0, cmbBuoniCattivi->currentIndex());
    m.indici = std::max(0, cmbIndici->currentIndex());
    m.invEff = std::max(0, cmbInvEff->currentIndex());
    m.tipoPeriodo = std::max(0, Combo3->currentIndex());
    for (int i = 1; i <= kCampiDettaglio; ++i)
        m.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
    return m;
}

void GesProd::controllaCampo(int campo)
{
    // The press of a list button is no reason to skip a detail box: the exit alone leaves one
    // unchecked, and the boxes' owner knows it.
    if (gInRicerca || !inDettaglio() || (gParametro > 0 && gParametro != campo)) return;
    TestiDettaglio txt;
    for (int i = 1; i <= kCampiDettaglio; ++i)
        txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
    const std::optional<ErroreCampo> errore = ControllaCampo(campo, txt, gDbDati, gParametri);
    const bool prima = m_caricamento;
    m_caricamento = true;
    Txt[std::size_t(campo)]->setText(txt[std::size_t(campo)]);
    m_caricamento = prima;
    gParametro = 0;
    if (errore) SegnalaErrore(*errore);
}

void GesProd::SegnalaErrore(const ErroreCampo &errore)
{
    gParametro = std::int16_t(errore.campo);
    m_segnala = true;
    // No box is checked while the message shows, nor as the focus goes back to the box at fault.
    CampoTesto::SospendiControlli sospesi;
    if (errore.critico) {
        erroreCampo(errore.numero, errore.messaggio, Txt[std::size_t(errore.campo)]);
    } else {
        gRisposta = std::int16_t(MostraAvviso({errore.messaggio, vb::vbOKOnly, QString()}));
        QWidget *campo = errore.campo > 0 ? static_cast<QWidget *>(Txt[std::size_t(errore.campo)]) : Combo3;
        campo->setFocus(Qt::OtherFocusReason);
    }
    m_segnala = false;
}

bool GesProd::controllaPeriodo()
{
    gParametro = 0;
    const std::optional<ErroreCampo> errore =
        ControllaPeriodo(Txt[TxtPeriodo]->text(), Combo3->currentIndex(), Combo3->currentText());
    if (!errore) return true;
    SegnalaErrore(*errore);
    return false;
}

void GesProd::categoriaLasciata()
{
    if (m_caricamento || m_uscita || !inDettaglio()) return;
    try {
        const std::optional<int> classe =
            ClasseProposta(gDbDati, cmbCateg->currentText(), cmbBuoniCattivi->currentIndex());
        if (classe && *classe < cmbBuoniCattivi->count()) cmbBuoniCattivi->setCurrentIndex(*classe);
    } catch (const dao::Error &) {
        // The proposal is a convenience: the user picks the class himself.
    }
}

void GesProd::ScegliValuta()
{
    gCodiceScelto.clear();
    gModoCambi = 3;
    gDataIndice = vb::Date(m_scadenza);
    CampoTesto::SospendiControlli sospesi;
    // The picker opens read-only.
    gParametro = 1;
    MostraModale(Schermo::GesCambi, this);
    gParametro = 0;
    if (!vb::Trim(gCodiceScelto).isEmpty()) Txt[TxtValuta]->setText(gCodiceScelto);
}

void GesProd::CaricaCategorie()
{
    cmbCateg->clear();
    cmbCateg->addItem(QStringLiteral(" "));
    QStringList ripartibili;
    try {
        dao::Recordset rs = gDbDati.openRecordset(
            QStringLiteral("SELECT Codice, BuoniCattivi FROM TabCategorie ORDER BY Codice"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const QString codice = rs.field(0).toString();
            cmbCateg->addItem(codice);
            if (rs.field(1).toString() != kClasseRipartita) ripartibili << codice;
        }
    } catch (const dao::Error &e) {
        gRisposta = std::int16_t(
            MostraAvviso({e.text(), vb::vbCritical, QStringLiteral("ERRORE IN APERTURA TABELLA CATEGORIE")}));
    }
    Data1->impostaCategorie(ripartibili);
}

void GesProd::CaricaGruppi()
{
    cmbGruppi->clear();
    cmbGruppi->addItem(QStringLiteral(" "));
    try {
        dao::Recordset rs = gDbDati.openRecordset(
            QStringLiteral("SELECT GrpCodice, GrpDescrizione FROM TabGruppi ORDER BY GrpCodice"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            cmbGruppi->addItem(rs.field(0).toString() + QStringLiteral(" - ") + rs.field(1).toString());
    } catch (const dao::Error &e) {
        gRisposta = std::int16_t(
            MostraAvviso({e.text(), vb::vbCritical, QStringLiteral("ERRORE IN APERTURA TABELLA GRUPPI")}));
    }
}

void GesProd::apriCategorie()
{
    const QString scelta = cmbCateg->currentText();
    gCodiceScelto.clear();
    MostraModale(Schermo::GesCategorie, this);
    CaricaCategorie();
    if (!vb::Trim(scelta).isEmpty()) cmbCateg->setCurrentIndex(CercaCategoria(*cmbCateg, scelta));
}

void GesProd::apriGruppi()
{
    const QString iniziale = cmbGruppi->currentText().left(1);
    MostraModale(Schermo::AggGruppi, this);
    gCodiceScelto.clear();
    CaricaGruppi();
    if (vb::Trim(iniziale).isEmpty()) return;
    for (int i = 0; i < cmbGruppi->count(); ++i)
        if (cmbGruppi->itemText(i).startsWith(iniziale)) {
            cmbGruppi->setCurrentIndex(i);
            return;
        }
}

void GesProd::caricaRipartizione(const QString &codice)
{
    try {
        // The split hangs on the product the detail loaded.
        const bool caricato = m_prodotto && vb::Trim(m_prodotto->codice) == vb::Trim(codice);
        Data1->carica(gDbDati, codice, caricato ? m_prodottoLetto.identita() : 0);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, windowTitle()});
    }
    CalcolaTotaleRipartizione();
}

void GesProd::CalcolaTotaleRipartizione()
{
    try {
        const std::optional<double> totale =
            Data1->daSalvare() ? Data1->totaleDaSalvare() : TotaleRipartizione(gDbDati, Cod2->text());
        lbTot->setText(totale ? vb::Format(*totale, QStringLiteral("#0.00")) : QString());
    } catch (const dao::Error &) {
        lbTot->clear();
    }
}

grid::WriteCheck GesProd::primaDiScrivere(int riga, int, grid::RowValues &valori)
{
    // Every row is checked as it is stored, the one still open as the detail is left too: a row
    // under no product, or of a category that does not exist, is no split.
    m_rifiutata = false;
    if (CercaCategoria(*cmbCateg, valori.value(QStringLiteral("MpCategoria")).toString()) < 0) {
        MostraAvviso({QStringLiteral("CATEGORIA INESISTENTE"), vb::vbOKOnly, QString()});
        m_rifiutata = true;
        // The percentage typed on the empty row stays, for the category still to be typed.
        if (riga >= Data1->righe())
            Data1->tieniPercentualeNuova(valori.value(QStringLiteral("MpPercentuale")));
        return grid::WriteCheck::refuse();
    }
    valori.set(QStringLiteral("MpProdotto"), Cod2->text());
    // Only a new row without a percentage gets the share still missing to 100.
    const vb::Variant percentuale = valori.value(QStringLiteral("MpPercentuale"));
    if (riga >= Data1->righe() && (percentuale.isNull() || percentuale.isEmpty()))
        valori.set(QStringLiteral("MpPercentuale"), 100.0 - TestoInDouble(vb::Variant(lbTot->text())));
    return {};
}

void GesProd::ripartizioneLasciata()
{
    if (m_rifiutata || !inDettaglio()) return;
    caricaRipartizione(Cod2->text());
}

void GesProd::conferma()
{
    const bool periodoCambiato =
        !m_periodoCaricato ||
        *m_periodoCaricato != std::pair{vb::Trim(Txt[TxtPeriodo]->text()), Combo3->currentIndex()};
    if (periodoCambiato && !controllaPeriodo()) return;
    QApplication::processEvents();
    if (gParametro > 0) return;
    // A date left for the button unchecked is said, never stored as no date: that would erase one.
    if (const std::optional<ErroreCampo> data = PrimaDataErrata(modulo().txt)) {
        SegnalaErrore(*data);
        return;
    }
    // A split row the grid refused is not saved without it: its message said why.
    if (!TDBGrid1->commitEdit()) return;
    // Refused before anything is asked: the split's question waits for a product that can be stored.
    if (cmbCateg->currentIndex() <= 0) {
        MostraAvviso({QStringLiteral("INDICARE LA CATEGORIA DI APPARTENENZA"), vb::vbOKOnly, QString()});
        return;
    }

    const QString domanda = ControllaRipartizione(
        cmbBuoniCattivi->currentIndex(),
        lbTot->text().trimmed().isEmpty() ? std::optional<double>()
                                          : std::optional<double>(TestoInDouble(vb::Variant(lbTot->text()))));
    if (!domanda.isEmpty() && MostraAvviso({domanda, vb::vbOKCancel + vb::vbQuestion,
                                            QStringLiteral("RIPARTIZIONE ERRATA")}) != vb::vbOK)
        return;
    OpzioniSalvataggio opzioni;
    const Prodotto prodotto = ProdottoDaModulo(modulo());
    if (TxtNC->isVisible() && m_prodotto)
        opzioni.duplicatoDa = m_prodotto->codice;
    else if (m_prodotto && (vb::Trim(m_prodotto->codice) == vb::Trim(prodotto.codice) ||
                            vb::Trim(m_prodotto->codice) == CodiceProdottoNuovo(prodotto.codice)))
        opzioni.letto = m_prodottoLetto;
    if (Data1->daSalvare()) {
        // The grid holds the whole split: a duplicate's copy of the stored rows is in it already.
        opzioni.ripartizione = Data1->righeDaSalvare();
        opzioni.ripartizioneIntera = true;
        opzioni.copiaRipartizione = false;
    }
    EsitoSalvataggioProdotto esito;
    for (;;) {
        try {
            dao::Recordset indici =
                gDbIndici.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
            indici.setIndex(QStringLiteral("primaria"));
            esito = SalvaProdotto(gDbDati, indici, prodotto, gParametri, opzioni);
        } catch (const dao::Error &e) {
            // Nothing was written: the detail stays as typed.
            MostraAvviso(
                {QStringLiteral("IMPOSSIBILE SALVARE IL PRODOTTO ") + Cod2->text() + QChar(10) + e.text(),
                 vb::vbExclamation, QString()});
            return;
        }
        const QString nome = QStringLiteral("IL PRODOTTO ") + vb::Trim(prodotto.codice);
        if (esito.conflitto == RecordLetto::Stato::Cancellato) {
            MostraAvviso({nome + QStringLiteral(" E' STATO CANCELLATO") + DaUnAltroUtente(esito.proprio) +
                              QChar(10) + QStringLiteral("MODIFICHE NON SALVATE"),
                          vb::vbOKOnly + vb::vbCritical, TitoloErrore()});
            return;
        }
        if (esito.conflitto != RecordLetto::Stato::Cambiato) break;
        // Written over only when the user says so, against the row just met.
        if (MostraAvviso({nome + QStringLiteral(" E' STATO MODIFICATO") + DaUnAltroUtente(esito.proprio) +
                              QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                              QStringLiteral("SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"),
                          vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2,
                          shell::programName().toUpper() + QStringLiteral(" -ATTENZIONE")}) != vb::vbYes)
            return;
        opzioni.letto = esito.attuale;
    }
    if (!esito.rifiuto.isEmpty()) {
        MostraAvviso({esito.rifiuto, vb::vbOKOnly, QString()});
        return;
    }
    if (esito.collocazione && !esito.collocazione->messaggio().isEmpty())
        MostraAvviso({esito.collocazione->messaggio(), vb::vbInformation, QString()});
    Cod2->clear();
    Des2->clear();
    esciDettaglio();
}

void GesProd::elimina()
{
    if (!controllaPeriodo()) return;
    QApplication::processEvents();
    if (gParametro > 0) return;
    const QString codice = Cod2->text();
    std::optional<Prodotto> trovato;
    try {
        trovato = LeggiProdotto(gDbDati, codice, 0);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, QString()});
        return;
    }
    if (trovato) {
        gRisposta = std::int16_t(MostraAvviso(
            {QStringLiteral("ELIMINO IL CODICE ") + codice + QStringLiteral(" ?"),
             vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2, QStringLiteral("ELIMINAZIONE RECORD")}));
        if (gRisposta == vb::vbYes) {
            try {
                ContoMandati contati = ContaCancellazioneProdotto(gDbDati, codice);
                gMessaggio = DomandaMandati(contati);
                for (;;) {
                    // Mandates and movements are lost with a Yes: No is the default.
                    gRisposta = std::int16_t(
                        MostraAvviso({gMessaggio, vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2,
                                      TitoloCancellazione()}));
                    if (gRisposta != vb::vbYes) break;
                    dao::Recordset indici =
                        gDbIndici.openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
                    indici.setIndex(QStringLiteral("primaria"));
                    // The product shown, not another made again under its code.
                    const EsitoCancellazione esito =
                        CancellaProdotto(gDbDati, indici, codice, contati, m_prodottoLetto.identita());
                    if (!esito.trovato) {
                        MostraAvviso(
                            {QStringLiteral("IL PRODOTTO ") + vb::Trim(codice) +
                                 QStringLiteral(" E' STATO CANCELLATO") +
                                 DaUnAltroUtente(dao::rigaPropria(gDbDati, QStringLiteral("TabProdotti"),
                                                                  m_prodottoLetto.identita())),
                             vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
                        break;
                    }
                    if (!esito.cambiato) break;
                    // Asked again about what the deletion would take now.
                    contati = esito.mandati;
                    gMessaggio = QStringLiteral("I MANDATI DEL PRODOTTO ") + vb::Trim(codice) +
                                 QStringLiteral(" SONO STATI MODIFICATI DA UN ALTRO UTENTE DOPO LA LETTURA") +
                                 QChar(10) + DomandaMandati(contati);
                }
            } catch (const dao::Error &e) {
                // The deletion is one transaction: nothing was deleted, the detail stays open.
                MostraAvviso({QStringLiteral("ERRORE IN CANCELLAZIONE: non cancello") + QChar(10) + e.text(),
                              vb::vbOKOnly, QString()});
                return;
            }
        }
    }
    Cod2->clear();
    Des2->clear();
    esciDettaglio();
}

void GesProd::duplica()
{
    TxtNC->show();
    TxtNC->raise();
    TxtNC->setFocus(Qt::OtherFocusReason);
}

void GesProd::nuovoCodiceLasciato()
{
    if (!TxtNC->isVisible()) return;
    const QString nuovo = vb::Trim(TxtNC->text());
    QString messaggio;
    if (nuovo.isEmpty())
        messaggio = QStringLiteral("INDICARE IL NUOVO CODICE");
    else {
        try {
            if (LeggiProdotto(gDbDati, nuovo, 0) || LeggiProdotto(gDbDati, CodiceProdottoNuovo(nuovo), 0))
                messaggio = QStringLiteral("NUOVO CODICE GIA' ESISTENTE");
        } catch (const dao::Error &e) {
            messaggio = e.text();
        }
    }
    if (!messaggio.isEmpty()) {
        CampoTesto::SospendiControlli sospesi;
        MostraAvviso({messaggio, vb::vbOKOnly, QString()});
        TxtNC->setFocus(Qt::OtherFocusReason);
        return;
    }
    Cod2->setText(nuovo);
    // The split shown goes with the duplicate, stored by its save as a new product's is.
    Data1->duplica(nuovo);
    CalcolaTotaleRipartizione();
}

} // namespace nivaro
