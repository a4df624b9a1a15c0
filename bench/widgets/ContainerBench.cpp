// Scrolling a 300-row list view (each paint visits only the rows in its region; a frame must stay
// well under 16 ms for 60 frames a second), and a tab dialog whose pages open their editors once.
#include "CTabDialog.h"
#include "IClientServices.h"
#include "KGuid.h"
#include "ListView.h"
#include "ListViewContent.h"
#include "ListViewICellFactory.h"
#include "ListViewTextCell.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

QApplication* app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return instance;
}

class SceneRows : public ListView::ICellFactory {
public:
    ListView::ICell* createCell(const Utility::MatrixPos& pos) const override {
        return new ListView::TextCell(QStringLiteral("Scene %1 / %2").arg(pos.row).arg(pos.column),
                                      Qt::AlignLeft | Qt::AlignVCenter, QFont(), ListView::TextCellPalette());
    }
};

// One scrolled frame: the view moves by a few rows and the content paints what came into view.
void BM_ListViewScrollFrame(benchmark::State& state) {
    app();
    ListView view;
    view.resize(420, 400);
    SceneRows factory;
    view.setup({300, 4}, QMargins(2, 2, 2, 2), QSize(100, 18), 2, 2, factory);
    view.setSelectedRows({10, 11, 12, 200});
    view.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = view.verticalScrollBar();
    QPixmap target(view.viewport()->size());
    int position = 0;
    long painted = 0;
    for (auto _ : state) {
        position = (position + 60) % (bar->maximum() + 1);
        bar->setValue(position);
        const QRect visible(0, position, view.viewport()->width(), view.viewport()->height());
        view.content()->render(&target, QPoint(), QRegion(visible));
        painted += view.content()->lastPaintedCells();
    }
    state.counters["cells_per_frame"] = benchmark::Counter(double(painted) / double(state.iterations()));
    state.counters["rows"] = 300;
}
BENCHMARK(BM_ListViewScrollFrame)->Unit(benchmark::kMillisecond);

class CountingServices : public IClientServices {
public:
    std::int32_t CS_openEditor(const QUuid&, int, QWidget** window, const QRect*, bool) override {
        ++opens;
        *window = new QWidget;
        return 0;
    }
    std::int32_t CS_reparent(QWidget* editor, QWidget* parent, const QPoint& pos, bool) override {
        editor->setParent(parent);
        editor->move(pos);
        return 0;
    }
    std::int32_t CS_closeEditor(QWidget*) override { return 0; }
    std::int32_t CS_reopenDefaultEditors(bool) override { return 0; }
    int opens = 0;
};

// Switching through six pages ten times: each page's editor is opened on its first showing only.
void BM_TabDialogPageSwitches(benchmark::State& state) {
    app();
    long opens = 0;
    for (auto _ : state) {
        CountingServices services;
        NSTabCommon::CTabDialog dialog(6, &services, nullptr, "Patch");
        for (unsigned char i = 0; i < 6; ++i)
            dialog.AddPage(K_GUID(0x20000000u + i, 0, 0, 0, 0, 0, 0, 0, 0, 0, i),
                           QStringLiteral("PAGE %1").arg(i));
        for (int round = 0; round < 10; ++round)
            for (int page = 0; page < 6; ++page)
                dialog.showPage(-page - 1);
        opens += services.opens;
    }
    state.counters["opens_per_dialog"] = benchmark::Counter(double(opens) / double(state.iterations()));
}
BENCHMARK(BM_TabDialogPageSwitches)->Unit(benchmark::kMillisecond);

} // namespace
