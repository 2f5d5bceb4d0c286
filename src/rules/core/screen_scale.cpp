/*
 * Picks the whole factor every screen is drawn at: 1 when the display will switch to 800 x 600,
 * else a valid player setting, else the largest whole fit of the desktop.
 */
#include "rules/core/screen_scale.h"

#include "rules/core/extra_settings.h"

int ScreenScale(bool keepsDisplay, const ExtraSettings& settings,
                const std::optional<DesktopProbe>& desktop) {
    if (!keepsDisplay && desktop && desktop->offersMode) {
        return 1;
    }
    // A scale outside 1..kMaxScale is ignored and falls through to the desktop fit.
    if (settings.scale >= 1 && settings.scale <= kMaxScale) {
        return settings.scale;
    }
    if (!desktop) {
        return 1;
    }
    return WholeScaleFactor(kGameScreenSize,
                            settings.fullscreen ? desktop->screen : desktop->workArea.size());
}
