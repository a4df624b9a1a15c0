// The PATCH LIST page of the Patch Editor: every input channel with its label, its short name and
// the pop-up of the port feeding it, every output bus with its label, its short name and the
// pop-up of every port it feeds. Patch changes ask the patch questions first; the input labels
// follow the console's pair mode.
#pragma once

#include "IEditorExtensions.h"
#include "PatchList.h"

#include <QList>

class CAddOnBase;
class CPopup;
class CSearchablePopup;
class CSimpleNotifier;
class patchLayout;

class PatchListIEditorExtensions : public PatchList, public IEditorExtensions {
    Q_OBJECT
public:
    // A bus's pop-up searches the output ports for the value channel - 55 of its channel.
    static constexpr int kBusChannelBase = 56;
    static constexpr int kBusValueOffset = -55;

    PatchListIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                               Qt::WidgetAttribute attribute);

    // Nothing is saved with the window state: 0.
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    // Builds and binds the rows for the console's model; a later interface only takes over the
    // bindings, the same one changes nothing. 0.
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    IMemAPI* memapi() const override { return m_memAPI; }

    const QList<QWidget*>& inputRows() const { return m_inRows; }
    const QList<QWidget*>& outputRows() const { return m_outRows; }
    bool is32ChannelLayout() const { return m_model32; }
    bool isStageBoxModel() const { return m_stageBox; }
    // The row's pop-up and, for an output row, its search; null for a row that is not there.
    CPopup* inputPopup(int row) const;
    CPopup* outputPopup(int row) const;
    CSearchablePopup* outputSearch(int row) const;

public slots:
    void inWidgetCreated(QWidget* row) override;
    void outWidgetCreated(QWidget* row) override;
    void postInitialize() override;
    void handle_VerticalChange(int pairMode) override;
    // Shows every output pop-up again in the next pass of the event loop; further calls until
    // then add nothing.
    void scheduleOutputSync();
    void syncOutputPopups();

private:
    void createPatchList();
    void bindRows();
    // Labels and pop-ups take the largest font in which their longest text fits.
    void fitTexts();
    // One watcher per output port for all the output pop-ups.
    void watchOutputPorts();

    IMemAPI* m_memAPI = nullptr;
    CAddOnBase* m_addOn = nullptr;
    QWidget* m_inGroup = nullptr;
    QWidget* m_outGroup = nullptr;
    QList<QWidget*> m_inRows;
    QList<QWidget*> m_outRows;
    bool m_model32 = false;
    bool m_stageBox = false;
    bool m_outputSyncPending = false;
    QList<CSimpleNotifier*> m_watchers;
};
