// The graphs' tests: the widget tests' memory (every write recorded) plus rendering to an image,
// so that curves are checked by reading pixels at computed places.
#pragma once

#include "WidgetTestSupport.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <map>
#include <utility>

namespace graphtest {

// Effect parameter n, counted from 1.
constexpr int P(int n) {
    return param::kEffect::kEffectParam1 + n - 1;
}

// Hands out chosen values for some parameters, such as kinds that the factory table holds in fewer bits
// than the console sends.
class OverrideMemAPI : public widgettest::RecordingMemAPI {
public:
    int MAPI_getIndParam(short element, short param, short channel, bool flag, int* code) override {
        auto it = overrides.find({element, param});
        if (it != overrides.end()) {
            if (code)
                *code = 0;
            return it->second;
        }
        return RecordingMemAPI::MAPI_getIndParam(element, param, channel, flag, code);
    }
    int32_t MAPI_postParamChangeMIDImsg(short element, short param, short channel, int value) override {
        posts.push_back({element, param, channel, value, 0, 1});
        return 0;
    }
    std::map<std::pair<int, int>, int> overrides;
    std::vector<widgettest::Write> posts; // values sent to the console without a store
};

class GraphTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        overriding = new OverrideMemAPI;
        api.reset(overriding);
    }
    OverrideMemAPI* overriding = nullptr;
    // Runs the posted notifications and repaints.
    static void settle() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    static QImage render(QWidget* widget) {
        QImage image(widget->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        widget->render(&image);
        return image;
    }
    // A move with the left button held, as during a drag.
    static void dragTo(QWidget* widget, const QPoint& position) {
        QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
    }
    static QColor at(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }
};

} // namespace graphtest
