/*
 * Builds the warning window shown before a client is deleted and hands the answer back through the
 * dialog result and gParametro. The constructor lays out empty widgets in twips; carica then has
 * to fill in the client, the heading and one row per mandate before the window is shown. carica
 * leaves the row count in gParametro, and the buttons overwrite it or leave it, so the caller
 * should read it before anything else changes that global.
 */
#include "clients/CkDelCli.h"

#include "common/Globali.h"
#include "platform/forms/Twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace nivaro
{

namespace
{

const QString kTenuto = QStringLiteral("  (RESTA)");
// Another client's mandate that names him as the linked holder: it stays, the link goes.
const QString kScollegato = QStringLiteral("  (RESTA SENZA MARRIAGE)");

QLabel *etichetta(QWidget *genitore, const QString &testo, double x, double y, double w, double h,
                  bool rossa = false, bool centrata = false)
{
    auto *l = new QLabel(testo, genitore);
    forms::placeTwips(*l, x, y, w, h);
    if (rossa) l->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    if (centrata) l->setAlignment(Qt::AlignCenter);
    return l;
}

// Widens (and heightens) a button placed in twips until its caption fits in the font the system
// gives; a button at the right edge grows to the left.
void adattaAlTesto(QPushButton *b, bool versoSinistra)
{
    QStyleOptionButton opzione;
    opzione.initFrom(b);
    opzione.text = b->text();
    const QStyle *stile = b->style();
    // Both sides of the margin and of the frame count for the width, while the height takes half
    // of the sum. With a margin of 6 and a frame of 2, bordo is 16: a caption 150 pixels wide
    // needs 166, and its height gets 8 more.
    const int bordo = 2 * (stile->pixelMetric(QStyle::PM_ButtonMargin, &opzione, b) +
                           stile->pixelMetric(QStyle::PM_DefaultFrameWidth, &opzione, b));
    const QSize testo = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    const QRect prima = b->geometry();
    QRect dopo = prima;
    dopo.setWidth(std::max(prima.width(), testo.width() + bordo));
    dopo.setHeight(std::max(prima.height(), testo.height() + bordo / 2));
    // Only the right edge is restored after widening, so the growth shows on the left and the
    // button does not run past its place at the right.
    if (versoSinistra) dopo.moveRight(prima.right());
    b->setGeometry(dopo);
}

} // namespace

CkDelCli::CkDelCli(QWidget *parent) : Schermata(QStringLiteral("CkDelCli"), parent)
{
    setWindowTitle(QStringLiteral("Cancellazione clienti"));
    impostaPiazzamento(Piazzamento::Centrata);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setPointSizeF(9.75);

    QLabel *attenzione = etichetta(this, QStringLiteral("ATTENZIONE"), 120, 120, 5400, 300, true, true);
    QFont grassetto = attenzione->font();
    grassetto.setBold(true);
    attenzione->setFont(grassetto);
    etichetta(this, QStringLiteral("Il Cliente"), 120, 540, 900, 285);
    lbCod = etichetta(this, QString(), 1080, 510, 1100, 315, false, true);
    lbNome = etichetta(this, QString(), 2280, 510, 3240, 315);
    for (QLabel *l : {lbCod, lbNome}) {
        l->setObjectName(l == lbCod ? QStringLiteral("lbCod") : QStringLiteral("lbNome"));
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(192, 192, 192));
        l->setPalette(p);
    }
    etichetta(this, QStringLiteral("ha abbinati i seguenti mandati e relativi movimenti"), 120, 930, 5400,
              285, true);
    Label5 = etichetta(this, QString(), 120, 1260, 5400, 285);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFont(fisso);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(fisso);
    // Rows stand in text order, whatever the order of the vector given to carica.
    List1->setSortingEnabled(true);
    forms::placeTwips(*List1, 120, 1560, 5400, 2200);
    etichetta(this, QStringLiteral("conferma la loro cancellazione"), 120, 3840, 5400, 285, true, true);

    const char *testi[2] = {"&CANCELLA", "&NON CANCELLARE"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(testi[i]), this);
        b->setObjectName(QStringLiteral("Command1%1").arg(i));
        forms::placeTwips(*b, 600 + i * 2400, 4260, 2000, 420);
        Command1[std::size_t(i)] = b;
    }
    Command2 = new QPushButton(QStringLiteral("&U"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    forms::placeTwips(*Command2, 5160, 4290, 360, 360);
    // The captions are fitted after placement because adattaAlTesto starts from the current
    // geometry and only enlarges it.
    for (QPushButton *b : Command1)
        adattaAlTesto(b, false);
    adattaAlTesto(Command2, true);
    // F2 presses "&U": leaving without deleting.
    impostaBottoneUscita(Command2);
    connect(Command1[0], &QPushButton::clicked, this, [this] {
        gParametro = 0;
        accept();
    });
    // gParametro keeps the count set by carica here, so a list with rows reads as a refusal.
    connect(Command1[1], &QPushButton::clicked, this, [this] { reject(); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        gParametro = 1;
        reject();
    });
    resize(forms::twipsToPixels(5760, this), forms::twipsToPixels(4900, this));
}

QString CkDelCli::RigaMandato(const clienti::MandatoCliente &m)
{
    // The link mark wins over the shared one when both flags are set. Mandate 123 with 3
    // movements, shared only, gives "123 = 3  (RESTA)"; without movements the number is left out.
    return m.mandato.trimmed() + QStringLiteral(" = ") +
           (m.movimenti > 0 ? QString::number(m.movimenti) : QString()) +
           (m.collegato   ? kScollegato
            : m.condiviso ? kTenuto
                          : QString());
}

QString CkDelCli::Intestazione(int lunghezzaMandato)
{
    // A code width of 10 gives 6 blanks, so MOVIM. starts after 13 characters: the 10 of the code
    // and the 3 of " = " in RigaMandato. Widths under 4 give no blanks instead of a negative
    // count.
    return QStringLiteral("MANDATI") + QString(std::max(0, lunghezzaMandato - 4), QLatin1Char(' ')) +
           QStringLiteral("MOVIM.");
}

void CkDelCli::carica(const QString &codice, const QString &nome,
                      const std::vector<clienti::MandatoCliente> &mandati)
{
    lbCod->setText(codice);
    lbNome->setText(nome);
    Label5->setText(Intestazione(gLenMaxMandato));
    List1->clear();
    gParametro = 0;
    for (const clienti::MandatoCliente &m : mandati) {
        ++gParametro;
        List1->addItem(RigaMandato(m));
    }
}

} // namespace nivaro
