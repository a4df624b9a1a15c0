// The Output Port window: a tab per run of output ports of one type, eight strips bound to the
// ports of the tab shown, the delay unit buttons and the sampling rate. The tab last shown is
// remembered per add-on for the run and saved with the window as its title.
#pragma once

#include "OutputPortForm.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class IGenericEditorPluginInterface;
class IMemAPI;
class OutputPortStrip;

class OutputPort : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStrips = 8;

    OutputPort(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~OutputPort() override;

    const Ui_OutputPort& form() const { return m_ui; }
    const QList<OutputPortStrip*>& strips() const { return m_strips; }
    // The title of the tab last shown in a window of this window's add-on; empty before any.
    QString currentTabTitle() const;
    // The remembered titles of every add-on (the run's memory between windows).
    static QMap<const IGenericEditorPluginInterface*, QString>& currentTabTitleMap();

    // Selects the tab with that title; the first tab when no tab has it.
    virtual void changeTab(const QString& title);
    virtual IMemAPI* memapi() const = 0;
    virtual IGenericEditorPluginInterface* owningModule() const = 0;

public slots:
    virtual void postInitialize();
    virtual void fsChanged(int fs);
    virtual void tabChanged(int index);

private:
    void init();
    int model() const;

    Ui_OutputPort m_ui;
    QList<OutputPortStrip*> m_strips;
    int m_model = 0;
    int m_shownTab = -1;
};
