#include "toolkit/data_folder_lock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QThread>
#include <memory>

namespace soravel {

namespace {

const char* const kLockFile = "soravel.lock";
constexpr int kPatienceMs = 5000;
constexpr int kRetryMs = 100;

std::unique_ptr<QLockFile> heldLock;
QPointer<QLocalServer> server;  // ends with the application

// The socket's name follows the folder wherever it is reached from; a name of
// fixed length keeps the socket's path short whatever the folder's is.
QString socketName(const std::string& folder) {
    const QString path = QDir(QString::fromStdString(folder)).canonicalPath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return "soravel-" + QString::fromLatin1(hash);
}

}  // namespace

bool lockDataFolder(const std::string& folder) {
    auto lock = std::make_unique<QLockFile>(QDir(QString::fromStdString(folder)).absoluteFilePath(kLockFile));
    // The program may run for days: only a lock whose program is gone is stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        heldLock = std::move(lock);
        return true;
    }
    // A folder where no lock can be made cannot be written by any program
    // either: the program runs there to be read.
    return lock->error() != QLockFile::LockFailedError;
}

bool passRequestToFolderOwner(const std::string& folder) {
    const QString name = socketName(folder);
    for (int waited = 0; waited < kPatienceMs; waited += kRetryMs) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(kRetryMs)) {
            socket.write("show\n");
            const bool sent = socket.waitForBytesWritten(kPatienceMs);
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(kRetryMs);
    }
    return false;
}

void listenForLaterStarts(const std::string& folder, std::function<void()> request) {
    delete server;
    server = new QLocalServer(QCoreApplication::instance());
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Whatever socket of that name is left belongs to a program that held the
    // folder before this one.
    const QString name = socketName(folder);
    QLocalServer::removeServer(name);
    server->listen(name);
    QObject::connect(server, &QLocalServer::newConnection, [request = std::move(request)] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            request();
        }
    });
}

}  // namespace soravel
