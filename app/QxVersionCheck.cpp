// The version request, its start rule and the reading of its reply.

#include "app/QxVersionCheck.h"

#include "app/QxShellHelpers.h"
#include "app/QxVersionReply.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

#include <utility>
#include <vector>

#ifndef KM_VERSION_SERVER_URL
#define KM_VERSION_SERVER_URL ""
#endif

namespace {

// The lock lasts until the process ends, as the first checking instance's
// claim.
void keepForProcessLife(std::unique_ptr<QLockFile> lock) {
    static std::vector<std::unique_ptr<QLockFile>> held;
    held.push_back(std::move(lock));
}

// The access manager asks this factory for each request, so the system's proxy settings are looked
// up then and not fixed beforehand.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

// Sends the GET in its constructor; the reply's signals come later through the event loop, which
// leaves start() time to connect.
class NetworkVersionRequest : public QxVersionRequest {
public:
    explicit NetworkVersionRequest(const QUrl& url) {
        // The manager takes ownership of the factory.
        network.setProxyFactory(new SystemProxyFactory);
        QNetworkRequest get(url);
        get.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("KalvenModeller"));
        reply = network.get(get);
        connect(reply, &QIODevice::readyRead, this, [this] { emit received(reply->readAll()); });
        connect(reply, &QNetworkReply::finished, this, [this] {
            const QByteArray rest = reply->readAll();
            if (!rest.isEmpty()) {
                emit received(rest);
            }
            emit finished(reply->error() == QNetworkReply::NoError);
        });
    }
    ~NetworkVersionRequest() override { abort(); }

    void abort() override {
        if (reply == nullptr) {
            return;
        }
        // The pointer is cleared first, so a second abort(), such as the destructor's, does
        // nothing. Disconnecting must come before stopped->abort(), which itself emits finished.
        QNetworkReply* stopped = std::exchange(reply, nullptr);
        stopped->disconnect(this);
        stopped->abort();
        // Deletion is deferred because abort() can be called from inside one of the reply's own
        // signals.
        stopped->deleteLater();
    }

private:
    QNetworkAccessManager network;
    QNetworkReply* reply = nullptr;
};

} // namespace

std::unique_ptr<QxVersionRequest> fetchVersionPage(const QUrl& url) {
    return std::make_unique<NetworkVersionRequest>(url);
}

QxVersionCheck::Settings QxVersionCheck::defaultSettings() {
    Settings made;
    made.serverAddress = QStringLiteral(KM_VERSION_SERVER_URL);
    made.markerPath = QString::fromStdString(getAppDataFolder()) +
                      QStringLiteral("/KalvenModeller/noVersionCheck.txt");
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // A system may offer no runtime folder; the temporary folder then still gives the instances a
    // common lock path.
    if (runtime.isEmpty()) {
        runtime = QDir::tempPath();
    }
    made.lockPath = runtime + QStringLiteral("/KalvenModeller-version-check.lock");
    return made;
}

QxVersionCheck::QxVersionCheck(Settings checkSettings, QObject* parent)
    : QObject(parent), settings(std::move(checkSettings)) {}

QxVersionCheck::~QxVersionCheck() {
    if (request != nullptr) {
        // Disconnected first, so that nothing the abort sets off can call take() or finish()
        // during destruction.
        request->disconnect(this);
        request->abort();
    }
}

// The lock is taken last, so a missing address or an existing marker never claims it. Once taken
// it stays held even if the fetch returns null, and a later start() in this process fails at
// tryLock.
bool QxVersionCheck::start() {
    if (request != nullptr || settings.serverAddress.isEmpty() || !settings.fetch) {
        return false;
    }
    if (QFileInfo::exists(settings.markerPath)) {
        return false;
    }
    auto lock = std::make_unique<QLockFile>(settings.lockPath);
    // Zero turns off expiry by age. With the default of 30 seconds another instance could take
    // over a lock that is meant to last as long as this process.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return false;
    }
    keepForProcessLife(std::move(lock));

    // The leading slash makes resolved() replace any path in the server address, keeping its
    // scheme, host and port.
    const QUrl url =
        QUrl(settings.serverAddress).resolved(QUrl(QStringLiteral("/info/Version.aspx")));
    request = settings.fetch(url);
    if (request == nullptr) {
        return false;
    }
    connect(request.get(), &QxVersionRequest::received, this, &QxVersionCheck::take);
    connect(request.get(), &QxVersionRequest::finished, this, &QxVersionCheck::finish);
    return true;
}

void QxVersionCheck::take(const QByteArray& data) {
    // The limit is 25 * 4095 = 102375 bytes: with 102000 stored and 1000 arriving, room is 375, so
    // 375 bytes are kept and the limit is reached.
    const qsizetype room = static_cast<qsizetype>(maxVersionReplyBytes) - reply.size();
    reply.append(data.left(room));
    if (reply.size() >= static_cast<qsizetype>(maxVersionReplyBytes)) {
        // The rest of a long reply is never read; what came is parsed.
        request->abort();
        // An aborted request emits no finished, so the end is reported here, as a success because
        // the stored part is still to be parsed.
        finish(true);
    }
}

// The request is given up before the reply is parsed, so isRunning() is already false when
// newVersionFound is emitted.
void QxVersionCheck::finish(bool ok) {
    if (request == nullptr) {
        return;
    }
    request->disconnect(this);
    // The transfer may be inside its own signal: it goes once that returns.
    request.release()->deleteLater();
    if (!ok) {
        return;
    }
    const std::vector<int> numbers = parseVersionReply(
        std::string_view(reply.constData(), static_cast<std::size_t>(reply.size())));
    if (isNewerVersion(numbers, ownMajor, ownMinor)) {
        emit newVersionFound(QString::fromStdString(versionNoticeText(numbers)));
    }
}
