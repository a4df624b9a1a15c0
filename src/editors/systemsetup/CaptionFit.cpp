#include "CaptionFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace CaptionFit {

namespace {

// Captions of one kind under one parent share a size, so that a column or a row reads evenly.
enum class Kind { Label, Switch, Button, Title };

QStringList captionLines(const QString& text) {
    return QString(text).remove(QLatin1Char('&')).split(QLatin1Char('\n'));
}

bool fits(const QFont& font, const QStringList& lines, const QSize& room) {
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return width <= room.width() && (room.height() <= 0 || metrics.height() * lines.size() <= room.height());
}

// The largest size, at most the font's own, at which the caption fits room; 0 for a pixel-sized
// font or no caption.
int fittingPoints(const QWidget* widget, const QString& text, const QSize& room) {
    QFont font = widget->font();
    int points = font.pointSize();
    if (points <= 0 || text.isEmpty())
        return 0;
    const QStringList lines = captionLines(text);
    for (; points > kSmallestPoints; --points) {
        font.setPointSize(points);
        if (fits(font, lines, room))
            break;
    }
    return points;
}

int switchRoom(const QAbstractButton* button) {
    const QStyle* style = button->style();
    return button->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) -
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
}

void setPoints(QWidget* widget, int points) {
    if (points <= 0 || points == widget->font().pointSize())
        return;
    QFont font = widget->font();
    font.setPointSize(points);
    if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        // The title alone: the children that inherit the box's font keep the size they had.
        const QFont before = box->font();
        for (QWidget* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->testAttribute(Qt::WA_SetFont))
                child->setFont(before);
    }
    widget->setFont(font);
}

} // namespace

void fitCaptions(QWidget* window) {
    // Laid-out widgets take their places first: their room is what the layout gives them.
    for (QLayout* layout : window->findChildren<QLayout*>())
        layout->activate();
    std::map<std::pair<QObject*, Kind>, std::vector<std::pair<QWidget*, int>>> groups;
    for (QLabel* label : window->findChildren<QLabel*>())
        groups[{label->parent(), Kind::Label}].emplace_back(
            label, fittingPoints(label, label->text(), label->contentsRect().size()));
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const bool isSwitch = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
        const int room = isSwitch ? switchRoom(button) : button->width() - kButtonFrame;
        groups[{button->parent(), isSwitch ? Kind::Switch : Kind::Button}].emplace_back(
            button, fittingPoints(button, button->text(), QSize(room, 0)));
    }
    for (QGroupBox* box : window->findChildren<QGroupBox*>())
        groups[{box->parent(), Kind::Title}].emplace_back(
            box, fittingPoints(box, box->title(), QSize(box->width() - kGroupBoxFrame, 0)));
    for (auto& [key, members] : groups) {
        // Only captions of the group's common size are evened out; one set apart keeps its own.
        const int common = members.front().first->font().pointSize();
        int shared = 0;
        for (const auto& [widget, points] : members)
            if (points > 0 && widget->font().pointSize() == common)
                shared = shared == 0 ? points : std::min(shared, points);
        std::vector<int> sizes;
        for (const auto& [widget, points] : members)
            sizes.push_back(widget->font().pointSize() == common ? std::min(shared, points) : points);
        for (std::size_t i = 0; i < members.size(); ++i)
            setPoints(members[i].first, sizes[i]);
    }
}

} // namespace CaptionFit
