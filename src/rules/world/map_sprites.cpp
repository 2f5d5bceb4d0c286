/*
 * Maps a trainer picture or wild chicken type, a facing and a step to Tiles-group sprite numbers,
 * and cuts a sprite out with its mask. Hero pairs add both frame offsets to the trainer's block
 * start. Chicken pairs add the sprite offset to the type's first picture but use the mask number
 * as it is, since masks are shared.
 */
#include "rules/world/map_sprites.h"

#include <algorithm>

#include "rules/world/map_tables.h"

int TrainerBlockStart(int trainerPic) {
    for (const TrainerBlock& block : kTrainerBlocks) {
        if (block.pic == trainerPic) {
            return block.start;
        }
    }
    // For example, trainer picture 6 starts at 44; a picture not in the table starts at 82.
    return kDefaultTrainerBlock;
}

std::optional<SpritePair> HeroSprite(int trainerPic, int facing, int step) {
    if (facing < 0 || facing > 3) {
        return std::nullopt;
    }
    const int start = TrainerBlockStart(trainerPic);
    // Any nonzero step picks the second frame: trainer 6 facing up, step 0 gives {45, 46}.
    const SpriteFrame f = kTrainerFrames[static_cast<std::size_t>(facing)][step != 0 ? 1 : 0];
    return SpritePair{start + f.sprite, start + f.mask};
}

std::optional<SpritePair> WildChickenSprite(int type, int facing, int step) {
    if (type < 1 || type > 6 || facing < 0 || facing > 3) {
        return std::nullopt;
    }
    // Type 1 has base 16, so first is 115; facing down, step 0 gives sprite 115 with mask 69.
    const int first = kChickenSpritesStart + kChickenSpriteBase[static_cast<std::size_t>(type - 1)];
    const SpriteFrame f = kChickenFrames[static_cast<std::size_t>(facing)][step != 0 ? 1 : 0];
    return SpritePair{first + f.sprite, f.mask};
}

int ChickenSpriteMask(int sprite) {
    // With the largest base 40 the last picture is 99 + 40 + 7 = 146.
    const int last =
        kChickenSpritesStart + *std::max_element(kChickenSpriteBase.begin(), kChickenSpriteBase.end()) + 7;
    if (sprite < kChickenSpritesStart || sprite > last) {
        return -1;
    }
    // The offset inside the type's block of eight is matched against every frame's sprite offset;
    // sprite 120 gives 5, hence mask 73.
    const int place = (sprite - kChickenSpritesStart) % 8;
    for (const auto& facing : kChickenFrames) {
        for (const SpriteFrame& frame : facing) {
            if (frame.sprite == place) {
                return frame.mask;
            }
        }
    }
    return -1;
}

QImage MaskedSpriteImage(const QImage& sprite, const QImage& mask) {
    QImage out = sprite.convertToFormat(QImage::Format_ARGB32);
    // A mask of another size leaves the sprite unmasked and fully opaque.
    if (mask.size() != sprite.size()) {
        return out;
    }
    const QImage m = mask.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* maskRow = reinterpret_cast<const QRgb*>(m.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Figure pixels are forced opaque; every other pixel becomes fully transparent black.
            row[x] = FigurePixel(row[x], maskRow[x]) ? (row[x] | 0xff000000u) : 0u;
        }
    }
    return out;
}
