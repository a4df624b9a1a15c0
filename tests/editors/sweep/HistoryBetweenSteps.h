#pragma once
// The sweep's checks of changes that take no step, made between a control's edit and its Undo or
// between the Undo and the Redo. Included by the sweep inside its namespace, after its Address,
// MemoryImage and Control, and instantiated with the sweep's fixture, whose friend it is.
//
// - Once a window: the edit undone, the user changes the Output Port delay unit (as its buttons
//   write it: outside any edit, meant for the console): there is nothing left to redo, and Edit >
//   Redo changes nothing.
// - Every control whose edit moved other parameters (where rules act): the edit made again, the
//   console switches the sampling frequency and Edit > Undo runs before the window hears of it;
//   every parameter the Undo restored then holds what the rules allow at the new frequency.

template <class Sweep> class HistoryBetweenSteps {
public:
    explicit HistoryBetweenSteps(Sweep& sweep) : s(sweep) {}

    // After the control's edit, Undo, Redo and Undo left exactly the images before and after it.
    // Starts and ends with the edit undone.
    void check(const QString& window, const Control& c, const QString& edit, const MemoryImage& before,
               const MemoryImage& after) {
        const std::vector<Address> edited = changedAddresses(s.api, before, after);
        const std::vector<Address> own = s.ownAddresses(c);
        const bool rulesBeside = std::any_of(edited.begin(), edited.end(), [&](const Address& a) {
            return std::find(own.begin(), own.end(), a) == own.end();
        });
        if (!delayUnitChecked.contains(window)) {
            delayUnitChecked.insert(window);
            delayUnitBetweenUndoAndRedo(window, c, edit, after);
        } else if (rulesBeside) {
            frequencyBetweenEditAndUndo(window, c, edit, before, after, edited);
        }
    }

private:
    static constexpr short kUnitElement = elem::kSetupDelayFunc;
    static constexpr short kUnitParam = param::kSetupDelayFunc::kDelayFuncUnit;

    bool redoneIsAfter(const Control& c, const MemoryImage& after) {
        s.redo();
        if (!c.widget)
            return false;
        if (readImage(s.api) == after)
            return true;
        s.undo();
        return false;
    }

    void delayUnitBetweenUndoAndRedo(const QString& window, const Control& c, const QString& edit,
                                     const MemoryImage& after) {
        if (!redoneIsAfter(c, after))
            return;
        s.undo();
        if (!c.widget)
            return;
        const Address unit{kUnitElement, kUnitParam, 0};
        const int was = s.valueAt(unit);
        // The unit buttons' values: METER, FEET, SAMPLE, MSEC.
        s.setAt(unit, was == 1 ? 2 : 1);
        Sweep::settle();
        const MemoryImage changed = readImage(s.api);
        const int waiting = s.redoSteps();
        s.redo();
        if (!c.widget)
            return;
        const MemoryImage redone = readImage(s.api);
        const QString what =
            QStringLiteral("%1, Undo, a change of the Output Port delay unit (no step)").arg(edit);
        if (redone != changed) {
            s.report(window, c, QStringLiteral("redo after no-step change"),
                     QStringLiteral("%1, then Edit > Redo brings back the edit over it: %2")
                         .arg(what, imageDifference(s.api, changed, redone)));
            s.undo();
        } else if (waiting != 0) {
            s.report(window, c, QStringLiteral("redo after no-step change"),
                     QStringLiteral("%1 leaves %2 step(s) to redo").arg(what).arg(waiting));
        }
        s.setAt(unit, was);
        s.quietLink();
    }

    void frequencyBetweenEditAndUndo(const QString& window, const Control& c, const QString& edit,
                                     const MemoryImage& before, const MemoryImage& after,
                                     const std::vector<Address>& edited) {
        if (!s.console || !redoneIsAfter(c, after))
            return;
        const Address fs{elem::kBackupCurrentFs, param::kBackupCurrentFs::kCurrentFs, 0};
        const int was = s.valueAt(fs);
        // To the other rate: the effect limits that depend on it change.
        const int target = (was & 2) ? IMemAPI::eFs48k : IMemAPI::eFs96k;
        s.console->waitUntilIdle();
        s.console->sendParamChange(fs.element, fs.param, fs.channel, target);
        // Stored on the console's thread: the GUI thread takes no event before the Undo, as when the
        // user's Ctrl+Z comes first.
        for (int i = 0; i < 3000 && s.valueAt(fs) != target; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (s.valueAt(fs) == target) {
            s.undo();
            if (!c.widget)
                return;
            s.checkRulesHold(
                window, c,
                QStringLiteral("%1, the console switching the sampling frequency to %2, then Undo")
                    .arg(edit)
                    .arg(target),
                edited);
        }
        s.quietLink();
        s.storeAsIncoming({{fs, was}});
        s.quietLink();
        if (c.widget && readImage(s.api) != before) {
            s.storeBack(before);
            s.quietLink();
        }
    }

    Sweep& s;
    QSet<QString> delayUnitChecked;
};
