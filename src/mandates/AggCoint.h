#pragma once
// Moving mandates between two clients: each client's mandates in a list, rows exchanged between the
// lists, and the holder rows rewritten in one go so that each mandate belongs to the client in whose
// list it ends.
#include "mandates/engine/SpostaMandati.h"
#include "ui/Schermata.h"

#include <QStringList>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nivaro
{

class AggCoint : public Schermata
{
    Q_OBJECT
  public:
    static constexpr int kRuoloMandato = Qt::UserRole;

    explicit AggCoint(QWidget *parent = nullptr);

    std::array<QLineEdit *, 5> Txt{};        // 1, 3 codes; 2, 4 names
    std::array<QListWidget *, 3> List1{};    // 1 first client, 2 second
    std::array<QFrame *, 7> Picture2{};      // 1-3 strips of the first list, 4-6 of the second
    QWidget *Picture1 = nullptr;             // the client boxes
    QPushButton *SpostaGrp = nullptr;        // "<-->"
    std::array<QPushButton *, 3> Command1{}; // "&CONFERMA", "&RIPRISTINA", "&USCITA"
    QLabel *lbHelp = nullptr;

    // The mandate codes a list holds, in its order.
    QStringList mandati(int lista) const;

    void CaricaListe();
    void Sposta();
    void Conferma();
    void Ripristina();
    // A strip clicked: select all (1, 4), invert (2, 5), clear (3, 6).
    void Striscia(int i);
    // The pair handed over back in the boxes and the lists reloaded; done at every activation.
    void Riattiva();

  protected:
    bool event(QEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    // Enter, the arrows and F4 of the text boxes, in the key table.
    void impostaTasti();
    // The text box (1 to 4) that has the focus; 0: none.
    int casellaColFuoco() const;
    std::int32_t codice(int i) const;
    bool coppiaIndicata() const;
    int erroreDi(int n);
    void mostraNome(int n, const QString &nome);
    void controllaCampo(int n);
    void abilitaPannello(bool abilitato);
    void pulisci();
    // The client boxes back to the clients the lists were filled for.
    void rimettiClienti();

    // Each client's row, holder rows and mandates as his list was filled (first, second).
    std::array<ElencoLetto, 2> m_lette{};
    std::array<QString, 2> m_nomi; // the name boxes as the lists were filled
    bool m_dopoErrore = false;
    int m_campoAttivo = 1;
};

} // namespace nivaro
