#pragma once
// The client situation's engine: it extracts a client's (or a group's) movements into the
// movement work table, values every mandate into MovimentiFinti, and solves the rates of return
// of mandates and subtotals. It reads no widget and shows no box: the screen gives it its inputs,
// hears its progress and notices through SegnalazioniSituazione, and reads its results.
#include "data/CambioValuta.h"
#include "data/Transitorio.h"
#include "platform/dao/Database.h"
#include "platform/dao/Workspace.h"
#include "situation/engine/ImportiCausali.h"
#include "valuation/RisolutoreTir.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nivaro
{

// What the screen's boxes and options say at the time of a call.
struct OpzioniSituazione {
    dao::Database dati; // operational database (the indices file attached)
    dao::Database work; // work database: the movement work table and MovimentiFinti
    // When given, each extraction and each valuation writes the work tables in one transaction
    // (they hold nothing that is not rebuilt from the movements).
    dao::Workspace *workspace = nullptr;
    QString tabMovimenti = QStringLiteral("Movimenti");
    QString tabMovTemp = QStringLiteral("MovCliente");
    std::int32_t cliente = 0;       // the client code box; 0 for none
    std::int32_t gruppo = 0;        // the client's group (Squadre)
    std::int32_t filtroSquadra = 0; // co-holder filter of the copy; 0 for none
    std::int32_t dataInizio = 0;
    std::int32_t dataInizioCopia = 0;
    std::int32_t dataFine = 0;
    bool marriage = false;
    bool mostraChiusi = false; // the "chiusi" box
    int chiusiPrima = 0;
    QString tipoEC;                 // the situation's statement type (element 0 of the list types)
    std::array<QString, 4> causali; // Causali0 .. Causali3
    bool esportaSaldi = false;
    QStringList prodottiEsportazione; // by export row, index 0 unused
    int giorniEsportazione = 40;
    bool lordo = false;   // gross mode, else net
    int saldiIniOggi = 0; // 1: the opening positions on the first day, not the day before
    int tipoPeriodo = 0;  // 0: the period starts at the first movement
    std::int32_t oggi = 0;
    // The client's extraction leaves the work table to be written when something first uses it,
    // and the valuation reads his movements from the book meanwhile: the figures show without
    // waiting for the copy. Only where the table can be written that late (see CompletaEstratto).
    bool copiaRinviata = false;
    // Causals, the plus/minus split, revaluable products, the price indices' decimals and the
    // currencies.
    ParametriProgramma parametri = ParametriPredefiniti();
};

// A box the system shows on the way; the screen shows it and goes on.
struct AvvisoSituazione {
    enum class Titolo {
        Programma,       // the program's default title
        ErroreProgramma, // the executable's name in upper case followed by " -ERRORE"
        Testo,           // `titolo`
    };
    QString testo;
    Titolo tipoTitolo = Titolo::Programma;
    QString titolo;
    bool esclamazione = false;
};

class SegnalazioniSituazione
{
  public:
    virtual ~SegnalazioniSituazione() = default;
    // "Estrazione dei dati in corso..." while working; an empty text when the work ends.
    virtual void progresso(const QString &testo) { (void)testo; }
    virtual void avviso(const AvvisoSituazione &avviso) { (void)avviso; }
    // Group extraction: the member now copied, and the period start when it moved to him.
    virtual void membroGruppo(std::int32_t cliente, std::int32_t dataInizio, bool periodoCambiato)
    {
        (void)cliente;
        (void)dataInizio;
        (void)periodoCambiato;
    }
};

struct EsitoValutazione {
    enum class Fine {
        NessunCliente,
        Pulizia, // MovimentiFinti could not be emptied
        NessunMovimento,
        Apertura,      // MovimentiFinti could not be opened
        Aggiornamento, // a failure while reading or writing; the rows so far stay
        Completa,
    };
    Fine fine = Fine::NessunCliente;
    int righe = 0;
    int numeroErrore = 0;
    QString testoErrore;
};

class MotoreSituazione
{
  public:
    static constexpr int kSlotValute = 10;

    explicit MotoreSituazione(OpzioniSituazione opzioni, SegnalazioniSituazione *segnalazioni = nullptr);

    OpzioniSituazione &opzioni() { return m_o; }
    const OpzioniSituazione &opzioni() const { return m_o; }

    // ---- Extraction ----
    // False when the copy failed (its notice given) or there is no client.
    bool EstraiMovimentiCliente();
    // Extends the current client's extraction with the other members of his group, then values.
    bool EstraiMovimentiGruppo();
    void AggiungiMovimentiFuturi();
    // Writes the work table now if the extraction left it to be written (any statement on the table
    // writes it first anyway). True when the rows it then holds are not those the last valuation
    // read, the book having changed meanwhile: the figures are to be computed again, on the table.
    bool CompletaEstratto();
    // The work table still waits for the extraction's copy.
    bool copiaInAttesa() const;
    QString FiltraProdottoTipoEC(const QString &codice) const;

    // ---- Valuation ----
    EsitoValutazione ValutaMandati();
    void MovimentoRateo(const QString &mandato, const QString &prodotto);

    // ---- Rates of return ----
    void NuovoFlusso() { m_flussi.aggiungi(); }
    void TirSituazione(const QString &etichetta);
    // kind 0: a category (within a product group when `gruppo` is not blank); 1: a total class;
    // any other: the whole portfolio. Only products whose risk class is above "0" count.
    void TirSubtotale(const QString &codice, const QString &gruppo, int tipo);

    // ---- State read by the screen ----
    ListaFlussi &flussi() { return m_flussi; }
    double tirCalcolato() const { return m_tirCalcolato; }
    // The last solve could not give a rate: tirCalcolato() is 0 and means nothing.
    bool tirNonCalcolato() const { return m_tirNonCalcolato; }
    int segnoTir() const { return m_segnoTir; }
    void impostaSegnoTir(int segno) { m_segnoTir = segno; }
    double indiceFinale() const { return m_indiceFinale; }

    bool modoGruppo() const { return m_modoGruppo; }
    std::int32_t dataPrimoMovimento() const { return m_dataPrimoMovimento; }
    std::int32_t dataInizioEffettiva() const { return m_dataInizioEffettiva; }
    void impostaDataInizioEffettiva(std::int32_t data) { m_dataInizioEffettiva = data; }
    bool valutazionePresente() const { return m_valutazionePresente; }
    double totaleSaldi() const { return m_totaleSaldi; }
    double totaleSaldiIniziali() const { return m_totaleSaldiIniziali; }
    double totaleSwitchLordo() const { return m_totaleSwitch[0]; }
    double totaleSwitchNetto() const { return m_totaleSwitch[1]; }
    const QString &codMandato() const { return m_codMandato; }
    // Mandates whose rate could not be computed in the last valuation (FinRlordo Null).
    const QStringList &mandatiSenzaTir() const { return m_mandatiSenzaTir; }
    const ImportiCausali &importiCausali() const { return m_importi; }

    // The accrued-coupon slots: parallel lists, one empty slot after a reset.
    const std::vector<QString> &mandatiRateo() const { return m_mandatiRateo; }
    const std::vector<std::int32_t> &movimentiRateo() const { return m_movimentiRateo; }
    void azzeraRatei();
    // Takes the accrued-coupon movements of the slots out of the movement work table and resets the
    // slots: a screen valuing a table it did not extract (the check's) leaves it as it found it, so
    // the next screen on that table does not count the accrued coupon once more. A row whose code
    // now holds another movement (the table extracted again meanwhile) stays.
    void ritiraRatei();

    // The currencies met by the subtotal rates, with their rate at the end date; the grid fill
    // clears them.
    struct ValutaUsata {
        QString moneta;
        double cambio = 0;
    };
    const std::array<ValutaUsata, kSlotValute> &valuteUsate() const { return m_valute; }
    std::int32_t dataCambioMinima() const { return m_dataCambioMinima; }
    void azzeraValuteUsate();

  private:
    struct MandatoTir;  // what a mandate's rows give the subtotal rates
    struct RigheTir;    // those the last valuation read, kept for the subtotal rates
    struct RaccoltaTir; // gathers them from the valuation's rows

    struct CopiaRinviata; // the extract the work table waits for

    void avvisa(const QString &testo, AvvisoSituazione::Titolo tipo, bool esclamazione,
                const QString &titolo = QString()) const;
    RichiestaTransitorio richiesta(std::int32_t cliente) const;
    bool copia(std::int32_t cliente, bool svuota);
    bool rinviaCopia();
    void lasciaRinvio();
    // The later movements' statement; none when the period ended over a month ago or no product
    // of their kinds is in the statement type.
    std::optional<SelezioneEstratto> selezioneFuturi(std::int32_t cliente) const;
    void saldiIniziali(std::int32_t cliente);
    void movimentiFuturi(std::int32_t cliente);
    std::int32_t primoMovimento(std::int32_t cliente) const;
    std::int32_t prossimaCedola(const QString &mandato) const;
    std::size_t postoMandatoRateo(const QString &mandato);
    bool prodottoRivalutabile(const QString &prodotto) const;
    void cedoleMandati();
    std::vector<long long> versioneDati() const;
    std::vector<MandatoTir> leggiMandatiTir(const QString &codice, const QString &gruppo, int tipo) const;
    // `versione`: the data version when the caller has just taken it.
    bool mandatiTirDallaValutazione(const QString &codice, const QString &gruppo, int tipo,
                                    std::vector<const MandatoTir *> &mandati,
                                    const std::vector<long long> *versione = nullptr) const;
    // Puts the mandates in the order of their codes as the subtotals' query does; false when the
    // codes do not tell them apart.
    static bool ordinaMandatiTir(std::vector<MandatoTir> &mandati);
    // The mandates of the work table as a valuation would keep them; none when they cannot be read
    // that way, which is remembered for the data version of the read.
    std::shared_ptr<const RigheTir> leggiRigheTir();

    OpzioniSituazione m_o;
    SegnalazioniSituazione *m_s;
    SegnalazioniSituazione m_nessuna;

    ListaFlussi m_flussi;
    double m_tirCalcolato = 0;
    bool m_tirNonCalcolato = false;
    int m_segnoTir = 0;
    double m_indiceFinale = 0;

    bool m_modoGruppo = false;
    std::int32_t m_dataPrimoMovimento = 0;
    std::int32_t m_dataInizioEffettiva = 0;
    bool m_valutazionePresente = false;
    double m_totaleSaldi = 0;
    double m_totaleSaldiIniziali = 0;
    std::array<double, 2> m_totaleSwitch{};
    QString m_codMandato;
    QStringList m_mandatiSenzaTir;
    ImportiCausali m_importi;

    std::vector<QString> m_mandatiRateo{QString()};
    std::vector<std::int32_t> m_movimentiRateo{0};

    std::shared_ptr<const RigheTir> m_righeTir;
    // Where and at which data version the work table could not be read as a valuation reads it:
    // the subtotals go straight to their query while nothing has changed.
    struct SenzaRigheTir {
        QString file, tabella;
        std::vector<long long> versione;
    };
    std::optional<SenzaRigheTir> m_senzaRigheTir;

    std::shared_ptr<CopiaRinviata> m_rinvio;

    std::array<ValutaUsata, kSlotValute> m_valute{};
    std::int32_t m_dataCambioMinima = 99999;
};

} // namespace nivaro
