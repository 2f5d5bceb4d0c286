// The stats calculator's odds as a player sees them: how soon a new choice shows numbers, how soon they
// settle, and how long a key press takes to be handled while the pool is busy.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "platform/ui/widgets.h"
#include "screens/tools/frm_calculator.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

namespace {
bool AllRowsShowNumbers(const frmCalculator& calc) {
    return std::all_of(calc.lblOddsValue.begin(), calc.lblOddsValue.end(),
                       [](const GameLabel* value) { return value->text().contains(QLatin1Char('%')); });
}

void BM_OddsForANewChoice(benchmark::State& state) {
    frmCalculator calc;
    calc.show();
    calc.showOdds(true);
    if (!QTest::qWaitFor([&] { return calc.oddsDone(); }, 10000)) {
        state.SkipWithError("the first odds never settled");
        return;
    }
    double firstMs = 0;
    double settleMs = 0;
    double worstKeyMs = 0;
    int rank = 0;
    for (auto _ : state) {
        // A key press on the rank list: the new choice starts while the old one may still run.
        rank = (rank + 1) % calc.Combo8->count();
        QElapsedTimer clock;
        clock.start();
        calc.Combo8->setCurrentIndex(rank);
        if (!QTest::qWaitFor([&] { return AllRowsShowNumbers(calc); }, 10000)) {
            state.SkipWithError("no odds shown");
            break;
        }
        const double first = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        // A key handled while the pool works: the trainer list moves on and back.
        QElapsedTimer key;
        key.start();
        QTest::keyClick(calc.Combo5, Qt::Key_Down);
        QTest::keyClick(calc.Combo5, Qt::Key_Up);
        worstKeyMs = std::max(worstKeyMs, static_cast<double>(key.nsecsElapsed()) / 2e6);
        if (!QTest::qWaitFor([&] { return calc.oddsDone(); }, 10000)) {
            state.SkipWithError("the odds never settled");
            break;
        }
        firstMs += first;
        settleMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["first_ms"] = firstMs / n;
    state.counters["settled_ms"] = settleMs / n;
    state.counters["worst_key_ms"] = worstKeyMs;
}
BENCHMARK(BM_OddsForANewChoice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(22);
} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksHeadless(argc, argv, true);
}
