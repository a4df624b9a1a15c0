// The parts the library page's and the scene memory page's forms build alike: the page itself with
// its grid, the rounded frames, the image buttons, the list headers and lists, and the file section
// with its name display and four file buttons.
#pragma once

class CFrame;
class CLabelDisplay;
class COnOffButton;
class ListView;
class ListViewHeader;
class QGridLayout;
class QPoint;
class QRect;
class QWidget;

namespace LibPageForm {

// The page's name (when it has none), size, dot font and title, and its outer grid.
QGridLayout* setupPage(QWidget* page, const char* defaultName, int width, int height, int minimumHeight);
CFrame* frame(QWidget* parent, const char* name, int xRnd, int yRnd);
// An image button of frames sub-images; one with a disable image stays shown when disabled if
// keepShownDisabled is set.
COnOffButton* button(QWidget* parent, const char* name, const QRect& place, const char* image, int frames,
                     bool swapped, bool disableImage, bool keepShownDisabled = false);
ListViewHeader* listHeader(QWidget* parent, const char* name);
ListView* list(QWidget* parent, const char* name);

struct FileSection {
    CFrame*& frame;
    CLabelDisplay*& display;
    COnOffButton*& open;
    COnOffButton*& close;
    COnOffButton*& save;
    COnOffButton*& saveAs;
};
// The file section's frame, holding the file name display and the file buttons.
void buildFileSection(QWidget* page, const char* frameName, FileSection parts);

} // namespace LibPageForm
