// Test add-ons with plain widgets, and the waiting helper of the component tests.
#pragma once

#include "CAddOnBase.h"
#include "IEditorExtensions.h"
#include "TGP_Information.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeySequence>
#include <QThread>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

namespace componenttest {

// Processes events until the condition holds; the deadline only keeps a broken test from hanging.
inline bool waitUntil(const std::function<bool()>& condition, int safetyMs = 10000) {
    // The condition is tested before the deadline, so one that already holds returns true without
    // processing events, even with a time of 0. False means the time ran out.
    QDeadlineTimer deadline(safetyMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Handles pending events for at most about 5 ms, and the short sleep after it leaves the
        // processor to other threads that may be bringing the awaited change.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Describes one editor of a TestAddOn. Its place in the add-on's list, counted from 1, is its sub
// id unless instanceSubId overrides it.
struct EditorSpec {
    std::uint16_t flags = TGP_Information::kSingleWindow;
    // 0 means the editor is created under its list position; any other value replaces that
    // position in GP_create.
    int instanceSubId = 0;
    QSize size{220, 140};
    bool fixedSize = false;
};

class TestAddOn;

// A plain widget that counts the calls made on it and carries one string as its private state, so
// a test can follow a save and load.
class TestEditor : public QWidget, public IEditorExtensions {
public:
    TestEditor(TestAddOn* addOn, int subId, QWidget* parent = nullptr)
        : QWidget(parent), m_addOn(addOn), m_subId(subId) {}
    // An empty private state leaves the caller's variant untouched, so the caller can tell that
    // nothing was saved.
    HRESULT ppd_save(QVariant* state) override {
        if (!privateState.isEmpty())
            *state = privateState;
        return 0;
    }
    // A null state clears the string and still counts as a load.
    HRESULT ppd_load(const QVariant* state) override {
        privateState = state ? state->toString() : QString();
        ++loads;
        return 0;
    }
    HRESULT EX_postInitialize(IMemAPI*) override {
        ++postInitialized;
        return 0;
    }
    HRESULT EX_execute() override {
        ++executed;
        return 0;
    }
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

    int subId() const { return m_subId; }
    QString privateState;
    int postInitialized = 0;
    int executed = 0;
    int loads = 0;

private:
    // A plain pointer that takes no reference, so the add-on must outlive its editors.
    TestAddOn* m_addOn;
    int m_subId;
};

// The modal counterpart of TestEditor. It keeps no state, and its run returns at once instead of
// opening a window.
class TestDialog : public QDialog, public IEditorExtensions {
public:
    explicit TestDialog(TestAddOn* addOn) : m_addOn(addOn) {}
    HRESULT ppd_save(QVariant*) override { return 0; }
    HRESULT ppd_load(const QVariant*) override { return 0; }
    HRESULT EX_postInitialize(IMemAPI*) override { return 0; }
    // A modal run answered at once: the test only sees that it ran.
    HRESULT EX_execute() override {
        ++executions();
        return 0;
    }
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    // One count shared by all dialogs, so it can still be read after a dialog is gone. It is not
    // reset between tests, so compare it with its value beforehand.
    static int& executions() {
        static int count = 0;
        return count;
    }

private:
    TestAddOn* m_addOn;
};

// An add-on driven by a list of EditorSpec. It records the calls it gets in public fields that
// tests read directly.
class TestAddOn : public CAddOnBase {
public:
    TestAddOn(const QUuid& clsid, std::vector<EditorSpec> editors)
        : m_clsid(clsid), m_editors(std::move(editors)) {}

    // Counted before the base class runs, so a failed initialisation is counted too.
    HRESULT GP_initialize(IMemAPI* memAPI, IClientServices* services) override {
        ++initialized;
        return CAddOnBase::GP_initialize(memAPI, services);
    }
    HRESULT GP_uiEvent(std::uint32_t event) override {
        uiEvents.push_back(event);
        return 0;
    }
    int GP_editorCount(int* result) override {
        if (result)
            *result = 0;
        return static_cast<int>(m_editors.size());
    }
    // Sub ids count from 1 by list position: with two editors, 1 and 2 are answered, while 0 and 3
    // give null and kE_FAIL. The instance sub id plays no part in this lookup.
    TGP_Information* GP_inforamtion(int subId, int* result) override {
        if (subId < 1 || subId > static_cast<int>(m_editors.size())) {
            if (result)
                *result = kE_FAIL;
            return nullptr;
        }
        const EditorSpec& desc = m_editors[static_cast<std::size_t>(subId - 1)];
        const QString title = QStringLiteral("Test %1").arg(subId);
        TGP_Information* info = newGPInformation(m_clsid, &title);
        info->flags = desc.flags;
        info->instanceSubId = desc.instanceSubId;
        if (result)
            *result = 0;
        return info;
    }
    QWidget* GP_create(int subId, int* result) override {
        // Counts attempts, including those that find no editor below. The hook also runs before
        // the lookup.
        ++created;
        if (onCreate)
            onCreate(subId);
        const EditorSpec* desc = nullptr;
        // Matches the instance sub id if set, otherwise the position. With instance ids 0 and 5,
        // the editors answer to 1 and 5, and 2 finds nothing. The loop does not stop at a hit, so
        // the last match wins.
        for (std::size_t i = 0; i < m_editors.size(); ++i)
            if ((m_editors[i].instanceSubId ? m_editors[i].instanceSubId : static_cast<int>(i) + 1) == subId)
                desc = &m_editors[i];
        if (!desc) {
            if (result)
                *result = kE_FAIL;
            return nullptr;
        }
        if (result)
            *result = 0;
        // Neither widget gets a parent here, so whoever asked for it has to place or delete it.
        if (desc->flags & TGP_Information::kModalDialog)
            return new TestDialog(this);
        auto* editor = new TestEditor(this, subId);
        editor->setWindowTitle(QStringLiteral("Test editor %1").arg(subId));
        editor->resize(desc->size);
        if (desc->fixedSize)
            editor->setFixedSize(desc->size);
        // A child widget does not paint its own background by default, so without this the colour
        // set below would not show.
        editor->setAutoFillBackground(true);
        QPalette palette = editor->palette();
        // Steps the hue by 70 degrees for each sub id so that neighbours look different: 1 gives
        // 70, and 6 gives 420, which wraps to 60.
        palette.setColor(QPalette::Window, QColor::fromHsv((subId * 70) % 360, 90, 230));
        editor->setPalette(palette);
        return editor;
    }
    // Gives the address of a member without adding a reference, so it is valid only as long as the
    // add-on. Until a test sets serviceId, it is the null identifier.
    void* GP_queryInterface(const QUuid& identifier) override {
        return identifier == serviceId ? &service : nullptr;
    }
    HRESULT GP_selectSubId(QWidget*, int subId) override {
        selected.push_back(subId);
        return 0;
    }

    const QUuid& clsid() const { return m_clsid; }
    QUuid serviceId;
    int service = 0;
    std::function<void(int)> onCreate;
    int initialized = 0;
    int created = 0;
    std::vector<std::uint32_t> uiEvents;
    std::vector<int> selected;

private:
    QUuid m_clsid;
    std::vector<EditorSpec> m_editors;
};

// Defined down here because converting m_addOn to the interface needs the complete TestAddOn. The
// pointer is handed out without AddRef, so the caller must not release it on that account.
inline HRESULT TestEditor::EX_module(IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    *module = m_addOn;
    return m_addOn ? 0 : kE_FAIL;
}

// Unlike TestEditor, this reports success whenever the output pointer is given, without checking
// the add-on pointer.
inline HRESULT TestDialog::EX_module(IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    *module = m_addOn;
    return 0;
}

} // namespace componenttest
