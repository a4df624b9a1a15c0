#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QTimer;
class ToralIMemAPI;

// The console's software versions, units 0 and 1; recorded, not checked.
class FirmVersionInfo : public QObject {
    Q_OBJECT
public:
    explicit FirmVersionInfo(ToralIMemAPI* memAPI) : mMemAPI(memAPI) {}
    bool setVersion(quint8 unit, const QString& text);
    QString version(quint8 unit) const { return mVersions.value(unit); }

private:
    ToralIMemAPI* mMemAPI;
    QMap<quint8, QString> mVersions;
};

// The console's memory version: the editor stays online only with a console that answers
// version 1 within three seconds of the request.
class MemVersionInfo : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeOutMs = 3000;
    static constexpr quint32 kAcceptedVersion = 1;

    explicit MemVersionInfo(ToralIMemAPI* memAPI);
    ~MemVersionInfo() override;

    void detach() { mMemAPI = nullptr; }
    void setReceived(bool received) { mReceived.store(received); }
    bool received() const { return mReceived.load(); }
    bool setVersion(quint32 version);
    quint32 version() const { return mVersion.load(); }
    void startTimeOutTimer();
    QTimer* timer() const { return mTimer; }

    // Where the warning goes; by default the widget side's warning on the GUI thread.
    using Presenter = std::function<void(const QString& text)>;
    static void setPresenter(Presenter presenter);

    static QString incompatibleText();
    static QString noResponseText();

public slots:
    void checkVersion();
    void showVersionError();

private:
    static void showVersionError_bridge(QObject* target);

    ToralIMemAPI* mMemAPI;
    std::atomic<bool> mReceived{false};
    std::atomic<quint32> mVersion{0};
    QTimer* mTimer;
};
