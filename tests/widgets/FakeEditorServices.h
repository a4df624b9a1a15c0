// A window server for the container widgets' tests: every opened editor is a plain widget that
// records how it was asked for; re-parenting moves it as the real server does.
#pragma once

#include "IClientServices.h"

#include <QPoint>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <vector>

// Stands in for the window server by creating a bare QWidget for each accepted request and logging
// the request beside it in opened, so that a test can count openings and reach the windows
// afterwards. Re-parenting really moves the widget and is counted, while closing just reports
// success and leaves both the window and the log alone.
class FakeEditorServices : public IClientServices {
public:
    struct Opened {
        QUuid clsid;
        int subId;
        bool wrap;
        // Goes null when a parent widget deletes the window first, so the destructor then deletes
        // nothing.
        QPointer<QWidget> window;
    };

    ~FakeEditorServices() override {
        for (auto& o : opened)
            delete o.window.data();
    }

    std::int32_t CS_openEditor(const QUuid& clsid, int subId, QWidget** window, const QRect*,
                               bool wrap) override {
        if (!window)
            return kE_FAIL;
        *window = nullptr;
        // Checked after the out pointer is cleared, so a refused caller sees null, and nothing is
        // logged.
        if (refuse)
            return kE_FAIL;
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("editor%1").arg(subId));
        opened.push_back({clsid, subId, wrap, w});
        *window = w;
        return 0;
    }
    std::int32_t CS_reparent(QWidget* editor, QWidget* parent, const QPoint& pos, bool) override {
        if (!editor)
            return kE_FAIL;
        editor->setParent(parent);
        editor->move(pos);
        ++reparents;
        return 0;
    }
    std::int32_t CS_closeEditor(QWidget*) override { return 0; }
    std::int32_t CS_reopenDefaultEditors(bool) override { return 0; }

    // A negative subId matches every sub-id of the class.
    int count(const QUuid& clsid, int subId = -1) const {
        int n = 0;
        for (const auto& o : opened)
            n += o.clsid == clsid && (subId < 0 || o.subId == subId) ? 1 : 0;
        return n;
    }

    std::vector<Opened> opened;
    int reparents = 0;
    bool refuse = false;
};
