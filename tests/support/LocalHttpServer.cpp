/*
 * Gathers what each connection sends until the blank line that ends the headers, then looks the
 * path up in the table, sends one reply and closes, all from socket signals that need a running
 * event loop.
 */
#include "support/LocalHttpServer.h"

#include <QTcpSocket>

namespace testsupport
{

LocalHttpServer::LocalHttpServer()
{
    // Port 0 lets the system pick a free port, which address() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LocalHttpServer::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

void LocalHttpServer::answer(QTcpSocket *socket)
{
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    // A request may arrive in pieces, so the bytes so far stay on the socket between calls.
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n")) return;
    // "GET /a HTTP/1.1" gives "/a"; a line with no second word gives an empty path.
    const QString path = QString::fromLatin1(request.left(request.indexOf("\r\n")).split(' ').value(1));
    requested.append(path);
    const Page page = m_pages.value(path, Page{404, QByteArray("not found")});
    QByteArray reply =
        "HTTP/1.1 " + QByteArray::number(page.status) + (page.status == 200 ? " OK" : " Error") +
        "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(page.body.size()) +
        "\r\nConnection: close\r\n\r\n" + page.body;
    socket->write(reply);
    socket->disconnectFromHost();
}

} // namespace testsupport
