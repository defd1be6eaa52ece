#pragma once
// The viewer of a client's saved situations: lists the files of one kind, shows the chosen one in
// a read-only grid with its period and options, deletes a file after a confirmation and opens it
// in the spreadsheet program.
#include "situation/engine/FileSituazione.h"
#include "ui/Schermata.h"

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace grid
{
class TextGrid;
}

namespace nivaro
{

class SitCliSt : public Schermata
{
    Q_OBJECT
  public:
    explicit SitCliSt(QWidget *parent = nullptr);

    // The kind of file, "SxC" or "SfP"; set before the screen is shown (also by name, from the
    // screens that open it through the registry).
    Q_INVOKABLE void setTipo(const QString &tipo);

    // Index 1 the client code, 2 the client name.
    std::array<QLineEdit *, 3> Txt{};
    QComboBox *cmbNome = nullptr;
    std::array<QPushButton *, 2> CmdRp{};
    QPushButton *CmdFile = nullptr;
    QToolButton *cmdExcel = nullptr;
    std::array<QLabel *, 3> lbTxt{};
    std::array<QLabel *, 2> lbChk{};
    grid::TextGrid *Grid1 = nullptr;

    // The list entries, in the order of cmbNome.
    const std::vector<VoceSituazione> &voci() const { return m_voci; }
    QString percorsoCorrente() const { return m_percorso; }

    void ElencaSituazioni();
    void LeggiSituazione();
    void Elimina();
    void ApriFiles();
    void ApriFoglio();

  protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    QLineEdit *casellaCodice() const override { return Txt[1]; }
    QLineEdit *casellaNome() const override { return Txt[2]; }
    bool analizzaClienteCasella() override;

  private:
    void impostaTasti();
    void controllaCampo(int n);
    // Checks box n as leaving it would: 0 when it names a client (or none), -1 when several names
    // matched and none was picked, else the error it showed.
    int clienteDellaCasella(int n);
    // The grid, caption and labels of no file.
    void svuotaSituazione();
    bool voceScelta(VoceSituazione &voce) const;
    void mostraNonEsiste(const QString &percorso);

    TipoSituazione m_tipo = TipoSituazione::Cliente;
    QString m_percorso;
    std::vector<VoceSituazione> m_voci;
    bool m_inCaricamento = false;
    bool m_aperta = false;
    // The client box entered last (1 the code, 2 the name); 0 none: the list entered since, or a
    // client just found by his code.
    int m_casellaCorrente = 0;
};

} // namespace nivaro
