// The one offscreen application of a widget benchmark, with the memory interface's widget side
// installed, made on first use so that every benchmark can ask for it before building widgets.
#pragma once

#include "MemAPIWidgetSide.h"
#include "NS_LookupUtility.h"

#include <QApplication>

inline QApplication* benchApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        MemAPIWidgetSide::install();
        NS_LookupUtility::AddRef();
        return new QApplication(argc, argv);
    }();
    return instance;
}
