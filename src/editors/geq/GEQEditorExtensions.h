// What the editor classes of both graphic equaliser windows add to their window, as the window
// server sees it: the memory interface, the locked state, the saved rack, the rack a container
// chooses through the "channel" property, and the link button that runs the link dialog of the
// same add-on. The 31-band window links a rack pair, the flex 15 window the two sides of its rack.
#pragma once

#include "IEditorExtensions.h"

#include <QString>

class CSimpleNotifier;
class GEQWindowBase;

class GEQEditorExtensions : public IEditorExtensions {
public:
    // The rack held, 0xDEADBEEF before one is set, 0 before the window is bound.
    int channel() const;
    CSimpleNotifier* linkNotifier() const { return m_linkNotifier; }

    // A locked window stores its rack as an integer; the following one stores nothing.
    HRESULT ppd_save(QVariant* state) override;
    // A locked window takes an integer rack 0 to 7; anything else leaves the rack.
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

protected:
    enum class LinkKind { kRackPair, kSides };

    // window is the object itself, with the slot handle_linkModeChange(int); linkAddress the
    // parameter the link button shows.
    GEQEditorExtensions(GEQWindowBase& window, bool locked, IGenericEditorPluginInterface* owner,
                        const QString& linkAddress, LinkKind kind);
    ~GEQEditorExtensions();

    IMemAPI* boundMemAPI() const { return m_memAPI; }
    bool locked() const { return m_locked; }
    // Racks 0 to 7 once the window is bound; anything else is ignored.
    void chooseRack(int ch);
    // The link button shows only the stored link.
    void showLink(int value);
    void runLinkButton();

private:
    void doLinkingDialog();

    GEQWindowBase& m_window;
    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_owner;
    CSimpleNotifier* m_linkNotifier = nullptr;
    QString m_linkAddress;
    LinkKind m_kind;
    bool m_locked;
};
