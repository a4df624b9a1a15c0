#pragma once

#include <QUuid>

#include <cstdint>

class QRect;
class QWidget;

// The window server's services to the memory interface and the editors: opening and closing
// editor windows. The window server implements it.
class IClientServices {
public:
    virtual ~IClientServices() = default;
    // Opens or activates an add-on's editor window; 0 on success, the window in *window.
    virtual int32_t CS_openEditor(const QUuid& clsid, int subId, QWidget** window, const QRect* rect,
                                  bool flag) = 0;
    // Closes one editor window, or every editor window when window is null.
    virtual int32_t CS_closeEditor(QWidget* window) = 0;
    virtual int32_t CS_reopenDefaultEditors(bool flag) = 0;
};
