#include "GEQForm.h"

#include "CGEQCurve.h"
#include "CMeter.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"

#include <QFrame>

namespace NSGEQForm {

QString faderName(int band) {
    return QStringLiteral("fader_%1").arg(band);
}
QString fieldName(int band) {
    return QStringLiteral("value_%1").arg(band);
}

} // namespace NSGEQForm

namespace {

const QColor kGeqWhite(255, 255, 255);
const QColor kGeqBlack(0, 0, 0);
const QSize kGeqPatchCell(55, 11);
const QSize kGeqMeterSize(6, 103);
constexpr int kGeqPatchColumns = 8;
constexpr int kGeqSwitchFrames = 3;
constexpr int kGeqTwoFrames = 2;

QString geqImage(const char* name) {
    return QStringLiteral(":/img/k9rx_31b_%1.png").arg(QLatin1String(name));
}

void geqNamed(QObject* object, const char* name) {
    object->setObjectName(QString::fromLatin1(name));
}

QFrame* geqFrame(QWidget* parent, const char* name, const QRect& place, const char* image) {
    auto* frame = new QFrame(parent);
    geqNamed(frame, name);
    frame->setGeometry(place);
    frame->setFrameShape(QFrame::NoFrame);
    if (image) {
        QPalette p = frame->palette();
        p.setBrush(QPalette::Window, QBrush(NS_Utilities::loadPixmap(geqImage(image))));
        frame->setPalette(p);
        frame->setAutoFillBackground(true);
    }
    return frame;
}

COnOffButton* geqSwitch(QWidget* parent, const char* name, const QRect& place, const char* image, int frames,
                        bool checkable) {
    auto* b = new COnOffButton(parent, nullptr);
    geqNamed(b, name);
    b->setGeometry(place);
    b->setCheckable(checkable);
    b->setCombinedImage(NS_Utilities::loadPixmap(geqImage(image)));
    b->setnSubImages(frames);
    b->setImagesSwapped(false);
    return b;
}

CPopup* geqPopup(QWidget* parent, const char* name, const QPoint& at, int table) {
    auto* p = new CPopup(parent, nullptr);
    geqNamed(p, name);
    p->setGeometry(QRect(at, kGeqPatchCell));
    p->setFixedSize(kGeqPatchCell);
    p->setTableId(table);
    p->setColumnsCount(kGeqPatchColumns);
    p->setLabelSize(kGeqPatchCell);
    p->setButtonTextColor(kGeqWhite);
    p->setBackgroundColor(kGeqBlack);
    p->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return p;
}

CNameEditor* geqNameEditor(QWidget* parent, const char* name, const QRect& place) {
    auto* e = new CNameEditor(parent, nullptr);
    geqNamed(e, name);
    e->setGeometry(place);
    e->setMaxLength(NSGEQForm::kNameCharacters);
    e->setFrame(false);
    e->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    e->setFocusPolicy(Qt::ClickFocus);
    QPalette p = e->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        p.setColor(role, kGeqWhite);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
        p.setColor(role, kGeqBlack);
    e->setPalette(p);
    e->setAutoFillBackground(true);
    return e;
}

CMeter* geqMeter(QWidget* parent, const char* name, const QPoint& at, const char* address) {
    auto* m = new CMeter(parent, nullptr);
    geqNamed(m, name);
    m->setGeometry(QRect(at, kGeqMeterSize));
    m->setMeterImage(NS_Utilities::loadPixmap(geqImage("lmt_on")));
    m->setMeterBgndImage(NS_Utilities::loadPixmap(geqImage("lmt_off")));
    m->setMeterSelector(static_cast<CMeter::EMeterSelector>(NSGEQForm::kMeterSelector));
    m->setNamedAddress(QString::fromLatin1(address));
    return m;
}

} // namespace

void Ui_GEQ::setupUi(QWidget* window) {
    using namespace NSGEQForm;
    window->setObjectName(QStringLiteral("GEQ"));
    window->setWindowTitle(QStringLiteral("GEQ Editor"));
    window->setFont(QFont(QStringLiteral("Dewarden Dot Font 1")));
    window->resize(kWidth, kHeight);

    main_frame = geqFrame(window, "main_frame", QRect(0, 0, kWidth, kHeight), "bak");

    the_curve = new CGEQCurve(main_frame, nullptr);
    geqNamed(the_curve, "the_curve");
    the_curve->setGeometry(177, 160, 571, 81);
    the_curve->setNamedAddress(QStringLiteral("FEkGEQ/kGEQGainL1"));
    {
        QPalette p = the_curve->palette();
        p.setBrush(QPalette::Window, QBrush(NS_Utilities::loadPixmap(geqImage("bak_graph"))));
        the_curve->setPalette(p);
        the_curve->setAutoFillBackground(true);
    }

    fader_scale_bgnd = new StateDisplayWidget(main_frame, nullptr);
    geqNamed(fader_scale_bgnd, "fader_scale_bgnd");
    fader_scale_bgnd->setGeometry(155, 278, 616, 87);
    fader_scale_bgnd->setCombinedImage(NS_Utilities::loadPixmap(geqImage("bak_fader")));
    fader_scale_bgnd->setnSubImages(1);

    // The rack's input on the left of the faders, its output on the right.
    input_Meter = geqFrame(main_frame, "input_Meter", QRect(92, 160, 56, 150), nullptr);
    inputMenu = geqPopup(input_Meter, "inputMenu", QPoint(0, 0), kRackSourceTable);
    inputMenu->setNamedAddress(QStringLiteral("FEkPatchOutRackSrc/kRackIn1"));
    inputName = geqNameEditor(input_Meter, "inputName", QRect(0, 14, 56, 11));
    inputMeter = geqMeter(input_Meter, "inputMeter", QPoint(25, 30), "FEkMeterRack/kMeterRackSendL");

    output_Meter = geqFrame(main_frame, "output_Meter", QRect(776, 160, 56, 150), nullptr);
    outputMenu = geqPopup(output_Meter, "outputMenu", QPoint(0, 0), kRackDestinationTable);
    outputName = geqNameEditor(output_Meter, "outputName", QRect(0, 14, 56, 11));
    outputMeter = geqMeter(output_Meter, "outputMeter", QPoint(25, 30), "FEkMeterRack/kMeterRackReturnL");

    // The switches above the curve.
    geq_on_off_switch =
        geqSwitch(main_frame, "geq_on_off_switch", QRect(177, 130, 24, 11), "btn_on", kGeqSwitchFrames, true);
    geq_on_off_switch->setNamedAddress(QStringLiteral("FEkGEQ/kGEQOnL"));
    eqflat = geqSwitch(main_frame, "eqflat", QRect(209, 130, 49, 11), "btn_eq_flat", kGeqTwoFrames, true);
    eqflat->setFocusPolicy(Qt::NoFocus);
    library = geqSwitch(main_frame, "library", QRect(699, 130, 49, 11), "btn_library", kGeqTwoFrames, false);
    library->setFocusPolicy(Qt::NoFocus);
    linkBtnFrame = geqFrame(main_frame, "linkBtnFrame", QRect(408, 130, 110, 11), "bak_link");
    link_button =
        geqSwitch(linkBtnFrame, "link_button", QRect(61, 0, 49, 11), "btn_link", kGeqSwitchFrames, true);
}
