/*
 * Paints and edits the single cells of the library lists. The cells read the entry object's
 * properties when they paint, so a repaint is enough to show a change. Text cells turn the
 * property into words through libParamToString(), image cells into a frame number through
 * libParamToImageIndex(), and the type cells override that conversion. Edits run the other way: a
 * double click opens a line editor or a click flips a value, and the kind's undo records are
 * dropped before the property is written.
 */
#include "LibraryListCells.h"

#include "CNameValidator.h"
#include "FittedFont.h"
#include "ILibAccessor.h"
#include "IMemAPI.h"
#include "LibraryFunctions.h"
#include "ListViewContent.h"
#include "MemIds.h"
#include "PlatformUi.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QPainter>

#include <cstdio>

using namespace NSLibrary;

namespace {

QString cellTr(const char* text) {
    return QCoreApplication::translate("LibraryListCells", text);
}

void showReadOnly(QWidget* parent) {
    PlatformUi::current().messageBox(QMessageBox::Critical, parent, cellTr("Error"), cellTr("Read only"),
                                     QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace

void NSLibrary::showNotAvailable(QWidget* parent) {
    PlatformUi::current().messageBox(QMessageBox::Critical, parent, cellTr("Error"), cellTr("Not available."),
                                     QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

namespace {

// Asked anew on each call, so the dynamics marks follow the channel selection at the next repaint.
int selectedChannel(IMemAPI& memAPI) {
    return memAPI.MAPI_getIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, false,
                                   nullptr);
}

} // namespace

// Cuts one frame out of a strip whose frames are stacked from top to bottom. A strip 20 wide and
// 40 high with 2 frames has frames 20 high, and index 1 copies the part that starts at y = 20.
QPixmap NSLibrary::stripFrame(const QPixmap& strip, int frames, int index) {
    // Keeps the division below from a zero count; callers test for the null pixmap before they
    // draw.
    if (strip.isNull() || frames < 1)
        return QPixmap();
    const int height = strip.height() / frames;
    // An index out of range is pulled to the nearest frame: index 5 of 2 frames gives frame 1.
    const int frame = qBound(0, index, frames - 1);
    return strip.copy(0, frame * height, strip.width(), height);
}

void MyLineEdit::keyPressEvent(QKeyEvent* event) {
    // The base class gets each key first. Escape is then reported separately, since QLineEdit has
    // no signal for a cancelled edit.
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape)
        emit editingCancelled();
}

// ---- base ----

QVariant LibraryListViewCell::entryProperty(const char* name) const {
    // A null entry object and an unknown property both give an invalid variant, so callers need
    // one test for both.
    return mInfo ? mInfo->property(name) : QVariant();
}

bool LibraryListViewCell::entryValid() const {
    // An invalid variant converts to false, so a cell without an entry object counts as empty.
    return entryProperty("lib_valid").toBool();
}

// ---- number ----

LibValueTextCell::LibValueTextCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, int value,
                                   const QString& format, Qt::Alignment alignment, const QFont& font,
                                   const ListView::TextCellPalette& palette)
    : LibraryListViewCell(memAPI, info, fileSide, entry), mValue(value), mFormat(format),
      mAlignment(alignment), mFont(font), mPalette(palette) {}

QString LibValueTextCell::text() const {
    // The format goes to a printf-style call with one int argument, so it must hold exactly one
    // int conversion.
    return QString::asprintf(mFormat.toLatin1().constData(), mValue);
}

void LibValueTextCell::paint(QPainter& painter, const QRect& rect, bool selected) {
    painter.fillRect(rect, mPalette.bgColor(selected));
    // The number is drawn for an empty entry too, in the disabled colour, while the text cells
    // leave their part of the row blank.
    painter.setPen(entryValid() ? mPalette.textColor(selected) : mPalette.disabledTextColor());
    painter.setFont(mFont);
    painter.drawText(rect, static_cast<int>(mAlignment), text());
}

// ---- images ----

LibNamedParamImageCell::LibNamedParamImageCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry,
                                               const QString& name, const QPixmap& strip, int frames)
    : LibNamedParamCell(memAPI, info, fileSide, entry, name), mStrip(strip), mFrames(frames) {}

int LibNamedParamImageCell::currentFrame() const {
    // An empty entry is shown as value 0, without asking for its property.
    const int value = entryValid() ? namedValue().toInt() : 0;
    return libParamToImageIndex(value);
}

void LibNamedParamImageCell::paint(QPainter& painter, const QRect& rect, bool) {
    const QPixmap frame = stripFrame(mStrip, mFrames, currentFrame());
    if (!frame.isNull())
        painter.drawPixmap(rect, frame);
}

DynamicsNoCell::DynamicsNoCell(bool first, IMemAPI& memAPI, QObject* info, bool fileSide, int entry,
                               const QPixmap& strip, int frames)
    : LibNamedParamImageCell(memAPI, info, fileSide, entry, QStringLiteral("lib_type"), strip, frames),
      mFirst(first) {}

// Tells whether a dynamics type can go into the first or the second dynamics of a channel.
// Channels 0 to 55 take types 0 to 3 in the first and 2, 4, 5 and 6 in the second; channels above
// 55 take types 2 to 5, in the first only. On channel 10, type 2 fits both, type 0 only the first
// and type 6 only the second.
bool DynamicsNoCell::typeFits(int type, int channel, bool first) {
    if (channel > 55)
        return first && type >= 2 && type <= 5;
    // A negative channel fits nothing, so both marks stay off.
    if (channel < 0)
        return false;
    if (first)
        return type >= 0 && type <= 3;
    return type == 2 || type == 4 || type == 5 || type == 6;
}

int DynamicsNoCell::libParamToImageIndex(int type) const {
    // The base class passes 0 for an empty entry, which would otherwise read as type 0, GATE, and
    // could light the first mark.
    if (!entryValid())
        return 0;
    return typeFits(type, selectedChannel(memapi()), mFirst) ? 1 : 0;
}

// ---- texts ----

LibNamedParamTextCell::LibNamedParamTextCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry,
                                             const QString& name, Qt::Alignment alignment, const QFont& font,
                                             const ListView::TextCellPalette& palette)
    : LibNamedParamCell(memAPI, info, fileSide, entry, name), mAlignment(alignment), mFont(font),
      mPalette(palette) {}

// Empty for an empty entry and for a missing property, so the conversions in the subclasses only
// see valid variants.
QString LibNamedParamTextCell::shownText() const {
    if (!entryValid())
        return QString();
    const QVariant value = namedValue();
    return value.isValid() ? libParamToString(value) : QString();
}

void LibNamedParamTextCell::paint(QPainter& painter, const QRect& rect, bool selected) {
    // Filled before the early return below, so a text that has become empty still covers what was
    // drawn earlier.
    painter.fillRect(rect, mPalette.bgColor(selected));
    // Titles come padded with blanks to their full length; the blanks show nothing and take no room.
    QString text = shownText();
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text.isEmpty())
        return;
    // Fonts differ between desktops: a text that is too wide for its column is drawn smaller. Only
    // the width counts: brackets reach below the line, yet still fit the row, and a title with
    // them must not read smaller than its neighbours.
    const QRect room = rect.adjusted(2, 2, -2, -2);
    painter.setPen(mPalette.textColor(selected));
    // The width is inset by 2 on each side but the height is the full row: a cell of 100 by 20
    // offers the text 96 by 20.
    painter.setFont(FittedFont::fit(mFont, text, QSize(room.width(), rect.height())));
    painter.drawText(room, static_cast<int>(mAlignment), text);
}

DateTimeCell::DateTimeCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, Qt::Alignment alignment,
                           const QFont& font)
    : LibNamedParamTextCell(memAPI, info, fileSide, entry, QStringLiteral("lib_data_time"), alignment, font) {
}

QString DateTimeCell::libParamToString(const QVariant& value) const {
    // A value that does not convert to a date and time leaves the cell blank.
    const QDateTime when = value.toDateTime();
    return when.isValid() ? when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss")) : QString();
}

DynamicsTypeCell::DynamicsTypeCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry,
                                   Qt::Alignment alignment, const QFont& font)
    : LibNamedParamTextCell(memAPI, info, fileSide, entry, QStringLiteral("lib_type"), alignment, font) {}

QString DynamicsTypeCell::libParamToString(const QVariant& value) const {
    static const char* const kTypes[] = {"GATE",        "DUCKING",     "COMPRESSOR", "EXPANDER",
                                         "COMPANDER-H", "COMPANDER-S", "DE-ESSER"};
    const int type = value.toInt();
    // The type indexes the table directly, so it is checked against the seven names first: 3 reads
    // EXPANDER, 7 gives an empty text.
    return type >= 0 && type < 7 ? QString::fromLatin1(kTypes[type]) : QString();
}

GEQTypeCell::GEQTypeCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, Qt::Alignment alignment,
                         const QFont& font)
    : LibNamedParamTextCell(memAPI, info, fileSide, entry, QStringLiteral("lib_type"), alignment, font) {}

QString GEQTypeCell::libParamToString(const QVariant& value) const {
    // Entry 0 on the console side shows no type, whatever its property holds; a file entry 0 is
    // not singled out.
    if (!isFileSide() && libIndex() == 0)
        return QString();
    switch (value.toInt()) {
    case 0:
        return QStringLiteral("31Band GEQ");
    case 1:
        return QStringLiteral("Flex15 GEQ");
    default:
        return QString();
    }
}

OutputChTypeCell::OutputChTypeCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry,
                                   Qt::Alignment alignment, const QFont& font)
    : LibNamedParamTextCell(memAPI, info, fileSide, entry, QStringLiteral("lib_type"), alignment, font) {}

QString OutputChTypeCell::libParamToString(const QVariant& value) const {
    // The same exception as for the GEQ types: console entry 0 stays blank.
    if (!isFileSide() && libIndex() == 0)
        return QString();
    switch (value.toInt()) {
    case 0:
        return QStringLiteral("MIX");
    case 1:
        return QStringLiteral("MATRIX");
    case 2:
        return QStringLiteral("STEREO/MONO");
    default:
        return QString();
    }
}

// ---- title editing ----

LibNamedParamEditableTextCell::LibNamedParamEditableTextCell(IMemAPI& memAPI, QObject* info, bool fileSide,
                                                             int entry, const QString& name, int maxLength,
                                                             Qt::Alignment alignment, bool readOnly,
                                                             const QFont& font,
                                                             const ListView::TextCellPalette& palette)
    : LibNamedParamTextCell(memAPI, info, fileSide, entry, name, alignment, font, palette),
      mMaxLength(maxLength), mPerEntry(false), mReadOnly(readOnly) {}

// This form takes no read-only flag. The cell asks the entry's lib_read_only property at each
// double click instead, whereas the other constructor fixes the answer when the cell is built.
LibNamedParamEditableTextCell::LibNamedParamEditableTextCell(IMemAPI& memAPI, QObject* info, bool fileSide,
                                                             int entry, const QString& name, int maxLength,
                                                             Qt::Alignment alignment, const QFont& font,
                                                             const ListView::TextCellPalette& palette)
    : LibNamedParamTextCell(memAPI, info, fileSide, entry, name, alignment, font, palette),
      mMaxLength(maxLength), mPerEntry(true), mReadOnly(false) {}

LibNamedParamEditableTextCell::~LibNamedParamEditableTextCell() {
    // An edit may still be open when the cell goes. Disconnecting first keeps the editor's signals
    // from reaching a cell that is being destroyed, and the editor itself is deleted later from
    // the event loop.
    if (mEditor) {
        mEditor->disconnect(this);
        mEditor->deleteLater();
    }
}

// Opens a line editor over the cell. The checks run in order: read-only entries are refused with a
// message, an editor that is already open is left alone, and only then is an empty entry refused.
void LibNamedParamEditableTextCell::doubleClicked(ListView& view, const QRect& rect) {
    const bool readOnly = mPerEntry ? entryProperty("lib_read_only").toBool() : mReadOnly;
    if (readOnly) {
        showReadOnly(&view);
        return;
    }
    if (mEditor)
        return;
    // An empty entry has no title or comment to set.
    if (!entryValid()) {
        showNotAvailable(&view);
        return;
    }
    mView = &view;
    // Saved before the selection is cleared, because endEdit() restores it from here.
    mSavedRows = view.selectedRows();
    view.clearSelection();
    const QVariant value = namedValue();
    if (!value.isValid() || !view.content())
        return;
    auto* edit = new MyLineEdit(*view.content());
    edit->setGeometry(rect.adjusted(0, 0, 0, -2));
    edit->setMaxLength(mMaxLength);
    edit->setFrame(false);
    edit->setFont(font());
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->setValidator(new CNameValidator(edit));
    QPalette pal = edit->palette();
    // All three colour groups are set, so the editor keeps the cell's unselected colours when its
    // window becomes inactive.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, palette().bgColor(false));
        pal.setColor(group, QPalette::Text, palette().textColor(false));
    }
    edit->setPalette(pal);
    edit->setText(value.toString());
    edit->selectAll();
    edit->show();
    edit->setFocus();
    mEditor = edit;
    // Connected last, after the focus and mEditor are set, so nothing during the set-up can end
    // the edit.
    connect(edit, &QLineEdit::editingFinished, this, &LibNamedParamEditableTextCell::lineEditEditingFinished);
    connect(edit, &MyLineEdit::editingCancelled, this,
            &LibNamedParamEditableTextCell::lineEditEditingCancelled);
}

// The common end of a finished and a cancelled edit: it takes the editor away, then gives the view
// its selected rows and the keyboard focus back.
void LibNamedParamEditableTextCell::endEdit() {
    if (mEditor) {
        // Hiding a focused QLineEdit takes its focus and can emit editingFinished. Were the
        // connection still there, the finish slot would run from inside this call and, after
        // Escape, store the text the user wanted to drop.
        mEditor->disconnect(this);
        mEditor->hide();
        // Deferred, because this runs inside a signal of the editor, whose own code is still on
        // the stack.
        mEditor->deleteLater();
    }
    // Cleared at once, so that a new double click can open another editor while the old one waits
    // for its deletion.
    mEditor = nullptr;
    if (mView) {
        mView->setSelectedRows(mSavedRows);
        mView->setFocus();
    }
}

// Reached on Return and on loss of focus, so clicking elsewhere also stores the title.
void LibNamedParamEditableTextCell::lineEditEditingFinished() {
    if (!mEditor)
        return;
    // Copied now, because endEdit() drops the editor.
    const QString text = mEditor->text();
    QObject* info = libInfo();
    // An unchanged text is not written, so just opening and leaving the editor keeps the undo
    // records. The entry is checked again, since it may have changed while the editor was open.
    if (info && entryValid() && text != namedValue().toString()) {
        // This drops the undo records of all user entries of the kind on both sides, not only of
        // this one. Without an accessor that step is skipped and the title is still written.
        if (ILibAccessor* accessor = getLibAccessor(info))
            clearAllUndo(memapi(), accessor->kind());
        info->setProperty(propertyName().toLatin1().constData(), text);
    }
    endEdit();
}

void LibNamedParamEditableTextCell::lineEditEditingCancelled() {
    // Nothing is written, so the title and the undo records stay as they were.
    endEdit();
}

// ---- on/off values ----

LibIndParamOnOffButtonCell::LibIndParamOnOffButtonCell(IMemAPI& memAPI, QObject* info, bool fileSide,
                                                       int entry, const QString& name, const QPixmap& strip)
    : LibIndParamCell(memAPI, info, fileSide, entry, name), mStrip(strip) {}

void LibIndParamOnOffButtonCell::paint(QPainter& painter, const QRect& rect, bool) {
    // An empty entry has no on or off state, so the cell is painted black instead of showing the
    // off frame.
    if (!entryValid()) {
        painter.fillRect(rect, Qt::black);
        return;
    }
    // Zero gives the upper frame of the strip, any other value the lower one.
    const QPixmap frame = stripFrame(mStrip, 2, entryProperty(name()).toInt() != 0 ? 1 : 0);
    if (!frame.isNull())
        painter.drawPixmap(rect, frame);
}

// Flips the value with a single click, without an editor. Unlike the title cell it asks the entry
// itself whether it is read-only.
void LibIndParamOnOffButtonCell::clicked(ListView& view, const QRect&) {
    const QVariant readOnly = entryProperty("lib_read_only");
    // A missing property would convert to false and pass for writable, so the click is ignored
    // instead.
    if (!readOnly.isValid())
        return;
    if (readOnly.toBool()) {
        showReadOnly(&view);
        return;
    }
    const QVariant value = entryProperty(name());
    QObject* info = libInfo();
    if (!value.isValid() || !info)
        return;
    // The same order as for a title: the undo records of the kind go first, then the value is
    // written.
    if (ILibAccessor* accessor = getLibAccessor(info))
        clearAllUndo(memapi(), accessor->kind());
    // Read as a number but written as a truth value: 0 becomes true, and 1 or any other number
    // becomes false.
    const bool wasOff = value.toInt() == 0;
    // The viewport is updated only when the entry object reports that it took the value; the
    // content below is updated in either case.
    if (info->setProperty(name(), wasOff ? QVariant(true) : QVariant(false)))
        view.viewport()->update();
    if (view.content())
        view.content()->update();
}

InputCh48VCell::InputCh48VCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, const QPixmap& strip,
                               int frames)
    : LibIndParamCell(memAPI, info, fileSide, entry, QStringLiteral("lib_ha_phantom")), mStrip(strip),
      mFrames(frames) {}

void InputCh48VCell::paint(QPainter& painter, const QRect& rect, bool) {
    // A missing entry object or property counts as 0. libParamToImageIndex() then picks the frame,
    // and stripFrame() keeps the index inside the strip.
    const QPixmap frame = stripFrame(mStrip, mFrames, libParamToImageIndex(entryProperty(name()).toInt()));
    if (!frame.isNull())
        painter.drawPixmap(rect, frame);
}
