#pragma once

#include <QObject>
#include <QVector>

// The settings a window offers that live in the editor alone: the console has no address for them
// and is never told of them. One value per setting and channel for the session: the editor file
// keeps them (in its settings record), a new session and an erase before a load put back their
// defaults, and every change is reported so that each window that shows one follows. Used on the
// GUI thread.
class EditorOnlySettings : public QObject {
    Q_OBJECT
public:
    enum Setting {
        // The tape deck's VU ADJ, per effect unit: the VU adjust knob in place of the second meters.
        kReelPairVUAdjust,
        kSettings
    };

    // The console's effect units.
    static constexpr int kEffectUnits = 4;

    EditorOnlySettings();

    // The channels of a setting; 0 for no setting.
    static int channels(int setting);
    // The highest value a setting takes (the lowest and the default are 0); -1 for no setting.
    static int maximum(int setting);

    // 0 (the default) outside the settings' channels.
    int value(int setting, int channel) const;
    // False, and nothing changes, for an address or a value outside the setting.
    bool setValue(int setting, int channel, int value);
    // The user's change: as setValue, and where it changed the value the session counts as modified.
    bool change(int setting, int channel, int value);
    // Every setting back to its default.
    void reset();

signals:
    void changed(int setting, int channel, int value);
    void changedByUser();

private:
    QVector<QVector<int>> mValues;
};
