#pragma once
// The mandate screens over a fresh installation opened the way the program opens it: a few clients
// and products, today fixed at 15/06/2024, and pictures for whoever wants to look at them.
#include "common/Formati.h"
#include "common/Globali.h"
#include "common/ParametriProgramma.h"
#include "data/AmbienteDati.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "ui/Periodi.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QWidget>

namespace testmandati
{

using testdati::giorno;

// Saved as <name>.png in the folder named by NIVARO_FOTO, when it is set.
inline void fotografa(QWidget &w, const QString &nome)
{
    const QString cartella = qEnvironmentVariable("NIVARO_FOTO");
    if (cartella.isEmpty()) return;
    w.grab().save(QDir(cartella).filePath(nome + QStringLiteral(".png")));
}

inline void eventi()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

class AmbienteSchermiMandati : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        // Numbers typed and shown the Italian way, as the program sets whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        primaDiAprire();
        apri();
        nivaro::ImpostaOrologio([] { return vb::DateSerial(2024, 6, 15); });
        registro.cliente(5, QStringLiteral("ROSSI MARIO"));
        registro.cliente(12, QStringLiteral("BIANCHI ANNA"));
        registro.cliente(40, QStringLiteral("VERDI LUCA"));
        registro.prodotto(QStringLiteral("FONDO"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                          QStringLiteral("3"));
        registro.prodotto(QStringLiteral("PENS"), QStringLiteral("EUR"), QStringLiteral("AZIONARI"),
                          QStringLiteral("8"));
    }
    // The copy screens' settings: the opening positions' causals as the shipped settings give them,
    // 9-character mandates, euro amounts, net figures and no client current.
    static void impostaCopie()
    {
        nivaro::gParametri.cauSaldoIniPiu = nivaro::ParametriPredefiniti().cauSaldoIniPiu;
        nivaro::gParametri.cauSaldoIniMeno = nivaro::ParametriPredefiniti().cauSaldoIniMeno;
        nivaro::gLenMaxMandato = 9;
        nivaro::gFormatoImporto = nivaro::kFormatoImportoEuro;
        nivaro::gCodBase = QStringLiteral("EUR");
        nivaro::gLordo = 0;
        nivaro::gCodCliente = 0;
    }
    // Runs before this process opens the files: another operator is forked here.
    virtual void primaDiAprire() {}
    void TearDown() override
    {
        nivaro::ImpostaOrologio({});
        QLocale::setDefault(QLocale::c());
        AmbienteDati::TearDown();
    }

    // Shows the window and waits until it has the focus.
    static void mostra(QWidget &w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        eventi();
    }

    // Types into a box as the user does (the text replaced; nothing typed empties it) and leaves it
    // with Tab.
    static void digitaIn(QLineEdit *box, const QString &testo)
    {
        box->setFocus();
        eventi();
        box->selectAll();
        if (testo.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, testo);
        QTest::keyClick(box, Qt::Key_Tab);
        eventi();
    }

    testsupport::Registro registro{[] { return nivaro::gDbWork; }};
};

} // namespace testmandati
