#pragma once

#include <array>

#include "platform/sim_clock.h"
#include "rules/world/map_tables.h"

class Random;

// The 15 clouds drifting over the map picture, and whether their 400 ms timer runs.
struct Cloud {
    CloudPicture picture;
    int left, top;
    bool visible = false;
};
struct Weather {
    static constexpr int kTickMs = 400;
    static constexpr int kStepShift = 5;
    std::array<Cloud, 15> clouds;
    TickTimer timer{false, kTickMs}; // Timer1
    // Every cloud at its start place, hidden.
    Weather();
};

// Shows every cloud and starts the timer, except in the caves, the volcano and indoors.
void ShowWeather(Weather& weather, int area);
void HideWeather(Weather& weather);
// Shows or hides the clouds as the weather setting says.
void ApplyWeatherSetting(Weather& weather, bool drawWeather, int area);
// One timer tick: each cloud, one time in four, shows and drifts a pixel west, coming back elsewhere
// when it leaves the picture. Indoors and underground every cloud hides instead.
void CloudTick(Weather& weather, int area, Random& random);
// After a hero step (facing 0 left, 1 up, 2 right, 3 down) every cloud moves 5 px the other way.
void ShiftClouds(Weather& weather, int stepFacing);
