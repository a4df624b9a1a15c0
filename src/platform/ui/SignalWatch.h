// Watches one signal of another object, and that object's destruction, and runs a callback the
// first time either comes. Dialogs use it to end themselves when what they ask about changes.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class SignalWatch : public QObject {
    Q_OBJECT
public:
    // signal is given as QObject::connect takes it: SIGNAL(changed()) or the bare signature
    // "changed()". A null sender or a signal the sender does not have watches nothing.
    SignalWatch(QObject* sender, const char* signal, std::function<void()> onFired,
                QObject* parent = nullptr);

    bool watching() const { return m_watching; }
    bool fired() const { return m_fired; }

private slots:
    void fire();

private:
    std::function<void()> m_onFired;
    bool m_watching = false;
    bool m_fired = false;
};
