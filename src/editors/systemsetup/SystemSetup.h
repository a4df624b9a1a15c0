// The System Setup dialog: the editor's MIDI ports, the console model, the selection link, fast
// synchronisation, window control, level meters, synchronisation on file load, the confirmation
// questions and the remembered administrator password. One run loads the controls, shows the
// dialog modally, copies the controls into the preferences on OK, and applies the preferences to
// the port object and the memory interface however the dialog was closed.
#pragma once

#include "Ui_SystemSetup.h"

#include <QDialog>
#include <QUuid>

class IMemAPI;
class IPrefsQuery;
class QButtonGroup;
class QComboBox;

namespace DW2Host {
class IMIDIPortAccessor;
struct tagMPPORTDATA;
} // namespace DW2Host

class SystemSetup : public QDialog {
    Q_OBJECT
public:
    // The item data of a port menu entry: the port's identity (QUuid) and its name (invalid for
    // none), so that OK takes the entry's own port whatever the menu's order.
    static constexpr int kIdentityRole = Qt::UserRole;
    static constexpr int kNameRole = Qt::UserRole + 1;
    // The markers that port names carry for one direction; they are not shown.
    static const QString& inputMarker();
    static const QString& outputMarker();

    SystemSetup(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                Qt::WindowFlags flags = {});
    ~SystemSetup() override;

    // Keeps the first memory interface it is given.
    virtual void postInitialize(IMemAPI& memAPI);
    // Copies the controls into the preferences; nothing without preferences. The port menus'
    // entries carry their ports, so the lists are not needed to map them.
    virtual void getPrefsFromUI(IPrefsQuery* prefs, DW2Host::tagMPPORTDATA* ports);

    const Ui_SystemSetup& form() const { return m_ui; }
    IMemAPI* memAPI() const { return m_memAPI; }
    bool busy() const { return m_busy; }
    QButtonGroup* modelGroup() const { return m_models; }

    // Fills a port menu: "Not Assigned", the listed ports up to the first whose name is only the
    // marker, and an "N/A - " entry for an assigned port that is not listed.
    static void fillPortMenu(QComboBox* menu, const DW2Host::tagMPPORTDATA& ports, const QString& marker,
                             const QUuid& current, const QVariant& savedName);
    // Both port lists of the accessor (none without one); the caller frees them.
    static void fetchPortLists(const DW2Host::IMIDIPortAccessor* accessor, DW2Host::tagMPPORTDATA* lists);

public slots:
    // Loads the controls from the preferences and the memory interface, unless busy.
    virtual void reloadPrefsFromMemAPI(int);
    // One whole run; the dialog deletes itself later.
    virtual void execute();
    // Runs the Stage Box Data Conversion dialog and converts the memory as chosen.
    virtual void doStageBoxConversion();

protected:
    void init();
    void setBusy(bool busy) { m_busy = busy; }
    // A critical "Error" box that names what the memory interface refused.
    void showError(int code);

    Ui_SystemSetup m_ui;

private:
    void applyPreferences(IPrefsQuery* prefs, bool linkAtOpening);

    QButtonGroup* m_models = nullptr;
    IMemAPI* m_memAPI = nullptr;
    bool m_busy = false;
};
