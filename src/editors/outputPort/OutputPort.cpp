/*
 * Builds the window in two stages: the constructor lays out the controls, and postInitialize adds
 * the strips and picks a tab once the memory interface is known. After that a tab change runs
 * tabChanged, which points the same strips at other ports and notes the tab's title in a map
 * shared by all windows and keyed by add-on. The next window of that add-on reads the title back
 * to open on the same tab.
 */
#include "OutputPort.h"

#include "CDWTabWidget.h"
#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "OutputPortStrip.h"
#include "OutputPortTabs.h"
#include "Utilities.h"

#include <QLabel>

namespace {

// The sampling-rate codes the label names; other codes leave it as it is.
const char* sampleRateText(int code) {
    switch (code) {
    case 0:
        return " Fs=\n44.1kHz";
    case 1:
        return " Fs=\n48kHz";
    case 2:
        return " Fs=\n88.2kHz";
    case 3:
        return " Fs=\n96kHz";
    default:
        return nullptr;
    }
}

} // namespace

OutputPort::OutputPort(QWidget* parent, const char* name, Qt::WidgetAttribute attribute) : QWidget(parent) {
    m_ui.setupUi(this);
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("OutputPort"));
    setAttribute(attribute);
    init();
}

// The strips go with their Qt parent; the list only refers to them.
OutputPort::~OutputPort() = default;

void OutputPort::init() {
    m_strips.clear();
}

QMap<const IGenericEditorPluginInterface*, QString>& OutputPort::currentTabTitleMap() {
    static QMap<const IGenericEditorPluginInterface*, QString> titles;
    return titles;
}

QString OutputPort::currentTabTitle() const {
    return currentTabTitleMap().value(owningModule());
}

// Gives 0 when the memory interface or its extension is absent.
int OutputPort::model() const {
    IMemAPI* api = memapi();
    IMemAPIxtnd* xtnd = api ? api->MAPI_xtndInterface(nullptr) : nullptr;
    return xtnd ? xtnd->MAPI_getModelType(nullptr) : 0;
}

void OutputPort::postInitialize() {
    IMemAPI* api = memapi();
    // Once per window: a second interface must not add a second set of strips.
    if (!api || !m_strips.isEmpty())
        return;
    m_model = model();
    // changeTab finds a tab by its place in this string, so the model's titles must be set before
    // a tab is chosen.
    m_ui.m_tabWidget->setTitleString(NSOutputPort::tabTitleString(m_model));
    connect(m_ui.m_tabWidget, &CDWTabWidget::tabChanged, this, &OutputPort::tabChanged);
    CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupCurrentFs/kCurrentFs"), 0,
                            SLOT(fsChanged(int)));
    int x = 0;
    for (int k = 0; k < kStrips; ++k) {
        auto* strip = new OutputPortStrip(m_ui.m_stripContainer, nullptr, Qt::WidgetAttribute(0));
        // The font changes before initialize, which fits texts to their fields starting from the
        // strip's current fonts.
        NS_Utilities::changeFontPointSize(strip);
        strip->initialize(api);
        strip->move(x, 0);
        x += strip->width();
        strip->show();
        m_strips.append(strip);
    }
    setFocus(Qt::OtherFocusReason);
    // The strips must exist by now, since tabChanged binds them. An add-on with no entry yet gets
    // an empty title here, and a title that matches nothing selects the first tab.
    changeTab(currentTabTitleMap()[owningModule()]);
    // changeTab binds only when the tab changed.
    if (m_shownTab != m_ui.m_tabWidget->tabId())
        tabChanged(m_ui.m_tabWidget->tabId());
}

void OutputPort::changeTab(const QString& title) {
    const int index = m_ui.m_tabWidget->titleString().split(QLatin1Char(';')).indexOf(title);
    m_ui.m_tabWidget->changeTab(index < 0 ? 0 : index);
}

void OutputPort::tabChanged(int index) {
    const QVector<NSOutputPort::PortTab>& tabs = NSOutputPort::portTabs(m_model);
    if (index < 0 || index >= tabs.size())
        return;
    const NSOutputPort::PortTab& tab = tabs[index];
    m_shownTab = index;
    for (int k = 0; k < m_strips.size(); ++k) {
        OutputPortStrip* strip = m_strips[k];
        // With first 8 and strips 4, strips 0 to 3 take port indexes 8 to 11 and strips 4 to 7 are
        // hidden, keeping their last binding.
        strip->setVisible(k < tab.strips);
        if (k < tab.strips)
            strip->assignChannel(tab.type, tab.first + k);
    }
    const QStringList titles = m_ui.m_tabWidget->titleString().split(QLatin1Char(';'));
    if (index < titles.size())
        currentTabTitleMap()[owningModule()] = titles[index];
}

void OutputPort::fsChanged(int fs) {
    if (const char* text = sampleRateText(fs))
        m_ui.m_sampleLabel->setText(QString::fromLatin1(text));
}
