/*
 * Drives ChiudiProgramma against a test installation and checks the traces it leaves: the order of
 * the closing steps, the saved settings, the warning box about the reminder program and the single
 * exit. The installation records steps and exits in passi and uscite, so a test can go on once the
 * shutdown has returned. The fake launcher supplies the processes that count as running.
 * Installation, launcher and scripted answers must be in place before the call.
 */
#include "ui/ChiudiProgramma.h"
#include "platform/ini/IniFile.h"
#include "support/FakeLauncher.h"
#include "support/ScriptedDialogs.h"

#include "support/Installazione.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

TEST(ChiudiProgramma, ChiudeInOrdineRegistraCartellaDataVersioneEEsce)
{
    testsupport::Installazione inst;
    testsupport::FakeLauncher lanciatore;
    ChiudiProgramma();

    EXPECT_EQ(inst.passi, (std::vector<QString>{QStringLiteral("stampa"), QStringLiteral("database")}));
    EXPECT_EQ(inst.uscite, std::vector<int>{0});
    EXPECT_EQ(inst.impostazione(QStringLiteral("ExePath")), shell::programFolder());
    EXPECT_EQ(inst.impostazione(QStringLiteral("ExeVersion")), QStringLiteral("%1.%2.%3")
                                                                   .arg(NIVARO_VERSIONE_MAGGIORE)
                                                                   .arg(NIVARO_VERSIONE_MINORE)
                                                                   .arg(NIVARO_VERSIONE_REVISIONE));
    const QString eseguito = inst.impostazione(QStringLiteral("ExeRun"));
    EXPECT_FALSE(eseguito.isEmpty());
    // Looks only for the last two digits of the year, so 2026 needs a 26 somewhere in the text and
    // the rest of the format stays free.
    EXPECT_TRUE(eseguito.contains(QString::number(QDate::currentDate().year() % 100)));
}

TEST(ChiudiProgramma, UnPassoCheFallisceNonFermaLaChiusura)
{
    testsupport::Installazione inst;
    testsupport::FakeLauncher lanciatore;
    // The replacement throws without recording anything, which is why passi below lacks stampa;
    // the database step, the settings and the exit must still follow.
    Chiusura().chiudiMotoreStampa = [] { throw std::runtime_error("motore mai aperto"); };
    ChiudiProgramma();
    EXPECT_EQ(inst.passi, std::vector<QString>{QStringLiteral("database")});
    EXPECT_FALSE(inst.impostazione(QStringLiteral("ExeVersion")).isEmpty());
    EXPECT_EQ(inst.uscite.size(), 1u);
}

// The reminder program counts as running only when the stored id is a live process of that
// program; a stale id (the process ended, or the id now belongs to another program) says nothing.
TEST(ChiudiProgramma, AvvisoPromemoriaSoloSeIlProcessoEQuelProgramma)
{
    const struct {
        const char *nome;
        const char *handle;
        bool vivo;
        bool stessoProgramma;
        bool avviso;
    } casi[] = {
        {.nome = "handle vuoto", .handle = "", .vivo = true, .stessoProgramma = true, .avviso = false},
        {.nome = "in esecuzione", .handle = " 4242", .vivo = true, .stessoProgramma = true, .avviso = true},
        {.nome = "terminato", .handle = " 4242", .vivo = false, .stessoProgramma = true, .avviso = false},
        {.nome = "id riusato da un altro programma",
         .handle = " 4242",
         .vivo = true,
         .stessoProgramma = false,
         .avviso = false},
        {.nome = "non numerico", .handle = "abc", .vivo = true, .stessoProgramma = true, .avviso = false},
    };
    for (const auto &c : casi) {
        testsupport::Installazione inst;
        ini::writeString(inst.ini, QStringLiteral("RIKODA"), QStringLiteral("HANDLE"),
                         QString::fromLatin1(c.handle));
        testsupport::FakeLauncher lanciatore;
        // In the empty and non-numeric cases 4242 is live and is the right program, so the missing
        // warning can only come from the handle text.
        if (c.vivo)
            lanciatore.setRunning(4242, c.stessoProgramma ? ProgrammaPromemoria()
                                                          : QStringLiteral("/usr/bin/altro"));
        testsupport::ScriptedDialogs d;
        if (c.avviso) d.answer(forms::vbOK);
        ChiudiProgramma();
        EXPECT_EQ(d.boxes().size(), c.avviso ? 1u : 0u) << c.nome;
        if (c.avviso) {
            EXPECT_EQ(d.lastBox().prompt, QStringLiteral("RARIZAORIA ANCORA ATTIVO"));
            EXPECT_EQ(d.lastBox().icon, 0);
        }
        // The warning is only a notice: with or without it, the settings are saved and one exit
        // follows.
        EXPECT_FALSE(inst.impostazione(QStringLiteral("ExePath")).isEmpty()) << c.nome;
        EXPECT_EQ(inst.uscite.size(), 1u) << c.nome;
    }
}

TEST(ChiudiProgramma, ProgrammaPromemoriaConfiguratoOAccantoAlProgramma)
{
    testsupport::Installazione inst;
    EXPECT_EQ(ProgrammaPromemoria(), shell::programFolder() + QStringLiteral("RIKODA.exe"));
    ini::writeString(inst.ini, QStringLiteral("APPLICATIVI"), QStringLiteral("RIKODA"),
                     QStringLiteral("/opt/rk/rikoda"));
    // This call sees a key written after the first one, so the path has to be looked up afresh,
    // not kept from the earlier call.
    EXPECT_EQ(ProgrammaPromemoria(), QStringLiteral("/opt/rk/rikoda"));
}

} // namespace
