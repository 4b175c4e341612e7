#include "app_shell/instance_channel.h"

#include "platform/system_info.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 requestLimit = 1 << 20;
const QByteArray frontRequest = "front\n";
const QByteArray messageRequest = "message ";
const QByteArray taken = "ok\n";

bool ownFolder(const QString& path) {
    const QFileInfo info(path);
    return QDir::isAbsolutePath(path) && info.isDir() && info.ownerId() == geteuid();
}

// Short: a socket's path may hold little more than 100 bytes.
QString channelPath() {
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(platform::applicationDataFolder().toUtf8(),
                                                     QCryptographicHash::Sha256)
                                .toHex()
                                .left(16));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (ownFolder(runtime))
        return runtime + "/derlastor-" + key;
    return QDir::tempPath() + "/derlastor-" + QString::number(geteuid()) + '-' + key;
}

// Only our own socket is talked to or, left behind, removed; never someone else's, never a
// file or a link that happens to carry the name.
bool mayConnect(const QString& path) {
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
           info.st_uid == geteuid();
}

bool handOver(const QByteArray& request, int answerMs) {
    const QString path = channelPath();
    if (!mayConnect(path))
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(1000))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(answerMs))
            return false;
    }
    return socket.readLine() == taken;
}

} // namespace

InstanceChannel::InstanceChannel(QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceChannel::receive);
}

bool InstanceChannel::bringToFront(int answerMs) {
    return handOver(frontRequest, answerMs);
}

bool InstanceChannel::showMessage(const QString& text, int answerMs) {
    return handOver(messageRequest + text.toUtf8().toBase64() + '\n', answerMs);
}

bool InstanceChannel::claim() {
    constexpr int answerMs = 5000;
    if (bringToFront(answerMs))
        return false;
    return listen() || !bringToFront(answerMs);
}

bool InstanceChannel::listen() {
    const QString path = channelPath();
    // Qt puts its socket in place by renaming it over whatever has the name.
    if (QFileInfo(path).isSymLink() || (QFileInfo::exists(path) && !mayConnect(path)))
        return false;
    if (server_->listen(path))
        return true;
    if (server_->serverError() != QAbstractSocket::AddressInUseError || !mayConnect(path))
        return false;
    // A launcher that has just started holds it; otherwise it is what is left of one that
    // ended without cleaning up.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(1000))
        return false;
    QLocalServer::removeServer(path);
    return server_->listen(path);
}

void InstanceChannel::receive() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > requestLimit)
                    socket->abort();
                return;
            }
            const QByteArray request = socket->readLine();
            if (request == frontRequest)
                emit frontRequested();
            else if (request.startsWith(messageRequest))
                emit messageRequested(QString::fromUtf8(
                    QByteArray::fromBase64(request.mid(messageRequest.size()).chopped(1))));
            else {
                socket->abort();
                return;
            }
            socket->write(taken);
            socket->disconnectFromServer();
        });
    }
}
