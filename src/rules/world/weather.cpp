/*
 * Keeps the clouds drawn over the map picture: ShowWeather, HideWeather and ApplyWeatherSetting
 * switch their visibility and the shared timer, CloudTick drifts them on each timer tick, and
 * ShiftClouds moves them against each hero step. The functions that take the area pass it to
 * noSky, which keeps clouds hidden in the caves, the volcano and the building floors.
 */
#include "rules/world/weather.h"

#include "platform/random.h"

namespace {
// No sky over the caves, the volcano and the building floors.
bool noSky(int area) {
    // Relies on those areas' ids forming one range from Area::Caves to Area::UpperFloor.
    return area >= Area::Caves && area <= Area::UpperFloor;
}
} // namespace

Weather::Weather() {
    for (std::size_t k = 0; k < clouds.size(); ++k) {
        clouds[k] = {kCloudStarts[k].picture, kCloudStarts[k].left, kCloudStarts[k].top, false};
    }
}

void ShowWeather(Weather& weather, int area) {
    // Under no sky the clouds stay hidden, but their timer runs, so they are out again once the hero is:
    // a game loaded indoors still has weather in town.
    weather.timer.running = true;
    if (noSky(area)) {
        return;
    }
    for (std::size_t k = 0; k < weather.clouds.size(); ++k) {
        // Only the picture is reset; clouds keep the places they had drifted to.
        weather.clouds[k].picture = kCloudStarts[k].picture;
        weather.clouds[k].visible = true;
    }
    weather.timer.running = true;
}

void HideWeather(Weather& weather) {
    for (Cloud& cloud : weather.clouds) {
        cloud.visible = false;
    }
    weather.timer.running = false;
}

void ApplyWeatherSetting(Weather& weather, bool drawWeather, int area) {
    if (drawWeather) {
        ShowWeather(weather, area);
    } else {
        HideWeather(weather);
    }
}

void CloudTick(Weather& weather, int area, Random& random) {
    if (noSky(area)) {
        for (Cloud& cloud : weather.clouds) {
            cloud.visible = false;
        }
        return;
    }
    for (Cloud& cloud : weather.clouds) {
        // A cloud skips the tick unless the draw is 2, which leaves it as it was, shown or hidden.
        if (random.Range(1, 4) != 2) {
            continue;
        }
        cloud.visible = true;
        cloud.left -= 1;
        // The checks run in order, so a new place set by one can be replaced by a later one.
        if (cloud.left <= 0) {
            cloud.left = random.Range(100, 799);
            cloud.top = random.Range(10, 559);
        }
        if (cloud.left >= 700) {
            cloud.left = random.Range(100, 799);
            cloud.top = random.Range(400, 949);
        }
        if (cloud.top <= 0) {
            cloud.left = random.Range(100, 799);
            cloud.top = random.Range(10, 559);
        }
        if (cloud.top >= 600) {
            cloud.left = random.Range(100, 799);
            cloud.top = random.Range(10, 59);
        }
    }
}

void ShiftClouds(Weather& weather, int stepFacing) {
    int dx = 0;
    int dy = 0;
    switch (stepFacing) {
    // Facing 0 is a step left, so clouds move +5 px, to the right; an unknown facing moves
    // nothing.
    case 0:
        dx = Weather::kStepShift;
        break;
    case 1:
        dy = Weather::kStepShift;
        break;
    case 2:
        dx = -Weather::kStepShift;
        break;
    case 3:
        dy = -Weather::kStepShift;
        break;
    default:
        return;
    }
    for (Cloud& cloud : weather.clouds) {
        cloud.left += dx;
        cloud.top += dy;
    }
}
