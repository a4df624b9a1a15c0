#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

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
// version 1 within three seconds of the request, on the protocol clock.
class MemVersionInfo : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeOutMs = 3000;
    static constexpr quint32 kAcceptedVersion = 1;

    explicit MemVersionInfo(ToralIMemAPI* memAPI) : mMemAPI(memAPI) {}

    void detach() { mMemAPI = nullptr; }
    void setReceived(bool received) { mReceived.store(received); }
    bool received() const { return mReceived.load(); }
    bool setVersion(quint32 version);
    quint32 version() const { return mVersion.load(); }
    // The three seconds start now; any thread.
    void startTimeOutTimer();
    // When they end, on the protocol clock; -1 while no answer is awaited.
    std::int64_t deadlineMs() const { return mDeadlineMs.load(); }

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
    // Looks at the deadline in inMs of the protocol clock (a look that comes early looks again for
    // what is left); on the GUI thread.
    void lookIn(std::int64_t inMs);

    ToralIMemAPI* mMemAPI;
    std::atomic<bool> mReceived{false};
    std::atomic<quint32> mVersion{0};
    std::atomic<std::int64_t> mDeadlineMs{-1};
    bool mLookArmed = false; // on the GUI thread
};
