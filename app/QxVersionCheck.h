#pragma once
// The once-per-start question to the product's web server whether a newer
// version exists. The request runs asynchronously on the user-interface
// thread; destroying the check (with the frame that owns it) aborts it.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

// One transfer of the version page: `received` with each piece of the reply
// as it arrives, then `finished` (false for a network or server error). After
// `abort` no signal follows.
class QxVersionRequest : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void abort() = 0;

signals:
    void received(const QByteArray& data);
    void finished(bool ok);
};

using QxVersionFetcher = std::function<std::unique_ptr<QxVersionRequest>(const QUrl&)>;

// The real transfer: an HTTP GET with the agent "KalvenModeller" through the
// system's proxy settings.
std::unique_ptr<QxVersionRequest> fetchVersionPage(const QUrl& url);

class QxVersionCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int ownMajor = 2;
    static constexpr int ownMinor = 8;

    struct Settings {
        // The product's web server; empty: no check.
        QString serverAddress;
        // Its presence switches the check off.
        QString markerPath;
        // Held by the instance that checks, for the rest of its life.
        QString lockPath;
        QxVersionFetcher fetch = fetchVersionPage;
    };
    // The build's server address, the marker in the per-user folder and the
    // lock in the runtime folder.
    static Settings defaultSettings();

    explicit QxVersionCheck(Settings settings, QObject* parent = nullptr);
    ~QxVersionCheck() override;

    // Applies the start rule and sends the request; false when none was sent
    // (no server configured, the marker exists, or another instance holds
    // the lock).
    bool start();
    bool isRunning() const { return request != nullptr; }
    // Bytes of the reply taken so far (at most maxVersionReplyBytes).
    qsizetype bytesRead() const { return reply.size(); }

signals:
    // A newer version than the program's own: "Version " and its numbers.
    void newVersionFound(const QString& text);

private:
    void take(const QByteArray& data);
    void finish(bool ok);

    Settings settings;
    std::unique_ptr<QxVersionRequest> request;
    QByteArray reply;
};
