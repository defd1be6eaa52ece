/*
 * Lets the user pick a colour and keeps the sixteen custom colours of the dialog in step with
 * table Colori. ScegliColore opens the table through g_apertura, loads its bytes into
 * gColoriPersonali, keeps a copy of them as read, and hands the colours to QColorDialog. Once the
 * dialog is accepted, SalvaColori compares three states, the bytes as read, the bytes as edited
 * and the rows as stored now, to decide which colours to write. Colours it had to leave to a
 * change made meanwhile are then reported one by one. A cancelled dialog writes nothing.
 */
#include "ui/ScegliColore.h"

#include "common/DaAltri.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Dialogs.h"

#include <QColorDialog>

#include <optional>

namespace nivaro
{

namespace
{

// The database layer's shared Colori recordset.
AperturaColori aperturaDati()
{
    return {[]() -> dao::Recordset * {
                ApriColori();
                return gApertoColori ? &gRsColori : nullptr;
            },
            [] {
                gRsColori.close();
                gApertoColori = false;
            },
            [](const std::function<void()> &salva) {
                dao::Transaction transazione(WorkspacePredefinito());
                // The positions as stored now, which SalvaColori compares with those the dialog read.
                dao::Recordset ora = gDbDati.openRecordset(
                    QStringLiteral("SELECT dao_riga_letta('Colori', rowid) FROM Colori"),
                    dao::RecordsetType::Snapshot);
                for (; !ora.eof(); ora.moveNext()) {
                }
                ora.close();
                // The commit is reached only when salva returns normally; an exception from it
                // skips the commit.
                salva();
                transazione.commit();
            }};
}

AperturaColori g_apertura = aperturaDati();

// Whether colour `k`'s positions that differ from those read (`letti`) stand as this program itself
// last wrote them (the user's own change, through another screen): no other operator is named then.
bool coloreProprio(int k, const std::array<std::uint8_t, 64> &letti)
{
    if (!gDbDati.isValid()) return false;
    try {
        std::vector<long long> diverse;
        // The range keeps the index into letti valid: colour 5 reads positions 20 to 23, and k up
        // to 15 never goes past 63.
        for (dao::Cursor c = gDbDati.openCursor(
                 QStringLiteral("SELECT ColInd, ColRgb, rowid FROM Colori WHERE ColInd BETWEEN ? AND ?"),
                 {dao::Value(4 * k), dao::Value(4 * k + 3)});
             !c.eof(); c.moveNext())
            if (c.field(1).toLong() != letti[std::size_t(c.field(0).toLong())])
                diverse.push_back(static_cast<long long>(c.field(2).toDouble()));
        // With no differing row there is nothing to attribute, so the answer is false.
        return !diverse.empty() && DifferenzaPropria(gDbDati, QStringLiteral("Colori"), diverse);
    } catch (const dao::Error &) {
        // A book without the table tells nothing of who wrote it: the other operator is named.
        return false;
    }
}

const QString kColInd = QStringLiteral("ColInd");
const QString kColRgb = QStringLiteral("ColRgb");

} // namespace

void ImpostaAperturaColori(AperturaColori apertura)
{
    // A replacement without apri is dropped whole, its chiudi and inTransazione included, so
    // functions of two different sources are never mixed.
    g_apertura = apertura.apri ? std::move(apertura) : aperturaDati();
}

void CaricaColori(dao::Recordset &colori, std::array<std::uint8_t, 64> &buffer)
{
    colori.setIndex(QStringLiteral("primaria"));
    // Starts at the first position not below 0; on an empty table noMatch ends the loop before it
    // begins. Positions without a row keep what the buffer already held, so the caller clears it
    // first.
    colori.seek(QStringLiteral(">="), dao::Value(0));
    while (!colori.noMatch() && !colori.eof()) {
        const long long posizione = colori.field(kColInd).toLong();
        const dao::Value byte = colori.field(kColRgb);
        if (posizione >= 0 && posizione < 64)
            buffer[posizione] = static_cast<std::uint8_t>(byte.isNull() ? 0 : byte.toLong());
        colori.moveNext();
    }
}

std::vector<int> SalvaColori(dao::Recordset &colori, const std::array<std::uint8_t, 64> &buffer,
                             const std::array<std::uint8_t, 64> *letti)
{
    colori.setIndex(QStringLiteral("primaria"));
    // A byte of the row at `posizione` as stored now; a missing row reads 0, as loading reads it.
    const auto memorizzato = [&colori](int posizione) -> std::optional<long long> {
        // The seek also moves the recordset onto the row found, and the writing loop below relies
        // on that.
        colori.seek(QStringLiteral("="), dao::Value(posizione));
        if (colori.noMatch()) return std::nullopt;
        return colori.field(kColRgb).toLong();
    };
    std::vector<int> superati;
    for (int colore = 0; colore < 16; ++colore) {
        const int primo = 4 * colore;
        // Without the bytes as read there is nothing to compare, and all sixteen colours are
        // written.
        if (letti) {
            bool cambiato = false, altrui = false;
            for (int p = primo; p < primo + 4; ++p) {
                cambiato = cambiato || (*letti)[std::size_t(p)] != buffer[std::size_t(p)];
                const std::optional<long long> ora = memorizzato(p);
                // A missing row never counts as changed by someone else. Example for colour 5:
                // read 255,0,0,0, edited to 0,255,0,0, stored now 0,0,255,0; both flags are true,
                // so 5 is reported and its rows stay as they are.
                altrui = altrui || (ora && *ora != (*letti)[std::size_t(p)]);
            }
            // A colour is one choice: one this user did not change stays as stored, one another
            // operator changed meanwhile keeps his whole colour.
            if (cambiato && altrui) superati.push_back(colore);
            if (!cambiato || altrui) {
                // Even a colour left alone gets its missing rows, filled with the bytes as read,
                // so the table ends with all 64 positions.
                for (int p = primo; p < primo + 4; ++p)
                    if (!memorizzato(p)) {
                        colori.addNew();
                        colori.setField(kColInd, dao::Value(p));
                        colori.setField(kColRgb, dao::Value(static_cast<int>((*letti)[std::size_t(p)])));
                        colori.update();
                    }
                continue;
            }
        }
        for (int p = primo; p < primo + 4; ++p) {
            // This call must come right before edit(), which changes the row it has just found.
            // Only a new row needs its ColInd set.
            if (memorizzato(p)) {
                colori.edit();
            } else {
                colori.addNew();
                colori.setField(kColInd, dao::Value(p));
            }
            colori.setField(kColRgb, dao::Value(static_cast<int>(buffer[std::size_t(p)])));
            colori.update();
        }
    }
    return superati;
}

QString ScegliColore(QWidget *screen, const QColor &iniziale)
{
    gColoriPersonali.fill(0);
    dao::Recordset *colori = g_apertura.apri ? g_apertura.apri() : nullptr;
    // Closes the table on every way out, the cancelled dialog and exceptions included, but only if
    // the opening gave a recordset.
    struct Chiusura {
        dao::Recordset *rs;
        ~Chiusura()
        {
            if (rs && g_apertura.chiudi) g_apertura.chiudi();
        }
    } chiusura{colori};
    if (colori) CaricaColori(*colori, gColoriPersonali);
    // Taken before the dialog's colours overwrite the buffer: this copy is the baseline that tells
    // the user's changes from those stored meanwhile.
    const std::array<std::uint8_t, 64> letti = gColoriPersonali;

    for (int k = 0; k < 16; ++k)
        QColorDialog::setCustomColor(
            k, QColor(gColoriPersonali[4 * k], gColoriPersonali[4 * k + 1], gColoriPersonali[4 * k + 2]));
    QColorDialog dialogo(iniziale, screen);
    if (forms::ShowModal(dialogo) != QDialog::Accepted) return QString();

    const QColor scelto =
        dialogo.selectedColor().isValid() ? dialogo.selectedColor() : dialogo.currentColor();
    for (int k = 0; k < 16; ++k) {
        const QColor c = QColorDialog::customColor(k);
        gColoriPersonali[4 * k] = static_cast<std::uint8_t>(c.red());
        gColoriPersonali[4 * k + 1] = static_cast<std::uint8_t>(c.green());
        gColoriPersonali[4 * k + 2] = static_cast<std::uint8_t>(c.blue());
        gColoriPersonali[4 * k + 3] = 0;
    }
    // Without the table the pick still works; the custom colours then stay only in
    // gColoriPersonali.
    if (colori) {
        std::vector<int> superati;
        const auto salva = [colori, &letti, &superati] {
            superati = SalvaColori(*colori, gColoriPersonali, &letti);
        };
        if (g_apertura.inTransazione)
            g_apertura.inTransazione(salva);
        else
            salva();
        // These colours were not written, so their rows can still be compared with the bytes as
        // read to tell who changed them. The message counts from 1: colour 0 is shown as 1.
        for (const int k : superati)
            forms::MsgBox(QStringLiteral("IL COLORE PERSONALIZZATO N. %1 E' STATO MODIFICATO").arg(k + 1) +
                              DaUnAltroUtente(coloreProprio(k, letti)) + QStringLiteral(" DOPO LA LETTURA") +
                              QChar(10) +
                              (coloreProprio(k, letti) ? QStringLiteral("RESTA IL COLORE SALVATO")
                                                       : QStringLiteral("RESTA IL COLORE DA LUI SALVATO")),
                          forms::vbExclamation);
    }
    // Red is the lowest byte: 255, 128, 0 gives 255 + 32768 + 0, the text "33023".
    return QString::number(scelto.red() + 256L * scelto.green() + 65536L * scelto.blue());
}

} // namespace nivaro
