// The Mixer Setup dialog: signal type, bus type (or send point) and pan link of the mix and matrix
// pairs. It reads the first bus of each pair when it opens and again 100 ms after the console
// changes any of them (an edit not yet confirmed is then replaced), and on OK writes every control;
// Cancel, Escape and closing write nothing.
#pragma once

#include "IMemAPI.h"
#include "Ui_MixerSetup.h"

#include <QDialog>

class QComboBox;
class QTimer;

class MixerSetup : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = Ui_MixerSetup::kMinimumWidth;
    static constexpr int kHeight = Ui_MixerSetup::kMinimumHeight;
    // A burst of console changes is reloaded once, this long after its first change.
    static constexpr int kReloadDelayMs = 100;
    static constexpr int kComboPoints = 11;
    // Captions shrink to fit their boxes down to this size, and keep this much room in a box.
    static constexpr int kSmallestPoints = 6;
    static constexpr int kTextMargin = 2;
    static constexpr int kMixBuses = 16;
    static constexpr int kMatrixBuses = 8;
    // The pan nominal and three parameters of every mix and every matrix.
    static constexpr int kObservedParameters = 1 + 3 * kMixBuses + 3 * kMatrixBuses;
    // Three controls for each pair.
    static constexpr int kWrittenValues = 3 * (Ui_MixerSetup::kMixRows + Ui_MixerSetup::kMatrixRows);
    // Item indexes are the parameter values.
    enum SignalType { kMono = 0, kStereo = 1 };
    enum BusType { kVariPreEq = 0, kVariPreFader = 1, kFixed = 2 };

    // The rows of the address table, in its order.
    enum AddressRow {
        kMixBusRow,
        kMatrixBusRow,
        kMixPairRow,
        kMatrixPairRow,
        kMixPanLinkRow,
        kMatrixPanLinkRow
    };
    static constexpr int kAddressRows = 6;
    // The table that every dialog of the process shares: resolved by the first dialog that finds it
    // unresolved, never reset; ends with a row without a name.
    static const IMemAPI::TSymbolQuery* addressTable();

    MixerSetup(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
               Qt::WindowFlags flags = {});

    // Binds the dialog once: resolves the address table if needed and observes every channel of
    // the six parameters and the pan nominal.
    virtual void postInitialize(IMemAPI& memAPI);

    const Ui_MixerSetup& form() const { return m_ui; }
    IMemAPI* memAPI() const { return m_memAPI; }
    int pendingChanges() const { return m_pending; }
    // The single-shot timer of the reload; tests drive it.
    QTimer* reloadTimer() const { return m_reloadTimer; }
    // Shrinks the font of a label whose text is wider than its place.
    void fitCaptions();
    // Ends the run; a reload still due then would replace the settings that OK confirmed.
    void done(int result) override;

public slots:
    // false: memory to controls; true: every control to memory. Nothing before the dialog is bound.
    virtual void doRecalc_ui(bool toConsole);
    // Reloads when console changes are pending.
    virtual void recalc_ui();
    // Loads, runs modally, writes on OK, and schedules the dialog's deletion.
    virtual void execute();
    // Counts a change of an observed parameter; the first of a burst starts the reload timer.
    virtual void handle_consoleChanges(int);
    // A pan link can be set only on a STEREO pair whose bus type is not FIXED.
    virtual void updateCheckBox(int);

signals:
    // The controls have just been loaded from memory.
    void loaded();

protected:
    void init();

    Ui_MixerSetup m_ui;

private:
    int value(AddressRow row, int channel) const;
    void write(AddressRow row, int channel, int value, unsigned flags);
    void load(QComboBox* box, const QStringList& items, AddressRow row, int channel);

    IMemAPI* m_memAPI = nullptr;
    int m_pending = 0;
    QTimer* m_reloadTimer = nullptr;
};
