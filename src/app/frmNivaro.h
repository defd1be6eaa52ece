#pragma once
#include "ui/Schermata.h"

class QLabel;
class QPushButton;

namespace nivaro
{

// The program box: program file, version and build date, description and comments; leads to the
// update check and to the maker box.
class frmNivaro : public Schermata
{
    Q_OBJECT
  public:
    explicit frmNivaro(QWidget *parent = nullptr);

    // "Versione:  3.05.07  del  15/01/2008   ore  10.30.00": `data` and `ora` as the build gives them.
    static QString RigaVersione(int maggiore, int minore, int revisione, const QString &data,
                                const QString &ora);

    QLabel *Copyright = nullptr;
    QLabel *Nome = nullptr;
    QLabel *Versione = nullptr;
    QLabel *Descrizione = nullptr;
    QLabel *Commenti = nullptr;
    QLabel *Picture1 = nullptr;
    QLabel *Produttore = nullptr;
    QPushButton *Command1 = nullptr;

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
};

// What the program's version data says: legal text, description, comments, maker.
QString TestoCopyright();
QString DescrizioneProgramma();
QString CommentiProgramma();
QString NomeProduttore();

} // namespace nivaro
