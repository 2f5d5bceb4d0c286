// The world map's redraw: 300 tiles and two masked sprites into the 719 x 540 view, as after every hero
// step and every wild-chicken step. Target: at most 0.15 ms. BM_MapFrame adds putting the view on the
// screen at the run's whole scale (as the map's paint does onto a window of that scale); goal: the frame at
// scale 2 costs at most twice the frame at scale 1.
#include <benchmark/benchmark.h>

#include "bench_support.h"

#include "platform/pixel_scale.h"
#include "platform/random.h"
#include "rules/core/picture_library.h"
#include "rules/world/map_area.h"
#include "rules/world/map_file.h"
#include "rules/world/map_view.h"

#include <QPainter>

namespace {
// The forest (a mix of tiles) with the hero and a wild chicken out.
GameState ForestWithChicken() {
    GameState s;
    SystemRandom random;
    s.AreaId = 4;
    LoadArea(s, QString(), random);
    s.TrainerPic = 16;
    s.HeroFacing = 3;
    s.HeroX = 20;
    s.HeroY = 15;
    s.WildChickenType = 4;
    return s;
}

// The chicken walks round the hero so both sprites are drawn every time.
void StepChicken(GameState& s, int k) {
    s.WildChickenX = static_cast<byte_t>(18 + k % 5);
    s.WildChickenY = 14;
}

void BM_MapRedraw(benchmark::State& bench) {
    const PictureLibrary pictures;
    const MapRenderer renderer(pictures);
    GameState s = ForestWithChicken();
    QImage view = MapRenderer::blankView();
    int k = 0;
    for (auto _ : bench) {
        StepChicken(s, k++);
        renderer.drawView(s, true, view);
        benchmark::DoNotOptimize(view.constBits());
    }
}
BENCHMARK(BM_MapRedraw)->Unit(benchmark::kMicrosecond);

void BM_MapFrame(benchmark::State& bench) {
    const int scale = static_cast<int>(bench.range(0));
    const PictureLibrary pictures;
    const MapRenderer renderer(pictures);
    GameState s = ForestWithChicken();
    QImage view = MapRenderer::blankView();
    EnlargedCopy shown;
    // The window's backing store at this scale: device pixels, with the scale as its pixel ratio.
    QImage screen(view.size() * scale, QImage::Format_ARGB32_Premultiplied);
    screen.setDevicePixelRatio(scale);
    int k = 0;
    for (auto _ : bench) {
        StepChicken(s, k++);
        renderer.drawView(s, true, view);
        // As the map does: unscaled the view is painted whole; scaled, what changed is enlarged and painted.
        QPainter painter(&screen);
        if (scale > 1) {
            painter.setClipRegion(shown.update(view, scale));
            painter.drawImage(0, 0, shown.image());
        } else {
            painter.drawImage(0, 0, view);
        }
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_MapFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    return RunBenchmarksHeadless(argc, argv, true);
}
