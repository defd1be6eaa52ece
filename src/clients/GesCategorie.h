#pragma once
// The category list "GESTIONE CATEGORIE": the categories whose code begins with the search text,
// sorted by any column from its heading, each row in its category's colour. Opens the category
// editor on a row or on a new code, exports the list, and hands the chosen code back through
// gCodiceScelto ("&CONFERMA") or nothing ("&USCITA").
#include "ui/Schermata.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace grid
{
class DataGrid;
class DataGridModel;
} // namespace grid

namespace nivaro
{

class GesCategorie : public Schermata
{
    Q_OBJECT
  public:
    explicit GesCategorie(QWidget *parent = nullptr);
    ~GesCategorie() override;

    // The statement behind the list now, and the rows it lists.
    QString istruzione() const;
    const grid::DataGridModel *modello() const { return m_modello; }

    QLabel *Label1 = nullptr;
    QLineEdit *CodTab = nullptr;
    std::array<QPushButton *, 3> cmdRt{}; // 0 "&CONFERMA", 1 button 1, 2 "&USCITA"
    QPushButton *cmdExcel = nullptr;
    grid::DataGrid *TDBGrid2 = nullptr;

  protected:
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

  private:
    void costruisci();
    void impostaTasti();
    void FiltraCategorie(const QString &testo);
    void OrdinaElenco();
    void AggiornaPulsanti();
    void premiBottone1();
    void conferma();
    void esci();
    void apriEditore();
    bool grigliaAttiva() const;
    void grigliaEntrata();
    void intestazionePremuta(const QPoint &punto, Qt::MouseButton bottone);
    QString codiceCorrente() const;

    grid::DataGridModel *m_modello = nullptr;
    QString m_testo;   // the search text of the list shown
    int m_colonna = 0; // the sort column
    bool m_crescente = true;
    bool m_passaggio = true; // loading, or a key typed in the grid moving to the search box
    bool m_caretAllaFine = false;
};

} // namespace nivaro
