/*
 * Checks that one handler for vb::Error catches both runtime and database errors, and that
 * ResumeNext runs a step and returns its failure, if any, as a value instead of letting it escape.
 */
#include "platform/dao/Error.h"
#include "platform/vb/Error.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace
{

TEST(ErroreProgramma, UnSoloGestorePrendeGliErroriDelRuntimeEDelDatabase)
{
    // Gives -1 when nothing is thrown; an exception outside vb::Error escapes and fails the test.
    const auto numeroDi = [](auto lancia) {
        try {
            lancia();
        } catch (const vb::Error &e) {
            return e.number();
        }
        return -1;
    };
    EXPECT_EQ(numeroDi([] { throw vb::RuntimeError(13, QStringLiteral("Type mismatch")); }), 13);
    EXPECT_EQ(numeroDi([] { throw dao::Error(dao::err::DuplicateKey, QStringLiteral("chiave doppia")); }),
              dao::err::DuplicateKey);
}

TEST(ErroreProgramma, ResumeNextProsegueERestituisceIlFallimento)
{
    // Each step counts itself before it throws, so the final 3 shows that all of them ran, once
    // each.
    int passi = 0;
    EXPECT_EQ(vb::ResumeNext([&] { ++passi; }), std::nullopt);

    const auto dao = vb::ResumeNext([&] {
        ++passi;
        throw dao::Error(dao::err::TableNotFound, QStringLiteral("tabella assente"));
    });
    ASSERT_TRUE(dao.has_value());
    EXPECT_EQ(dao->number(), dao::err::TableNotFound);
    EXPECT_EQ(dao->text(), QStringLiteral("tabella assente"));

    // A failure that is not one of the program's own still stops only its step.
    const auto altro = vb::ResumeNext([&] {
        ++passi;
        throw std::runtime_error("motore mai aperto");
    });
    ASSERT_TRUE(altro.has_value());
    // Number 0 marks an exception that carries no error number; its what() text is kept.
    EXPECT_EQ(altro->number(), 0);
    EXPECT_EQ(altro->text(), QStringLiteral("motore mai aperto"));
    EXPECT_EQ(passi, 3);
}

} // namespace
