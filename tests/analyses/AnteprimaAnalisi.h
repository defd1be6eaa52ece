#pragma once
// The print road of the analyses' screen tests: the shipped layouts installed as the report files
// of a test installation, and the texts of the preview the dispatcher shows.
#include "common/Globali.h"
#include "platform/report/PreviewWindow.h"
#include "support/CartellaSorgenti.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace testanalisi
{

// Report folders under `cartella`, preview on screen, and each layout copied as "<name>.rpt".
inline void InstallaReport(testsupport::TempDir &cartella, const QStringList &layout)
{
    nivaro::gPathReport = cartella.file(QStringLiteral("report")) + QLatin1Char('/');
    nivaro::gPathReportOper = nivaro::gPathReport + QStringLiteral("PROVA/");
    QDir().mkpath(nivaro::gPathReportOper);
    for (const QString &nome : layout)
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/") + nome + QStringLiteral(".json"),
                        nivaro::gPathReport + nome + QStringLiteral(".rpt")));
    nivaro::gTipoStampa = QStringLiteral("V");
}

// The next preview answers by keeping every text of its pages in `testi`.
inline void RaccogliAnteprima(testsupport::ScriptedDialogs &box, QStringList &testi)
{
    box.onModal(QStringLiteral("PreviewWindow"), [&testi](QDialog &d) {
        testi.clear();
        for (const auto &p : static_cast<report::PreviewWindow &>(d).model().pages)
            for (const auto &t : p.texts)
                testi << t.text;
        return int(QDialog::Accepted);
    });
}

} // namespace testanalisi
