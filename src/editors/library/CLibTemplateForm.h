// The form of the library page: the file section with its name display and four file buttons,
// the target selector (dynamics processor or rack), the file-side and console-side lists with
// their headers and outer scroll bars, the operation buttons and the conflict indicator.
#pragma once

class CFrame;
class CLabelDisplay;
class COnOffButton;
class CPixmapSwitcher;
class ListView;
class ListViewHeader;
class QGridLayout;
class QLabel;
class QScrollBar;
class QStackedWidget;
class QWidget;

constexpr int kLibPageWidth = 843;
constexpr int kLibPageHeight = 567;
constexpr int kLibPageMinimumHeight = 576;
constexpr int kRackButtons = 8;

class Ui_CLibTemplate {
public:
    void setupUi(QWidget* page);

    QGridLayout* gridLayout = nullptr;
    CFrame* frame_FileSection = nullptr;
    CLabelDisplay* lblDisplay = nullptr;
    COnOffButton* onoffFileOpen = nullptr;
    COnOffButton* onoffFileClose = nullptr;
    COnOffButton* onoffFileSave = nullptr;
    COnOffButton* onoffFileSaveAs = nullptr;
    QStackedWidget* widgetStackTargetSelector = nullptr;
    QWidget* targetSelector_dynamics = nullptr;
    QWidget* targetSelector_geqEffect = nullptr;
    CFrame* frame_FileSection_2 = nullptr;
    CFrame* frame_FileSection_2_2 = nullptr;
    QLabel* pixmapLabel1 = nullptr;
    QLabel* pixmapLabel1_2 = nullptr;
    COnOffButton* onoffDynamics1 = nullptr;
    COnOffButton* onoffDynamics2 = nullptr;
    COnOffButton* onoffRackNo[kRackButtons] = {};
    QWidget* frame20 = nullptr;
    QWidget* frame15 = nullptr;
    QWidget* frame28 = nullptr;
    QWidget* frame29 = nullptr;
    CFrame* frame13 = nullptr;
    CFrame* frame3 = nullptr;
    ListViewHeader* cListFileHeader = nullptr;
    ListViewHeader* cListInternalHeader = nullptr;
    ListView* cListFile = nullptr;
    ListView* cListInternal = nullptr;
    QScrollBar* sbFileListView = nullptr;
    QScrollBar* sbInternalDataListView = nullptr;
    CFrame* frame14 = nullptr;
    COnOffButton* onoffStore = nullptr;
    COnOffButton* onoffRecall = nullptr;
    COnOffButton* onoffClear = nullptr;
    COnOffButton* onoffUndo = nullptr;
    QWidget* conflictIndicatorFrame = nullptr;
    CPixmapSwitcher* conflictIndicator = nullptr;
};

namespace Ui {
class CLibTemplate : public Ui_CLibTemplate {};
} // namespace Ui
