// The client record's visit plan (the twelve month boxes and their periodic appointments) and the
// side buttons to the visits, pairing, group, interventions and appointment list.
#include "clients/GesCliC.h"
#include "common/Date.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RicercheBrevi.h"
#include "data/RigaCliente.h"
#include "data/VisitePeriodiche.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/ApriElencoAppuntamenti.h"
#include "ui/CampoTesto.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <set>
#include <utility>

namespace nivaro
{

void GesCliC::costruisciVisite()
{
    cmdVisite = new QPushButton(QStringLiteral("?"), this);
    cmdVisite->setObjectName(QStringLiteral("cmdVisite"));
    forms::placeTwips(*cmdVisite, 9070, 3060, 300, 315);
    SegnaSenzaControllo(cmdVisite);

    struct Laterale {
        QPushButton **bottone;
        const char *nome, *testo, *suggerimento;
    } laterali[] = {
        {&cmdAbbin, "cmdAbbin", "A&BBINAMENTO", "Abbinamento per la Visita"},
        {&cmdTeam, "cmdTeam", "&GRUPPO", "Gruppo per Estratto Conto consolidato"},
        {&cmdAzione, "cmdAzione", "&INTERVENTI", ""},
        {&cmdAppuntamenti, "cmdAppuntamenti", "A&PPUNTAMENTI", ""},
    };
    int y = 3480;
    for (const Laterale &l : laterali) {
        auto *b = new QPushButton(QString::fromLatin1(l.testo), this);
        b->setObjectName(QString::fromLatin1(l.nome));
        b->setToolTip(QString::fromLatin1(l.suggerimento));
        forms::placeTwips(*b, 10150, y, 1650, 400);
        SegnaSenzaControllo(b);
        *l.bottone = b;
        y += 460;
    }
    const std::pair<QPushButton *, void (GesCliC::*)()> collegati[] = {
        {cmdVisite, &GesCliC::visite},
        {cmdAbbin, &GesCliC::abbinamento},
        {cmdTeam, &GesCliC::gruppo},
        {cmdAzione, &GesCliC::interventi},
        {cmdAppuntamenti, &GesCliC::appuntamenti},
    };
    for (const auto &[bottone, apri] : collegati)
        connect(bottone, &QPushButton::clicked, this, [this, apri = apri] { apriCollegato(apri); });
    for (int m = 1; m <= 12; ++m)
        connect(cmdCau[std::size_t(m)], &QPushButton::clicked, this, [this, m] { cmdCauClick(m); });
}

bool GesCliC::mesePianificato(int mese) const
{
    return Txt[std::size_t(clienti::kPrimoMese + mese - 1)]->palette().color(QPalette::Base) !=
           QColor(192, 192, 192);
}

QString GesCliC::pianoDaiMesi(bool perSalvare) const
{
    std::array<bool, 12> mesi{};
    for (int m = 1; m <= 12; ++m)
        mesi[std::size_t(m - 1)] = mesePianificato(m) || m == m_meseDaPianificare;
    return clienti::PianoVisite(mesi, perSalvare);
}

void GesCliC::mostraPiano()
{
    const QString piano = gCliVisite.text();
    for (int m = 1; m <= 12; ++m) {
        QPushButton *b = cmdCau[std::size_t(m)];
        // A periodic appointment shows its month planned even when the plan leaves it out.
        const QString azione = AzioneMese(m);
        const bool pianificato = piano.at(m - 1) != QLatin1Char(' ') || !azione.isEmpty();
        coloraMese(m, pianificato);
        b->setText(azione);
        b->setVisible(pianificato);
    }
    cmbAzioni->clear();
    try {
        dao::Recordset rs = gDbVisite.openRecordset(
            QStringLiteral("SELECT AzCodice FROM Azioni WHERE AzCliente = ? AND AzDelete < 'S'"),
            dao::RecordsetType::Snapshot, {dao::Value(gCodCliente)});
        for (; !rs.eof(); rs.moveNext())
            cmbAzioni->addItem(rs.field(QStringLiteral("AzCodice")).toString());
        rs.close();
    } catch (const vb::Error &) {
        // Without the visits file the list of interventions stays empty; it is for reading only.
    }
    if (cmbAzioni->count() > 0) cmbAzioni->setCurrentIndex(0);
}

bool GesCliC::scriviMese(int mese, bool pianificato, const std::set<QString> &lette, std::set<QString> *nuove)
{
    const long long identita = clienti::IdentitaRigaLetta(m_rigaLetta);
    QString piano;
    try {
        const std::set<QString> rimaste =
            ScriviMeseVisite(gDbDati, gDbVisite, gCodCliente, identita, mese, pianificato, lette, &piano);
        if (nuove) *nuove = rimaste;
    } catch (const vb::Error &e) {
        forms::MsgBox(QStringLiteral("PIANO DELLE VISITE NON AGGIORNATO") + QChar(10) + e.text(),
                      forms::vbCritical, QStringLiteral("VISITE PERIODICHE"));
        return false;
    }
    gCliVisite = piano;
    aggiornaRigaLetta({QStringLiteral("CliVisite")});
    // The plan is stored: the lists that opened the record build themselves again.
    gDatiModificati = 1;
    return true;
}

void GesCliC::cliccaMese(int mese)
{
    // The month's appointments are written by their own question and screen, not by the record's
    // save: the record opened for a given client plans them as well, and writes the month's letter
    // of the plan with them, since it saves nothing else.
    if (!frmVisite->isEnabled()) return;
    // The box just left is checked first, on its own (a namesake asked about before the client is
    // stored with him): refused, the month is not clicked.
    const int errori = m_erroriSegnalati;
    CampoTesto::ControllaOra(this);
    if (m_erroriSegnalati != errori) return;
    QPushButton *b = cmdCau[std::size_t(mese)];
    if (!mesePianificato(mese)) {
        // A new client is stored with the month in his plan; the box turns green once he is.
        m_meseDaPianificare = mese;
        const bool memorizzato = memorizzatoPrima();
        m_meseDaPianificare = 0;
        if (!memorizzato || (m_solaLettura && !scriviMese(mese, true, {}))) return;
        coloraMese(mese, true);
        b->setText(AzioneMese(mese));
        b->show();
        if (!cmdCauClick(mese)) {
            coloraMese(mese, false);
            b->hide();
        }
        return;
    }
    if (b->isVisible() && !vb::Trim(b->text()).isEmpty()) {
        const QString titolo = QStringLiteral("CANCELLAZIONE VISITE MENSILI");
        const auto nonRiuscita = [&](const vb::Error &e) {
            forms::MsgBox(QStringLiteral("CANCELLAZIONE NON RIUSCITA") + QChar(10) + e.text(),
                          forms::vbCritical, titolo);
        };
        // The question is about this record's visits: another client under the code since is
        // not asked about (the deletion checks it again).
        const long long identita = clienti::IdentitaRigaLetta(m_rigaLetta);
        if (!ClienteAncoraLetto(gDbDati, gCodCliente, identita)) {
            forms::MsgBox(clienteNonLetto(identita), forms::vbCritical, titolo);
            return;
        }
        // The visits the question is about: only those are deleted.
        std::set<QString> lette;
        try {
            lette = VisitePeriodicheVive(gDbVisite, gCodCliente, mese);
        } catch (const vb::Error &e) {
            nonRiuscita(e);
            return;
        }
        const int risposta =
            forms::MsgBox(QStringLiteral("ESISTONO DELLE VISITE PROGRAMMATE PER ") + NomeMese(mese) +
                              QChar(10) + QStringLiteral("CANCELLO LE VISITE PERIODICHE DEL MESE?"),
                          forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, titolo);
        if (risposta != forms::vbYes) return;
        std::set<QString> nuove;
        if (m_solaLettura) {
            if (!scriviMese(mese, false, lette, &nuove)) return;
        } else {
            try {
                nuove = CancellaVisitePeriodiche(gDbDati, gDbVisite, gCodCliente, identita, mese, lette);
            } catch (const vb::Error &e) {
                nonRiuscita(e);
                return;
            }
        }
        if (!nuove.empty()) {
            // Another operator's visit added meanwhile stays, and so does the month.
            const QStringList codici(nuove.begin(), nuove.end());
            forms::MsgBox((codici.size() == 1
                               ? QStringLiteral("LA VISITA PERIODICA ") + codici.front() +
                                     QStringLiteral(" DI ") + NomeMese(mese) +
                                     QStringLiteral(" E' STATA INSERITA NEL FRATTEMPO DA UN "
                                                    "ALTRO UTENTE: NON E' STATA CANCELLATA")
                               : QStringLiteral("LE VISITE PERIODICHE ") + codici.join(QStringLiteral(", ")) +
                                     QStringLiteral(" DI ") + NomeMese(mese) +
                                     QStringLiteral(" SONO STATE INSERITE NEL FRATTEMPO DA UN "
                                                    "ALTRO UTENTE: NON SONO STATE CANCELLATE")),
                          forms::vbExclamation, titolo);
            b->setText(AzioneMese(mese));
            return;
        }
    } else if (m_solaLettura && !scriviMese(mese, false, {})) {
        return;
    }
    coloraMese(mese, false);
    b->hide();
    // The planner and the appointment list that opened the record show the month again.
    gDatiModificati = 1;
}

bool GesCliC::cmdCauClick(int mese)
{
    if (!memorizzatoPrima()) return false;
    // The month's reasons are of this record's client, as read.
    const std::int32_t codice = gCodCliente;
    const long long identita = clienti::IdentitaRigaLetta(m_rigaLetta);
    gCliIdentita = identita;
    gParametro = static_cast<std::int16_t>(mese);
    MostraModale(Schermo::InsAssis, this);
    gParametro = 0;
    cmdCau[std::size_t(mese)]->setText(AzioneMese(mese));
    // His row gone meanwhile, the screen wrote nothing: the month is shown as it is stored.
    return ClienteAncoraLetto(gDbDati, codice, identita);
}

void GesCliC::apriCollegato(void (GesCliC::*apri)())
{
    if (memorizzatoPrima()) (this->*apri)();
}

void GesCliC::schermoCollegato(Schermo schermo)
{
    const ClienteSalvato prima;
    MostraModale(schermo, this);
    prima.ripristina();
}

void GesCliC::interventi()
{
    schermoCollegato(Schermo::InsAzion);
}

void GesCliC::appuntamenti()
{
    const ClienteSalvato prima;
    gDataDal = 0;
    gDataAl = 0;
    ApriElencoAppuntamenti(this);
    prima.ripristina();
}

void GesCliC::abbinamento()
{
    std::array<bool, 4> visibili{};
    for (int i = 0; i < 4; ++i)
        visibili[std::size_t(i)] = CmdI[std::size_t(i)]->isVisible();
    for (int i = 0; i < 4; ++i)
        CmdI[std::size_t(i)]->hide();
    gCliVisite = pianoDaiMesi(false);
    gCliOraVisita = Txt[25]->text();
    MostraModale(Schermo::Abbinamenti, this);
    // The buttons of the screen's state, not all four: a new client has nothing to delete.
    for (int i = 0; i < 4; ++i)
        CmdI[std::size_t(i)]->setVisible(visibili[std::size_t(i)]);
    LabAbb->setText(QString::number(gCliAbbinamento));
    aggiornaRigaLetta(
        {QStringLiteral("CliAbbinamento"), QStringLiteral("CliVisite"), QStringLiteral("CliOraVisita")});
}

void GesCliC::gruppo()
{
    std::array<bool, 4> visibili{};
    for (int i = 0; i < 4; ++i)
        visibili[std::size_t(i)] = CmdI[std::size_t(i)]->isVisible();
    for (int i = 0; i < 4; ++i)
        CmdI[std::size_t(i)]->hide();
    MostraModale(Schermo::GesTeam, this);
    for (int i = 0; i < 4; ++i)
        CmdI[std::size_t(i)]->setVisible(visibili[std::size_t(i)]);
    scriviBloccato(4, vb::Trim(gCliRagsocEstesa.text()));
    aggiornaRigaLetta({QStringLiteral("CliRagsocEstesa")});
}

void GesCliC::visite()
{
    const QString codice = vb::Trim(Txt[0]->text());
    gCodCliente = vb::IsNumeric(codice) ? vb::ValOrZero<std::int32_t>(codice) : 0;
    MostraModale(Schermo::GesVisit, this);
    const vb::Date ultima(gCliUltimaVisita);
    const bool presente = gCliUltimaVisita > 0;
    scriviBloccato(22, presente ? TestoGiorno(ultima) : QStringLiteral(" "));
    scriviBloccato(23, presente ? TestoMese(ultima) : QStringLiteral(" "));
    scriviBloccato(24, presente ? TestoAnno(ultima) : QStringLiteral(" "));
    aggiornaRigaLetta({QStringLiteral("CliUltimaVisita")});
}

} // namespace nivaro
