// The Parameter List dialog: the user picks a key's function, parameter 1 and parameter 2 from lists
// filled from the key function tree for the console model. It touches no memory; the key frame
// reads the chosen values after it closed.
#pragma once

#include "Ui_ParameterList.h"

#include <QDialog>

class QListWidgetItem;

class ParameterList : public QDialog, public Ui::ParameterList {
    Q_OBJECT
public:
    ParameterList(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    // Fills the function list and makes the stored choices current where the lists offer them.
    virtual void postInitialize(int modelType, int keyNo, int function, int parameter1, int parameter2);

    // The values of the current entries; 0 for a list without one. Parameter 2 keeps the opened value
    // while function and parameter 1 are the opened ones and no parameter-2 list is offered (a page
    // bookmark's code).
    int function() const;
    int parameter1() const;
    int parameter2() const;

public slots:
    virtual void listFunctionSelectionChanged(QListWidgetItem* item);
    virtual void listParameter1SelectionChanged(QListWidgetItem* item, QListWidgetItem* prev);

protected:
    // The fonts are final once the dialog shows (the key frame enlarges them after postInitialize):
    // captions and entries that would be cut take a smaller font.
    void showEvent(QShowEvent* event) override;

private:
    void init();
    void updateOkButton();

    int m_modelType = 0;
    bool m_opened = false;
    int m_openedFunction = 0;
    int m_openedParameter1 = 0;
    int m_openedParameter2 = 0;
};
