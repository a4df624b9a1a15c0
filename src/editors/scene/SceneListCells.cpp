/*
 * Draws and edits the scene list's cells, with the fade time and focus recall rules kept in free
 * NSScene functions that need no cell. An edit first passes the refusals (protected, read-only,
 * not available), then clears the scene undo records, then writes the property on the library's
 * info object. The order matters: a refused edit must leave both the value and the undo records
 * untouched. FadeTimeCell spreads this over several calls, opening a line edit on a double click
 * and storing or dropping the text when the entry ends.
 */
#include "SceneListCells.h"

#include "CNumEdit.h"
#include "ILibAccessor.h"
#include "LibraryFunctions.h"
#include "ListViewContent.h"
#include "PlatformUi.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>

#include <cmath>
#include <optional>

using namespace NSLibrary;

namespace {

// The sum of the bits 1, 2, 4 and 8, equal to kFocusAll.
constexpr int kLowGroups = 15;
// Decimal texts such as 2.3 are a hair below their value in binary: the cut to tenths must not
// lose the tenth the user typed.
constexpr double kTenthsSlack = 1e-7;

QString sceneCellTr(const char* text) {
    return QCoreApplication::translate("SceneListCells", text);
}

// Only the low four bits count, so 47 (15 + 32) is also taken as all groups.
bool allGroups(int v) {
    return (v & kLowGroups) == kLowGroups;
}

} // namespace

QString NSScene::fadeTimeText(int tenths) {
    return QString::asprintf("%.1fs", tenths / 10.0);
}

bool NSScene::fadeTimeFromText(const QString& text, int* tenths) {
    bool ok = false;
    // The C locale makes the point the decimal sign whatever the system's language. Surrounding
    // blanks are dropped, but a unit is not accepted: "2.5" is read and "2.5s" fails.
    const double seconds = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && fadeTimeFromSeconds(seconds, tenths);
}

bool NSScene::fadeTimeFromSeconds(double seconds, int* tenths) {
    // Beyond the texts of the ends (a hair's slack for the decimal text of an end) is refused.
    const double highest = kMaxFadeTenths / 10.0;
    // The range is tested before rounding, so 60.04 is refused although it would round to 600. The
    // slack at the top is 1e-7 * 60, or 0.000006 seconds. Infinity and NaN are refused here too,
    // before the conversion to int.
    if (!std::isfinite(seconds) || seconds < -kTenthsSlack || seconds > highest + kTenthsSlack * highest)
        return false;
    // The same rounding as the fade time box, so that one typed time is one stored time in both.
    const double nearest = std::round(seconds * 10.0);
    // A null pointer turns the call into a plain range check. The clamp keeps the stored value
    // within 0 to 600 whatever the slack let in.
    if (tenths)
        *tenths = nearest < 0 ? 0 : (nearest > kMaxFadeTenths ? kMaxFadeTenths : int(nearest));
    return true;
}

// The value is a set of bits, and m is one group's bit or kFocusAll. The all-groups cases must
// come first, since a plain toggle of 15 would clear the four low bits instead of selecting them.
int NSScene::focusAfterClick(int v, int m) {
    using Cell = LibFocusParamOnOffButtonCell;
    // A value that already holds all groups comes back unchanged, extra bits included: 47 stays
    // 47. Any other value becomes exactly 15, so 34 loses its 32.
    if (m == Cell::kFocusAll)
        return allGroups(v) ? v : kLowGroups;
    // From all groups, a click narrows to the clicked one: 15 with m = 2 gives 2, not 13.
    if (allGroups(v))
        return m;
    // With send cannot be switched without the output bit: v = 18 and m = 64 give -1, and the
    // caller then writes nothing.
    if (m == Cell::kFocusWithSend && !(v & Cell::kFocusOutput))
        return -1;
    // A plain toggle: 2 with m = 4 gives 6, and 6 with m = 2 gives 4.
    return (v & m) ? (v & ~m) : (v | m);
}

bool NSScene::focusShown(int v, int m) {
    using Cell = LibFocusParamOnOffButtonCell;
    // With send belongs to the output channels: without them it has no switch to show.
    return m != Cell::kFocusWithSend || allGroups(v) || (v & Cell::kFocusOutput) != 0;
}

bool NSScene::focusShownOn(int v, int m) {
    using Cell = LibFocusParamOnOffButtonCell;
    // Zero, with no group chosen, lights the All switch just as 15 does.
    if (m == Cell::kFocusAll)
        return v == 0 || allGroups(v);
    // While all groups are on, only the All switch is lit; for 15 the switch of m = 2 stays dark
    // although its bit is set.
    if (allGroups(v))
        return false;
    return (v & m) != 0;
}

void NSScene::refuseEdit(QWidget* parent, const QString& text) {
    PlatformUi::current().messageBox(QMessageBox::Critical, parent, sceneCellTr("Error"), text,
                                     QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

// Protection is reported first when both marks are set. A null info also gives an empty text, so a
// caller that goes on to write must test the info itself.
QString NSScene::editRefusal(const QObject* info) {
    if (!info)
        return QString();
    if (info->property("lib_protect").toBool())
        return sceneCellTr("Protected");
    if (info->property("lib_read_only").toBool())
        return sceneCellTr("Read only");
    return QString();
}

// ---- title and comment ----

SceneNamedParamEditableTextCell::SceneNamedParamEditableTextCell(IMemAPI& memAPI, QObject* info,
                                                                 bool fileSide, int entry,
                                                                 const QString& name, int maxLength,
                                                                 Qt::Alignment alignment, const QFont& font,
                                                                 const ListView::TextCellPalette& palette)
    : LibNamedParamEditableTextCell(memAPI, info, fileSide, entry, name, maxLength, alignment, font,
                                    palette) {}

void SceneNamedParamEditableTextCell::doubleClicked(ListView& view, const QRect& rect) {
    if (entryProperty("lib_protect").toBool()) {
        NSLibrary::refuseProtected(&view, NSLibrary::kLibScene, libIndex());
        return;
    }
    LibNamedParamEditableTextCell::doubleClicked(view, rect);
}

// ---- fade time ----

FadeTimeCell::FadeTimeCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, const QString& name,
                           int maxLength, Qt::Alignment alignment, const QFont& font,
                           const ListView::TextCellPalette& palette)
    : SceneNamedParamEditableTextCell(memAPI, info, fileSide, entry, name, maxLength, alignment, font,
                                      palette) {}

FadeTimeCell::~FadeTimeCell() {
    // mEdit is a QPointer and reads null if the field is already gone. The signals are cut first,
    // because deleteLater leaves the field alive for a while.
    if (mEdit) {
        mEdit->disconnect(this);
        mEdit->deleteLater();
    }
}

QString FadeTimeCell::libParamToString(const QVariant& value) const {
    return NSScene::fadeTimeText(value.toInt());
}

void FadeTimeCell::doubleClicked(ListView& view, const QRect& rect) {
    if (entryProperty("lib_read_only").toBool()) {
        NSScene::refuseEdit(&view, sceneCellTr("Read only"));
        return;
    }
    if (!entryValid()) {
        NSScene::refuseEdit(&view, sceneCellTr("Not available."));
        return;
    }
    const QVariant protect = entryProperty("lib_protect");
    // A missing protect property is refused like a protected scene, so the field opens only when
    // the property says false.
    if (!protect.isValid() || protect.toBool()) {
        NSLibrary::refuseProtected(&view, NSLibrary::kLibScene, libIndex());
        return;
    }
    if (mEdit)
        return;
    mList = &view;
    // The rows are saved before the selection is cleared, so that restoreView can select them
    // again when the entry ends.
    mRows = view.selectedRows();
    view.clearSelection();
    const QVariant value = namedValue();
    if (!value.isValid() || !view.content())
        return;
    auto* edit = new MyLineEdit(*view.content());
    edit->setGeometry(rect.adjusted(0, 0, 0, -2));
    edit->setMaxLength(kEditorLength);
    edit->setFrame(false);
    edit->setFont(font());
    edit->setAlignment(Qt::AlignCenter);
    // No validator: what is typed stays in the field and a text that is no time is refused with the
    // reason when the entry ends.
    QPalette pal = edit->palette();
    // Qt picks colours by the widget's state, so each group is set to keep the field looking the
    // same when its window is inactive.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, palette().bgColor(false));
        pal.setColor(group, QPalette::Text, palette().textColor(false));
    }
    edit->setPalette(pal);
    // The field starts without the unit: a stored 25 is edited as "2.5".
    edit->setText(QString::asprintf("%.1f", value.toInt() / 10.0));
    edit->selectAll();
    edit->show();
    edit->setFocus();
    mEdit = edit;
    connect(edit, &QLineEdit::editingFinished, this, &FadeTimeCell::lineEditEditingFinished);
    connect(edit, &MyLineEdit::editingCancelled, this, &FadeTimeCell::lineEditEditingCancelled);
}

void FadeTimeCell::restoreView() {
    // The list may be deleted while the field is open; the QPointer is then null and there is
    // nothing to restore.
    if (mList) {
        mList->setSelectedRows(mRows);
        mList->setFocus();
    }
}

void FadeTimeCell::lineEditEditingFinished() {
    if (!mEdit)
        return;
    MyLineEdit* edit = mEdit;
    // Hiding a focused line edit takes its focus away, which can emit editingFinished again.
    // Clearing mEdit and disconnecting before the hide keep the entry from being handled twice.
    mEdit = nullptr;
    edit->disconnect(this);
    edit->hide();
    // The field is the sender of the running signal, so it must not be deleted at once. Deferred
    // deletion also keeps edit->text() valid below.
    edit->deleteLater();
    // Read as the cell shows it, in seconds ("2.5s"); "500ms" is taken too.
    const std::optional<double> seconds =
        NS_Utilities::CNumEdit::readOrRefuse(mList, edit->text(), NSScene::fadeTimeText(0));
    int tenths = 0;
    const bool held = seconds && NSScene::fadeTimeFromSeconds(*seconds, &tenths);
    // The range message is for a number that was read but lies outside the limits. A text that
    // gave no number skips it, so a single entry does not bring up both refusals.
    if (seconds && !held)
        NS_Utilities::CNumEdit::refuse(
            mList, NS_Utilities::CNumEdit::outsideText(NSScene::fadeTimeText(0),
                                                       NSScene::fadeTimeText(NSScene::kMaxFadeTenths)));
    if (!held) {
        restoreView();
        return;
    }
    // Reached only with an accepted time, so a refused entry keeps the undo records.
    clearAllUndo(memapi(), kLibScene);
    if (QObject* info = libInfo())
        info->setProperty(propertyName().toLatin1().constData(), tenths);
    restoreView();
}

void FadeTimeCell::lineEditEditingCancelled() {
    if (!mEdit)
        return;
    // Disconnecting must come before the hide: mEdit is still set here, so the loss of focus could
    // otherwise run lineEditEditingFinished and store the cancelled text.
    mEdit->disconnect(this);
    mEdit->hide();
    mEdit->deleteLater();
    mEdit = nullptr;
    restoreView();
}

// ---- fade switch ----

SceneIndParamOnOffButtonCell::SceneIndParamOnOffButtonCell(IMemAPI& memAPI, QObject* info, bool fileSide,
                                                           int entry, const IMemAPI::TSingleBaseAddress&,
                                                           const QString& name, const QPixmap& strip)
    : LibIndParamOnOffButtonCell(memAPI, info, fileSide, entry, name, strip) {}

void SceneIndParamOnOffButtonCell::clicked(ListView& view, const QRect& rect) {
    if (entryProperty("lib_protect").toBool()) {
        NSLibrary::refuseProtected(&view, NSLibrary::kLibScene, libIndex());
        return;
    }
    // An empty scene has nothing to switch: no write, and the undo records stay.
    if (!entryProperty("lib_read_only").toBool() && !entryValid()) {
        NSScene::refuseEdit(&view, sceneCellTr("Not available."));
        return;
    }
    LibIndParamOnOffButtonCell::clicked(view, rect);
}

// ---- focus groups ----

LibFocusParamOnOffButtonCell::LibFocusParamOnOffButtonCell(IMemAPI& memAPI, QObject* info, bool fileSide,
                                                           int entry, const QString& name, FocusMode mode,
                                                           const QPixmap& strip)
    : LibIndParamCell(memAPI, info, fileSide, entry, name), mMode(mode), mStrip(strip) {}

void LibFocusParamOnOffButtonCell::paint(QPainter& painter, const QRect& rect, bool) {
    if (!entryValid()) {
        painter.fillRect(rect, Qt::black);
        return;
    }
    const QVariant value = entryProperty(name());
    const int v = value.toInt();
    // A value that cannot be read does not count as hidden; it goes on and is drawn with the off
    // frame.
    if (value.isValid() && !NSScene::focusShown(v, mMode)) {
        painter.fillRect(rect, Qt::black);
        return;
    }
    const bool on = value.isValid() && NSScene::focusShownOn(v, mMode);
    const QPixmap frame = stripFrame(mStrip, 2, on ? 1 : 0);
    if (!frame.isNull())
        painter.drawPixmap(rect, frame);
}

void LibFocusParamOnOffButtonCell::clicked(ListView& view, const QRect&) {
    if (entryProperty("lib_protect").toBool()) {
        NSLibrary::refuseProtected(&view, NSLibrary::kLibScene, libIndex());
        return;
    }
    const QString refusal = NSScene::editRefusal(libInfo());
    if (!refusal.isEmpty()) {
        NSScene::refuseEdit(&view, refusal);
        return;
    }
    const QVariant value = entryProperty(name());
    QObject* info = libInfo();
    // An empty scene has no groups to switch: no write, and the undo records stay.
    if (!value.isValid() || !info)
        return;
    if (!entryValid()) {
        NSScene::refuseEdit(&view, sceneCellTr("Not available."));
        return;
    }
    // The result may equal the old value, as with All clicked on 15; that is still written and
    // clears the undo records. Only -1 stops here.
    const int next = NSScene::focusAfterClick(value.toInt(), mMode);
    if (next < 0)
        return;
    clearAllUndo(memapi(), kLibScene);
    // QObject::setProperty returns true only for a declared property that took the value, so a
    // failed write causes no repaint.
    if (info->setProperty(name(), next)) {
        view.viewport()->update();
        if (view.content())
            view.content()->update();
    }
}

// ---- protect mark ----

SceneParamImageCell::SceneParamImageCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry)
    : LibraryListViewCell(memAPI, info, fileSide, entry) {
    // Read once, so a later change of the read-only state needs a new cell; the protect mark is
    // read again at each paint.
    mReadOnly = entryProperty("lib_read_only").toBool();
}

void SceneParamImageCell::paint(QPainter& painter, const QRect& rect, bool) {
    if (mReadOnly) {
        mStrip = QPixmap(QStringLiteral(":/img/k9rx_libr_btn_r_on.png"));
        mFrames = 2;
        mFrame = 1;
    } else {
        const QVariant protect = entryProperty("lib_protect");
        // Without a protect value the last chosen image stays; before the first one the strip is
        // null and nothing is drawn.
        if (protect.isValid()) {
            if (mStrip.isNull())
                mStrip = QPixmap(QStringLiteral(":/img/k9rx_scen_btn_rock.png"));
            mFrames = 2;
            // A derived class can map the state to another frame, and a negative index draws
            // nothing.
            mFrame = libParamToImageIndex(protect.toBool() ? 1 : 0);
        }
    }
    if (mStrip.isNull() || mFrames < 1 || mFrame < 0)
        return;
    const QPixmap frame = stripFrame(mStrip, mFrames, mFrame);
    if (!frame.isNull())
        painter.drawPixmap(rect, frame);
}
