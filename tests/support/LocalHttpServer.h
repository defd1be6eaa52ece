#pragma once
#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTcpServer>

namespace testsupport
{

// A minimal HTTP/1.1 server on 127.0.0.1 for tests: answers GET requests from a table of paths
// (404 for any other) and records the paths asked. It runs on the test's thread, so it answers
// while the code under test waits in a nested event loop.
class LocalHttpServer : public QObject
{
  public:
    LocalHttpServer();
    // "127.0.0.1:port"
    QString address() const;
    void serve(const QString &path, const QByteArray &body, int status = 200)
    {
        m_pages[path] = {status, body};
    }
    QStringList requested;

  private:
    struct Page {
        int status;
        QByteArray body;
    };
    void answer(class QTcpSocket *socket);
    QTcpServer m_server;
    QMap<QString, Page> m_pages;
};

} // namespace testsupport
