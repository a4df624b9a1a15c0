/*
 * Keeps a tab bar and a stack of page containers in step by index and fills a container with its
 * editor when the page is first shown. A request for page n is posted to the event loop and comes
 * back through showRequestedPage as the negative form, which opens the editor and changes the tab.
 * The tab bar's signal moves the stack, and the stack's signal calls showPage again, so a tab
 * clicked by the user takes the same path. mRequestedPage holds the latest page asked for, so that
 * older posted requests lapse.
 */
#include "CTabDialog.h"

#include "CDWTabWidget.h"
#include "IClientServices.h"
#include "KGuidConversion.h"
#include "ShowPageAction.h"
#include "TMarshallEvent.h"

#include <QGridLayout>
#include <QStackedWidget>

namespace NSTabCommon {

const QColor CTabDialog::kDialogBackground(67, 68, 78);

namespace {

// The colour goes to the role the widget itself uses for its background; without auto fill, a
// child widget would let its parent show through.
void paintRole(QWidget* widget, const QColor& colour) {
    QPalette pal = widget->palette();
    pal.setColor(widget->backgroundRole(), colour);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

// Runs from the event loop: the dialog may have gone in between.
void deferredShowPage(QObject* target, int page) {
    auto* action = qobject_cast<ShowPageAction*>(target);
    if (!action)
        return;
    if (page >= 0)
        if (auto* dialog = qobject_cast<CTabDialog*>(action->dialog()))
            dialog->showRequestedPage(page);
    // A delivered action is disposed of here, even for a page below 0; one that could not be
    // posted is deleted by showPage.
    action->deleteLater();
}

} // namespace

CTabDialog::CTabDialog(unsigned char, IClientServices* services, QWidget* parent, const char* name,
                       Qt::WindowFlags flags)
    : QWidget(parent, flags), mServices(services) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    QFont f = font();
    f.setFamily(QStringLiteral("Dewarden Dot Font 1"));
    setFont(f);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->setObjectName(QStringLiteral("MeterWindowLayout"));
    paintRole(this, kDialogBackground);
    if (name)
        setWindowTitle(QString::fromLatin1(name));
    mPageColor = kDialogBackground;

    mTabs = new CDWTabWidget(this, "TabWidget");
    paintRole(mTabs, kDialogBackground);
    mTabs->setEnblFontColor(Qt::white);
    mTabs->setDisablFontColor(Qt::black);
    mTabs->setTitleString(QString());
    mTabs->setTabWidth(116);
    mTabs->setAnchor(true);
    mTabs->setWidgetStackAnchor(true);
    // Has to follow the creation of mTabs, as the colour is handed to the tab bar too.
    setPaletteBackgroundColor(mPageColor);

    mStack = new QStackedWidget(mTabs);
    mStack->setObjectName(QStringLiteral("pageStack"));
    mStack->setGeometry(19, 42, 710, 530);
    QPalette stackPalette = mStack->palette();
    stackPalette.setColor(QPalette::WindowText, Qt::white);
    stackPalette.setColor(mStack->backgroundRole(), kDialogBackground);
    mStack->setPalette(stackPalette);
    mStack->setAutoFillBackground(true);
    mStack->setLineWidth(0);

    layout->addWidget(mTabs, 0, 0);
    resize(minimumSizeHint().expandedTo(QSize(711, 601)));
    connect(mTabs, &CDWTabWidget::tabChanged, mStack, &QStackedWidget::setCurrentIndex);
    connect(mStack, &QStackedWidget::currentChanged, this, &CTabDialog::showPage);
}

CTabDialog::~CTabDialog() {
    // The pages go with the widgets after this body: their removal must not reach showPage.
    disconnect(mStack, nullptr, this, nullptr);
    // Frees the page records only; the containers are children of the stack and go with it.
    qDeleteAll(mPages);
    mPages.clear();
}

void CTabDialog::AddPage(const K_GUID& clsid, const QString& title) {
    AddPage(clsid, title, 1, QStringLiteral("page%1").arg(mPages.size()));
}

void CTabDialog::AddPage(const K_GUID& clsid, const QString& title, int subId, const QString& containerName) {
    const int index = mPages.size();
    auto* container = new QWidget(mStack);
    container->setObjectName(containerName);
    // The first widget added makes the stack report page 0 as current. As the page is not in
    // mPages yet, showPage ignores that report, and adding a page opens no editor.
    mStack->addWidget(container);
    const QString titles = mTabs->titleString();
    // The empty title string still gave the bar one empty tab: the first page's title replaces it,
    // so that tabs and pages always match.
    mTabs->setTitleString(index == 0 ? title : titles + QLatin1Char(';') + title);
    mPages.append(new Page{clsid, container, false, subId});
}

void CTabDialog::AddPage(QWidget* own, const QString& title, const QString& containerName) {
    AddPage(K_GUID(), title, 1, containerName);
    Page* page = mPages.back();
    // The page has no editor id, so it counts as created from the start and openPageEditor is
    // never run for it, even when no widget is given.
    page->created = true;
    if (!own)
        return;
    auto* layout = new QGridLayout(page->container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    own->setParent(page->container);
    layout->addWidget(own, 0, 0);
}

bool CTabDialog::pageCreated(int index) const {
    return index >= 0 && index < mPages.size() && mPages.at(index)->created;
}

QWidget* CTabDialog::pageContainer(int index) const {
    return index >= 0 && index < mPages.size() ? mPages.at(index)->container : nullptr;
}

// If pages 1 and 2 are asked for in turn, the action for 1 finds 2 recorded and does nothing. The
// one for 2 passes -3, which showPage turns back into 2; the extra 1 gives page 0 a negative form
// as well.
void CTabDialog::showRequestedPage(int page) {
    if (page == mRequestedPage)
        showPage(-page - 1);
}

// Leaves the tab and mRequestedPage alone, so a pending switch still takes place.
void CTabDialog::openPage(int page) {
    if (page >= 0 && page < mPages.size() && !mPages.at(page)->created)
        openPageEditor(*mPages.at(page));
}

void CTabDialog::showPage(int page) {
    if (page >= 0) {
        // A page the dialog does not have is no request: it must not cancel a pending one.
        if (page >= mPages.size())
            return;
        // Recorded before the post, so that the deferred call finds its own page number when it
        // compares.
        mRequestedPage = page;
        auto* action = new ShowPageAction(this);
        if (!TMarshallEvent::post(new TMarshallEvent(action, &deferredShowPage, page)))
            delete action;
        return;
    }
    const int n = -page - 1;
    if (n >= mPages.size())
        return;
    // An immediate switch counts as the latest request too, so a deferred one still waiting for
    // another page is dropped.
    mRequestedPage = n;
    Page* record = mPages.at(n);
    if (record && !record->created)
        openPageEditor(*record);
    // The tab changes even if the editor could not be opened; the page then shows an empty
    // container.
    mTabs->changeTab(n);
}

void CTabDialog::openPageEditor(Page& page) {
    if (!mServices)
        return;
    QWidget* editor = nullptr;
    const std::int32_t result =
        mServices->CS_openEditor(toQUuid(page.clsid), page.subId, &editor, nullptr, false);
    // The page stays marked as not created after a failure, so showing it again makes another
    // attempt.
    if (result < 0 || !editor)
        return;
    mServices->CS_reparent(editor, page.container, QPoint(0, 0), true);
    auto* layout = new QGridLayout(page.container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The editor takes the page colour of this moment; setPageColor later repaints the tab bar and
    // the stack, not editors already open.
    paintRole(editor, mPageColor);
    layout->addWidget(editor, 0, 0);
    // Moving a window into the page hides it: the page shows its editor.
    editor->show();
    page.created = true;
}

std::int32_t CTabDialog::saveTab(QVariant* state) const {
    if (!state)
        return kE_FAIL;
    *state = QVariant(mTabs->tabId());
    return 0;
}

std::int32_t CTabDialog::loadTab(const QVariant* state) {
    if (!state)
        return kE_FAIL;
    // The state comes from a saved file: a tab this dialog does not have is refused, not shown.
    bool ok = false;
    const int tab = state->toInt(&ok);
    if (!ok || tab < 0 || tab >= mPages.size())
        return kE_FAIL;
    // Recorded first, so that a deferred switch asked for earlier cannot replace the restored tab.
    // The editor is not opened here: when the stack changes page, its signal asks showPage for it.
    mRequestedPage = tab;
    mTabs->changeTab(tab);
    return 0;
}

void CTabDialog::setDisablFontColor(const QColor& colour) {
    if (mTabs)
        mTabs->setDisablFontColor(colour);
}

void CTabDialog::setDisablTabColor(const QColor& colour) {
    if (mTabs)
        mTabs->setDisablTabColor(colour);
}

// The colour is stored before showPage is called, so an editor that this request opens is painted
// with the new one.
void CTabDialog::setPageColor(const QColor& colour, bool showCurrent) {
    mPageColor = colour;
    paintRole(mTabs, colour);
    if (showCurrent)
        showPage(mTabs->tabId());
    if (mStack)
        paintRole(mStack, colour);
}

// Colours the dialog and the tab bar's background but leaves mPageColor as it is, so editors
// opened later are not affected.
void CTabDialog::setPaletteBackgroundColor(const QColor& colour) {
    paintRole(this, colour);
    if (mTabs)
        mTabs->setTabBGColour(colour);
}

} // namespace NSTabCommon
