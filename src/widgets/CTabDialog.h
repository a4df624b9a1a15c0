// The window body of editors that show other editors as tabs: each page is an editor window of
// its own, opened through the window server the first time its page is shown.
#pragma once

#include "KGuid.h"

#include <QColor>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include <atomic>
#include <cstdint>

class CDWTabWidget;
class IClientServices;
class QStackedWidget;

namespace NSTabCommon {

class CTabDialog : public QWidget {
    Q_OBJECT
public:
    // The library's dialog background.
    static const QColor kDialogBackground;

    CTabDialog(unsigned char kind, IClientServices* services, QWidget* parent = nullptr,
               const char* name = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CTabDialog() override;

    // The page's editor opens with sub-id 1 in a container named "page<index>".
    void AddPage(const K_GUID& clsid, const QString& title);
    // The page's editor opens with the given sub-id in a container of the given name.
    void AddPage(const K_GUID& clsid, const QString& title, int subId, const QString& containerName);
    // A page of the dialog's own: the widget shows in a container of the given name at once.
    void AddPage(QWidget* own, const QString& title, const QString& containerName);
    int pageCount() const { return mPages.size(); }
    bool pageCreated(int index) const;
    QWidget* pageContainer(int index) const;
    CDWTabWidget* tabWidget() const { return mTabs; }
    QStackedWidget* pageStack() const { return mStack; }
    QColor pageColor() const { return mPageColor; }

    std::int32_t saveTab(QVariant* state) const;
    // 0 once the stored tab is applied; kE_FAIL for a null variant or a tab the dialog does not have.
    std::int32_t loadTab(const QVariant* state);

    void setMinSize(int width, int height) { setMinimumSize(width, height); }
    void setMaxSize(int width, int height) { setMaximumSize(width, height); }
    void setDisablFontColor(const QColor& colour);
    void setDisablTabColor(const QColor& colour);
    void setPageColor(const QColor& colour, bool showCurrent);
    virtual void setPaletteBackgroundColor(const QColor& colour);

    // Runs a deferred switch to page n, unless a later switch was asked for or made meanwhile.
    void showRequestedPage(int page);
    // Makes page n's editor now, without switching to it (a page the window always holds).
    void openPage(int page);

public slots:
    // n from 0 asks for a deferred switch to page n; -n - 1 switches at once.
    void showPage(int page);

private:
    struct Page {
        K_GUID clsid;
        QWidget* container = nullptr;
        bool created = false;
        int subId = 1;
    };
    void openPageEditor(Page& page);

    QVector<Page*> mPages;
    QStackedWidget* mStack = nullptr;
    CDWTabWidget* mTabs = nullptr;
    IClientServices* mServices = nullptr;
    QColor mPageColor;
    // The page of the latest switch asked for or made: an earlier deferred switch still pending
    // must not undo it.
    std::atomic<int> mRequestedPage{-1};
};

} // namespace NSTabCommon
