// The world map's redraw: 300 tiles and two masked sprites into the 719 x 540 view, as after every hero
// step and every wild-chicken step. Target: at most 0.15 ms.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "platform/random.h"
#include "rules/core/picture_library.h"
#include "rules/world/map_area.h"
#include "rules/world/map_file.h"
#include "rules/world/map_view.h"

namespace {
void BM_MapRedraw(benchmark::State& bench) {
    const PictureLibrary pictures;
    const MapRenderer renderer(pictures);
    GameState s;
    SystemRandom random;
    s.AreaId = 4; // the forest: a mix of tiles
    LoadArea(s, QString(), random);
    s.TrainerPic = 16;
    s.HeroFacing = 3;
    s.HeroX = 20;
    s.HeroY = 15;
    s.WildChickenType = 4;
    QImage view = MapRenderer::blankView();
    int k = 0;
    for (auto _ : bench) {
        // The chicken walks round the hero so both sprites are drawn every time.
        s.WildChickenX = static_cast<byte_t>(18 + k % 5);
        s.WildChickenY = 14;
        ++k;
        renderer.drawView(s, true, view);
        benchmark::DoNotOptimize(view.constBits());
    }
}
BENCHMARK(BM_MapRedraw)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksHeadless(argc, argv, true);
}
