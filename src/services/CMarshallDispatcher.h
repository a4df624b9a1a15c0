#pragma once

#include <QObject>

// The one object on the GUI thread that runs marshalled calls (TMarshallEvent) when the event
// loop delivers them. The application server creates it; release_marshalling_object deletes it.
class CMarshallDispatcher : public QObject {
    Q_OBJECT
public:
    explicit CMarshallDispatcher(QObject* parent = nullptr);
    ~CMarshallDispatcher() override;

    // The dispatcher in service, or null before it is created and after it is released.
    static CMarshallDispatcher* instance();

    bool event(QEvent* e) override;
};

// Deletes the dispatcher in service; registered as a post routine of the application object.
void release_marshalling_object();
