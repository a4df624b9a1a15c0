/*
 * Builds the head-amp switching page and the unit pages that fill themselves with editors of the
 * Rack add-on. Construction makes only frames, buttons and placeholders; owner() is pure virtual,
 * so the work that needs the add-on waits for postInitialize, which has to run on a complete
 * concrete object. The switching page opens the two unit pages and moves them into its stack, and
 * a unit page in turn opens its units one by one. The chosen view lives in the add-on's
 * externalHAView, written by the button toggles and read back when the switching page is set up.
 */
#include "ExternalHAPages.h"

#include "COnOffButton.h"
#include "IClientServices.h"
#include "IMemAPI.h"
#include "PixmapUtilities.h"
#include "RackAddOn.h"
#include "RackIEditorExtensions.h"

#include <QFrame>
#include <QLabel>
#include <QStackedWidget>

namespace {

constexpr int kModelESConsole = 2;
// The values kept in externalHAView; on the model with a choice, postInitialize treats everything
// but kViewNV27ES as the KV6TB view.
constexpr int kViewNV27ES = 0;
constexpr int kViewKV6TB = 1;
constexpr int kPlaceholderLeft = 10;
constexpr int kPlaceholderTop = 21;
constexpr int kUnitWidth = 500;

COnOffButton* viewButton(QWidget* parent, const char* name, int x, const char* image) {
    auto* b = new COnOffButton(parent, nullptr);
    b->setObjectName(QString::fromLatin1(name));
    // The frame around the buttons is 198 wide: the first button spans 53 to 116 and the second
    // 120 to 183, so a third of this width would not fit.
    b->setGeometry(x, 11, 63, 13);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::ClickFocus);
    b->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    b->setnSubImages(3);
    return b;
}

// The object name set here is provisional: the constructors replace it with the caller's name,
// while the window title keeps the form name.
void fixPage(QWidget* page, const char* formName, int width, int height) {
    page->setObjectName(QString::fromLatin1(formName));
    page->setWindowTitle(QString::fromLatin1(formName));
    page->setFixedSize(width, height);
}

} // namespace

ExternalHA::ExternalHA(QWidget* parent, const char* name, Qt::WidgetAttribute attribute) : QWidget(parent) {
    fixPage(this, "ExternalHA", kWidth, kHeight);
    libStack = new QStackedWidget(this);
    libStack->setObjectName(QStringLiteral("libStack"));
    // The stack begins where the button frame ends (7 + 35 = 42), and its height of 598 reaches
    // the page's bottom edge at 640.
    libStack->setGeometry(0, 42, 536, 598);
    libStack->setFrameShape(QFrame::NoFrame);
    libStack->setLineWidth(0);
    page_NV27ES = new QWidget(libStack);
    page_NV27ES->setObjectName(QStringLiteral("page_NV27ES"));
    page_KV6TB = new QWidget(libStack);
    page_KV6TB->setObjectName(QStringLiteral("page_KV6TB"));
    libStack->addWidget(page_NV27ES);
    libStack->addWidget(page_KV6TB);
    viewButtonGroup_Frame = new QFrame(this);
    viewButtonGroup_Frame->setObjectName(QStringLiteral("viewButtonGroup_Frame"));
    viewButtonGroup_Frame->setGeometry(81, 7, 198, 35);
    viewButtonGroup_Frame->setFrameShape(QFrame::NoFrame);
    onOffNV27ES = viewButton(viewButtonGroup_Frame, "onOffNV27ES", 53, ":/img/k9rx_rack_btn_nv27.png");
    onOffKV6TB = viewButton(viewButtonGroup_Frame, "onOffKV6TB", 120, ":/img/k9rx_rack_btn_kv6.png");
    setObjectName(QString::fromLatin1(name ? name : ""));
    setAttribute(attribute);
    // Comes last because it connects the buttons and paints the frame made above. Called from a
    // constructor, it runs this class's version even where a subclass overrides it.
    init();
}

void ExternalHA::init() {
    connect(onOffNV27ES, &COnOffButton::toggled, this, &ExternalHA::onOffNV27ESToggled);
    connect(onOffKV6TB, &COnOffButton::toggled, this, &ExternalHA::onOffKV6TBToggled);
    connect(onOffNV27ES, &COnOffButton::clicked, this, &ExternalHA::onOffNV27ESClicked);
    connect(onOffKV6TB, &COnOffButton::clicked, this, &ExternalHA::onOffKV6TBClicked);
    QPalette p = viewButtonGroup_Frame->palette();
    p.setBrush(QPalette::Window,
               QBrush(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_rack_bak_view.png"))));
    viewButtonGroup_Frame->setPalette(p);
    // The brush set in the palette is painted only with auto-fill on; without it the background
    // picture would not show.
    viewButtonGroup_Frame->setAutoFillBackground(true);
}

// The two buttons act as a radio pair: the checked one cannot be switched off.
void ExternalHA::onOffNV27ESClicked() {
    // A click on the checked button has already unchecked it, which the toggled slot ignored;
    // checking it again emits toggled(true) and selects the same page once more.
    if (!onOffNV27ES->isChecked())
        onOffNV27ES->setChecked(true);
}

void ExternalHA::onOffKV6TBClicked() {
    if (!onOffKV6TB->isChecked())
        onOffKV6TB->setChecked(true);
}

// Switching on carries out the whole change: page, other button, stored view. Unchecking the other
// button fires its own toggled(false), and the early return there keeps the pair from calling each
// other in a circle and from storing the wrong view.
void ExternalHA::onOffNV27ESToggled(bool isOn) {
    if (!isOn)
        return;
    libStack->setCurrentWidget(page_NV27ES);
    onOffKV6TB->setChecked(false);
    setView(kViewNV27ES);
}

void ExternalHA::onOffKV6TBToggled(bool isOn) {
    if (!isOn)
        return;
    libStack->setCurrentWidget(page_KV6TB);
    onOffNV27ES->setChecked(false);
    setView(kViewKV6TB);
}

// The add-on holds the choice so that a later postInitialize can restore it; without an owner the
// choice changes only the visible page.
void ExternalHA::setView(int view) {
    if (RackAddOn* addOn = owner())
        addOn->externalHAView = view;
}

// Restores the view first, then opens both unit pages into the stack. Without an add-on nothing
// happens; without client services the view is set but the two pages stay empty.
void ExternalHA::postInitialize(int) {
    RackAddOn* addOn = owner();
    IMemAPI* api = memapi();
    if (!addOn)
        return;
    IMemAPIxtnd* xtnd = api ? api->MAPI_xtndInterface(nullptr) : nullptr;
    // A missing memory interface gives model 0 and so takes the path without a choice: buttons
    // hidden, KV6TB page shown.
    const int model = xtnd ? xtnd->MAPI_getModelType(nullptr) : 0;
    if (model == kModelESConsole) {
        // Checking a button is enough here, because its toggled slot raises the page and writes
        // externalHAView; init() must therefore have made the connections already.
        if (addOn->externalHAView == kViewNV27ES)
            onOffNV27ES->setChecked(true);
        else
            onOffKV6TB->setChecked(true);
    } else {
        // No button is toggled on this path, so the page and the stored view are set by hand to
        // keep them in agreement.
        viewButtonGroup_Frame->hide();
        libStack->setCurrentWidget(page_KV6TB);
        addOn->externalHAView = kViewKV6TB;
    }
    IClientServices* services = addOn->clientServices();
    if (!services)
        return;
    QWidget* widget = nullptr;
    services->CS_openEditor(RackAddOn::classId(), RackAddOn::kKV6TBPageESRoute, &widget, nullptr, false);
    // The cast covers both failures, a null pointer and a widget of another type; in either case
    // page_KV6TB stays empty and the NV27-ES page is still tried.
    if (dynamic_cast<ExternalHA_KV6TBIEditorExtensions*>(widget)) {
        services->CS_reparent(widget, page_KV6TB, QPoint(0, 0), true);
        widget->show();
    }
    // Cleared so that an opening that leaves the pointer untouched does not pass the KV6TB page on
    // to the next check.
    widget = nullptr;
    services->CS_openEditor(RackAddOn::classId(), RackAddOn::kNV27ESPage, &widget, nullptr, false);
    if (dynamic_cast<ExternalHA_NV27ESIEditorExtensions*>(widget)) {
        services->CS_reparent(widget, page_NV27ES, QPoint(0, 0), true);
        widget->show();
    }
}

ExternalHAUnitPage::ExternalHAUnitPage(QWidget* parent, const char* formName, int units, int unitHeight,
                                       int whitePlaceholders)
    : QWidget(parent) {
    fixPage(this, formName, ExternalHA::kWidth, ExternalHA::kHeight);
    // Units are 10 pixels apart. Three units of 168 give a pitch of 178 and tops at 21, 199 and
    // 377; six units of 79 give a pitch of 89 and tops from 21 to 466. Both columns end at 545.
    const int pitch = unitHeight + 10;
    for (int i = 0; i < units; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("externalHARack%1PlaceHolder").arg(i + 1));
        label->setGeometry(kPlaceholderLeft, kPlaceholderTop + i * pitch, kUnitWidth, unitHeight);
        label->setWordWrap(false);
        label->setText(QStringLiteral("ExternalHA Rack%1 ( This is a place holder )").arg(i + 1));
        // Only the leading labels get a filled white ground: all three on the NV27-ES page, but
        // the first four of six on the KV6TB page.
        if (i < whitePlaceholders) {
            QPalette p = label->palette();
            p.setColor(QPalette::Window, Qt::white);
            label->setPalette(p);
            label->setAutoFillBackground(true);
        }
        m_placeholders.append(label);
    }
}

QLabel* ExternalHAUnitPage::placeholder(int index) const {
    return index >= 0 && index < m_placeholders.size() ? m_placeholders.at(index) : nullptr;
}

// The subclass steers the filling in a fixed order: unitSubId names the editor, isUnit checks what
// came back, and numberUnit may then cast it. The number of labels made by the constructor decides
// how many units are opened.
void ExternalHAUnitPage::postInitialize(int) {
    RackAddOn* addOn = owner();
    IClientServices* services = addOn ? addOn->clientServices() : nullptr;
    if (!services)
        return;
    for (int i = 0; i < m_placeholders.size(); ++i) {
        QWidget* unit = nullptr;
        services->CS_openEditor(RackAddOn::classId(), unitSubId(), &unit, nullptr, false);
        // A unit that does not open ends the filling: the later placeholders keep their texts.
        if (!unit || !isUnit(unit))
            return;
        // Units are numbered from 0, although the placeholder texts and object names count from 1.
        numberUnit(unit, i);
        services->CS_reparent(unit, m_placeholders.at(i), QPoint(0, 0), true);
        unit->show();
    }
}

ExternalHA_NV27ES::ExternalHA_NV27ES(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : ExternalHAUnitPage(parent, "ExternalHA_NV27ES", kUnits, 168, kUnits) {
    setObjectName(QString::fromLatin1(name ? name : ""));
    setAttribute(attribute);
    init();
}

int ExternalHA_NV27ES::unitSubId() const {
    return RackAddOn::kNV27ESUnit;
}

bool ExternalHA_NV27ES::isUnit(QWidget* widget) const {
    return dynamic_cast<ExternalHARack_NV27ESIEditorExtensions*>(widget) != nullptr;
}

void ExternalHA_NV27ES::numberUnit(QWidget* unit, int index) {
    // The unchecked cast holds because postInitialize has passed the same widget through isUnit; a
    // new caller must do so too.
    static_cast<ExternalHARack_NV27ESIEditorExtensions*>(unit)->setNo(index);
}

ExternalHA_KV6TB::ExternalHA_KV6TB(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : ExternalHAUnitPage(parent, "ExternalHA_KV6TB", kUnits, 79, 4) {
    setObjectName(QString::fromLatin1(name ? name : ""));
    setAttribute(attribute);
    init();
}

int ExternalHA_KV6TB::unitSubId() const {
    // Asked anew for every unit, so portRoute() has to give the same answer during a whole filling
    // or units of both routes would share one page.
    return portRoute() ? RackAddOn::kKV6TBUnitPortRoute : RackAddOn::kKV6TBUnitESRoute;
}

bool ExternalHA_KV6TB::isUnit(QWidget* widget) const {
    return dynamic_cast<ExternalHARack_KV6TBIEditorExtensions*>(widget) != nullptr;
}

void ExternalHA_KV6TB::numberUnit(QWidget* unit, int index) {
    static_cast<ExternalHARack_KV6TBIEditorExtensions*>(unit)->setNo(index);
}
