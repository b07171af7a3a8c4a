// The reading page's cost: the next record (下一条) of the largest supplied
// book with 阅读版式 on, the page made and shown, beside setting the same
// page's HTML into a bare text browser (target: within 1.5x).
#include <QTextBrowser>
#include <algorithm>
#include <string>

#include "bench_data.h"
#include "browse/browse.h"
#include "browse/reading_page.h"
#include "forms/names.h"
#include "store/record_store.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"

namespace soravel {
namespace {

void BM_PageToNextEntry(benchmark::State& state) {
    bench::useProgramIn(bench::contentDirectory());
    std::string error;
    driver::click(ui::kMainWindow, ui::kGeneralBookButton, error);
    if (!readingLayout()) driver::clickMenu(ui::kMainWindow, ui::kViewMenu, ui::kReadingLayoutItem, error);
    driver::userSelect(ui::kMainWindow, ui::kCategoryTree, 1, error);
    driver::settle();
    QTextBrowser bare;
    bare.resize(576, 416);
    bare.show();
    double best = 1e300, bestFloor = 1e300;
    for (auto _ : state) {
        best = std::min(best, bench::bestMilliseconds(1, [] {
                            ScopedStoreContext mainWindow(ui::kMainWindow);
                            showNextRecord();
                            driver::settle();
                        }));
        const QString html = QString::fromStdString(readingPageHtml());
        bestFloor = std::min(bestFloor, bench::bestMilliseconds(1, [&] {
                                 bare.setHtml(html);
                                 driver::settle();
                             }));
    }
    ScopedStoreContext mainWindow(ui::kMainWindow);
    state.counters["record"] = recordNumber();
    state.counters["best_ms"] = best;
    state.counters["floor_ms"] = bestFloor;
    state.counters["vs_floor"] = best / bestFloor;
}
BENCHMARK(BM_PageToNextEntry)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();

}  // namespace
}  // namespace soravel
