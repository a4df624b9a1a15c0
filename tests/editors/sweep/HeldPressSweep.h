// The control sweep's checks of a held press and of a fader's pixel moves, for the sweep to take in
// as a base (it names this base its friend, so that the checks use its helpers):
// - Edit > Undo and Edit > Redo (what Ctrl+Z and Ctrl+Y trigger) while the mouse still holds a
//   drag control change nothing; after the release the press is one undo step with nothing to
//   redo, and Undo and Redo give back the whole image before and after it;
// - a fader (a graphic equaliser's band among them), its value resting between two of the handle's
//   pixels: a one-pixel move across the track writes nothing; one along it moves the value by at
//   most a pixel's worth (or the parameter's smallest step), that way; a drag of 100 pixels and
//   back to where the press was gives the value back.
// Included by ControlSweepTest.cpp after the sweep's own types (Control, Kind, MemoryImage).
#pragma once

#include "CFader.h"

#include <QPoint>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

template <class Sweep> class HeldPressSweep {
protected:
    // Pressed at `press` and dragged by `step` three times, Edit > Undo and Edit > Redo between the
    // moves, then released.
    void checkHeldPress(const QString& window, const Control& c, QPoint press, QPoint step) {
        Sweep& s = sweep();
        QWidget* w = c.widget;
        if (!w)
            return;
        s.api->MAPI_flushUndoBuffers();
        const MemoryImage before = readImage(s.api);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, press);
        if (c.widget)
            Sweep::sendMove(w, press + step);
        if (!c.widget)
            return;
        // Undo first (what it would take back is the press's own changes so far), Redo after a
        // further move: neither may change anything while the button holds the control.
        for (const bool isUndo : {true, false}) {
            const MemoryImage held = readImage(s.api);
            isUndo ? s.undo() : s.redo();
            if (!c.widget)
                return;
            const MemoryImage now = readImage(s.api);
            if (now != held)
                s.report(window, c, QStringLiteral("undo under a press"),
                         QStringLiteral("Edit > %1 while the button holds the control changes %2")
                             .arg(isUndo ? QStringLiteral("Undo") : QStringLiteral("Redo"),
                                  imageDifference(s.api, held, now)));
            Sweep::sendMove(w, press + step * (isUndo ? 2 : 3));
            if (!c.widget)
                return;
        }
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, press + step * 3);
        Sweep::settle();
        if (!c.widget)
            return;
        const MemoryImage after = readImage(s.api);
        if (after == before)
            return;
        if (s.undoSteps() != 1 || s.redoSteps() != 0) {
            s.report(window, c, QStringLiteral("undo under a press"),
                     QStringLiteral("a drag with Edit > Undo and Redo under the press leaves %1 undo and %2 "
                                    "redo step(s) after the release, not one and none")
                         .arg(s.undoSteps())
                         .arg(s.redoSteps()));
            return;
        }
        s.undo();
        if (!c.widget)
            return;
        const MemoryImage undone = readImage(s.api);
        if (undone != before)
            s.report(window, c, QStringLiteral("undo under a press"),
                     QStringLiteral("the press's step undone: the image differs from before the press: %1")
                         .arg(imageDifference(s.api, before, undone)));
        s.redo();
        if (!c.widget)
            return;
        const MemoryImage redone = readImage(s.api);
        if (redone != after)
            s.report(window, c, QStringLiteral("undo under a press"),
                     QStringLiteral("the press's step redone: the image differs from after the release: %1")
                         .arg(imageDifference(s.api, after, redone)));
        s.undo();
    }

    // The way a drag raises a control, as the sweep drags it: up, right along a horizontal fader or
    // a send's bar.
    static QPoint raisingStep(const Control& c) {
        auto* f = qobject_cast<CFader*>(c.widget.data());
        if (c.send)
            return QPoint(3, 0);
        return f && f->orientation() == Qt::Horizontal ? QPoint(10, 0) : QPoint(0, -10);
    }

    void checkFaderMoves(const QString& window, const Control& c) {
        Sweep& s = sweep();
        auto* f = qobject_cast<CFader*>(c.widget.data());
        if (!f || !f->isEnabled())
            return;
        const TMemProxy* p = c.proxy;
        const int original = s.stored(p);
        const int space = f->available();
        if (space < 2)
            return;
        const bool vertical = f->orientation() == Qt::Vertical;
        // Along the track the way that raises the fader, and across it.
        const QPoint up = vertical ? QPoint(0, -1) : QPoint(1, 0);
        const QPoint across = vertical ? QPoint(1, 0) : QPoint(0, 1);
        // A value between the values of two pixels, about the middle of the track.
        const int at = std::clamp(f->positionFromValue(original), 1, space - 2);
        s.setStored(p, (f->valueFromPosition(at) + f->valueFromPosition(at + 1)) / 2);
        if (!c.widget)
            return;
        const int start = s.stored(p);
        const Address own{p->element, p->param, p->channel};
        int pixel = 1;
        for (int q = std::max(0, at - 2); q < std::min(space, at + 3); ++q)
            pixel = std::max(pixel, std::abs(f->valueFromPosition(q) - f->valueFromPosition(q + 1)));
        struct Move {
            const char* what;
            std::vector<QPoint> path; // from the press; the release where the last move went
            int way;                  // 1 up, -1 down, 0 back where it was
        };
        const Move moves[] = {
            {"a pixel across", {across}, 0},
            {"a pixel across the other way", {-across}, 0},
            {"a pixel up", {up}, 1},
            {"a pixel down", {-up}, -1},
            {"100 px up and back", {up * 10, up * 50, up * 100, up * 40, QPoint()}, 0},
            {"100 px down and back", {-up * 10, -up * 50, -up * 100, -up * 40, QPoint()}, 0},
        };
        for (const Move& m : moves) {
            if (!c.widget)
                return;
            const int smallest = m.way == 0 ? 0 : s.stepOf(own, m.way);
            if (!c.widget)
                return;
            s.api->MAPI_flushUndoBuffers();
            const MemoryImage before = readImage(s.api);
            const QPoint press = f->sliderRect().center();
            QTest::mousePress(f, Qt::LeftButton, Qt::NoModifier, press);
            for (const QPoint& d : m.path)
                if (c.widget)
                    Sweep::sendMove(f, press + d);
            if (c.widget)
                QTest::mouseRelease(f, Qt::LeftButton, Qt::NoModifier, press + m.path.back());
            Sweep::settle();
            if (!c.widget)
                return;
            const int now = s.stored(p);
            QString fault;
            if (m.way == 0 && now != start)
                fault = QStringLiteral("the value does not come back");
            else if (m.way == 0 && readImage(s.api) != before)
                fault =
                    QStringLiteral("the image changes: ") + imageDifference(s.api, before, readImage(s.api));
            else if (m.way != 0 && (now - start) * m.way < 0)
                fault = QStringLiteral("the value goes the other way");
            else if (m.way != 0 && std::abs(now - start) > std::max(pixel, smallest))
                fault = QStringLiteral("more than a pixel's worth (%1)").arg(std::max(pixel, smallest));
            if (!fault.isEmpty())
                s.report(window, c, QStringLiteral("fader move"),
                         QStringLiteral("from %1, %2: %3 \"%4\": %5")
                             .arg(start)
                             .arg(QLatin1String(m.what))
                             .arg(now)
                             .arg(s.readout(c), fault));
            if (now != start)
                s.setStored(p, start);
        }
        if (c.widget && s.stored(p) != original)
            s.setStored(p, original);
    }

private:
    Sweep& sweep() { return static_cast<Sweep&>(*this); }
};
