/*
 * Creates and styles single widgets for the equaliser forms, with the image set name choosing the
 * pictures. Position, object name and parent come from the caller, and the parent owns the result,
 * so the returned pointers must not be deleted separately while it lives. Parameter addresses are
 * set here for meters; the caller adds them to the other widgets.
 */
#include "GEQFormParts.h"

#include "CMeter.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "GEQForm.h"
#include "PixmapUtilities.h"

#include <QFrame>

namespace {

const QColor kPartsWhite(255, 255, 255);
const QColor kPartsBlack(0, 0, 0);
const QSize kPartsPatchCell(55, 11);
const QSize kPartsMeterSize(6, 103);
constexpr int kPartsPatchColumns = 8;

} // namespace

QString GEQFormParts::image(const char* name) const {
    // Set "31b" and name "btn_on" give ":/img/k9rx_31b_btn_on.png"; a new picture must follow this
    // pattern in the resources.
    return QStringLiteral(":/img/k9rx_%1_%2.png").arg(m_imageSet, QLatin1String(name));
}

QFrame* GEQFormParts::frame(QWidget* parent, const QString& name, const QRect& place,
                            const char* background) const {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(place);
    f->setFrameShape(QFrame::NoFrame);
    // With a null background the frame keeps its default palette and serves just to group and
    // place its children.
    if (background) {
        QPalette p = f->palette();
        p.setBrush(QPalette::Window, QBrush(NS_Utilities::loadPixmap(image(background))));
        f->setPalette(p);
        f->setAutoFillBackground(true);
    }
    return f;
}

COnOffButton* GEQFormParts::switchButton(QWidget* parent, const QString& name, const QRect& place,
                                         const char* picture, int frames, bool checkable) const {
    auto* b = new COnOffButton(parent, nullptr);
    b->setObjectName(name);
    b->setGeometry(place);
    b->setCheckable(checkable);
    b->setCombinedImage(NS_Utilities::loadPixmap(image(picture)));
    // The frame count must match the picture, which holds the button's states combined in one
    // image.
    b->setnSubImages(frames);
    b->setImagesSwapped(false);
    return b;
}

CPopup* GEQFormParts::patchPopup(QWidget* parent, const QString& name, const QPoint& at, int table) const {
    auto* p = new CPopup(parent, nullptr);
    p->setObjectName(name);
    p->setGeometry(QRect(at, kPartsPatchCell));
    // The size is fixed as well as set, so that neither a layout nor a later resize can change the
    // cell.
    p->setFixedSize(kPartsPatchCell);
    p->setTableId(table);
    p->setColumnsCount(kPartsPatchColumns);
    p->setLabelSize(kPartsPatchCell);
    p->setButtonTextColor(kPartsWhite);
    p->setBackgroundColor(kPartsBlack);
    p->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return p;
}

CNameEditor* GEQFormParts::nameEditor(QWidget* parent, const QString& name, const QRect& place) const {
    auto* e = new CNameEditor(parent, nullptr);
    e->setObjectName(name);
    e->setGeometry(place);
    e->setMaxLength(NSGEQForm::kNameCharacters);
    // A stored name is filled with blanks to eight characters: kept, they scroll the narrow field
    // so that "MIX 2" reads "X 2".
    e->setTrancateMode(CNameEditor::TruncateBoth);
    e->setFrame(false);
    e->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    e->setFocusPolicy(Qt::ClickFocus);
    // Both pairs of roles are set, so that the text area and the widget's own background come out
    // alike, white on black.
    QPalette p = e->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        p.setColor(role, kPartsWhite);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
        p.setColor(role, kPartsBlack);
    e->setPalette(p);
    e->setAutoFillBackground(true);
    // Hidden explicitly, because Qt would otherwise show the field together with its parent;
    // GEQWindowBase shows it once a patch yields a name channel.
    e->hide();
    return e;
}

CMeter* GEQFormParts::meter(QWidget* parent, const QString& name, const QPoint& at,
                            const char* address) const {
    auto* m = new CMeter(parent, nullptr);
    m->setObjectName(name);
    m->setGeometry(QRect(at, kPartsMeterSize));
    m->setMeterImage(NS_Utilities::loadPixmap(image("lmt_on")));
    m->setMeterBgndImage(NS_Utilities::loadPixmap(image("lmt_off")));
    // The selector is kept as a plain int in GEQForm.h, which then needs no CMeter header, and is
    // cast here.
    m->setMeterSelector(static_cast<CMeter::EMeterSelector>(NSGEQForm::kMeterSelector));
    m->setNamedAddress(QString::fromLatin1(address));
    return m;
}
