// The Scene window: SCENE MEMORY (the scene memory page, made when the window is set up), RECALL
// SAFE (the Recall Safe editor, made the first time its tab shows) and FADE TIME (the window's
// own page). It keeps its tab in the saved window state and warns on closing while the scene
// list of a console file has unsaved changes.
#pragma once

#include "CTabDialog.h"
#include "IEditorExtensions.h"

class FadeTimePage;
class IClientServices;
class IGenericEditorPluginInterface;
class IMemAPI;

constexpr int kSceneWindowWidth = 1024;
constexpr int kSceneWindowHeight = 644;
constexpr int kSceneWindowMinWidth = 1036;
constexpr int kSceneWindowMinHeight = 640;

class SceneIEditorExtensions : public NSTabCommon::CTabDialog, public IEditorExtensions {
    Q_OBJECT
public:
    enum Tab { kSceneMemoryTab = 0, kRecallSafeTab = 1, kFadeTimeTab = 2, kSceneTabs = 3 };

    SceneIEditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services, QWidget* parent,
                           const char* name, int startPage);
    ~SceneIEditorExtensions() override;

    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    virtual IMemAPI* memapi() const { return mMemAPI; }
    virtual int getStartPage() const { return mStartPage; }
    // Warns when the scene list of the console file has unsaved changes; closes all the same.
    virtual bool checkForClose(bool);
    // The editor or own page of a tab, once made.
    QWidget* page(int tab) const;
    int currentTab() const;
    FadeTimePage* fadeTimePage() const { return mFadeTime; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    IMemAPI* mMemAPI = nullptr;
    IGenericEditorPluginInterface* mAddOn;
    int mStartPage;
    FadeTimePage* mFadeTime = nullptr;
};
