#pragma once
// Client 123's situation as the main menu hands it over: today 14/06/2024, the period from
// 01/01/2024, "MovCliente" as its movement table; `apri` shows the screen as the program does.
#include "AmbienteSituazione.h"

#include "situation/SitCliente.h"
#include "ui/Periodi.h"

#include <QApplication>
#include <QDialog>
#include <memory>

namespace testsituazione
{

class SituazioneDelCliente : public AmbienteSituazione
{
  protected:
    void SetUp() override
    {
        AmbienteSituazione::SetUp();
        comeDalMenu();
        nivaro::gLenMaxMandato = 8;
    }
    void TearDown() override
    {
        s.reset();
        AmbienteSituazione::TearDown();
    }

    // Shown, then activated (offscreen the activation may not come by itself), with the co-holders'
    // question accepted.
    void apri(testsupport::ScriptedDialogs &box)
    {
        box.onModal(QStringLiteral("EspMarry"), [](QDialog &) { return int(QDialog::Accepted); });
        s = std::make_unique<nivaro::SitCliente>();
        s->resize(1280, 700);
        s->show();
        QApplication::processEvents();
        if (!s->stato().attivata) s->Attivazione();
        QApplication::processEvents();
    }

    std::unique_ptr<nivaro::SitCliente> s;
};

} // namespace testsituazione
