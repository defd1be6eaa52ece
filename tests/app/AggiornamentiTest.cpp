#include "app/Aggiornamenti.h"

#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

#include "support/QStringPrinter.h"
#include <QCryptographicHash>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

TEST(Aggiornamenti, VersionNumbersCompareByParts)
{
    struct Case {
        const char *text;
        long number; // -1 = not a version
    };
    const Case cases[] = {
        {"2.5.3", 20503}, {"2.5.10", 20510}, {"2.4.99", 20499}, {"10.0.0", 100000}, {" 1.2.3 ", 10203},
        {"2.5", -1},      {"2.a.3", -1},     {"", -1},          {"1.2.3.4", -1},
    };
    for (const Case &c : cases) {
        const auto n = NumeroVersione(QString::fromLatin1(c.text));
        EXPECT_EQ(n.value_or(-1), c.number) << c.text;
    }
    EXPECT_LT(*NumeroVersione(QStringLiteral("2.5.3")), *NumeroVersione(QStringLiteral("2.5.10")));
    EXPECT_EQ(TestoVersione(20503), QStringLiteral("02.05.03"));
    EXPECT_EQ(TestoVersione(100000), QStringLiteral("10.00.00"));
}

TEST(Aggiornamenti, PageLinesAreFoundAsPlainText)
{
    const QString page = QStringLiteral("<P>ALTRO=9.9.9#altro.htm</P>"
                                        "<P>NIVAROPP:01/02/2024#1.0#Nuovi report#Stampe</P>"
                                        "<P>NIVAROPP=2.5.10#nivaro.htm#extra</P>"
                                        "<P>NIVAROPP:bad#x</P>");
    const auto line = RigaDelProgramma(page, QStringLiteral("NIVAROPP"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->versione, QStringLiteral("2.5.10"));
    EXPECT_EQ(line->pagina, QStringLiteral("nivaro.htm"));
    EXPECT_FALSE(RigaDelProgramma(page, QStringLiteral("nivaropp"))) << "the search is case-sensitive";
    // A longer name ending with ours matches as well.
    EXPECT_TRUE(RigaDelProgramma(QStringLiteral("XNIVAROPP=1.0.0#p</P>"), QStringLiteral("NIVAROPP")));

    const auto news = RigheNovita(page, QStringLiteral("NIVAROPP"));
    ASSERT_EQ(news.size(), 2u);
    EXPECT_EQ(news[0], (QStringList{"01/02/2024", "1.0", "Nuovi report", "Stampe"}));
    EXPECT_EQ(news[1], (QStringList{"bad", "x", "", ""}));
}

// The check against pages served on the loopback address.
class VerificaHttp : public ::testing::Test
{
  protected:
    testsupport::LocalHttpServer server;
    QMap<QString, QString> stored; // section AGGIORNAMENTI

    DatiVerifica dati(long own = 20503)
    {
        DatiVerifica d;
        d.nomeFile = QStringLiteral("NivaroPP");
        d.versione = own;
        d.server = server.address();
        d.operatore = QStringLiteral("OP");
        d.valoreNovita = [this](const QString &key) { return stored.value(key); };
        return d;
    }
    EsitoVerifica run(const DatiVerifica &d)
    {
        return VerificaVersione(d, [](const QUrl &url) { return LeggiPaginaWeb(url, 5000); });
    }
    static inline const QString kMain = QStringLiteral("/Aggiornamenti/Versione_NivaroPP.htm");
    static inline const QString kFallback = QStringLiteral("/Aggiornamenti/Versioni.htm");
};

TEST_F(VerificaHttp, NewerVersionListsNewsFromTheMainPage)
{
    server.serve(kMain, "<html><P>NIVAROPP=2.5.10#nivaro.htm</P>\n"
                        "<P>NIVAROPP:01/02/2024#2.5.10#Nuovi report#Stampe</P>\n"
                        "<P>NIVAROPP:15/01/2024#2.5.9#Correzioni#Agenda</P></html>");
    const EsitoVerifica e = run(dati());
    EXPECT_EQ(e.stato, EsitoVerifica::Stato::Nuovo);
    EXPECT_EQ(e.versioneAttuale, QStringLiteral("02.05.03"));
    EXPECT_EQ(e.versioneNuova, QStringLiteral("2.5.10"));
    EXPECT_EQ(e.pagina, QStringLiteral("nivaro.htm"));
    EXPECT_TRUE(e.serverFallback.isEmpty());
    ASSERT_EQ(e.voci.size(), 2u);
    EXPECT_EQ(e.voci[0].testo, QStringLiteral("Nuovi report - Stampe (2.5.10)"));
    EXPECT_EQ(e.voci[1].testo, QStringLiteral("Correzioni - Agenda (2.5.9)"));
    EXPECT_EQ(server.requested, QStringList{kMain});
}

TEST_F(VerificaHttp, OwnVersionNotLowerIsUpToDate)
{
    server.serve(kMain, "<P>NIVAROPP=2.4.99#p.htm</P><P>NIVAROPP:01/02/2024#a#b#c</P>");
    const EsitoVerifica e = run(dati(20503));
    EXPECT_EQ(e.stato, EsitoVerifica::Stato::Aggiornato);
    EXPECT_EQ(e.versioneNuova, QStringLiteral("2.4.99"));
    EXPECT_TRUE(e.voci.empty());
    EXPECT_EQ(run(dati(20499)).stato, EsitoVerifica::Stato::Aggiornato);
}

TEST_F(VerificaHttp, PageWithoutOurLineFallsBackToTheConfiguredPage)
{
    server.serve(kMain, "<P>ALTRO=9.9.9#a.htm</P>");
    server.serve(QStringLiteral("/altro/Elenco.htm"), "<P>NIVAROPP=3.0.0#n.htm</P>");
    DatiVerifica d = dati();
    d.serverIni = server.address(); // "/" is added
    d.percorsoIni = QStringLiteral("altro/Elenco.htm");
    const EsitoVerifica e = run(d);
    EXPECT_EQ(server.requested, (QStringList{kMain, QStringLiteral("/altro/Elenco.htm")}));
    EXPECT_EQ(e.stato, EsitoVerifica::Stato::Nuovo);
    EXPECT_EQ(e.serverFallback, server.address() + QLatin1Char('/'));
    EXPECT_TRUE(e.voci.empty()) << "no news lines: nothing to download";
}

TEST_F(VerificaHttp, FallbackWithoutOurLineMeansUpToDate)
{
    server.serve(kMain, "<P>ALTRO=9.9.9#a.htm</P>");
    server.serve(kFallback, "<P>ALTRO=9.9.9#a.htm</P>");
    const EsitoVerifica e = run(dati());
    EXPECT_EQ(server.requested, (QStringList{kMain, kFallback}));
    EXPECT_EQ(e.stato, EsitoVerifica::Stato::Aggiornato);
    EXPECT_TRUE(e.versioneNuova.isEmpty());
}

TEST_F(VerificaHttp, MissingFallbackIsAnError)
{
    // Neither page exists: only the fallback's failure is reported.
    const EsitoVerifica e = run(dati());
    EXPECT_EQ(server.requested, (QStringList{kMain, kFallback}));
    EXPECT_EQ(e.stato, EsitoVerifica::Stato::Errore);
    EXPECT_EQ(e.errore, QStringLiteral("Errore HTTP 404"));
}

TEST(Aggiornamenti, ServerThatNeverAnswersIsGivenUpAfterTheWait)
{
    // Accepts connections and says nothing.
    QTcpServer muto;
    ASSERT_TRUE(muto.listen(QHostAddress::LocalHost, 0));
    testsupport::TempDir dir;
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/Programmi/VeltaSWAgg.exe").arg(muto.serverPort()));

    const RispostaWeb r = LeggiPaginaWeb(url, 200);
    EXPECT_NE(r.errore, 0);
    EXPECT_EQ(r.descrizione, QStringLiteral("INTERNET non connesso"));
    EXPECT_TRUE(r.testo.isEmpty());

    const QString file = dir.file(QStringLiteral("VeltaSWAgg.exe"));
    EXPECT_FALSE(ScaricaUrl(url, file, 200, /*soloHttps=*/false));
    EXPECT_FALSE(QFile::exists(file));
}

TEST(Aggiornamenti, NoServerReadsAsNotConnected)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    DatiVerifica d;
    d.nomeFile = QStringLiteral("NivaroPP");
    d.versione = 20503;
    d.server = QStringLiteral("127.0.0.1:%1").arg(port);
    const EsitoVerifica e = VerificaVersione(d, [](const QUrl &url) { return LeggiPaginaWeb(url, 5000); });
    EXPECT_EQ(e.stato, EsitoVerifica::Stato::Errore);
    EXPECT_EQ(e.errore, QStringLiteral("INTERNET non connesso"));
}

TEST_F(VerificaHttp, NewsAlreadySeenAreHiddenAndTheListStopsAtTen)
{
    // 01/02/2024 is day 45323.
    QByteArray page = "<P>NIVAROPP=2.6.0#p.htm</P>"
                      "<P>NIVAROPP:01/02/2024#v#seen#a</P>"
                      "<P>NIVAROPP:nodate#v#undated#b</P>"
                      "<P>NIVAROPP:02/02/2024#v#new#c</P>";
    for (int i = 0; i < 12; ++i)
        page += "<P>NIVAROPP:03/02/2024#v#more" + QByteArray::number(i) + "#d</P>";
    server.serve(kMain, page);
    stored[QStringLiteral("OP+01/02/2024")] = QStringLiteral("45324"); // the day plus 1
    stored[QStringLiteral("OP+02/02/2024")] = QStringLiteral("45324"); // below day + 0.99
    const EsitoVerifica e = run(dati());
    ASSERT_EQ(e.voci.size(), static_cast<size_t>(kMaxVociAggiornamento));
    EXPECT_EQ(e.voci[0].testo, QStringLiteral("undated - b (v)"));
    EXPECT_EQ(e.voci[1].testo, QStringLiteral("new - c (v)"));
    EXPECT_EQ(e.voci[2].testo, QStringLiteral("more0 - d (v)"));

    stored[QStringLiteral("OP+nodate")] = QStringLiteral("0,99");
    EXPECT_EQ(run(dati()).voci[0].testo, QStringLiteral("new - c (v)"))
        << "an undated line needs a value below 0.99";
}

// A self-signed certificate for 127.0.0.1 (valid for a hundred years) and its key.
const char kCertificato[] = "-----BEGIN CERTIFICATE-----\n"
                            "MIIBjzCCATagAwIBAgIUKc5DOil9YRhJ5vDLItE9NH56SagwCgYIKoZIzj0EAwIw\n"
                            "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxMjE0NDk0MVoYDzIxMjYxMTE4\n"
                            "MTQ0OTQxWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
                            "PQMBBwNCAASGKn2h8S72y0pu1VFS7A8/roI5vVY81f7oxOA7ISndDPjZxb3BEVzS\n"
                            "DSwZnoosXL5wPEHD81xlJ/H2y4HuKPqvo2QwYjAdBgNVHQ4EFgQU3WjkFxonRmwx\n"
                            "/gtZwnYXa0aR81kwHwYDVR0jBBgwFoAU3WjkFxonRmwx/gtZwnYXa0aR81kwDwYD\n"
                            "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC\n"
                            "IGZpv4jvYxmePby5TjfeZUDgkpYpJYJSi28dEGPBoNI/AiBNTLI16qFt9DpiAaa0\n"
                            "BbcnOsS410t6m1EsL3mtKVQNBw==\n"
                            "-----END CERTIFICATE-----\n";
const char kChiave[] = "-----BEGIN PRIVATE KEY-----\n"
                       "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg2ZJFhTUtIuo+Azj7\n"
                       "WxtCaQ9PM44pKEv/mVbJ9580486hRANCAASGKn2h8S72y0pu1VFS7A8/roI5vVY8\n"
                       "1f7oxOA7ISndDPjZxb3BEVzSDSwZnoosXL5wPEHD81xlJ/H2y4HuKPqv\n"
                       "-----END PRIVATE KEY-----\n";

// An HTTPS server on the loopback address that gives every request the same raw reply. While it
// lives, its certificate is trusted by the program's connections when `fidato`.
class ServerHttps
{
  public:
    ServerHttps(QByteArray risposta, bool fidato) : m_risposta(std::move(risposta))
    {
        const QSslCertificate certificato{QByteArray(kCertificato)};
        QSslConfiguration lato = QSslConfiguration::defaultConfiguration();
        lato.setLocalCertificate(certificato);
        lato.setPrivateKey(QSslKey(QByteArray(kChiave), QSsl::Ec));
        m_server.setSslConfiguration(lato);
        if (fidato) {
            QSslConfiguration client = m_precedente;
            client.addCaCertificate(certificato);
            QSslConfiguration::setDefaultConfiguration(client);
        }
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_letto += s->readAll();
                    if (!m_letto.contains("\r\n\r\n")) return;
                    ++richieste;
                    s->write(m_risposta);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    ~ServerHttps() { QSslConfiguration::setDefaultConfiguration(m_precedente); }
    QUrl url(const QString &percorso) const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(percorso));
    }
    int richieste = 0;

  private:
    QSslConfiguration m_precedente = QSslConfiguration::defaultConfiguration();
    QSslServer m_server;
    QByteArray m_risposta;
    QByteArray m_letto;
};

QByteArray RispostaHttp(const QByteArray &testa, const QByteArray &corpo)
{
    return "HTTP/1.1 " + testa + "\r\nContent-Length: " + QByteArray::number(corpo.size()) +
           "\r\nConnection: close\r\n\r\n" + corpo;
}

TEST(Aggiornamenti, DownloadStaysOnVerifiedHttps)
{
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS on this machine";
    const QByteArray corpo = "#!/bin/sh\nexit 0\n";
    testsupport::LocalHttpServer chiaro;
    chiaro.serve(QStringLiteral("/Programmi/VeltaSWAgg.exe"), corpo);
    const QByteArray rinvio = RispostaHttp("302 Found\r\nLocation: http://" + chiaro.address().toLatin1() +
                                               "/Programmi/VeltaSWAgg.exe",
                                           "moved");

    struct Case {
        const char *nome;
        QByteArray risposta;
        bool fidato;
        bool scaricato;
    };
    const Case cases[] = {
        {"served over trusted https", RispostaHttp("200 OK", corpo), true, true},
        {"redirected from https to http", rinvio, true, false},
        {"certificate not trusted", RispostaHttp("200 OK", corpo), false, false},
    };
    for (const Case &c : cases) {
        testsupport::TempDir dir;
        const QString file = dir.file(QStringLiteral("VeltaSWAgg.exe"));
        ServerHttps server(c.risposta, c.fidato);
        EXPECT_EQ(ScaricaUrl(server.url(QStringLiteral("/Programmi/VeltaSWAgg.exe")), file, 5000),
                  c.scaricato)
            << c.nome;
        EXPECT_EQ(QFile::exists(file), c.scaricato) << c.nome;
        QFile letto(file);
        if (c.scaricato && letto.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(letto.readAll(), corpo) << c.nome;
        }
    }
    EXPECT_TRUE(chiaro.requested.isEmpty()) << "nothing is asked of the plain server";
}

TEST(Aggiornamenti, DownloadOnlyOverHttpsUnlessAllowedAndChecksummed)
{
    testsupport::LocalHttpServer server;
    testsupport::TempDir dir;
    const QByteArray body = "#!/bin/sh\nexit 0\n";
    server.serve(QStringLiteral("/Programmi/VeltaSWAgg.exe"), body);
    const QUrl url(QStringLiteral("http://%1/Programmi/VeltaSWAgg.exe").arg(server.address()));
    const QString file = dir.file(QStringLiteral("VeltaSWAgg.exe"));

    EXPECT_FALSE(ScaricaUrl(url, file, 5000));
    EXPECT_TRUE(server.requested.isEmpty()) << "plain http is refused before any request";
    EXPECT_FALSE(QFile::exists(file));

    ASSERT_TRUE(ScaricaUrl(url, file, 5000, /*soloHttps=*/false));
    const QString sum =
        QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(ImprontaSha256(file), sum);
    EXPECT_TRUE(ImprontaCorrisponde(file, sum.toUpper()));
    EXPECT_FALSE(ImprontaCorrisponde(file, QString()));
    EXPECT_FALSE(ImprontaCorrisponde(file, QString(64, QLatin1Char('0'))));
    EXPECT_FALSE(ImprontaCorrisponde(dir.file(QStringLiteral("missing")), sum));

    EXPECT_FALSE(ScaricaUrl(QUrl(QStringLiteral("http://%1/none").arg(server.address())),
                            dir.file(QStringLiteral("none")), 5000, false));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("none")))) << "a failed download leaves no file";
}

} // namespace
