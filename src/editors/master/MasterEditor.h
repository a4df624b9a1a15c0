// The Master window: the selected channel with its name and icon, the online switch and the
// re-sync button, the scene memory with recall and store, and the keys that open the overview
// windows and the Sends On Fader window. It works through notifiers and proxies of the memory
// interface and opens other editors through the client services.
#pragma once

#include "MasterEditorForm.h"

#include <QString>
#include <QWidget>

class CSimpleNotifier;
class CValueRangeProxy;
class IClientServices;
class IMemAPI;
class QUuid;

class MasterEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSceneCount = 301; // scenes 0 to 300
    static constexpr int kChannelNumbers = 83;
    static constexpr int kBlinkIntervalMs = 500;

    MasterEditor(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~MasterEditor() override;

    virtual void cancelPopups();
    virtual IMemAPI* memapi() const { return nullptr; }
    // Name element and channel of the selected-channel number; false for a number without a name.
    virtual bool getEachCh(int& element, int& channel);
    static unsigned setMask(unsigned number);
    bool is48Model() const;

    const MasterEditorForm& form() const { return m_ui; }
    CValueRangeProxy* channelProxy() const { return m_channelProxy; }
    CValueRangeProxy* sceneProxy() const { return m_sceneProxy; }
    int selectedScene() const { return m_selectedScene; }
    int rememberedScene() const { return m_rememberedScene; }
    // Refreshes of the channel area run so far.
    int channelRefreshes() const { return m_channelRefreshes; }
    // The channel grid's groups as the model set them.
    const QString& channelGroups() const { return m_channelGroups; }
    // The icon shown: category in the icon strip.
    int iconIndex() const { return m_iconIndex; }

public slots:
    virtual void postInitialize(int ch);
    virtual void handle_channelChanged(int ch);
    virtual void perform_channelChange();
    virtual void handle_onlineChanged(bool b);
    // The editor and the console may differ (or no longer do).
    void handle_apartChanged(bool apart);
    virtual void updateIcon(int);
    virtual void doReSync();
    virtual void doOnline();
    virtual void handle_editFlag();
    virtual void handle_sceneChanged(int sceneNum);
    virtual void handle_sceneSelected(int sceneNum);
    virtual void doRecallScene();
    virtual void doStoreScene();
    virtual void openLayerMain1();
    virtual void openLayerMain2();
    virtual void openLayerMain3();
    virtual void openLayerStin();
    virtual void openLayerMix();
    virtual void openLayerMatrix();
    virtual void openLayerStereo();
    virtual void sceneContents_change();
    virtual void handle_libAttrChanged(int libKind, int libIndex, int ch);
    virtual void handle_sendsOnFaderChanged(int v);
    void openSendsOnFader();
    void openLayerDca();

protected:
    virtual void init();
    // The services of the add-on that made the window; null in this class.
    virtual IClientServices* addOnServices() const { return nullptr; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The "MAY DIFFER" label's tip, naming where, as far as the interface can tell.
    QString apartTip() const;

private:
    static void channelChangeBridge(QObject* target);
    void createChScreen();
    void showScene(int number);
    // Asks the question of a recall or store when the preference asks for it; true to go on.
    bool confirmed(int preference, const char* question, int scene);
    void openEditor(const QUuid& clsid, int subId);
    QObject* sceneEntry(int number) const;

    MasterEditorForm m_ui;
    int m_pendingRefreshes = 0;
    CValueRangeProxy* m_channelProxy = nullptr;
    CValueRangeProxy* m_sceneProxy = nullptr;
    bool m_gridTrimmed = false;
    int m_selectedScene = 0;
    int m_rememberedScene = 0;
    int m_channelRefreshes = 0;
    int m_iconIndex = 0;
    QString m_channelGroups;
};
