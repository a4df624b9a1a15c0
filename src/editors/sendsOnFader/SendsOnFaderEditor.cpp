/*
 * Shows one checkable button per mix and matrix bus and keeps them in step with the console
 * memory, which holds the mode, the chosen group and each group's selected bus. A click writes
 * those settings; notifiers bound in postInitialize bring changes back to slots that set images,
 * checks and captions. The mix and matrix slots are thin wrappers around shared functions that
 * take an isMix flag. Buttons exist from construction, but notifiers, name editors and name
 * observers are created only once postInitialize runs with a memory interface. m_busy marks the
 * time of a click's own writes, so that callbacks arriving then do not check the clicked button.
 */
#include "SendsOnFaderEditor.h"

#include "ButtonEventFilter.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "PixmapUtilities.h"
#include "TNameObserver.h"
#include "UndoEdit.h"

#include <QPalette>

namespace {

constexpr int kLeftX = 3;
constexpr int kRightX = 72;
constexpr int kMixTop = 17;
constexpr int kMatrixTop = 170;
constexpr int kRowStep = 17;
constexpr int kFrames = 3;
constexpr int kBusesPerColour = 4;
constexpr int kNameWords = 2;
constexpr int kNameCharacters = 8;

const char* const kColours[] = {"reddish", "blue", "sky", "purple"};

} // namespace

// The default object name is set first, so a null name leaves it in place. init() connects the
// buttons' signals and therefore has to come after buildButtons() has filled both arrays.
SendsOnFaderEditor::SendsOnFaderEditor(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SendsOnFaderEditor"));
    buildButtons();
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(attribute);
    init();
}

SendsOnFaderEditor::~SendsOnFaderEditor() = default;

void SendsOnFaderEditor::buildButtons() {
    const QPixmap off = NS_Utilities::loadPixmap(imageFor(false, false, 0));
    for (int group = 0; group < 2; ++group) {
        const bool isMix = group == 0;
        for (int i = 0; i < count(isMix); ++i) {
            // Named after construction, so that no record is shared by name with another window.
            auto* b = new COnOffButton(this, nullptr);
            b->setObjectName(QStringLiteral("%1%2btn").arg(isMix ? "mix" : "matrix").arg(i + 1));
            b->setCheckable(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setCombinedImage(off);
            b->setnSubImages(kFrames);
            // Even indexes go left and odd ones right, so the two buses of a pair share a row: mix
            // index 5 sits at x 72, y 17 + 17 * 2 = 51.
            b->setGeometry(i % 2 == 0 ? kLeftX : kRightX, (isMix ? kMixTop : kMatrixTop) + kRowStep * (i / 2),
                           kButtonWidth, kButtonHeight);
            b->polish();
            if (isMix)
                m_mixButtons[i] = b;
            else
                m_matrixButtons[i] = b;
        }
    }
}

void SendsOnFaderEditor::init() {
    m_busy = false;
    setWindowTitle(tr("Sends On Fader"));
    setFixedSize(kWidth, kHeight);
    for (COnOffButton* b : m_mixButtons)
        connect(b, &QAbstractButton::clicked, this, &SendsOnFaderEditor::mixButtonClicked);
    // A matrix is chosen on the press, a mix on the release.
    for (COnOffButton* b : m_matrixButtons)
        connect(b, &QAbstractButton::pressed, this, &SendsOnFaderEditor::matrixButtonClicked);
    QPalette palette = this->palette();
    const QBrush background(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_sends_bak.png")));
    // The brush goes into all three colour groups so that the picture stays when the window is
    // inactive or disabled. As a child widget it is painted with this brush only because auto-fill
    // is switched on below.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, background);
    setPalette(palette);
    setAutoFillBackground(true);
}

// The off images do not depend on the bus, which is why buildButtons can load one picture with
// index 0 and share it among all buttons.
QString SendsOnFaderEditor::imageFor(bool on, bool paired, int index) {
    if (!on)
        return paired ? QStringLiteral(":/img/k9rx_sends_off_btn_st.png")
                      : QStringLiteral(":/img/k9rx_sends_off_btn.png");
    // The colour changes every four buses and starts again after sixteen: index 5 gives 5 / 4 = 1,
    // blue, and index 16 gives 4 % 4 = 0, reddish. A negative index takes the first colour.
    const int colour = index < 0 ? 0 : (index / kBusesPerColour) % 4;
    return QStringLiteral(":/img/k9rx_sends_%1_%2.png")
        .arg(paired ? QStringLiteral("btn_st") : QStringLiteral("on_btn"),
             QString::fromLatin1(kColours[colour]));
}

// ---- look-ups ----

COnOffButton* SendsOnFaderEditor::mixButton(int index) const {
    return index >= 0 && index < kMixes ? m_mixButtons[index] : nullptr;
}
COnOffButton* SendsOnFaderEditor::matrixButton(int index) const {
    return index >= 0 && index < kMatrices ? m_matrixButtons[index] : nullptr;
}
COnOffButton* SendsOnFaderEditor::button(bool isMix, int index) const {
    return isMix ? mixButton(index) : matrixButton(index);
}
// Null gives -1. That matters because sender() is null when a slot is called directly instead of
// through a signal, and the click handler then writes nothing.
int SendsOnFaderEditor::mixButtonIndex(const QObject* b) const {
    for (int i = 0; i < kMixes; ++i)
        if (b && m_mixButtons[i] == b)
            return i;
    return -1;
}
int SendsOnFaderEditor::matrixButtonIndex(const QObject* b) const {
    for (int i = 0; i < kMatrices; ++i)
        if (b && m_matrixButtons[i] == b)
            return i;
    return -1;
}
CNameEditor* SendsOnFaderEditor::mixNameEditor(int index) const {
    return index >= 0 && index < kMixes ? m_mixNameEditors[index] : nullptr;
}
CNameEditor* SendsOnFaderEditor::matrixNameEditor(int index) const {
    return index >= 0 && index < kMatrices ? m_matrixNameEditors[index] : nullptr;
}
CNameEditor* SendsOnFaderEditor::nameEditor(bool isMix, int index) const {
    return isMix ? mixNameEditor(index) : matrixNameEditor(index);
}
int SendsOnFaderEditor::mixNameEditorIndex(const QObject* editor) const {
    return nameEditorIndex(true, editor);
}
int SendsOnFaderEditor::matrixNameEditorIndex(const QObject* editor) const {
    return nameEditorIndex(false, editor);
}
int SendsOnFaderEditor::nameEditorIndex(bool isMix, const QObject* editor) const {
    for (int i = 0; i < count(isMix); ++i)
        if (editor && nameEditor(isMix, i) == editor)
            return i;
    return -1;
}
TNameObserver* SendsOnFaderEditor::mixNameObserver(int index) const {
    return index >= 0 && index < kMixes ? m_mixNameObservers[index] : nullptr;
}
TNameObserver* SendsOnFaderEditor::matrixNameObserver(int index) const {
    return index >= 0 && index < kMatrices ? m_matrixNameObservers[index] : nullptr;
}
TNameObserver* SendsOnFaderEditor::nameObserver(bool isMix, int index) const {
    return isMix ? mixNameObserver(index) : matrixNameObserver(index);
}
CSimpleNotifier* SendsOnFaderEditor::pairNotifier(bool isMix, int index) const {
    if (index < 0 || index >= count(isMix))
        return nullptr;
    return isMix ? m_mixPairNotifiers[index] : m_matrixPairNotifiers[index];
}
ButtonEventFilter* SendsOnFaderEditor::captionFilter(const QAbstractButton* b) const {
    return m_filters.value(b, nullptr);
}
// Counts the filters found below this window, not the entries of m_filters, so a filter taken out
// of the map but not deleted would still be counted.
int SendsOnFaderEditor::captionFilterCount() const {
    int alive = 0;
    for (const QObject* child : findChildren<ButtonEventFilter*>())
        alive += child ? 1 : 0;
    return alive;
}

// ---- memory ----

int SendsOnFaderEditor::read(int param) const {
    IMemAPI* api = memapi();
    return api ? api->MAPI_getIndParam(elem::kBackupKeySelect, static_cast<short>(param), 0, false, nullptr)
               : 0;
}

void SendsOnFaderEditor::write(int param, int value) {
    // The sends-on-fader mode and its target are among the settings that take no undo step.
    const NoUndoStep notUndone;
    if (IMemAPI* api = memapi())
        api->MAPI_setIndParam(elem::kBackupKeySelect, static_cast<short>(param), 0, value,
                              api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
}

// The flag is read at the bus's own index, not at the even one, so both halves of a pair have to
// hold 1 for both to count as paired.
bool SendsOnFaderEditor::paired(bool isMix, int index) const {
    IMemAPI* api = memapi();
    if (!api || index < 0 || index >= count(isMix))
        return false;
    const short element = isMix ? elem::kMixPair : elem::kMatrixPair;
    const short param =
        isMix ? static_cast<short>(param::kMixPair::kPair) : static_cast<short>(param::kMatrixPair::kPair);
    return api->MAPI_getIndParam(element, param, static_cast<short>(index), false, nullptr) == 1;
}

// Each name is cut to eight characters, so a pair's caption is at most 8 + 1 + 8 = 17 long. A bus
// without an observer has an empty name.
QString SendsOnFaderEditor::busName(bool isMix, int index) const {
    TNameObserver* observer = nameObserver(isMix, index);
    return observer ? observer->getName().left(kNameCharacters) : QString();
}

// ---- binding ----

void SendsOnFaderEditor::postInitialize(int) {
    IMemAPI* api = memapi();
    if (!api)
        return;
    for (int group = 0; group < 2; ++group) {
        const bool isMix = group == 0;
        for (int i = 0; i < count(isMix); ++i) {
            // The two leading hex digits are the bus index: mix index 10 becomes 0akMixPair/kPair.
            const QString pair = QString::asprintf(isMix ? "%02xkMixPair/kPair" : "%02xkMatrixPair/kPair", i);
            // Each bus gets its own notifier, stored by index, because the pair slots receive
            // nothing but the new value and find their bus by comparing sender() with these
            // arrays.
            CSimpleNotifier* notifier = CSimpleNotifier::Create(
                *api, this, pair, -1, isMix ? SLOT(mixPairChanged(int)) : SLOT(matrixPairChanged(int)));
            // This editor stays hidden. It serves as the target of the name observer, and its
            // textChanged signal together with its place in the array tells processNameChanged
            // which bus was renamed.
            auto* editor = new CNameEditor(button(isMix, i));
            editor->hide();
            const QString name = QString::asprintf(
                isMix ? "%02xkNameMixModule/kNameShort1" : "%02xkNameMatrixModule/kNameShort1", i);
            TNameObserver* observer = TNameObserver::CreateAndConnect(editor, name, true, kNameWords, false);
            if (isMix) {
                m_mixPairNotifiers[i] = notifier;
                m_mixNameEditors[i] = editor;
                m_mixNameObservers[i] = observer;
                connect(editor, &CNameEditor::textChanged, this, &SendsOnFaderEditor::mixNameChanged);
            } else {
                m_matrixPairNotifiers[i] = notifier;
                m_matrixNameEditors[i] = editor;
                m_matrixNameObservers[i] = observer;
                connect(editor, &CNameEditor::textChanged, this, &SendsOnFaderEditor::matrixNameChanged);
            }
        }
    }
    // These four settings exist once, not per bus, so their slots work from the value alone and
    // the notifiers need not be stored.
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectFaderFlip"), -1,
                            SLOT(sendsOnFaderOnOffChanged(int)));
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectEncMix"), -1,
                            SLOT(selEncMixChanged(int)));
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectEncMatrix"), -1,
                            SLOT(selEncMatrixChanged(int)));
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectFaderFlipSel"), -1,
                            SLOT(faderFlipSelChanged(int)));
}

// ---- mode and images ----

void SendsOnFaderEditor::sendsOnFaderOnOffChanged(int v) {
    if (v != 0 && parentWidget())
        parentWidget()->raise();
    for (int i = 0; i < kMixes; ++i)
        updateButton(true, i, v != 0);
    for (int i = 0; i < kMatrices; ++i)
        updateButton(false, i, v != 0);
}

// The pair flag is read afresh on each call, so a caller passes just the mode and gets the right
// one of the four image kinds.
void SendsOnFaderEditor::updateButton(bool isMix, int index, bool on) {
    COnOffButton* b = button(isMix, index);
    if (!memapi() || !b)
        return;
    const QPixmap image = NS_Utilities::loadPixmap(imageFor(on, paired(isMix, index), index));
    b->setCombinedImage(image);
    b->setnSubImages(kFrames);
    b->reloadImage(true);
    b->updateErasePixmap();
    // The width follows the image, with the standard width as fallback when loading fails, since a
    // null pixmap has width 0. The limits are set before the resize because Qt would otherwise
    // clamp the new size to the old ones.
    const QSize size(image.isNull() ? kButtonWidth : image.width(), b->height());
    b->setMinimumSize(size);
    b->setMaximumSize(size);
    b->resize(size);
    b->update();
}

// ---- selection ----

void SendsOnFaderEditor::selEncMixChanged(int selectedMix) {
    processSelEncChanged(true, selectedMix);
}

void SendsOnFaderEditor::selEncMatrixChanged(int selectedMatrix) {
    processSelEncChanged(false, selectedMatrix);
}

// Applies a new selection to one group. The loop visits every button, so the previous selection is
// unchecked without having to be remembered.
void SendsOnFaderEditor::processSelEncChanged(bool isMix, int enc) {
    if (!memapi())
        return;
    // Group setting 0 stands for the mixes and 1 for the matrices. If the other group is in force,
    // the whole of this group ends up unchecked.
    const bool active = read(param::kBackupKeySelect::kKeySelectFaderFlipSel) == (isMix ? 0 : 1);
    for (int i = 0; i < count(isMix); ++i) {
        if (active && i == enc) {
            // During a click the chosen button is left to Qt, which toggles a checkable button
            // itself on release; checking a matrix here on its press would make the release
            // uncheck it. The loop goes on so that the other buttons are still unchecked.
            if (m_busy)
                continue;
            button(isMix, i)->setChecked(true);
            // The partner matters when the odd half is selected, as that button is hidden. With
            // paired index 5, button 4 was unchecked one pass earlier and is checked again here,
            // so the visible button shows the selection. With paired index 4, button 5 is checked
            // here but unchecked by the next pass, and button 4 alone stays checked.
            if (paired(isMix, enc))
                if (COnOffButton* partner = button(isMix, enc % 2 == 0 ? enc + 1 : enc - 1))
                    partner->setChecked(true);
        } else {
            // A selection outside the group checks nothing.
            button(isMix, i)->setChecked(false);
        }
    }
}

void SendsOnFaderEditor::faderFlipSelChanged(int v) {
    processFaderFlipSelChanged(v == 0);
}

void SendsOnFaderEditor::processFaderFlipSelChanged(bool isMix) {
    // The other group is cleared before the busy test, so a click that moves from a mix to a
    // matrix still removes the old check.
    for (int i = 0; i < count(!isMix); ++i)
        button(!isMix, i)->setChecked(false);
    if (m_busy || !memapi())
        return;
    const int selection = read(isMix ? param::kBackupKeySelect::kKeySelectEncMix
                                     : param::kBackupKeySelect::kKeySelectEncMatrix);
    // A stored selection outside the group yields no button, and the group then keeps its present
    // state.
    COnOffButton* selected = button(isMix, selection);
    if (!selected)
        return;
    selected->setChecked(true);
    // An odd half of a pair is hidden, so its even partner has to show the choice: selection 5
    // also checks button 4.
    if (selection % 2 == 1 && paired(isMix, selection))
        button(isMix, selection - 1)->setChecked(true);
}

// ---- clicks ----

void SendsOnFaderEditor::mixButtonClicked() {
    // Held until all three writes are done, so that callbacks arriving meanwhile leave the clicked
    // button's check state to Qt.
    m_busy = true;
    const int index = mixButtonIndex(sender());
    if (memapi() && index >= 0) {
        write(param::kBackupKeySelect::kKeySelectFaderFlip, 1);
        // The group is written before the index. processSelEncChanged reads the group, and if it
        // still named the matrices when the new mix index came in, the button just clicked would
        // be unchecked.
        write(param::kBackupKeySelect::kKeySelectFaderFlipSel, 0);
        write(param::kBackupKeySelect::kKeySelectEncMix, index);
    }
    m_busy = false;
}

// Runs on the press, before Qt has toggled the button, so the check mark itself appears with the
// release. The order of the writes matters here as it does for the mixes.
void SendsOnFaderEditor::matrixButtonClicked() {
    m_busy = true;
    const int index = matrixButtonIndex(sender());
    if (memapi() && index >= 0) {
        write(param::kBackupKeySelect::kKeySelectFaderFlip, 1);
        write(param::kBackupKeySelect::kKeySelectFaderFlipSel, 1);
        write(param::kBackupKeySelect::kKeySelectEncMatrix, index);
    }
    m_busy = false;
}

// ---- pairs and names ----

void SendsOnFaderEditor::mixPairChanged(int isPaired) {
    processPairChanged(true, isPaired);
}

void SendsOnFaderEditor::matrixPairChanged(int isPaired) {
    processPairChanged(false, isPaired);
}

// Handles one half of a pair per call, the one whose notifier sent the signal; the other half
// changes when its own notifier reports. Values other than 0 and 1 are ignored, as is a sender
// that is in neither role.
void SendsOnFaderEditor::processPairChanged(bool isMix, int isPaired) {
    if (!memapi() || (isPaired != 0 && isPaired != 1))
        return;
    int index = -1;
    for (int i = 0; i < count(isMix); ++i)
        if (sender() && (isMix ? m_mixPairNotifiers[i] : m_matrixPairNotifiers[i]) == sender())
            index = i;
    if (index < 0)
        return;
    const bool on = read(param::kBackupKeySelect::kKeySelectFaderFlip) != 0;
    const int selection = read(isMix ? param::kBackupKeySelect::kKeySelectEncMix
                                     : param::kBackupKeySelect::kKeySelectEncMatrix);
    const bool active = read(param::kBackupKeySelect::kKeySelectFaderFlipSel) == (isMix ? 0 : 1);
    updateButton(isMix, index, on);
    COnOffButton* b = button(isMix, index);
    QString caption;
    if (isPaired == 0) {
        caption = busName(isMix, index);
        // A bus that has just become single may have been checked on behalf of its partner, so its
        // check is worked out again from the stored selection.
        b->setChecked(active && index == selection);
        b->show();
    } else if (index % 2 == 1) {
        // The even button stands for both buses of a pair. If the hidden bus was the selected one,
        // the check moves over: with index 5 selected, button 4 is checked. The hidden button gets
        // an empty caption.
        b->hide();
        if (active && index == selection)
            button(isMix, index - 1)->setChecked(true);
    } else {
        caption = busName(isMix, index) + QLatin1Char('/') + busName(isMix, index + 1);
    }
    installCaption(isMix, index, caption);
}

void SendsOnFaderEditor::mixNameChanged(QString name) {
    processNameChanged(true, name);
}

void SendsOnFaderEditor::matrixNameChanged(QString name) {
    processNameChanged(false, name);
}

// The text passed in is not used. The caption is rebuilt from the observers, because for a pair it
// needs the partner's name as well.
void SendsOnFaderEditor::processNameChanged(bool isMix, QString) {
    if (!memapi())
        return;
    int index = nameEditorIndex(isMix, sender());
    if (index < 0)
        return;
    const bool pair = paired(isMix, index);
    // Clearing the lowest bit leads either half to the even button that carries the shared
    // caption: 5 becomes 4, and 4 stays 4.
    if (pair)
        index &= ~1;
    QString caption = busName(isMix, index);
    if (pair)
        caption += QLatin1Char('/') + busName(isMix, index + 1);
    installCaption(isMix, index, caption);
}

// A filter's caption is fixed when it is constructed, so a new text means a new filter. The filter
// also handles presses on a checked button, which is why it is given the memory interface.
void SendsOnFaderEditor::installCaption(bool isMix, int index, const QString& caption) {
    COnOffButton* b = button(isMix, index);
    if (!b)
        return;
    // The filter it replaces goes at once: a burst of name changes leaves one filter per button.
    if (ButtonEventFilter* previous = m_filters.take(b)) {
        // take() has already removed the map entry, so no pointer to the deleted filter is left
        // behind in m_filters.
        b->removeEventFilter(previous);
        delete previous;
    }
    auto* filter = new ButtonEventFilter(b, caption, memapi());
    b->installEventFilter(filter);
    m_filters.insert(b, filter);
    // Schedules a repaint, which passes through the new filter and draws the new caption.
    b->update();
}
