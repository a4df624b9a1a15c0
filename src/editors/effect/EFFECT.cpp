/*
 * Shows and edits one effect unit: its type, parameters, names, patches and meters, and the add-on
 * editor that some types bring. The constructor builds the widgets, and postInitialize() creates
 * m_follower, which holds the unit number, along with the notifiers. Changes of unit, type or page
 * meet in updateUnitChange(), which gathers them into one performUnitChange(); that reads the type
 * from memory and rebinds the form. m_unitChangeCounter and m_refreshing keep a refresh from being
 * scheduled twice or from setting off itself.
 */
#include "EFFECT.h"

#include "CDial.h"
#include "CMeter.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPixmapMeter.h"
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "CSimpleNotifier.h"
#include "CValueRangeProxy.h"
#include "FittedFont.h"
#include "IClientServices.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "PixmapUtilities.h"
#include "RackPatchConfirmations.h"
#include "RackPatchPopups.h"
#include "StateDisplayWidget.h"
#include "TNameObserver.h"
#include "ValueDisplay.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>

namespace {

const QColor kEffectWhite(255, 255, 255);
const QColor kEffectBlack(0, 0, 0);
const QColor kEffectNavy(1, 29, 80);
const char* const kEffectFont = "Dewarden Dot Font 1";
constexpr int kEffectFontPoints = 8;
// The knob labels are 11 pixels high.
constexpr int kKnobLabelPixels = 9;
constexpr int kEffectLibraryKind = 9;
constexpr int kNoDisplayPosition = 255;
constexpr int kSecondKnobKind = -1;
// The units without "019 HQ.PITCH" and "042 FREEZE" (menu positions 18 and 41).
constexpr int kHqPitchItem = 18;
constexpr int kFreezeItem = 41;
// The group sizes add up to 52 and 54. The short list is two smaller because showEffectType()
// takes two entries out for some units, so a change to the removed entries must change the last
// group too.
const char* const kTypeGroupsShort = "5;5;5;5;5;5;5;5;5;5;2";
const char* const kTypeGroupsFull = "5;5;5;5;5;5;5;5;5;5;4";

void paintColours(QWidget* w, const QColor& text, const QColor* background) {
    QPalette p = w->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, text);
    // Without a background colour the widget keeps its own background and fill setting.
    if (background) {
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
            p.setColor(role, *background);
        // A plain child widget does not paint its window colour by itself; without this a label
        // would stay see-through.
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

QLabel* knobLabel(QWidget* parent, const QString& name, const QRect& place, const QColor& background) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPixelSize(kKnobLabelPixels);
    l->setFont(f);
    paintColours(l, kEffectWhite, &background);
    return l;
}

// Parameter names and values are the engine's: the label's font shrinks until the text fits.
void setFittedText(QLabel* label, const QString& text) {
    QFont f = label->font();
    // Starts again from the full size. The font may still be shrunk for the last text, and a short
    // text after a long one would otherwise stay small.
    f.setPixelSize(kKnobLabelPixels);
    label->setFont(FittedFont::fit(f, text, label->size()));
    label->setText(text);
}

qint64 monotonicMs() {
    // The clock starts on the first call, so only the difference between two readings means
    // anything.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

EFFECT::EFFECT(QWidget* parent, const char* name, Qt::WidgetAttribute attribute) : QWidget(parent) {
    // The widgets must exist before connectForm() and init() use them.
    m_ui.setupUi(this);
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setAttribute(attribute);
    connectForm();
    init();
}

EFFECT::~EFFECT() {
    // The pop-ups keep bare pointers to the confirmations.
    m_ui.leftInputChMenu->setUserConfirmAction(nullptr);
    m_ui.rightInputChMenu->setUserConfirmAction(nullptr);
    m_ui.leftOutputChMenu->setUserConfirmAction(nullptr);
    m_ui.rightOutputChMenu->setUserConfirmAction(nullptr);
    // Taken by reference, so that the null lands in the member array and not in a copy.
    for (auto*& c : m_inConfirm) {
        delete c;
        c = nullptr;
    }
    for (auto*& c : m_outConfirm) {
        delete c;
        c = nullptr;
    }
}

void EFFECT::connectForm() {
    connect(m_ui.dial_group_balance, &CDial::textualValueChange, m_ui.parm_disp_balance, &QLabel::setText);
    connect(m_ui.tempo_dial, &CDial::textualValueChange, m_ui.parm_disp_tempo, &QLabel::setText);
    connect(m_ui.tap_tempo, &QAbstractButton::pressed, this, &EFFECT::tapTime);
    connect(this, &EFFECT::elapsedBPM, m_ui.tempo_dial, &QAbstractSlider::setValue);
    connect(m_ui.playButton, &QAbstractButton::pressed, this, &EFFECT::FreezePlayPressEvent);
    connect(m_ui.playButton, &QAbstractButton::released, this, &EFFECT::FreezePlayReleaseEvent);
    connect(m_ui.recButton, &QAbstractButton::pressed, this, &EFFECT::FreezeRecEvent);
    connect(m_ui.page_button, &QAbstractButton::toggled, this, &EFFECT::handle_pageChange);
    // The lambda drops the checked flag that clicked() carries.
    connect(m_ui.flat_btn, &QAbstractButton::clicked, this, [this] { handle_TONE9doFlat(); });
}

void EFFECT::init() {
    using namespace NSEffectForm;
    m_subId = 9;
    m_tapLimit = kTapLimit;
    m_follower = nullptr;
    // Starting at 1 keeps updateUnitChange() from scheduling a refresh, since only a counter of 0
    // does so. postInitialize() sets it to 0 on each of its ways out.
    m_unitChangeCounter = 1;
    m_tapClock = monotonicMs;
    setFixedSize(kWidth, kHeight);
    addKnobs();

    const QFont popupFont(QString::fromLatin1(kEffectFont), kEffectFontPoints);
    // The fonts are fitted to a sample text and not to the present one, so their size does not
    // depend on the selection. The four patch pop-ups are measured 4 pixels narrower than they
    // are.
    for (CPopup* p : {m_ui.effect_type, m_ui.leftInputChMenu, m_ui.rightInputChMenu, m_ui.leftOutputChMenu,
                      m_ui.rightOutputChMenu})
        p->setFont(FittedFont::fit(popupFont, QStringLiteral("INS MTRX8"),
                                   p == m_ui.effect_type ? p->size() : p->size() - QSize(4, 0)));
    m_ui.leftInputChMenu->setGroupOverride(QStringLiteral("1;16;8;3;48;16;8;3"));
    m_ui.rightInputChMenu->setGroupOverride(QStringLiteral("1;16;8;3;48;16;8;3"));
    m_ui.leftOutputChMenu->setGroupOverride(QStringLiteral("1;48;8;48;16;8;3"));
    m_ui.rightOutputChMenu->setGroupOverride(QStringLiteral("1;48;8;48;16;8;3"));

    // The first drives the right output, the second the left; each finds the input patches that
    // take the rack output it stands for.
    m_rightOutputSearch = new CSearchablePopup(this);
    m_leftOutputSearch = new CSearchablePopup(this);
    m_rightOutputSearch->setPopup(m_ui.rightOutputChMenu, true);
    m_leftOutputSearch->setPopup(m_ui.leftOutputChMenu, true);
    for (CSearchablePopup* search : {m_rightOutputSearch, m_leftOutputSearch})
        NSRackPatch::appendOutputSearchRules(*search);

    paintColours(m_ui.effect_type, kEffectWhite, &kEffectNavy);
    m_ui.effect_type->setBackgroundColor(kEffectNavy);
    for (CNameEditor* e : {m_ui.inputLName, m_ui.inputRName, m_ui.outputLName, m_ui.outputRName}) {
        paintColours(e, kEffectWhite, &kEffectBlack);
        e->setFont(FittedFont::fit(e->font(), QStringLiteral("ABCDEFGH"), e->size() - QSize(4, 0)));
        e->hide();
    }
    for (QLabel* l :
         {m_ui.effect_name_display, m_ui.effect_ioType, m_ui.parm_disp_balance, m_ui.parm_disp_tempo})
        paintColours(l, kEffectWhite, nullptr);
    // Comes after addKnobs(), because it finds the knobs and their labels by object name.
    resolveDisplayItems();
}

void EFFECT::addKnobs() {
    using namespace NSEffectForm;
    for (int n = 1; n <= kKnobCount; ++n) {
        // Knobs count from 1 and fill a row before the next one starts. Column 1 of row 1 puts the
        // knob at (186, 223), its name label above at (179, 206) and its value label below at
        // (179, 259).
        const int c = (n - 1) % kKnobColumns;
        const int r = (n - 1) / kKnobColumns;
        auto* d = new CDial(m_ui.genericPage, nullptr);
        d->setObjectName(knobName(n));
        d->setGeometry(135 + 51 * c, 147 + 76 * r, 31, 31);
        d->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_efct_knob_61.png")));
        d->setnSubImages(kKnobFrames);
        d->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam%1").arg(n));
        d->setDisableAutoHide(true);
        d->setFocusPolicy(Qt::ClickFocus);
        if (n == 1) {
            d->setfxValueTransform(true);
            m_knob1 = d;
        }
        QLabel* value = knobLabel(m_ui.genericPage, valueLabelName(n),
                                  QRect(128 + 51 * c, 183 + 76 * r, 45, 11), kEffectBlack);
        knobLabel(m_ui.genericPage, nameLabelName(n), QRect(128 + 51 * c, 130 + 76 * r, 45, 11), kEffectNavy);
        // The label is the context object, so the connection ends with it. The text goes through
        // setFittedText() because its length changes with the parameter.
        connect(d, &CDial::textualValueChange, value,
                [value](const QString& text) { setFittedText(value, text); });
        // A QLabel shows either text or a pixmap, so whichever the dial sent last replaces the
        // other.
        connect(d, &CDial::pixmapValueChange, value, &QLabel::setPixmap);
    }
}

// Looks the widgets up once and keeps the pointers for showParameters(). The name "void" stands
// for no widget and gives null, which showParameters() checks for before use.
void EFFECT::resolveDisplayItems() {
    const QString none = QStringLiteral("void");
    for (int i = 0; i < kDisplayItems; ++i) {
        QString group, name, value;
        getEffectParamString(i, group, name, value);
        m_items[i].group = group == none ? nullptr : findChild<QWidget*>(group);
        m_items[i].nameLabel = name == none ? nullptr : findChild<QLabel*>(name);
        m_items[i].valueLabel = value == none ? nullptr : findChild<QLabel*>(value);
    }
}

IMemAPIxtnd* EFFECT::xtnd() const {
    IMemAPI* api = memapi();
    return api ? api->MAPI_xtndInterface(nullptr) : nullptr;
}

int EFFECT::unit() const {
    // Before postInitialize() has made the follower there is no unit to report, so callers check
    // the result with unitValid().
    return m_follower ? m_follower->getValue() : kUnsetUnit;
}

int EFFECT::typeCode(IMemAPI& api, int unit) const {
    return api.MAPI_getIndParam(elem::kEffect, param::kEffect::kEffectType, static_cast<short>(unit), false,
                                nullptr);
}

int EFFECT::displayIndex(IMemAPIxtnd& api, int code) const {
    // The code goes in through this variable and the menu index comes back in it.
    int value = code;
    api.MAPI_fxTypeName2Index(QString(), &value, nullptr);
    return value;
}

// ---- Unit and refresh ----------------------------------------------------------------------------

void EFFECT::postInitialize(int) {
    // A second call must not create the notifiers again. It only clears the counter, which also
    // cancels a refresh that is waiting: performUnitChange() returns on 0.
    if (m_follower) {
        m_unitChangeCounter = 0;
        return;
    }
    IMemAPI* api = memapi();
    IMemAPIxtnd* x = xtnd();
    if (!api || !x) {
        m_unitChangeCounter = 0;
        return;
    }
    // The follower does two jobs: it receives the selection address and it keeps the unit shown. A
    // new value reaches updateUnitChange() as well as watchRackMount().
    auto* follower = new CValueRangeProxy(this);
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectEff"), -1,
                            SLOT(updateUnitChange(int)), follower);
    // Units run from 0 to 3.
    follower->setRange(0, 3);
    follower->disableActiveMode();
    m_follower = follower;
    connect(follower, &CSimpleNotifier::valueChanged, this, &EFFECT::watchRackMount);
    // A locked window gets no library button and does not follow the console's selection, so it
    // stays on its own unit.
    if (isLocked()) {
        m_ui.library_button->setEnabled(false);
    } else {
        m_ui.library_button->setEnabled(true);
        CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectEff"), -1,
                                SLOT(handle_selEffChange(int)));
        CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectGEQ"), -1,
                                SIGNAL(closePatchConfirmDialog()));
    }
    connect(m_ui.effect_type, &CPopup::rawSelectionChanged, this, &EFFECT::handle_popupTypeChange);
    CSimpleNotifier::Create(*api, this, QStringLiteral("FEkEffect/kEffectType"), -1,
                            SLOT(handle_typeChange(int)));
    // The type box reads "Not Work !!" while the unit cannot run: it follows that word too.
    CSimpleNotifier::Create(*api, this, QStringLiteral("FEkEffect/kEffectUtility"), -1,
                            SLOT(handle_typeChange(int)));
    CSimpleNotifier::Create(*api, this, QStringLiteral("FEkBackupEffect/kEffectRecTimer"), 0,
                            SLOT(handle_FrzPrgBarChanged(int)));
    CSimpleNotifier::Create(*api, this, QStringLiteral("FEkEffect/kEffectParam6"), -1,
                            SLOT(handle_Halo7RoomSizeChanged(int)));
    TNameObserver::CreateAndConnect(m_ui.effect_name_display, QStringLiteral("FEkEffect/kTitle1"), true, 4,
                                    false);
    setupNameEdit();
    setupPatchControls(*x);
    // Reports that came in while the notifiers were made only raised the counter. From here on the
    // next one schedules a refresh.
    m_unitChangeCounter = 0;
}

void EFFECT::handle_selEffChange(int sel) {
    // The console's selection is a unit; anything else is no unit to show.
    if (m_follower && unitValid(sel))
        m_follower->setValue(sel);
}

void EFFECT::watchRackMount(int unit) {
    IMemAPI* api = memapi();
    // The old watch goes first, so there is at most one, and an unusable unit leaves none.
    delete m_mountWatch;
    m_mountWatch = nullptr;
    if (!api || !unitValid(unit))
        return;
    // The rack number is the unit plus 4, written as two hex digits: unit 2 gives
    // "06kRackMount/kRackMountType".
    const QString address = QStringLiteral("%1").arg(unit + 4, 2, 16, QLatin1Char('0')) +
                            QStringLiteral("kRackMount/kRackMountType");
    // Bound at once; its first report, on the change of unit, closes a question about the last unit.
    m_mountWatch = CSimpleNotifier::Create(*api, this, address, 0, SIGNAL(closePatchConfirmDialog()));
}

// Only the report that finds the counter at 0 starts a timer. Three quick reports leave it at 3
// with one timer running, and performUnitChange() sets it back to 0.
void EFFECT::updateUnitChange(int) {
    // The refresh reads everything it shows; what it binds reports nothing new.
    if (m_refreshing)
        return;
    // The first refresh runs once the turn that opened the window (sub-id, saved unit, container's
    // unit) is over, so that the window never shows unbound; later changes are gathered for 100 ms.
    if (m_unitChangeCounter++ == 0)
        QTimer::singleShot(m_refreshes == 0 ? 0 : kUnitChangeDelayMs, this, &EFFECT::performUnitChange);
}

void EFFECT::handle_typeChange(int) {
    // The reported value is dropped, because the refresh reads the type from memory itself.
    updateUnitChange(-1);
}

void EFFECT::performUnitChange() {
    IMemAPI* api = memapi();
    if (!api || !m_follower || m_unitChangeCounter == 0)
        return;
    // Cleared before the work, so that the call to updateUnitChange() at the end of this method
    // can schedule again.
    m_unitChangeCounter = 0;
    ++m_refreshes;
    IMemAPIxtnd* x = xtnd();
    const int u = m_follower->getValue();
    // Without a usable unit only the channel link state is brought up to date; the other widgets
    // keep what they showed.
    if (!x || !unitValid(u)) {
        handle_selChLinkChange();
        return;
    }
    m_refreshing = true;
    // Kept for the whole refresh, so that type, image and editor agree with one another, and
    // compared with memory again at the end.
    const int code = typeCode(*api, u);
    const int index = displayIndex(*x, code);
    showEffectType(*x, u, index);
    m_ui.effectImageDisplay->setValue(code);
    QString io;
    x->MAPI_effectIOtype(&io, code);
    m_ui.effect_ioType->setText(io);
    showParameters(*x, u);
    showAddOnEditor(*x, u, code, index);
    bindToUnit(*api, u);
    // Must follow bindToUnit(), which assigns the form's children to the plain unit. These meters
    // sit at the rack number instead: unit 0 is 4.
    api->MAPI_assignServer(m_ui.input_Meter, u + 4);
    api->MAPI_assignServer(m_ui.output_Meter, u + 4);
    bindMeters(*api, u);
    // The value labels are filled only by the dials' signals, so the dials are made to send their
    // values for the new unit.
    for (CDial* d : findChildren<CDial*>())
        d->emitValueChanges(false);
    trimPatchPopups(*x, u);
    handle_selChLinkChange();
    // Cleared before the last check, since updateUnitChange() returns at once while it is set.
    m_refreshing = false;
    // A type that changed while the refresh bound its widgets is shown by one more refresh.
    if (typeCode(*api, u) != code)
        updateUnitChange(-1);
}

void EFFECT::showEffectType(IMemAPIxtnd& api, int unit, int index) {
    CPopup* p = m_ui.effect_type;
    // Set from memory, not picked: no recall and no further refresh.
    const QSignalBlocker quiet(p);
    // The list is built afresh each time, because the unit shown before may have had entries
    // removed.
    p->mappingsDelete();
    p->setTableId(NSEffectForm::kEffectTypeTable);
    if (unit == 1 || unit == 3) {
        // The higher position goes first, so that position 18 still means the same entry when its
        // turn comes.
        p->removeMenuEntry(kFreezeItem);
        p->removeMenuEntry(kHqPitchItem);
        p->setGroupOverride(QString::fromLatin1(kTypeGroupsShort));
    } else {
        p->createDynamicStringList();
        p->setGroupOverride(QString::fromLatin1(kTypeGroupsFull));
    }
    p->setRawSelection(index);
    QString name;
    api.MAPI_effectTypeName(unit, &name);
    // Set after the selection, so that the name the console reports for the unit replaces the text
    // of the menu entry.
    p->setText(QStringLiteral(" ") + name);
}

void EFFECT::showParameters(IMemAPIxtnd& api, int unit) {
    for (int i = 0; i < kDisplayItems; ++i) {
        int kind = 0;
        int position = i;
        QString name;
        short element = 0;
        short parameter = 0;
        // Stays false unless the call sets it, so an item without a parameter is hidden.
        bool visible = false;
        const bool found =
            api.MAPI_getParamName(kind, position, name, element, parameter, unit, &visible) == 0;
        if (position == kNoDisplayPosition)
            position = i;
        const KnobItem& item = m_items[i];
        if (item.nameLabel) {
            setFittedText(item.nameLabel, name);
            item.nameLabel->setVisible(visible);
        }
        if (QWidget* group = item.group.data()) {
            // A group that is no knob, or lies beyond the knob count, is only shown or hidden; its
            // address is left alone.
            if (auto* knob = qobject_cast<CDial*>(group); knob && i < NSEffectForm::kKnobCount) {
                // Reset first, so that a second-position table chosen for the last type does not
                // stay on the knob.
                knob->setTableId(0);
                if (found) {
                    // Parameter numbers run 10 ahead of the address names: parameter 11 is
                    // kEffectParam1.
                    knob->setNamedAddress(QStringLiteral("FEkEffect/kEffectParam%1").arg(parameter - 10));
                } else {
                    // Unbound: it must neither show nor write another type's parameter.
                    knob->setNamedAddress(QString());
                    knob->setMemAPIaddress(-1, -1, -1);
                }
                if (kind == kSecondKnobKind)
                    knob->setTableId(ValueDisplay::kSecondPosition);
            }
            group->setVisible(visible);
        }
        if (item.valueLabel)
            item.valueLabel->setVisible(visible);
    }
}

void EFFECT::showAddOnEditor(IMemAPIxtnd& api, int unit, int code, int index) {
    QUuid clsid;
    int editorSubId = 0;
    api.MAPI_getAssociatedEditor(elem::kEffect, param::kEffect::kEffectType, static_cast<short>(m_subId - 1),
                                 index, clsid, editorSubId);
    IClientServices* services = api.MAPI_cs();
    QWidget* editor = nullptr;
    // An editor is opened only for a real class id and a sub-id of at least 1. A failed call
    // leaves no editor, whatever it wrote to the pointer.
    if (!clsid.isNull() && editorSubId >= 1 && services &&
        services->CS_openEditor(clsid, editorSubId, &editor, nullptr, false) != 0)
        editor = nullptr;
    // The call may answer with the editor already embedded, which is kept; a different one is
    // closed before the new one takes its place.
    if (m_embedded && m_embedded != editor)
        m_embedded->close();
    m_embedded = editor;
    // Setting the button here must not reach handle_pageChange(), which would record it as the
    // user's choice and ask for another refresh.
    const QSignalBlocker quiet(m_ui.page_button);
    if (!editor) {
        m_ui.page_button->setChecked(false);
        m_ui.page_button->setEnabled(false);
        m_ui.pageStack->setCurrentIndex(0);
        return;
    }
    QWidget* page = m_ui.addonPage;
    // Half the spare room goes on each side: an editor 500 wide on a page 700 wide starts at 100.
    // A larger editor gets a negative offset and is cut evenly.
    const QPoint centred((page->width() - editor->width()) / 2, (page->height() - editor->height()) / 2);
    services->CS_reparent(editor, page, centred, true);
    editor->show();
    PageChoices& choices = pageChoices();
    // emplace() keeps a choice that is already there. A type met for the first time on a unit
    // starts on the add-on page, and the unit and type together form the key.
    const bool addOnPage = choices.emplace(std::make_pair(unit, code), true).first->second;
    m_ui.page_button->setChecked(addOnPage);
    m_ui.page_button->setEnabled(true);
    m_ui.pageStack->setCurrentIndex(addOnPage ? 1 : 0);
}

void EFFECT::bindToUnit(IMemAPI& api, int unit) {
    // The searchable pop-ups watch fixed addresses (every input patch): binding them again for a
    // unit would only re-register their 262 notifiers.
    for (QObject* child : children())
        if (child != m_leftOutputSearch && child != m_rightOutputSearch)
            api.MAPI_assignServer(child, unit);
}

void EFFECT::bindMeters(IMemAPI& api, int unit) {
    // The element decides the numbering: on unit 2 an effect meter is assigned to 2 and the other
    // pixmap meters to 6.
    for (CPixmapMeter* m : findChildren<CPixmapMeter*>())
        api.MAPI_assignServer(m, m->element == elem::kMeterEffect ? unit : unit + 4);
}

void EFFECT::handle_popupTypeChange(int effectTypeIndex) {
    IMemAPI* api = memapi();
    IMemAPIxtnd* x = xtnd();
    if (!api || !x || !m_follower)
        return;
    const int u = m_follower->getValue();
    if (!unitValid(u))
        return;
    // Both sides of the comparison below go through displayIndex(), since a type code and a menu
    // index are different numbers.
    const int current = displayIndex(*x, typeCode(*api, u));
    QObject* entry = nullptr;
    // Menu positions count from 0 and library entries from 1, so the first item recalls number 1.
    const int number = effectTypeIndex + 1;
    if (x->MAPI_getLibInfo(kEffectLibraryKind, static_cast<short>(number), &entry, nullptr, false, 0) == 0 &&
        entry) {
        const int picked = displayIndex(*x, entry->property("lib_type").toInt());
        // Picking the type that is already loaded recalls nothing.
        if (picked != current)
            x->MAPI_recallEffect(number, u);
    }
    // Runs even when nothing was recalled, so that the pop-up goes back to the type held in
    // memory.
    updateUnitChange(-1);
}

void EFFECT::handle_pageChange(bool on) {
    m_ui.pageStack->setCurrentIndex(on ? 1 : 0);
    {
        // The button may be out of step when this is called directly. Blocking its signals keeps
        // setChecked() from calling this slot again.
        const QSignalBlocker quiet(m_ui.page_button);
        m_ui.page_button->setChecked(on);
    }
    IMemAPI* api = memapi();
    if (api && m_follower && unitValid(m_follower->getValue())) {
        const int u = m_follower->getValue();
        // Stored before the refresh below is asked for: showAddOnEditor() reads this choice and
        // would otherwise bring the old page back.
        pageChoices()[std::make_pair(u, typeCode(*api, u))] = on;
    }
    updateUnitChange(-1);
}
