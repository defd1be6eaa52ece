#include "ui/ValoriRecord.h"

#include "platform/forms/Dialogs.h"
#include "platform/grid/ArrayGridModel.h"
#include "platform/grid/ColumnTableModel.h"
#include "platform/grid/DataGrid.h"
#include "platform/shell/System.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>
#include <algorithm>
#include <utility>

namespace nivaro
{

namespace
{

constexpr const char *kSoloRicerca = "nivaroSoloRicerca";
constexpr const char *kValoreMostrato = "nivaroValoreMostrato";
constexpr const char *kDelRecord = "nivaroDelRecord";

// What a control declared part of the record holds (DelRecord): a child of the control.
class LettoreRecord : public QObject
{
  public:
    LettoreRecord(QWidget *controllo, std::function<QString()> valore)
        : QObject(controllo), valore(std::move(valore))
    {
        setObjectName(QString::fromLatin1(kDelRecord));
    }
    const std::function<QString()> valore;
};

const LettoreRecord *Dichiarato(const QWidget *w)
{
    return dynamic_cast<const LettoreRecord *>(
        w->findChild<QObject *>(QString::fromLatin1(kDelRecord), Qt::FindDirectChildrenOnly));
}

enum class Tipo { Nessuno, Testo, Scelta, Griglia, Dichiarato };

// The kind of value a control holds; what lies inside such a control (a list's box, a text's
// viewport, a grid's cell editor) is its own business.
Tipo TipoDi(const QWidget *w)
{
    if (Dichiarato(w)) return Tipo::Dichiarato;
    if (qobject_cast<const QAbstractItemView *>(w)) return Tipo::Griglia;
    if (qobject_cast<const QComboBox *>(w)) return Tipo::Scelta;
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
        qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w))
        return Tipo::Testo;
    if (const auto *b = qobject_cast<const QAbstractButton *>(w); b && b->isCheckable()) return Tipo::Scelta;
    return Tipo::Nessuno;
}

// A grid's cells, as they show, with their check marks.
QByteArray ValoreGriglia(const QAbstractItemView &vista)
{
    const QAbstractItemModel *m = vista.model();
    if (!m) return {};
    QCryptographicHash h(QCryptographicHash::Sha1);
    const int righe = m->rowCount(vista.rootIndex()), colonne = m->columnCount(vista.rootIndex());
    h.addData(QByteArray::number(righe) + ',' + QByteArray::number(colonne));
    for (int r = 0; r < righe; ++r)
        for (int c = 0; c < colonne; ++c) {
            const QModelIndex i = m->index(r, c, vista.rootIndex());
            const QString testo = m->data(i, Qt::DisplayRole).toString();
            h.addData(QByteArrayView(reinterpret_cast<const char *>(testo.utf16()), testo.size() * 2));
            h.addData(QByteArray(1, '\x1f') + QByteArray::number(m->data(i, Qt::CheckStateRole).toInt()) +
                      '\x1e');
        }
    return h.result();
}

QByteArray ValoreProprio(const QWidget *w);

QByteArray ValoreDi(const QWidget *w)
{
    const QVariant mostrato = w->property(kValoreMostrato);
    return mostrato.isValid() ? ValoreProprio(w) + '\x1d' + mostrato.toString().toUtf8() : ValoreProprio(w);
}

// A control declared part of the record: what its reader gives, or by default a label's text or
// the rows of the list the control is or holds.
QByteArray ValoreDichiarato(const QWidget *w, const LettoreRecord &lettore)
{
    if (lettore.valore) return lettore.valore().toUtf8();
    if (const auto *etichetta = qobject_cast<const QLabel *>(w)) return etichetta->text().toUtf8();
    if (const auto *vista = qobject_cast<const QAbstractItemView *>(w)) return ValoreGriglia(*vista);
    for (const QAbstractItemView *vista : w->findChildren<QAbstractItemView *>())
        if (!qobject_cast<const QHeaderView *>(vista)) return ValoreGriglia(*vista);
    return {};
}

QByteArray ValoreProprio(const QWidget *w)
{
    if (const LettoreRecord *lettore = Dichiarato(w)) return ValoreDichiarato(w, *lettore);
    if (const auto *box = qobject_cast<const QLineEdit *>(w)) return box->text().toUtf8();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w)) return spin->text().toUtf8();
    if (const auto *righe = qobject_cast<const QPlainTextEdit *>(w)) return righe->toPlainText().toUtf8();
    if (const auto *testo = qobject_cast<const QTextEdit *>(w)) return testo->toPlainText().toUtf8();
    if (const auto *lista = qobject_cast<const QComboBox *>(w))
        return lista->currentText().toUtf8() + '\x1f' + QByteArray::number(lista->currentIndex());
    if (const auto *vista = qobject_cast<const QAbstractItemView *>(w)) return ValoreGriglia(*vista);
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) return b->isChecked() ? "1" : "0";
    return {};
}

// A grid the user writes into: a cell he can edit or tick, or rows he can drop in. A grid that
// writes each edited cell to its table as the edit ends (every column-table grid but one over the
// screen's own array) keeps nothing to lose but the cell being edited.
bool GrigliaScrivibile(const QAbstractItemView &vista)
{
    const QAbstractItemModel *m = vista.model();
    if (!m) return false;
    if (qobject_cast<const grid::ColumnTableModel *>(m) && !qobject_cast<const grid::ArrayGridModel *>(m))
        return false;
    if (vista.acceptDrops() || vista.viewport()->acceptDrops()) return true;
    const bool modifica = vista.editTriggers() != QAbstractItemView::NoEditTriggers;
    if (m->rowCount(vista.rootIndex()) == 0) return false;
    for (int c = 0; c < m->columnCount(vista.rootIndex()); ++c) {
        const QModelIndex i = m->index(0, c, vista.rootIndex());
        const Qt::ItemFlags f = m->flags(i);
        // A list widget's rows carry the flag by default; only a row that shows a check is ticked.
        if ((f & Qt::ItemIsUserCheckable) && i.data(Qt::CheckStateRole).isValid()) return true;
        if (modifica && (f & Qt::ItemIsEditable)) return true;
    }
    return false;
}

// The user can change the control now (a box made read-only shows, it does not take work).
bool Cambiabile(const QWidget *w)
{
    // A sample the user picks a value for through its look-up, work held outside the boxes.
    if (w->property(kValoreMostrato).isValid() || Dichiarato(w)) return true;
    if (const auto *box = qobject_cast<const QLineEdit *>(w)) return !box->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w)) return !spin->isReadOnly();
    if (const auto *righe = qobject_cast<const QPlainTextEdit *>(w)) return !righe->isReadOnly();
    if (const auto *testo = qobject_cast<const QTextEdit *>(w)) return !testo->isReadOnly();
    if (const auto *vista = qobject_cast<const QAbstractItemView *>(w)) return GrigliaScrivibile(*vista);
    return true;
}

// A cell editor open on the view: the view's own (a cell widget placed by the program is none of
// its editors). One closed is hidden before it goes; one open stays so with its window hidden.
QWidget *EditorAperto(const QAbstractItemView &vista)
{
    if (!vista.currentIndex().isValid()) return nullptr;
    for (QObject *o : vista.viewport()->children()) {
        auto *editor = qobject_cast<QWidget *>(o);
        if (!editor || editor->isHidden()) continue;
        if (qobject_cast<QLineEdit *>(editor) || qobject_cast<QComboBox *>(editor) ||
            qobject_cast<QAbstractSpinBox *>(editor))
            return editor;
    }
    return nullptr;
}

// A cell being edited holds what the user typed (or picked) before the grid stores it, wherever
// its window is: shown, minimised or hidden.
bool CellaInModifica(const QAbstractItemView &vista)
{
    const QWidget *editor = EditorAperto(vista);
    if (!editor) return false;
    QString testo;
    if (const auto *box = qobject_cast<const QLineEdit *>(editor)) {
        if (box->isReadOnly()) return false;
        testo = box->text();
    } else if (const auto *lista = qobject_cast<const QComboBox *>(editor)) {
        testo = lista->currentText();
    } else if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(editor)) {
        if (spin->isReadOnly()) return false;
        testo = spin->text();
    }
    const QVariant inizio = editor->property(grid::DataGrid::kEditStartValue);
    if (inizio.isValid()) return testo != inizio.toString();
    const QModelIndex i = vista.currentIndex();
    return testo != i.data(Qt::EditRole).toString() && testo != i.data(Qt::DisplayRole).toString();
}

// The item views of the screen `schermo` itself, not those of a screen or window within it.
QList<QAbstractItemView *> VisteDi(const QWidget &schermo)
{
    QList<QAbstractItemView *> viste;
    for (QAbstractItemView *vista : schermo.findChildren<QAbstractItemView *>()) {
        if (qobject_cast<QHeaderView *>(vista)) continue;
        const QWidget *w = vista->parentWidget();
        while (w && w != &schermo && !qobject_cast<const QDialog *>(w) && !w->isWindow())
            w = w->parentWidget();
        if (w == &schermo) viste << vista;
    }
    return viste;
}

bool Escluso(const QWidget *w, const ValoriRecord::Esclusi &esclusi)
{
    if (DiSoloRicerca(w) || w == esclusi.codice || w == esclusi.nome) return true;
    return esclusi.senzaScelte && TipoDi(w) == Tipo::Scelta;
}

void Visita(const QWidget &w, const ValoriRecord::Esclusi &esclusi, QSet<const QObject *> &modelli,
            std::vector<ValoriRecord::Valore> &valori)
{
    for (QObject *o : w.children()) {
        auto *c = qobject_cast<QWidget *>(o);
        if (!c || c->isWindow() || Escluso(c, esclusi) || RecordParte::di(c)) continue;
        const Tipo tipo = TipoDi(c);
        if (tipo == Tipo::Nessuno) {
            Visita(*c, esclusi, modelli, valori);
            continue;
        }
        // The splits of one grid show one model.
        if (const auto *vista = qobject_cast<QAbstractItemView *>(c)) {
            if (!vista->model() || modelli.contains(vista->model())) continue;
            modelli.insert(vista->model());
        }
        valori.push_back({c, ValoreDi(c)});
    }
}

} // namespace

void SoloRicerca(QObject *oggetto)
{
    if (oggetto) oggetto->setProperty(kSoloRicerca, true);
}

bool DiSoloRicerca(const QObject *oggetto)
{
    return oggetto && oggetto->property(kSoloRicerca).toBool();
}

void ValoreMostrato(QWidget *controllo, const QString &valore)
{
    if (controllo) controllo->setProperty(kValoreMostrato, valore);
}

void DelRecord(QWidget *controllo, std::function<QString()> valore)
{
    if (controllo && !Dichiarato(controllo)) new LettoreRecord(controllo, std::move(valore));
}

void ValoriRecord::prendi(const QWidget &radice, const Esclusi &esclusi)
{
    m_valori.clear();
    m_preso = true;
    if (DiSoloRicerca(&radice)) return;
    QSet<const QObject *> modelli;
    Visita(radice, esclusi, modelli, m_valori);
}

void ValoriRecord::scarta()
{
    m_valori.clear();
    m_preso = false;
}

bool ValoriRecord::cambiati() const
{
    for (const Valore &v : m_valori) {
        const QWidget *w = v.controllo;
        if (!w) continue;
        const auto *vista = qobject_cast<const QAbstractItemView *>(w);
        if (vista && CellaInModifica(*vista)) return true;
        if (Cambiabile(w) && ValoreDi(w) != v.valore) return true;
    }
    return false;
}

bool ValoriRecord::delRecord(const QWidget *controllo, const QWidget &radice, const Esclusi &esclusi)
{
    for (const QWidget *w = controllo; w; w = w->parentWidget()) {
        if (Escluso(w, esclusi)) return false;
        if (w == &radice || w->isWindow()) break;
    }
    return true;
}

RecordParte::RecordParte(QWidget *parte) : QObject(parte) {}

RecordParte *RecordParte::di(const QWidget *parte)
{
    return parte ? parte->findChild<RecordParte *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget *RecordParte::parte() const
{
    return static_cast<QWidget *>(parent());
}

bool RecordParte::digitato() const
{
    // Shown on its screen, even while the screen itself is hidden (a minimised MDI child).
    const QWidget *schermo = parte();
    while (schermo && !qobject_cast<const QDialog *>(schermo))
        schermo = schermo->parentWidget();
    const bool mostrata = schermo ? parte()->isVisibleTo(schermo) : parte()->isVisible();
    return mostrata && (m_segnato || (m_valori.preso() && m_valori.cambiati()));
}

void RecordParte::conferma()
{
    m_segnato = false;
    m_valori.scarta();
}

void RecordParte::primaDellAzione(const QWidget *controllo)
{
    PrimaDellAzione(m_valori, controllo, *parte(), {});
}

void PrimaDellAzione(ValoriRecord &valori, const QWidget *controllo, const QWidget &radice,
                     const ValoriRecord::Esclusi &esclusi)
{
    if (!ValoriRecord::delRecord(controllo, radice, esclusi)) {
        // What the program shows for a search is no work; work typed before it still is.
        if (valori.preso() && !valori.cambiati()) valori.scarta();
        return;
    }
    if (!valori.preso()) valori.prendi(radice, esclusi);
}

bool CellaDigitata(const QWidget &schermo)
{
    const QList<QAbstractItemView *> viste = VisteDi(schermo);
    return std::any_of(viste.begin(), viste.end(),
                       [](const QAbstractItemView *v) { return CellaInModifica(*v); });
}

bool ScriviCelle(QWidget &schermo)
{
    bool scritte = true;
    const QList<QAbstractItemView *> viste = VisteDi(schermo);
    for (grid::DataGrid *griglia : schermo.findChildren<grid::DataGrid *>()) {
        const bool digitata = std::any_of(viste.begin(), viste.end(), [griglia](const QAbstractItemView *v) {
            return griglia->isAncestorOf(v) && CellaInModifica(*v);
        });
        if (digitata && !griglia->commitEdit()) scritte = false;
    }
    return scritte;
}

void LasciaCelle(QWidget &schermo)
{
    for (grid::DataGrid *griglia : schermo.findChildren<grid::DataGrid *>())
        griglia->cancelEdit();
}

bool AbbandonoConsentito()
{
    return forms::MsgBox(QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"),
                         forms::vbQuestion + forms::vbYesNo + forms::vbDefaultButton2,
                         shell::programName().toUpper() + QStringLiteral(" -USCITA")) == forms::vbYes;
}

} // namespace nivaro
