#pragma once
// The client and period boxes of the check screen and the limits editor, without widgets: the
// texts of Txt(1) to Txt(8), the check of one box, the period they give and the moves between them.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace dao
{
class Database;
}

namespace nivaro
{

struct ClienteCercato {
    std::int32_t codice = 0;
    QString ragsoc;
};

// Where the boxes find clients; the screen reads the operational database and shows the pick list.
struct FonteClienti {
    // The client's 35-character name, nullopt when there is no client with that code.
    std::function<std::optional<QString>(std::int32_t codice)> leggiCodice;
    // The clients whose name starts with the text.
    std::function<std::vector<ClienteCercato>(const QString &nome)> cercaNomi;
    // The pick among several; 0 when none was picked.
    std::function<std::int32_t(const std::vector<ClienteCercato> &trovati)> scegli;
};

// The client's heading read into the current client's values: his name, or nullopt when there is
// no client with that code.
std::optional<QString> TestataCliente(std::int32_t codice);

// The clients whose trimmed name starts with the text, matched literally, by name then code; the
// closed ones too unless `soloAperti`.
std::vector<ClienteCercato> ClientiConPrefisso(const dao::Database &dati, const QString &nome,
                                               bool soloAperti);

struct PeriodoLetto {
    std::int32_t dal = 0;
    std::int32_t al = 0;
};

class CampiControllo
{
  public:
    static constexpr int kCampi = 8;

    // Index 1 to 8 as the boxes are numbered; element 0 is unused.
    std::array<QString, kCampi + 1> txt;
    // The current client the checks leave (gCodCliente).
    std::int32_t codCliente = 0;
    // Set by the name check when the pick list was closed without a pick: the focus stays on the
    // name, with no error.
    bool nomeSenzaScelta = false;

    // ControllaCampo: 0 when the box passes, else the error number.
    int ControllaCampo(int indice, const FonteClienti &fonte);

    // The message of an error number and the box that gets the focus back (5 goes to 3, 8 to 6).
    static QString MessaggioErrore(int numero);
    static int CampoErrore(int numero);

    // LeggiPeriodo: the period of the analysis; a start that is no date means 01/01/1900 and
    // blanks the start boxes, an end that is no date means today and writes today in the boxes.
    PeriodoLetto LeggiPeriodo(std::int32_t oggi);

    // ImpostaDataIniziale: the start boxes get the client's first movement date, unless a period
    // option is in force. True when the boxes were written.
    bool ImpostaDataIniziale(int tipoPeriodo, const std::optional<std::int32_t> &primoMovimento);

    // SpostaCampoGiu / SpostaCampoSu: the next (verso 1) or previous (verso -1) enabled box from
    // `corrente`, wrapping round; 0 when no box is enabled.
    static int SpostaCampo(int corrente, int verso, const std::array<bool, kCampi + 1> &abilitati);

    // The date of three boxes as a day number; nullopt when they form none ("//" too).
    static std::optional<std::int32_t> DataDiCampi(const QString &giorno, const QString &mese,
                                                   const QString &anno);
};

} // namespace nivaro
