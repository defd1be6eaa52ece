#pragma once

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "support/TempDir.h"

#include <QDir>

namespace nivaro::testpers
{
// The process-wide values the personalisation screen reads, set as the program's start sets them,
// with the operator's work folder inside the test's own folder.
inline void ImpostaGlobaliPersCliente(const testsupport::TempDir &cartella)
{
    gTabMovimenti = QStringLiteral("Movimenti");
    gDecimali = 2;
    gFormatoImporto = QStringLiteral("#,###,###,##0.00");
    gCodEuro = QStringLiteral("EUR");
    gCodBase = QStringLiteral("EUR");
    gCodLire = QStringLiteral("LIT");
    gCambioLire = 1936.27;
    gCodCliente = 0;
    gParametro = 0;
    gTipoPeriodoUltimo = 0;
    gTipoEC.fill(QString());
    gTipoEC[4] = QStringLiteral("TUTTO");
    QDir().mkpath(cartella.file(QStringLiteral("work")));
    gPathWorkOper = cartella.file(QStringLiteral("work")) + QLatin1Char('/');
    gPathTemp = gPathWorkOper;
    gPathIni = cartella.file(QStringLiteral("Nivaro.ini"));
}
} // namespace nivaro::testpers
