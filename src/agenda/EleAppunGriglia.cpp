// The appointment list's grid: ordering by a heading, the row clicked, the pop-up menus by the
// kind of row, and the double click that opens the situation, the record or the entry panel.
#include "agenda/EleAppun.h"
#include "agenda/ModelloElencoAppuntamenti.h"
#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/vb/Date.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/Numbers.h"
#include "ui/Avvisi.h"
#include "ui/Clessidra.h"
#include "ui/PassaggioSitCliente.h"
#include "ui/RegistroSchermi.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <cmath>

namespace nivaro
{

using Col = ModelloElencoAppuntamenti::Colonna;

// False, with the database's reason shown, when a write changed nothing.
bool EleAppun::avvisaScrittura(const EsitoScrittura &esito)
{
    if (esito) return true;
    // A code typed and not in the book is refused as its box refuses it.
    if (esito.numero == kCodiceNonCodificato) {
        MostraAvviso({esito.testo, vb::vbOKOnly | vb::vbCritical, QStringLiteral("ERRORE")});
        return false;
    }
    MostraAvviso({QStringLiteral("ERRORE IN SCRITTURA TABELLA 'APPUNTAMENTI'\n%1: %2")
                      .arg(esito.numero)
                      .arg(esito.testo),
                  vb::vbOKOnly | vb::vbCritical, QStringLiteral("ERRORE")});
    return false;
}

void EleAppun::collegaGriglia()
{
    for (int s = 0; s < TDBGrid1->splitCount(); ++s) {
        QTableView *vista = TDBGrid1->splitView(s);
        vista->installEventFilter(this);
        vista->viewport()->installEventFilter(this);
        vista->horizontalHeader()->viewport()->installEventFilter(this);
    }
    connect(TDBGrid1, &grid::DataGrid::activated, this, [this](int, int) { doppioClic(); });
}

bool EleAppun::eventoGriglia(QObject *oggetto, QEvent *evento)
{
    // The split the event belongs to: its view, its rows or its headings.
    QTableView *vista = nullptr;
    for (int s = 0; TDBGrid1 && s < TDBGrid1->splitCount() && !vista; ++s) {
        QTableView *v = TDBGrid1->splitView(s);
        if (oggetto == v || oggetto == v->viewport() || oggetto == v->horizontalHeader()->viewport())
            vista = v;
    }
    if (!vista) return false;
    // The screen's keys rest from here until a box (or Home) takes the focus back.
    if (oggetto == vista && evento->type() == QEvent::FocusIn) m_focusGriglia = true;
    if (oggetto == vista && evento->type() == QEvent::FocusIn && m_numeroRighe == 0) {
        // An empty list cannot hold the focus. Only a focus it still holds once the event is over
        // counts: a panel that opens disables the controls one by one, and the focus passes over
        // the list on its way to the panel.
        QTimer::singleShot(0, this, [this, v = QPointer<QTableView>(vista)] {
            if (!v || !v->hasFocus() || !v->isEnabled() || m_numeroRighe != 0) return;
            MostraAvviso({QStringLiteral("Nessun Appuntamento impostato!"), vb::vbOKOnly | vb::vbCritical,
                          QStringLiteral("RICERCA ANAGRAFICHE")});
            Txt[1]->setFocus(Qt::OtherFocusReason);
        });
        return true;
    }
    const bool intestazione = oggetto == vista->horizontalHeader()->viewport();
    if ((intestazione || oggetto == vista->viewport()) && evento->type() == QEvent::MouseButtonPress) {
        const auto *m = static_cast<QMouseEvent *>(evento);
        if (m_numeroRighe == 0) return false;
        if (intestazione) {
            QHeaderView *testata = vista->horizontalHeader();
            const int col = testata->logicalIndexAt(m->position().toPoint());
            if (col < 0) return false;
            m_colonnaCliccata = col;
            // A press near a column's border is the start of its resizing: the heading keeps it.
            std::vector<ColonnaTdb> colonne;
            for (int c = 0; c < testata->count(); ++c)
                colonne.push_back({forms::pixelsToTwips(testata->sectionViewportPosition(c), this),
                                   forms::pixelsToTwips(testata->sectionSize(c), this),
                                   testata->sectionResizeMode(c) == QHeaderView::Interactive});
            if (!ClickIntestazioneTdb(-1, colonne, col,
                                      forms::pixelsToTwips(m->position().toPoint().x(), this)))
                return false;
            m_impostazioni.ordine = col;
            m_pulsanteOrdine = m->button() == Qt::LeftButton ? 1 : 2;
            OrdinaElenco();
            return true;
        }
        clicGriglia(vista, m->position().toPoint(), m->button(), m->globalPosition().toPoint());
        return m->button() == Qt::RightButton;
    }
    return false;
}

void EleAppun::clicGriglia(QTableView *vista, const QPoint &punto, Qt::MouseButton pulsante,
                           const QPoint &globale)
{
    m_colonnaCliccata = vista->columnAt(punto.x());
    const int riga = vista->rowAt(punto.y());
    if (riga < 0) return;
    TDBGrid1->setCurrentCell(riga, std::max(0, m_colonnaCliccata));
    const std::int32_t cliente =
        vb::WholeOrZero<std::int32_t>(ValoreNumerico(m_modello->value(riga, Col::CODICE)).toDouble());
    if (cliente == 0) return;
    leggiRigaScelta(riga);
    if (pulsante != Qt::RightButton) return;
    if (m_rigaScelta.origine == QLatin1String("S")) {
        for (QAction *a : MuS_Stato)
            a->setChecked(false);
        for (QAction *a : MuS_Stato)
            if (a->text().mid(1, 1) == m_rigaScelta.stato) {
                a->setChecked(true);
                break;
            }
        MuS_Base->popup(globale);
        return;
    }
    for (QAction *a : MuA_Base->actions())
        if (a->objectName() == QLatin1String("MuA_Delete"))
            a->setVisible(m_rigaScelta.origine != QLatin1String("A"));
    MuA_Base->popup(globale);
}

void EleAppun::leggiRigaScelta(int riga)
{
    RigaElenco &r = m_rigaScelta;
    r.cliente = vb::WholeOrZero<std::int32_t>(ValoreNumerico(m_modello->value(riga, Col::CODICE)).toDouble());
    r.origine = ValoreTesto(m_modello->value(riga, Col::T)).trimmed();
    if (r.origine.isEmpty()) r.origine = QStringLiteral(" ");
    r.data = ValoreNumerico(m_modello->value(riga, Col::DATA)).toDouble();
    r.giorno = long(std::floor(r.data));
    r.azione = ValoreTesto(m_modello->value(riga, Col::CCAUS)).trimmed();
    r.descrizione = ValoreTesto(m_modello->value(riga, Col::MOTIVAZIONE)).trimmed();
    r.stato = ValoreTesto(m_modello->value(riga, Col::St)).left(1).trimmed();
    r.colore = vb::WholeOrZero<qint64>(ValoreNumerico(m_modello->value(riga, Col::COLORE)).toDouble());
    const auto id = m_identitaRighe.find(
        vb::WholeOrZero<int>(ValoreNumerico(m_modello->value(riga, Col::PRG)).toDouble()));
    r.identita = id == m_identitaRighe.end() ? 0 : id->second;
}

void EleAppun::voceMenu(QAction *voce)
{
    const QString nome = voce->objectName();
    if (nome.startsWith(QLatin1String("MuS_Stato_"))) {
        CambiaStato(voce->text().mid(1, 1));
    } else if (nome == QLatin1String("MuS_Modifica")) {
        apriPannello(1);
    } else if (nome == QLatin1String("MuA_Imposta")) {
        apriPannello(0);
    } else if (nome == QLatin1String("MuS_Agenda") || nome == QLatin1String("MuA_Agenda")) {
        apriAgenda(m_rigaScelta.giorno);
    } else if (nome == QLatin1String("MuS_Cancella")) {
        if (MostraAvviso({QStringLiteral("Confermi la cancellazione dell'appuntamento"),
                          vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton1,
                          QStringLiteral("CANCELLAZIONE")}) == vb::vbYes)
            CancellaAppuntamento();
    } else if (nome == QLatin1String("MuA_Delete")) {
        // No by default: the periodic visit goes for every year.
        if (MostraAvviso({QStringLiteral("CONFERMI LA CANCELLAZIONE DELL'ASSISTENZA"),
                          vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2,
                          QStringLiteral("CANCELLAZIONE")}) != vb::vbYes)
            return;
        const vb::Date d(m_rigaScelta.data);
        m_rigaScelta.data = double(vb::DateSerial(1900, vb::Month(d), vb::Day(d)).day());
        CancellaAppuntamento();
    }
}

std::optional<Appuntamento> EleAppun::registratoComeInElenco()
{
    const std::optional<Appuntamento> a =
        m_archivio.trova({m_rigaScelta.cliente, m_rigaScelta.data, m_rigaScelta.azione});
    Conflitto conflitto = Conflitto::Nessuno;
    // Another row made under the key since the list was built is not the appointment it shows.
    if (!a || a->cancellatoS() ||
        StatoRigaLetta(m_rigaScelta.identita, a->identita, true) == RecordLetto::Stato::Cancellato)
        conflitto = Conflitto::Cancellato;
    else if (a->note.trimmed() != m_rigaScelta.descrizione ||
             a->stato.left(1).trimmed() != m_rigaScelta.stato)
        conflitto = Conflitto::Cambiato;
    if (conflitto == Conflitto::Nessuno) return a;
    // The list is older than the row: the user sees it again as it is before acting on it.
    MostraAvviso(AvvisoConflitto(
        conflitto, QStringLiteral("L'ELENCO VIENE AGGIORNATO"), vb::vbOKOnly + vb::vbExclamation,
        m_archivio.cambioProprio({m_rigaScelta.cliente, m_rigaScelta.data, m_rigaScelta.azione})));
    CostruisciElenco();
    return std::nullopt;
}

bool EleAppun::scriviComeLetto(const Appuntamento &letto, const std::function<EsitoScrittura()> &scrittura)
{
    const EsitoScrittura esito = m_archivio.seComeLetto(letto, scrittura);
    if (esito.conflitto != Conflitto::Nessuno) {
        MostraAvviso(AvvisoConflitto(esito.conflitto, QStringLiteral("NESSUNA MODIFICA SALVATA"),
                                     vb::vbOKOnly + vb::vbExclamation));
        CostruisciElenco();
        return false;
    }
    return avvisaScrittura(esito);
}

void EleAppun::CambiaStato(const QString &stato)
{
    if (stato == m_rigaScelta.stato) return;
    const std::optional<Appuntamento> letto = registratoComeInElenco();
    if (!letto) return;
    Appuntamento a = *letto;
    a.stato = stato;
    if (!scriviComeLetto(*letto, [&] { return m_archivio.scrivi(a); })) return;
    // The row chosen now shows the state written.
    m_rigaScelta.stato = stato;
    CostruisciElenco();
}

void EleAppun::CancellaAppuntamento()
{
    const ChiaveAppuntamento chiave{m_rigaScelta.cliente, m_rigaScelta.data, m_rigaScelta.azione};
    const std::optional<Appuntamento> stored = m_archivio.trova(chiave);
    if (!stored) return;
    // A periodic template's row is the whole assistance, not what the list row shows; but only the
    // template the list was made of.
    if (EModello(m_rigaScelta.data) &&
        StatoRigaLetta(m_rigaScelta.identita, stored->identita, true) == RecordLetto::Stato::Cancellato) {
        MostraAvviso(AvvisoConflitto(Conflitto::Cancellato, QStringLiteral("L'ELENCO VIENE AGGIORNATO"),
                                     vb::vbOKOnly + vb::vbExclamation));
        CostruisciElenco();
        return;
    }
    const std::optional<Appuntamento> letto = EModello(m_rigaScelta.data) ? stored : registratoComeInElenco();
    if (!letto) return;
    if (!scriviComeLetto(*letto, [&] { return m_archivio.cancella(chiave); })) return;
    CostruisciElenco();
}

void EleAppun::doppioClic()
{
    const int riga = TDBGrid1->row();
    if (riga < 0) return;
    gDataDal = 0;
    gDataAl = 0;
    gDatiModificati = 0;
    const std::int32_t cliente =
        vb::WholeOrZero<std::int32_t>(ValoreNumerico(m_modello->value(riga, Col::CODICE)).toDouble());
    // The client of the row taken, as the list shows him now: what the panel's save writes under.
    if (cliente != m_clienteScelto) m_identitaCliente = cliente > 0 ? IdentitaCliente(gDbDati, cliente) : 0;
    m_clienteScelto = cliente;
    if (cliente == 0) return;
    gCodCliente = cliente;
    const int col = m_colonnaCliccata;
    if (col == Col::CODICE || col == Col::NOMINATIVO) {
        if (cliente < 999999999) {
            // The list holds no extract of the row's client: the situation extracts him itself.
            PassaggioSitCliente p;
            p.cliente = cliente;
            ApriSitCliente(p, this);
        }
    } else if (col >= Col::INDIRIZZO && col <= Col::ULTVIS) {
        MostraModale(Schermo::GesCliC, this);
    } else {
        apriPannello(m_rigaScelta.origine == QLatin1String("S") ? 1 : 0);
    }
    QCoreApplication::processEvents();
    if (gDatiModificati != 0) CostruisciElenco();
}

} // namespace nivaro
