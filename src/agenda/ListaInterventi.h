#pragma once
// What the client's interventions and the month's visit reasons share: the work list's grid with
// its count, the catalogue's grid whose double click adds to the list, rows in their colours,
// "&CONFERMA", "&INTERVENTI" and "&USCITA". A load error or an empty catalogue closes the screen
// when it shows, after its message.
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "agenda/engine/ListaAzioni.h"
#include "platform/vb/Error.h"
#include "ui/Schermata.h"

#include <array>
#include <optional>

class QLabel;
class QPushButton;

namespace grid
{
class DataGrid;
class DataGridModel;
} // namespace grid

namespace nivaro
{

// A model of intervention rows (TbaCodice, TbaDescrizione, the colour hidden), each row written
// in its intervention's colour.
grid::DataGridModel *ModelloInterventi(QObject *genitore);

class ListaInterventi : public Schermata
{
    Q_OBJECT
  public:
    bool chiusuraChiesta() const { return m_chiudi; }

    grid::DataGrid *TDBGrid1 = nullptr; // the work list
    grid::DataGrid *TDBGrid2 = nullptr; // the catalogue
    grid::DataGridModel *Data1 = nullptr;
    grid::DataGridModel *Data2 = nullptr;
    QLabel *lbQta = nullptr;               // "(n)", empty when there are none
    std::array<QPushButton *, 3> cmdCli{}; // 0 "&USCITA", 1 "&CONFERMA", 2 "&INTERVENTI"

    // Adds the catalogue's row to the work list (a code already there is not added twice).
    void aggiungiDalCatalogo(int riga);

  protected:
    // `voci`: what the list holds, as a refused write names it ("Interventi", "Motivi").
    ListaInterventi(const QString &nome, const QString &voci, QWidget *parent);
    // Builds the grids and the buttons: the work list at `yLista`, the catalogue at `yCatalogo`,
    // the buttons at `yBottoni`, everything `larghezza` twips wide.
    void costruisciGriglie(QWidget *contenitoreCatalogo, long x, long yLista, long yCatalogo, long yBottoni,
                           long larghezza);
    // Loads the work list through `carica` (raising dao::Error), then shows both lists.
    template <typename Carica> void caricaLista(Carica carica, const QString &catalogoVuoto)
    {
        m_catalogoVuoto = catalogoVuoto;
        try {
            carica();
            apriFonti();
        } catch (const vb::Error &e) {
            erroreCaricamento(e);
            return;
        }
        AggiornaGriglie();
    }
    void AggiornaGriglie();
    // The list changed by the user (an add or a removal).
    virtual void listaCambiata() {}
    // Writes the list back; the screen closes when it succeeded.
    virtual EsitoScrittura scrivi() = 0;
    // What a step after a refused write met (the list read again) joins the refusal, unless the
    // refusal says it already: a client gone is told once.
    static void aggiungiAlRifiuto(EsitoScrittura &esito, const std::optional<vb::Error> &errore);

    void showEvent(QShowEvent *evento) override;

    // The live rows as they were read, and the client's row they were read under: what the save
    // compares, so that another operator's change is not written over.
    ListaLetta m_lette;

  private:
    // The user deleted `codice` from the catalogue through "&INTERVENTI": its rows went with it,
    // by his own hand, and the list and the rows read let it go.
    void interventoEliminato(const QString &codice);
    void apriFonti();
    void erroreCaricamento();
    // The same for the load's failure `e`: a client no longer the one read is told as such, once.
    void erroreCaricamento(const vb::Error &e);
    void conferma();
    void apriCatalogo();

    QString m_voci;
    QString m_catalogoVuoto;
    bool m_chiudi = false;
};

} // namespace nivaro
