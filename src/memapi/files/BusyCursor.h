#pragma once

#include "MainThread.h"

#include <QApplication>

// The wait cursor for the length of a document operation on the GUI thread; nothing elsewhere.
class BusyCursor {
public:
    BusyCursor()
        : mShown(NS_Utilities::mainThreadRunning() &&
                 qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (mShown)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() {
        if (mShown)
            QApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool mShown;
};
