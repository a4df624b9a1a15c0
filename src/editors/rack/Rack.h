// The Rack window: a tab strip whose pages are editors of the Rack add-on, each opened through the
// window server the first time its tab is shown and moved into the tab's page container. GEQ /
// EFFECT holds the eight rack strips; the head-amp tabs depend on the console model.
#pragma once

#include "ComTypes.h"

#include <QMap>
#include <QUuid>
#include <QWidget>

class CDWTabWidget;
class IMemAPI;
class QFrame;
class QGridLayout;
class QStackedWidget;
class RackAddOn;

class Rack : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 704;
    enum Tab { kGEQEffectTab = 0, kExtEsHATab = 1, kExternalHATab = 2 };

    Rack(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

    virtual void init();
    virtual int getStartPage() const { return -1; }
    // Opens an editor for embedding: 0 and the editor in *widget, else kE_FAIL.
    virtual HRESULT startWidget(const QUuid& clsid, int subId, QWidget** widget);
    virtual IMemAPI* memapi() const { return nullptr; }
    virtual RackAddOn* owner() const { return nullptr; }

    // The tab titles of the console model: three tabs on the ES model, two elsewhere.
    void setTitlesForModel(int model);
    int tabCount() const { return m_tabCount; }
    int currentTab() const { return m_currentTab; }
    // The editor set up in a tab, or null.
    QWidget* pageOf(int tab) const { return m_pages.value(tab, nullptr); }
    CDWTabWidget* tabWidget() const { return rackTab; }
    QStackedWidget* stack() const { return libStack; }

signals:
    void tabChanged(int tab);

public slots:
    virtual void postInitialize();
    virtual void goSetupPage(int iLib, QWidget* pParent);
    void slotAboutToShow(int iSlotToShow);
    virtual void slotTabChanged(int iSlotToShow);

protected:
    QGridLayout* gridLayout = nullptr;
    CDWTabWidget* rackTab = nullptr;
    QStackedWidget* libStack = nullptr;
    QWidget* page_geqEffect = nullptr;
    QWidget* page_extEsHA = nullptr;
    QWidget* page_externalHA = nullptr;
    QFrame* externalHAFrame = nullptr;

private:
    void setupUi();

    int m_currentTab = -1;
    int m_tabCount = 3;
    QMap<int, QWidget*> m_pages;
    QMap<int, QGridLayout*> m_layouts;
};
