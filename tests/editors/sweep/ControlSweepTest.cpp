// The control sweep: every window of the "&Windows" menu (and the Rack Module with each kind of rack
// it shows) opened one at a time on the simulated console, online, and every parameter-bound knob,
// fader, text slider and name field in it driven with real input events. A drag up and a wheel step
// up must move the value the way the control shows it, the stored value must stay inside the range
// of the control's value table, the readout must be a text of that table (never empty where the
// table has one, never a resource name) and one Edit > Undo must bring the value back.
//
// Controls are found the way binding finds them: the window's children that are parameter proxies.
// Controls of one window class bound to the same parameter on another channel (the strips of an
// overview window) behave alike; one of them stands for all.
#include "CAuxChild.h"
#include "CCompositeAux.h"
#include "CDial.h"
#include "CFader.h"
#include "CLabelDisplay.h"
#include "CMeter.h"
#include "CNumEdit.h"
#include "CTextSlider.h"
#include "EditorsFixture.h"
#include "MemNames.h"
#include "TNameObserver.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using editorstest::EditorsFixture;

// ---- What is allowed to differ ---------------------------------------------------------------

// A caught fault or an exception names the window (its class), the control's parameter and the
// check; "*" matches any window or parameter.
struct Entry {
    const char* window;
    const char* address; // "kElement/kParam"
    const char* check;   // "drag", "wheel", "range", "readout", "drag undo", "wheel undo", "name", "pointer"
    const char* reason;
};

// Controls that legitimately differ from the rule, each with the reason.
const Entry kExceptions[] = {
    {"MasterStereoIEditorExtensions", "kStereoBalance/kBalance", "wheel",
     "the console keeps the STEREO balance at centre while L and R are not paired (the factory state); "
     "the knob shows the centre it reads back"},
    {"MasterStereoIEditorExtensions", "kStereoBalance/kBalance", "knob drag", "as its wheel, above"},
    {"MeterIEditorExtensions", "kInputFader/kFader", "read-only",
     "the meter window's fader readouts only show"},
    {"MeterIEditorExtensions", "kMixFader/kFader", "read-only",
     "the meter window's fader readouts only show"},
    {"MeterIEditorExtensions", "kMatrixFader/kFader", "read-only",
     "the meter window's fader readouts only show"},
    {"MeterIEditorExtensions", "kStereoFader/kFader", "read-only",
     "the meter window's fader readouts only show"},
    {"RackModuleEditorExtensions (TONE9)", "kEffect/kEffectParam3", "read-only",
     "TONE9 band 1 gain: disabled while the band is a cut filter (type 0 or 1), where gain means nothing"},
    {"RackModuleEditorExtensions (TONE9)", "kEffect/kEffectParam23", "read-only",
     "TONE9 band 6 gain: as band 1"},
    {"SceneIEditorExtensions", "kSceneFadeTimeEnable/kFadeTimeMaster", "drag",
     "the Scene window's master fade time takes no press (its window consumes them): it is set by "
     "typing a number or by the wheel"},
};

// PENDING: faults the sweep catches in windows or widgets whose mends are still under way. An entry
// goes once its mend is in: a listed fault that no longer shows fails the sweep, so that the list
// only shrinks. Every fault caught so far is mended.
const std::vector<Entry> kPending = {};

bool matches(const char* pattern, const QString& text) {
    return QLatin1String(pattern) == QLatin1String("*") || text == QLatin1String(pattern);
}

const Entry* find(const Entry* begin, const Entry* end, const QString& window, const QString& address,
                  const QString& check) {
    for (const Entry* e = begin; e != end; ++e)
        if (matches(e->window, window) && matches(e->address, address) && QLatin1String(e->check) == check)
            return e;
    return nullptr;
}

// ---- Reading a control --------------------------------------------------------------------------

QString addressName(short element, short param) {
    using NS_LookupUtility::gNameTable;
    if (element < 0 || element >= NS_LookupUtility::kNameTableCount || !gNameTable[element].name)
        return QStringLiteral("%1/%2").arg(element).arg(param);
    QString text = QString::fromLatin1(gNameTable[element].name);
    for (const auto* p = gNameTable[element].params; p && p->name; ++p)
        if (p->param == param)
            return text + QLatin1Char('/') + QString::fromLatin1(p->name);
    return text + QStringLiteral("/%1").arg(param);
}

// The number a readout shows ("+10dB", "1.00kHz", "-∞"); none for a text without a leading number.
std::optional<double> shownNumber(const QString& text) {
    // A number, then a prefix of milli or kilo before the unit ("503ms", "5.39 s", "1.00kHz").
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(\\d+(?:\\.\\d+)?)\\s*([mk]?)(\\w*)"));
    const QRegularExpressionMatch m = number.match(text);
    if (m.hasMatch()) {
        const QString prefix = m.captured(3), unit = m.captured(4);
        double scale = 1.0;
        if (prefix == QLatin1String("k"))
            scale = 1000.0;
        else if (prefix == QLatin1String("m") && !unit.isEmpty())
            scale = 0.001;
        const double v = m.captured(2).toDouble() * scale;
        return m.captured(1) == QLatin1String("-") ? -v : v;
    }
    if (text.contains(QChar(0x221E)) || text.contains(QLatin1String("Inf")))
        return text.trimmed().startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
    return std::nullopt;
}

bool looksLikeResource(const QString& text) {
    return text.contains(QLatin1String(":/")) || text.contains(QLatin1String(".png")) ||
           text.contains(QLatin1String("k9rx_"));
}

enum class Kind { Knob, Fader, TextSlider, Name, Send };

struct Control {
    QPointer<QWidget> widget;
    TMemProxy* proxy = nullptr;
    Kind kind = Kind::Knob;
    TNameObserver* names = nullptr; // name fields
    CAuxChild* send = nullptr;      // a bar of a send column (the widget is the column)
    bool readOnly = false;          // shown disabled
};

class ControlSweep : public EditorsFixture {
protected:
    ControlSweep() { keepSession = true; }
    void SetUp() override {
        EditorsFixture::SetUp();
        Options options;
        options.addOns = allAddOns();
        start(options);
        // The menus the add-ons describe, as the program builds them.
        component->createUIElements(server);
        goOnline();
    }

    static QStringList allAddOns() {
        registerEditorAddOns();
        AddOnArchiver program;
        program.enumInternalAddOn();
        QStringList names;
        for (const TAddOnDescriptor* d : program.modules())
            names << d->name;
        return names;
    }

    static void settle() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // ---- Menus ----
    QMenu* menu(const QString& title) const {
        for (QAction* action : window->menuBar()->actions())
            if (action->menu() && action->menu()->title() == title)
                return action->menu();
        return nullptr;
    }
    static void leaves(QMenu* m, const QString& path, QList<QPair<QString, QAction*>>& out) {
        if (!m)
            return;
        for (QAction* a : m->actions()) {
            if (a->isSeparator())
                continue;
            const QString here = path + QStringLiteral(" > ") + QString(a->text()).remove(QLatin1Char('&'));
            if (a->menu())
                leaves(a->menu(), here, out);
            else
                out.append({here, a});
        }
    }
    void undo() {
        QAction* action = nullptr;
        QList<QPair<QString, QAction*>> edit;
        leaves(menu(QStringLiteral("&Edit")), QString(), edit);
        for (const auto& e : edit)
            if (e.first.endsWith(QLatin1String("Undo")))
                action = e.second;
        ASSERT_NE(action, nullptr) << "no Edit > Undo";
        action->trigger();
        settle();
    }

    // ---- Finding controls ----
    QList<Control> controlsOf(QWidget* editor) {
        QList<Control> found;
        for (QObject* object : editor->findChildren<QObject*>()) {
            auto* proxy = dynamic_cast<TMemProxy*>(object);
            if (auto* names = qobject_cast<TNameObserver*>(object)) {
                auto* field = qobject_cast<QLineEdit*>(names->parent());
                if (field && field->isVisibleTo(editor) && field->isEnabled() && !field->isReadOnly() &&
                    names->memAPIReady())
                    found.append({field, names, Kind::Name, names});
                continue;
            }
            if (!proxy || !object->isWidgetType() || !proxy->memAPIReady() || !proxy->mConnected ||
                proxy->disabledUI())
                continue;
            auto* widget = static_cast<QWidget*>(object);
            if (!widget->isVisibleTo(editor))
                continue;
            if (qobject_cast<CMeter*>(widget)) // a meter shows levels; nothing to turn
                continue;
            Control c{widget, proxy, Kind::Knob};
            if (qobject_cast<CFader*>(widget))
                c.kind = Kind::Fader;
            else if (qobject_cast<CTextSlider*>(widget))
                c.kind = Kind::TextSlider;
            else if (!qobject_cast<CDial*>(widget))
                continue;
            // A control shown disabled takes no input: only the exceptions may.
            c.readOnly = !widget->isEnabled();
            found.append(c);
        }
        // The bars of the send columns: one widget draws them, each bar binds its own send.
        for (CCompositeAux* column : editor->findChildren<CCompositeAux*>()) {
            if (!column->isVisibleTo(editor) || !column->isEnabled())
                continue;
            for (int i = 0; i < column->numChildren(); ++i) {
                CAuxChild* send = column->send(i);
                if (send && send->memAPIReady() && send->mConnected && !send->isHidden() &&
                    !send->isFixed() && column->rect().contains(send->rect()) && send->rect().width() > 0)
                    found.append({column, send, Kind::Send, nullptr, send});
            }
        }
        return found;
    }

    int stored(const TMemProxy* p) const {
        return api->MAPI_getIndParam(p->element, p->param, p->channel, false, nullptr);
    }
    int minimumOf(const TMemProxy* p) const {
        return api->MAPI_getIndParamMin(p->element, p->param, p->channel, nullptr);
    }
    int maximumOf(const TMemProxy* p) const {
        return api->MAPI_getIndParamMax(p->element, p->param, p->channel, nullptr);
    }
    static int tableIdOf(const Control& c) {
        if (auto* d = qobject_cast<CDial*>(c.widget))
            return d->tableId();
        if (auto* f = qobject_cast<CFader*>(c.widget))
            return f->tableId();
        if (auto* t = qobject_cast<CTextSlider*>(c.widget))
            return t->useTableId() ? t->tableId() : -1000;
        return -1000;
    }

    // What the control shows now: the text it gives its readout.
    QString readout(const Control& c) {
        QString text;
        if (auto* t = qobject_cast<CTextSlider*>(c.widget)) {
            t->forceUpdate();
            return t->valueText();
        }
        QMetaObject::Connection connection;
        if (auto* d = qobject_cast<CDial*>(c.widget)) {
            connection =
                QObject::connect(d, &CDial::textualValueChange, [&text](const QString& t) { text = t; });
            d->triggerEmitValueChanged(false);
        } else if (auto* f = qobject_cast<CFader*>(c.widget)) {
            connection =
                QObject::connect(f, &CFader::textualValueChange, [&text](const QString& t) { text = t; });
            f->emit_textualValueChange();
        }
        QObject::disconnect(connection);
        return text;
    }
    // The texts the control's table has for the stored value, or none when it has no table.
    std::optional<QString> tableText(const Control& c, int value) {
        const int id = tableIdOf(c);
        QStringList texts;
        // Effect parameters read through the effect engine, not a value table.
        if (id < 0 || c.proxy->element == elem::kEffect || api->MAPI_stringList(id, &texts) != 0)
            return std::nullopt;
        const int min = minimumOf(c.proxy);
        const int index = (c.kind == Kind::Knob && min < 0) ? value - min : value;
        if (index < 0 || index >= texts.size())
            return QString(); // outside the table
        return texts.at(index);
    }
    // A readout as the table has it: the engine's infinity mark shown as the sign.
    static QString asShown(QString text) {
        text.replace(QLatin1String("Inf"), QString(QChar(0x221E)));
        return text.trimmed();
    }
    int frameOf(const Control& c) const {
        // An inverted knob's strip runs the other way: its frames count down as the pointer turns up.
        if (auto* d = qobject_cast<CDial*>(c.widget))
            return d->nSubImages() > 1
                       ? (d->inverted() ? d->nSubImages() - d->currentIndex() : d->currentIndex())
                       : -1;
        if (auto* f = qobject_cast<CFader*>(c.widget)) {
            const QRect r = f->sliderRect();
            return f->orientation() == Qt::Vertical ? -r.center().y() : r.center().x();
        }
        return -1;
    }

    // ---- Input ----
    static void sendMove(QWidget* w, const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
    }
    void dragUp(const Control& c) {
        QWidget* w = c.widget;
        QPoint from = w->rect().center();
        QPoint step(0, -10);
        if (auto* f = qobject_cast<CFader*>(w)) {
            from = f->sliderRect().center();
            if (f->orientation() == Qt::Horizontal)
                step = QPoint(10, 0);
        }
        if (c.send) {
            // A bar takes the value under the pointer: grab it where it ends, drag to the right.
            int min = 0, max = 0;
            c.send->range(&min, &max);
            const QRect bar = c.send->rect();
            const double part = max > min ? double(c.send->value() - min) / double(max - min) : 0.0;
            from = QPoint(bar.left() + int(part * bar.width()), bar.center().y());
            step = QPoint(3, 0);
        }
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
        QPoint at = from;
        for (int i = 0; i < 4 && c.widget; ++i) {
            at += step;
            sendMove(w, at);
        }
        if (c.widget)
            QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    void wheelUp(const Control& c) {
        QWidget* w = c.widget;
        const QPoint at = c.send ? c.send->rect().center() : w->rect().center();
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &wheel);
        settle();
    }
    void setStored(const TMemProxy* p, int value) {
        api->MAPI_setIndParam(p->element, p->param, p->channel, value, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::ePostToConsole);
        settle();
    }

    // ---- The checks ----
    void report(const QString& window, const Control& c, const QString& check, const QString& what) {
        const QString address = addressName(c.proxy->element, c.proxy->param);
        const QString key = window + QLatin1Char('|') + address + QLatin1Char('|') + check;
        if (const Entry* e = find(std::begin(kExceptions), std::end(kExceptions), window, address, check)) {
            exceptionSeen.insert(e);
            return;
        }
        // Every pending entry that names the fault is seen: a narrow one stays when a wider one goes.
        bool pending = false;
        for (const Entry& p : kPending)
            if (matches(p.window, window) && matches(p.address, address) && QLatin1String(p.check) == check) {
                pendingSeen.insert(&p);
                pending = true;
            }
        if (pending)
            return;
        if (!caught.contains(key))
            caught.insert(key, QStringLiteral("%1 %2 ch %3 (%4): %5: %6")
                                   .arg(window, address)
                                   .arg(c.proxy->channel)
                                   .arg(c.widget ? c.widget->objectName() : QString(), check, what));
    }

    // Sweeps one control and leaves its parameter as it found it, so that no later control meets a
    // state that this one left (the flex 15 equaliser takes only 15 bands off 0 dB).
    void sweepValue(const QString& window, const Control& c) {
        const int original = stored(c.proxy);
        checkValue(window, c);
        if (stored(c.proxy) != original)
            setStored(c.proxy, original);
    }
    void checkValue(const QString& window, const Control& c) {
        TMemProxy* p = c.proxy;
        const int min = minimumOf(p), max = maximumOf(p);
        // The readout as the window opened.
        {
            const int v = stored(p);
            const QString shown = readout(c);
            const std::optional<QString> expected = tableText(c, v);
            if (expected && expected->isEmpty())
                report(window, c, QStringLiteral("range"),
                       QStringLiteral("stored %1 is outside its table").arg(v));
            if (expected && !expected->isEmpty() && shown.trimmed().isEmpty())
                report(window, c, QStringLiteral("readout"),
                       QStringLiteral("blank for %1 (table: \"%2\")").arg(v).arg(*expected));
            if (looksLikeResource(shown))
                report(window, c, QStringLiteral("readout"),
                       QStringLiteral("shows a resource name \"%1\"").arg(shown));
        }
        // The middle of what both the memory and the control take: a control may show less than the
        // memory stores (a knob that stops at the last text of its table).
        int low = min, high = max;
        if (auto* slider = qobject_cast<QAbstractSlider*>(c.widget)) {
            low = std::max(low, slider->minimum());
            high = std::min(high, slider->maximum());
        }
        if (high <= low)
            return;
        const int mid = low + (high - low) / 2;
        for (const bool wheel : {false, true}) {
            const QString move =
                wheel ? (c.kind == Kind::Send ? QStringLiteral("send wheel") : QStringLiteral("wheel"))
                : c.kind == Kind::Knob ? QStringLiteral("knob drag")
                                       : QStringLiteral("drag");
            setStored(p, mid);
            if (!c.widget)
                return;
            api->MAPI_flushUndoBuffers();
            const int before = stored(p);
            const QString shownBefore = readout(c);
            const int frameBefore = frameOf(c);
            wheel ? wheelUp(c) : dragUp(c);
            if (!c.widget)
                return;
            const int after = stored(p);
            const QString shownAfter = readout(c);
            const int frameAfter = frameOf(c);
            if (after == before) {
                QString range = QStringLiteral("stored range %1..%2").arg(min).arg(max);
                if (auto* slider = qobject_cast<QAbstractSlider*>(c.widget))
                    range += QStringLiteral(", control %1..%2").arg(slider->minimum()).arg(slider->maximum());
                report(window, c, move,
                       QStringLiteral("does not move the value (%1, \"%2\"; %3)")
                           .arg(before)
                           .arg(shownBefore, range));
                continue;
            }
            const std::optional<double> n0 = shownNumber(shownBefore), n1 = shownNumber(shownAfter);
            const bool up = (n0 && n1 && *n0 != *n1) ? *n1 > *n0 : after > before;
            if (!up)
                report(window, c, move,
                       QStringLiteral("goes down: %1 \"%2\" -> %3 \"%4\"")
                           .arg(before)
                           .arg(shownBefore)
                           .arg(after)
                           .arg(shownAfter));
            if (after < min || after > max)
                report(window, c, QStringLiteral("range"),
                       QStringLiteral("stored %1 outside %2..%3").arg(after).arg(min).arg(max));
            const std::optional<QString> expected = tableText(c, after);
            if (expected && expected->isEmpty())
                report(window, c, QStringLiteral("range"),
                       QStringLiteral("stored %1 is outside its table").arg(after));
            else if (expected && shownAfter.trimmed().isEmpty())
                report(window, c, QStringLiteral("readout"), QStringLiteral("blank for %1").arg(after));
            else if (expected && asShown(shownAfter) != asShown(*expected))
                report(window, c, QStringLiteral("readout"),
                       QStringLiteral("shows \"%1\" for %2, its table \"%3\"")
                           .arg(shownAfter)
                           .arg(after)
                           .arg(*expected));
            if (looksLikeResource(shownAfter))
                report(window, c, QStringLiteral("readout"),
                       QStringLiteral("shows a resource name \"%1\"").arg(shownAfter));
            if (frameBefore >= 0 && frameAfter >= 0 && up && frameAfter < frameBefore)
                report(window, c, QStringLiteral("pointer"),
                       QStringLiteral("the picture moves against the readout (%1 -> %2)")
                           .arg(frameBefore)
                           .arg(frameAfter));
            undo();
            if (!c.widget)
                return;
            if (stored(p) != before)
                report(window, c, move + QStringLiteral(" undo"),
                       QStringLiteral("Edit > Undo leaves %1 (was %2)").arg(stored(p)).arg(before));
        }
    }

    QString storedName(const Control& c) {
        QString name;
        for (int i = 0; i < c.names->words(); ++i)
            name += TNameObserver::unpackWord(api->MAPI_getIndParam(
                c.proxy->element, short(c.proxy->param + i), c.proxy->channel, false, nullptr));
        return TNameObserver::withoutPadding(name);
    }
    // Types into the field as a user does (all selected, typed over) and ends with the key.
    void typeName(QLineEdit* field, const QString& text, Qt::Key end) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, end);
        settle();
    }

    // A name field: Escape keeps the stored name, Return stores what the field shows (as many
    // characters as it takes), and one Edit > Undo brings the old name back.
    void sweepName(const QString& window, const Control& c) {
        QPointer<QLineEdit> field = qobject_cast<QLineEdit*>(c.widget);
        std::vector<int> words;
        for (int i = 0; i < c.names->words(); ++i)
            words.push_back(api->MAPI_getIndParam(c.proxy->element, short(c.proxy->param + i),
                                                  c.proxy->channel, false, nullptr));
        api->MAPI_flushUndoBuffers();
        const QString before = storedName(c);
        const int room = field->maxLength() > 0 ? std::min(field->maxLength(), 8) : 8;
        typeName(field, QStringLiteral("XYZW").left(room), Qt::Key_Escape);
        if (!field)
            return;
        if (storedName(c) != before)
            report(window, c, QStringLiteral("name escape"),
                   QStringLiteral("Escape stored \"%1\" (was \"%2\")").arg(storedName(c), before));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("SWEEP NM").left(room));
        const QString typed = TNameObserver::withoutPadding(field->text());
        QTest::keyClick(field, Qt::Key_Return);
        settle();
        if (!field)
            return;
        if (storedName(c) != typed)
            report(window, c, QStringLiteral("name"),
                   QStringLiteral("typed \"%1\", stored \"%2\"").arg(typed, storedName(c)));
        undo();
        if (!field)
            return;
        if (storedName(c) != before)
            report(window, c, QStringLiteral("name undo"),
                   QStringLiteral("Edit > Undo leaves \"%1\" (was \"%2\")").arg(storedName(c), before));
        for (int i = 0; i < int(words.size()); ++i)
            api->MAPI_setIndParam(c.proxy->element, short(c.proxy->param + i), c.proxy->channel,
                                  words[std::size_t(i)], api->MAPI_dirtyAllFlags(nullptr),
                                  IMemAPI::ePostToConsole);
        settle();
    }

    // ---- Typed numbers ----
    // The control whose value an editable label shows: beside it (the same parent; a label inside
    // another widget, such as a spin box's, belongs to that widget) and showing the same number; the
    // nearest when there are several.
    const Control* drivenBy(CLabelDisplay* label, const QList<Control>& controls) {
        const std::optional<double> shown = shownNumber(label->text());
        const Control* best = nullptr;
        int bestDistance = 0;
        for (const Control& c : controls) {
            if (c.kind == Kind::Name || !c.widget || !shown)
                continue;
            if (c.widget->parentWidget() != label->parentWidget())
                continue;
            const std::optional<double> n = shownNumber(readout(c));
            if (!n || *n != *shown)
                continue;
            const QPoint a = c.widget->mapTo(window.get(), c.widget->rect().center());
            const QPoint b = label->mapTo(window.get(), label->rect().center());
            const int distance = (a - b).manhattanLength();
            if (!best || distance < bestDistance) {
                best = &c;
                bestDistance = distance;
            }
        }
        return best;
    }
    // The number as it is typed: the readout's number without its unit, in the unit's base for kilo.
    static QString typedNumber(const QString& readoutText) {
        static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+(?:\\.\\d+)?)\\s*(k?)"));
        const QRegularExpressionMatch m = number.match(readoutText);
        if (!m.hasMatch())
            return QString();
        return m.captured(2).isEmpty() ? m.captured(1) : QString::number(m.captured(1).toDouble() * 1000.0);
    }
    bool typeInto(CLabelDisplay* label, const QString& text, Qt::Key end) {
        QTest::mouseDClick(label, Qt::LeftButton);
        settle();
        QLineEdit* box = label->numEdit() ? label->numEdit()->editBox() : nullptr;
        if (!box || !box->isVisible())
            return false;
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, end);
        settle();
        if (end == Qt::Key_Escape && box->isVisible()) {
            escapeLeftOpen = true;
            box->clearFocus(); // as a click elsewhere ends it
            settle();
        }
        return true;
    }
    bool escapeLeftOpen = false;
    // An editable value label: a number typed and Return sets its control to that number, Escape
    // leaves it, and one Edit > Undo takes the typed number back.
    void sweepTyped(const QString& window, CLabelDisplay* label, const Control& c) {
        TMemProxy* p = c.proxy;
        const int original = stored(p);
        int low = minimumOf(p), high = maximumOf(p);
        if (auto* slider = qobject_cast<QAbstractSlider*>(c.widget)) {
            low = std::max(low, slider->minimum());
            high = std::min(high, slider->maximum());
        }
        if (high <= low)
            return;
        const int mid = low + (high - low) / 2;
        const int target = std::min(high, mid + std::max(1, (high - low) / 10));
        setStored(p, target);
        const QString wanted = readout(c);
        setStored(p, mid);
        const QString typed = typedNumber(wanted);
        if (!c.widget || typed.isEmpty() || typed == typedNumber(readout(c)))
            return;
        api->MAPI_flushUndoBuffers();
        if (!typeInto(label, typed, Qt::Key_Escape)) {
            report(window, c, QStringLiteral("typed"), QStringLiteral("a double click opens no entry field"));
            setStored(p, original);
            return;
        }
        if (escapeLeftOpen)
            report(window, c, QStringLiteral("typed escape field"),
                   QStringLiteral("Escape leaves the entry field open"));
        escapeLeftOpen = false;
        if (stored(p) != mid)
            report(window, c, QStringLiteral("typed escape"),
                   QStringLiteral("Escape after typing %1 stored %2 (was %3)")
                       .arg(typed)
                       .arg(stored(p))
                       .arg(mid));
        setStored(p, mid);
        typeInto(label, typed, Qt::Key_Return);
        if (!c.widget)
            return;
        if (shownNumber(readout(c)) != shownNumber(wanted))
            report(window, c, QStringLiteral("typed"),
                   QStringLiteral("typed %1 (\"%2\"), shows \"%3\" (stored %4, wanted %5)")
                       .arg(typed, wanted, readout(c))
                       .arg(stored(p))
                       .arg(target));
        else {
            undo();
            if (c.widget && stored(p) != mid)
                report(window, c, QStringLiteral("typed undo"),
                       QStringLiteral("Edit > Undo leaves %1 (was %2)").arg(stored(p)).arg(mid));
        }
        if (c.widget)
            setStored(p, original);
    }

    // Opens a window through its menu entry, sweeps every window it opened and closes them.
    void sweepEntry(const QString& label, QAction* action) {
        QElapsedTimer clock;
        clock.start();
        server->CS_closeEditor(nullptr);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<QMdiSubWindow*> before = area->subWindowList();
        action->trigger();
        settle();
        QList<QPointer<QWidget>> editors;
        for (QMdiSubWindow* w : area->subWindowList())
            if (!before.contains(w) && w->widget())
                editors.append(w->widget());
        if (editors.isEmpty())
            opened << label + QStringLiteral(": no window");
        for (const QPointer<QWidget>& editor : editors)
            if (editor)
                sweepWindow(label, editor);
        opened.last() += QStringLiteral(", %1 ms").arg(clock.elapsed());
    }
    QAction* entry(const QString& prefix) const {
        QList<QPair<QString, QAction*>> entries;
        leaves(menu(QStringLiteral("&Windows")), QStringLiteral("Windows"), entries);
        for (const auto& e : entries)
            if (e.first.startsWith(prefix))
                return e.second;
        return nullptr;
    }
    // Sweeps the window on the page it opened with and then on every other page of its tab bars.
    void sweepWindow(const QString& label, QWidget* editor) {
        QPointer<QWidget> guard(editor);
        const QString window = QString::fromLatin1(editor->metaObject()->className()) +
                               (tag.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(tag));
        int swept = 0, seen = 0;
        sweepPage(window, editor, &swept, &seen);
        QList<QPointer<QTabBar>> bars;
        for (QTabBar* bar : editor->findChildren<QTabBar*>())
            bars.append(bar);
        for (const QPointer<QTabBar>& bar : bars) {
            for (int i = 0; guard && bar && i < bar->count(); ++i) {
                if (i == bar->currentIndex() || !bar->isTabEnabled(i))
                    continue;
                bar->setCurrentIndex(i);
                // A tab widget of the library keeps its page apart from its bar's current tab.
                QObject* owner = bar->parent();
                if (owner && owner->metaObject()->indexOfSlot("changeTab(int)") >= 0)
                    QMetaObject::invokeMethod(owner, "changeTab", Q_ARG(int, i));
                settle();
                if (guard)
                    sweepPage(window, guard, &swept, &seen);
            }
        }
        opened << QStringLiteral("%1 [%2]: %3 swept of %4 bound").arg(label, window).arg(swept).arg(seen);
        if (guard)
            server->CS_closeEditor(guard);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void sweepPage(const QString& window, QWidget* editor, int* swept, int* seen) {
        QPointer<QWidget> guard(editor);
        const QList<Control> controls = controlsOf(editor);
        *seen += controls.size();
        for (const Control& c : controls) {
            if (!guard)
                return;
            if (!c.widget || !c.widget->isVisibleTo(editor))
                continue;
            // The bars of a send column are one widget's drawing of one element's sends: the first
            // bar of each column stands for the others.
            const QString param =
                c.kind == Kind::Send ? c.widget->objectName() : QString::number(c.proxy->param);
            const QString key = window + QLatin1Char('|') +
                                QString::fromLatin1(c.widget->metaObject()->className()) + QLatin1Char('|') +
                                QString::number(c.proxy->element) + QLatin1Char('/') + param +
                                QLatin1Char('|') + QString::number(tableIdOf(c));
            if (sweptKeys.contains(key))
                continue;
            sweptKeys.insert(key);
            ++*swept;
            if (c.readOnly)
                report(window, c, QStringLiteral("read-only"),
                       QStringLiteral("shown but disabled: takes no input"));
            else if (c.kind == Kind::Name)
                sweepName(window, c);
            else
                sweepValue(window, c);
        }
        for (CLabelDisplay* label : editor->findChildren<CLabelDisplay*>()) {
            if (!guard)
                return;
            if (!label->editable() || !label->isVisibleTo(editor) || !label->isEnabled())
                continue;
            const Control* c = drivenBy(label, controls);
            if (!c)
                continue;
            const QString key = window + QStringLiteral("|typed|") + QString::number(c->proxy->element) +
                                QLatin1Char('/') + QString::number(c->proxy->param);
            if (sweptKeys.contains(key))
                continue;
            sweptKeys.insert(key);
            ++*swept;
            sweepTyped(window, label, *c);
        }
    }

    QString tag; // the rack or effect configuration a pass sweeps, part of the keys of its controls
    QSet<QString> sweptKeys;
    QMap<QString, QString> caught;
    QSet<const Entry*> pendingSeen;
    QSet<const Entry*> exceptionSeen;
    QStringList opened;
};

TEST_F(ControlSweep, EveryControlOfEveryWindowMovesShowsItsValueAndUndoes) {
    QElapsedTimer clock;
    clock.start();
    QList<QPair<QString, QAction*>> entries;
    leaves(menu(QStringLiteral("&Windows")), QStringLiteral("Windows"), entries);
    ASSERT_FALSE(entries.isEmpty());
    // Not the window server's own entries: they open nothing.
    const QStringList arrange{QStringLiteral("Close"), QStringLiteral("Close All"), QStringLiteral("Tile"),
                              QStringLiteral("Cascade")};
    const QString rack = QStringLiteral("Windows > Rack > ");
    for (const auto& e : entries) {
        if (arrange.contains(e.second->text()))
            continue;
        // A rack module shows what its rack holds: each one is swept on its own.
        tag = e.first.startsWith(rack) ? e.first.mid(rack.size()) : QString();
        sweepEntry(e.first, e.second);
    }

    // The Rack Module with each kind of rack it shows: a flex 15 equaliser, and the effect unit of
    // rack 5 with each add-on effect, whose editor it embeds.
    const unsigned flags = api->MAPI_dirtyAllFlags(nullptr);
    tag = QStringLiteral("flex15");
    api->MAPI_setIndParam(elem::kRackMount, param::kRackMount::kRackMountType, 1, 2, flags,
                          IMemAPI::ePostToConsole);
    settle();
    if (QAction* rack2 = entry(QStringLiteral("Windows > Rack > 2 - ")))
        sweepEntry(QStringLiteral("Windows > Rack > 2 (flex 15 GEQ)"), rack2);
    struct AddOnEffect {
        int type;
        const char* name;
    };
    for (const AddOnEffect& e :
         {AddOnEffect{52, "KNEE41"}, AddOnEffect{53, "KNEE41 stereo"}, AddOnEffect{54, "KNEE43"},
          AddOnEffect{55, "KNEE43 stereo"}, AddOnEffect{56, "TONE9"}, AddOnEffect{57, "ReelPair"}}) {
        tag = QString::fromLatin1(e.name);
        api->MAPI_setIndParam(elem::kEffect, param::kEffect::kEffectUtility, 0, 1, flags,
                              IMemAPI::ePostToConsole);
        api->MAPI_setIndParam(elem::kEffect, param::kEffect::kEffectType, 0, e.type, flags,
                              IMemAPI::ePostToConsole);
        settle();
        if (QAction* rack5 = entry(QStringLiteral("Windows > Rack > 5 - ")))
            sweepEntry(QStringLiteral("Windows > Rack > 5 (%1)").arg(tag), rack5);
    }

    for (const QString& line : opened)
        std::printf("  %s\n", qPrintable(line));
    std::printf("sweep: %lld ms\n", static_cast<long long>(clock.elapsed()));
    QStringList faults = caught.values();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " controls caught:\n"
                                  << qPrintable(faults.join(QLatin1Char('\n')));
    for (const Entry& e : kExceptions)
        EXPECT_TRUE(exceptionSeen.contains(&e)) << "an exception that no control needs any more: " << e.window
                                                << " " << e.address << " " << e.check;
    for (const Entry& p : kPending)
        EXPECT_TRUE(pendingSeen.contains(&p))
            << "mended: take it off the PENDING list: " << p.window << " " << p.address << " " << p.check;
}

} // namespace
