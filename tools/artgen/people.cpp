/*
 * Holds the table of characters and their faces, and draws each one at four levels of detail:
 * walking map sprites, small fight figures, doubled standing pictures and 72 × 72 portraits. Head
 * and Body carry the geometry for one canvas, and every feature is sized from the head's radii or
 * the body's landmarks, so one drawing routine serves all sizes, with detail deciding which
 * features appear. drawPerson and portrait stack layers back to front, each built as a Shape mask
 * and painted with a colour Ramp and a Bevel, then outline the finished figure. People and faces
 * are found by picture index with linear searches.
 */
#include "people.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Skin.
constexpr Ramp kFair{Rope, Tan, Peach, Peach};
// Each ramp gives four colours in the order darker() shifts them: edge, shadow, base and light.
constexpr Ramp kTanned{Cedar, Rope, Tan, Peach};
constexpr Ramp kBrown{Plum, Cedar, Rope, Tan};
constexpr Ramp kDeep{Ink, Plum, Cedar, Rope};
// Hair.
constexpr Ramp kBlackHair{Ink, Ink, Plum, Navy};
constexpr Ramp kBrownHair{Ink, Plum, Cedar, Rope};
constexpr Ramp kBlond{Ochre, Ochre, Tan, Yellow};
constexpr Ramp kGolden{Ochre, Tan, Yellow, White};
constexpr Ramp kRedHair{Plum, Red, Orange, Tan};
constexpr Ramp kSilver{Navy, Grey, Steel, White};
constexpr Ramp kLavender{Plum, Purple, Steel, Ice};
constexpr Ramp kGreyHair{Ash, Dim, Grey, Steel};
constexpr Ramp kPurpleHair{Plum, Purple, Pink, Ice};
// Cloth.
constexpr Ramp kRed{Ink, Plum, Red, Rose};
constexpr Ramp kRose{Plum, Red, Rose, Pink};
constexpr Ramp kPink{Purple, Rose, Pink, Ice};
constexpr Ramp kBlue{Ink, Navy, Royal, Sky};
constexpr Ramp kNavy{Ink, Ink, Navy, Blue};
constexpr Ramp kDenim{Ink, Navy, Blue, Sky};
constexpr Ramp kGreen{Slate, Moss, Green, Lime};
constexpr Ramp kForest{Ink, Slate, Moss, Green};
constexpr Ramp kOlive{Ink, Olive, Moss, Khaki};
constexpr Ramp kPurple{Ink, Plum, Purple, Pink};
constexpr Ramp kYellow{Ochre, Tan, Yellow, White};
constexpr Ramp kOrange{Cedar, Rope, Orange, Tan};
constexpr Ramp kWhite{Grey, Steel, Ice, White};
constexpr Ramp kGrey{Ink, Ash, Grey, Steel};
constexpr Ramp kBlack{Ink, Ink, Slate, Ash};
constexpr Ramp kLeather{Ink, Plum, Cedar, Rope};
constexpr Ramp kKhaki{Cedar, Ochre, Tan, Peach};
constexpr Ramp kTeal{Ink, Slate, Teal, Cyan};
constexpr Ramp kGold{Cedar, Ochre, Yellow, White};
constexpr Ramp kShoes{Ink, Ink, Plum, Cedar};
constexpr Ramp kBoots{Ink, Ink, Slate, Ash};
// Used as the hat colour of people with Hat::None; drawHat returns before painting for them, so it
// never shows.
constexpr Ramp kNone{Ink, Ink, Ink, Ink};

// clang-format off
const std::vector<Person> kPeople = {
//   pic name        role                              female young  old    stout  skin     hair            hair colour  hat           hat colour beard           specs          wear          top      under    legs     shoes   eyes    cape   sword  backdrop
    {0,  "Tony",     "slaughterhouse man / Joey",      false, false, false, true,  kTanned, Hair::Bald,     kBrownHair,  Hat::None,    kNone,     Beard::Full,    Specs::None,   Wear::Apron,   kRed,    kWhite,  kLeather, kShoes, Plum,   false, false, kRed},
    {1,  "Ralph",    "opponent",                       false, false, false, false, kFair,   Hair::Curly,    kBrownHair,  Hat::None,    kNone,     Beard::None,    Specs::Round,  Wear::Shirt,   kGreen,  kWhite,  kKhaki,  kShoes, Plum,   false, false, kForest},
    {2,  "Tayo",     "opponent",                       false, false, false, false, kDeep,   Hair::Buzz,     kBlackHair,  Hat::Headband, kYellow,  Beard::None,    Specs::None,   Wear::Shirt,   kOrange, kWhite,  kDenim,  kShoes, Plum,   false, false, kOrange},
    {3,  "Custom",   "custom trainer (default look)",  false, true,  false, false, kFair,   Hair::Short,    kBrownHair,  Hat::Cap,     kOrange,   Beard::None,    Specs::None,   Wear::Jacket,  kBlue,   kWhite,  kNavy,   kShoes, Plum,   false, false, kDenim},
    {4,  "Chris",    "opponent",                       false, true,  false, false, kFair,   Hair::Mohawk,   kGolden,     Hat::None,    kNone,     Beard::None,    Specs::None,   Wear::Jacket,  kBlack,  kRed,    kGrey,   kBoots, Royal,  false, false, kPurple},
    {6,  "Nina",     "trainer: orphan with a sword",   true,  true,  false, false, kFair,   Hair::Bob,      kSilver,     Hat::None,    kNone,     Beard::None,    Specs::None,   Wear::Jacket,  kNavy,   kRed,    kNavy,   kBoots, Purple, true,  true,  kNavy},
    {7,  "Sandra",   "opponent",                       true,  false, false, false, kTanned, Hair::Long,     kBlackHair,  Hat::None,    kNone,     Beard::None,    Specs::None,   Wear::Dress,   kRed,    kGold,   kRed,    kShoes, Plum,   false, false, kRose},
    {8,  "Kan",      "trainer: fast attacker",         false, true,  false, false, kFair,   Hair::Spiky,    kRedHair,    Hat::Headband, kWhite,   Beard::None,    Specs::None,   Wear::Jacket,  kBlue,   kWhite,  kNavy,   kShoes, Plum,   false, false, kBlue},
    {11, "Paula",    "trainer: Rose heiress",          true,  true,  false, false, kFair,   Hair::Long,     kBlond,      Hat::Bow,     kRose,     Beard::None,    Specs::None,   Wear::Dress,   kRose,   kWhite,  kRose,   kShoes, Royal,  false, false, kPink},
    {12, "Clarissa", "snack-shop keeper",              true,  false, false, false, kTanned, Hair::Bun,      kBrownHair,  Hat::None,    kNone,     Beard::None,    Specs::None,   Wear::Apron,   kYellow, kWhite,  kGreen,  kShoes, Teal,   false, false, kYellow},
    {14, "Sai",      "opponent",                       false, false, false, false, kTanned, Hair::Ponytail, kBlackHair,  Hat::None,    kNone,     Beard::None,    Specs::None,   Wear::Robe,    kPurple, kWhite,  kPurple, kShoes, Plum,   false, false, kTeal},
    {15, "Marlee",   "trainer: Kan's sister",          true,  true,  false, false, kFair,   Hair::Pigtails, kRedHair,    Hat::None,    kNone,     Beard::None,    Specs::None,   Wear::Dress,   kPink,   kWhite,  kRed,    kShoes, Plum,   false, false, kRose},
    {16, "Frank",    "trainer: the ranger",            false, false, false, false, kTanned, Hair::Short,    kBrownHair,  Hat::Ranger,  kKhaki,    Beard::Stubble, Specs::None,   Wear::Vest,    kForest, kKhaki,  kLeather, kBoots, Teal,  false, false, kGreen},
    {17, "Myst",     "the reigning champion",          true,  false, false, false, kFair,   Hair::Long,     kLavender,   Hat::Tiara,   kGold,     Beard::None,    Specs::None,   Wear::Robe,    kPurple, kGold,   kPurple, kShoes, Red,    true,  false, kPurple},
    {18, "Ron",      "townsman (old)",                 false, false, true,  false, kFair,   Hair::Bald,     kGreyHair,   Hat::None,    kNone,     Beard::Mustache, Specs::Round, Wear::Jacket,  kLeather, kWhite, kGrey,   kShoes, Royal,  false, false, kKhaki},
    {20, "Ken",      "townsman / Ren",                 false, false, false, false, kTanned, Hair::Spiky,    kBlackHair,  Hat::Bandana, kRed,      Beard::Goatee,  Specs::None,   Wear::Shirt,   kGrey,   kWhite,  kDenim,  kBoots, Plum,   false, false, kRed},
    {21, "Sonia",    "opponent",                       true,  false, false, false, kBrown,  Hair::Curly,    kPurpleHair, Hat::None,    kNone,     Beard::None,    Specs::None,   Wear::Dress,   kTeal,   kWhite,  kTeal,   kShoes, Teal,   false, false, kTeal},
    {23, "Ray",      "townsman",                       false, true,  false, false, kFair,   Hair::Spiky,    kRedHair,    Hat::Cap,     kBlue,     Beard::None,    Specs::None,   Wear::Shirt,   kWhite,  kWhite,  kOlive,  kShoes, Royal,  false, false, kDenim},
    {24, "Jo",       "trainer: the general",           false, false, false, false, kFair,   Hair::Buzz,     kBlond,      Hat::Officer, kOlive,    Beard::None,    Specs::None,   Wear::Uniform, kOlive,  kGold,   kOlive,  kBoots, Royal,  false, false, kKhaki},
    {25, "Ken",      "opponent",                       false, false, false, true,  kTanned, Hair::Short,    kBrownHair,  Hat::None,    kNone,     Beard::Full,    Specs::None,   Wear::Shirt,   kRed,    kRed,    kDenim,  kBoots, Plum,   false, false, kLeather},
    {26, "Grace",    "opponent",                       true,  false, false, false, kFair,   Hair::Long,     kBrownHair,  Hat::None,    kNone,     Beard::None,    Specs::Round,  Wear::Dress,   kWhite,  kNavy,   kNavy,   kShoes, Teal,   false, false, kBlue},
    {27, "Tommy",    "townsman (boy)",                 false, true,  false, false, kFair,   Hair::Short,    kBlond,      Hat::Cap,     kRed,      Beard::None,    Specs::None,   Wear::Shirt,   kYellow, kWhite,  kDenim,  kShoes, Royal,  false, false, kGreen},
    {29, "David",    "opponent",                       false, false, false, false, kDeep,   Hair::Short,    kBlackHair,  Hat::None,    kNone,     Beard::Mustache, Specs::None,  Wear::Jacket,  kNavy,   kWhite,  kNavy,   kShoes, Plum,   false, false, kGrey},
    {30, "Linda",    "townswoman",                     true,  false, false, false, kTanned, Hair::Ponytail, kGolden,     Hat::None,    kNone,     Beard::None,    Specs::None,   Wear::Shirt,   kPurple, kWhite,  kDenim,  kShoes, Royal,  false, false, kPurple},
    {31, "Justin",   "townsman",                       false, true,  false, false, kBrown,  Hair::Short,    kBlackHair,  Hat::Beanie,  kRed,      Beard::None,    Specs::None,   Wear::Hoodie,  kGreen,  kGreen,  kGrey,   kShoes, Plum,   false, false, kGreen},
    {32, "Craig",    "innkeeper",                      false, false, true,  true,  kFair,   Hair::Bald,     kBrownHair,  Hat::None,    kNone,     Beard::Mustache, Specs::None,  Wear::Vest,    kLeather, kWhite, kLeather, kShoes, Royal, false, false, kOrange},
    {33, "Yori",     "opponent",                       true,  false, false, false, kFair,   Hair::Bob,      kBlackHair,  Hat::Headband, kRed,     Beard::None,    Specs::None,   Wear::Robe,    kWhite,  kRed,    kRed,    kShoes, Plum,   false, false, kRed},
    {35, "Ryu",      "trainer: fame seeker",           false, true,  false, false, kFair,   Hair::Slick,    kBlackHair,  Hat::None,    kNone,     Beard::None,    Specs::Shades, Wear::Jacket,  kPurple, kBlack,  kBlack,  kShoes, Plum,   false, false, kGold},
};
// clang-format on

// What makes a face its own in the portrait: the head's proportions, the
// eyes, the brows, the mouth and the marks of age.
enum class Brow : uint8_t { Flat, Stern, Arched, Thick, Worried };
// The brow and mouth kinds are read only by the portrait branch of drawFace.
enum class Mouth : uint8_t { Smile, Flat, Grin, Smirk, Open, Frown };
// Portrait-only tweaks, one row per picture index; faceOf falls back to row 3 for a picture
// without a row.
struct Face {
    int pic;
    // Multipliers on the portrait head radii (16 × wide, 17.5 × tall); wide also sets mouth width,
    // tall sets nose length and head height.
    double wide, tall; // head size against the average
    // Eye box in pixels at portrait size; eyeH 2 also draws heavy lids and eyeH 4 or more lifts
    // the brows one pixel.
    int eyeW, eyeH;
    Brow brow;
    Mouth mouth;
    bool freckles;
    bool lines; // wrinkles of age or weather
};

// clang-format off
const Face kFaces[] = {
//   pic wide  tall  eyeW eyeH brow            mouth         freckles lines
    {0,  1.14, 0.96, 4,   2,   Brow::Thick,    Mouth::Flat,  false,   true},
    {1,  1.00, 1.02, 5,   3,   Brow::Arched,   Mouth::Grin,  false,   false},
    {2,  1.02, 1.06, 5,   3,   Brow::Flat,     Mouth::Grin,  false,   false},
    {3,  1.00, 1.00, 5,   4,   Brow::Flat,     Mouth::Smile, false,   false},
    {4,  0.92, 1.06, 4,   2,   Brow::Stern,    Mouth::Smirk, false,   false},
    {6,  0.90, 1.02, 5,   3,   Brow::Stern,    Mouth::Flat,  false,   false},
    {7,  0.95, 1.06, 5,   3,   Brow::Arched,   Mouth::Smirk, false,   false},
    {8,  1.02, 0.98, 4,   3,   Brow::Stern,    Mouth::Grin,  false,   false},
    {11, 0.92, 1.00, 6,   4,   Brow::Arched,   Mouth::Smirk, false,   false},
    {12, 1.06, 0.95, 5,   3,   Brow::Arched,   Mouth::Grin,  false,   false},
    {14, 0.95, 1.08, 4,   2,   Brow::Flat,     Mouth::Flat,  false,   false},
    {15, 0.88, 0.90, 6,   4,   Brow::Worried,  Mouth::Open,  true,    false},
    {16, 1.06, 1.06, 4,   2,   Brow::Thick,    Mouth::Smirk, false,   true},
    {17, 0.88, 1.08, 5,   3,   Brow::Arched,   Mouth::Flat,  false,   false},
    {18, 1.00, 1.10, 4,   2,   Brow::Thick,    Mouth::Smile, false,   true},
    {20, 1.05, 1.00, 5,   3,   Brow::Stern,    Mouth::Grin,  false,   false},
    {21, 1.00, 0.98, 6,   3,   Brow::Arched,   Mouth::Smile, false,   false},
    {23, 0.95, 0.95, 5,   4,   Brow::Arched,   Mouth::Open,  true,    false},
    {24, 1.10, 1.05, 4,   2,   Brow::Stern,    Mouth::Frown, false,   true},
    {25, 1.16, 1.00, 4,   3,   Brow::Thick,    Mouth::Grin,  false,   false},
    {26, 0.92, 1.05, 5,   3,   Brow::Worried,  Mouth::Smile, false,   false},
    {27, 0.94, 0.90, 6,   4,   Brow::Arched,   Mouth::Open,  true,    false},
    {29, 1.00, 1.08, 4,   3,   Brow::Flat,     Mouth::Flat,  false,   false},
    {30, 0.95, 1.00, 5,   3,   Brow::Arched,   Mouth::Grin,  false,   false},
    {31, 0.95, 0.98, 5,   3,   Brow::Worried,  Mouth::Smirk, false,   false},
    {32, 1.16, 1.00, 4,   2,   Brow::Thick,    Mouth::Grin,  false,   true},
    {33, 0.90, 1.02, 5,   2,   Brow::Stern,    Mouth::Flat,  false,   false},
    {35, 0.95, 1.05, 5,   3,   Brow::Stern,    Mouth::Smirk, false,   false},
};
// clang-format on

const Face& faceOf(const Person& p) {
    // Linear search by pic; every pic in the people table has a row here, so the fallback below is
    // reached only for other indices.
    for (const Face& f : kFaces)
        if (f.pic == p.pic)
            return f;
    // Row 3, the custom trainer's face with average proportions and no marks.
    return kFaces[3];
}

enum class View { Front, Back, Side }; // Side is a profile facing left.

// Where the head sits and how big it is; everything on it scales with it.
struct Head {
    // w, h: canvas size. cx, cy, rx, ry: centre and radii of the head ellipse in canvas pixels.
    int w, h;
    double cx, cy, rx, ry;
    View view;
    int detail;        // 0 map sprite, 1 small figure, 2 standing picture, 3 portrait
    // Negative turns the face toward the viewer's left; faceShift, hairShift and the hat's brim
    // direction all scale by it.
    double turn = 0.0; // a front view turned toward the viewer's left when negative
};

// Portraits get bevel {2, 3} with the third flag on; standing pictures get {1, 1}, or {1, 2} for
// shapes whose callers pass big (head skin, torso, skirt, cape); every other detail gets {1, 1}.
Bevel bevelFor(int detail, bool big = false) {
    switch (detail) {
    case 3:
        return {2, 3, true};
    case 2:
        return {1, big ? 2 : 1, false};
    default:
        return {1, 1, false};
    }
}

Shape shapeOf(const Head& h) {
    return Shape(h.w, h.h);
}

// A profile moves the face 0.3 radii to the left; a front view moves it by turn × rx, e.g. the
// small figure's −0.18 × 4.9 ≈ −0.9 pixel.
double faceShift(const Head& h) {
    return h.view == View::Side ? -0.3 * h.rx : h.turn * h.rx;
}
// The hair sits toward the back of a turned head.
double hairShift(const Head& h) {
    // Moves the opposite way to the face and less: the small figure's hair moves 0.18 × 0.35 × 4.9
    // ≈ +0.3 pixel to the right.
    return h.view == View::Side ? 0.12 * h.rx : -h.turn * 0.35 * h.rx;
}

// The visible face: the head minus this is where hair may sit.
Shape faceWindow(const Head& h, const Person& p) {
    Shape f = shapeOf(h);
    double top = 0.30; // hairline, lower = more fringe
    switch (p.hair) {
    case Hair::Bob:
    case Hair::Pigtails:
        top = 0.40;
        break;
    case Hair::Slick:
    case Hair::Buzz:
    case Hair::Bald:
        top = 0.12;
        break;
    case Hair::Mohawk:
        top = -0.2;
        break;
    default:
        break;
    }
    // Profiles use a slightly narrower window (0.82 against 0.86 radii) so hair still covers the
    // back of the skull.
    f.ellipse(h.cx + faceShift(h), h.cy + (top + 0.55) * h.ry, h.rx * (h.view == View::Side ? 0.82 : 0.86),
              h.ry);
    return f;
}

// The skin silhouette; a profile adds a nose bump at the front (left) edge, with radii of at least
// 1 pixel so it shows on map sprites.
Shape headShape(const Head& h) {
    Shape s = shapeOf(h);
    s.ellipse(h.cx, h.cy, h.rx, h.ry);
    if (h.view == View::Side) // nose
        s.ellipse(h.cx - h.rx * 0.93, h.cy + h.ry * 0.22, std::max(1.0, h.rx * 0.16),
                  std::max(1.0, h.ry * 0.14));
    return s;
}

// Hair that hangs behind the head and body, painted before the head so the skin covers it; styles
// without a case here paint an empty mask, which draws nothing.
void drawHairBack(QImage& img, const Head& h, const Person& p) {
    Shape s = shapeOf(h);
    const double rx = h.rx, ry = h.ry, cx = h.cx + hairShift(h), cy = h.cy;
    const bool side = h.view == View::Side;
    switch (p.hair) {
    case Hair::Long: {
        // Portrait hair falls 2.3 head radii below the centre, 1.9 elsewhere.
        const double len = h.detail == 3 ? 2.3 : 1.9;
        if (side)
            s.poly({{cx - rx * 0.2, cy - ry * 0.6},
                    {cx + rx * 1.05, cy - ry * 0.2},
                    {cx + rx * 1.2, cy + ry * len},
                    {cx - rx * 0.1, cy + ry * len},
                    {cx - rx * 0.05, cy + ry * 0.6}});
        else
            s.poly({{cx - rx * 1.1, cy - ry * 0.1},
                    {cx + rx * 1.1, cy - ry * 0.1},
                    {cx + rx * 1.12, cy + ry * len},
                    {cx, cy + ry * (len + 0.15)},
                    {cx - rx * 1.12, cy + ry * len}});
        // Fills the hair mass behind the top of the head so no gap shows between the long hair and
        // the skull.
        s.ellipse(cx, cy, rx * 1.1, ry * 1.02);
        break;
    }
    case Hair::Ponytail:
        if (side)
            s.ellipse(cx + rx * 1.05, cy + ry * 0.45, rx * 0.38, ry * 0.75);
        else if (h.view == View::Back)
            s.ellipse(cx, cy + ry * 0.9, rx * 0.35, ry * 0.7);
        else
            s.ellipse(cx + rx * 0.98, cy + ry * 0.55, rx * 0.3, ry * 0.6);
        break;
    case Hair::Pigtails:
        if (side)
            s.ellipse(cx + rx * 0.65, cy + ry * 0.75, rx * 0.42, ry * 0.7);
        else
            s.ellipse(cx - rx * 1.1, cy + ry * 0.7, rx * 0.36, ry * 0.68)
                .ellipse(cx + rx * 1.1, cy + ry * 0.7, rx * 0.36, ry * 0.68);
        break;
    case Hair::Bun:
        if (side)
            s.ellipse(cx + rx * 0.75, cy - ry * 0.75, rx * 0.45, ry * 0.42);
        else
            s.ellipse(cx, cy - ry * 1.0, rx * 0.45, ry * 0.4);
        break;
    case Hair::Bob:
        if (side)
            s.poly({{cx - rx * 0.1, cy - ry * 0.7},
                    {cx + rx * 1.1, cy - ry * 0.1},
                    {cx + rx * 1.08, cy + ry * 0.85},
                    {cx - rx * 0.15, cy + ry * 0.85}});
        else
            s.ellipse(cx, cy + ry * 0.1, rx * 1.14, ry * 0.85)
                .rect(int(cx - rx * 1.14 + 0.5), int(cy), int(rx * 2.28), int(ry * 0.8));
        break;
    case Hair::Curly:
        // Eight puffs spaced 0.17π apart from 0.9π to about 2.09π, which with y growing downward
        // runs over the top of the head from left to slightly past the right side.
        for (int k = 0; k < 8; ++k) {
            const double a = M_PI * (0.9 + k * 0.17);
            s.ellipse(cx + std::cos(a) * rx * 1.0, cy + std::sin(a) * ry * 0.9, rx * 0.38, ry * 0.38);
        }
        s.ellipse(cx - rx * 0.95, cy + ry * 0.3, rx * 0.35, ry * 0.4);
        s.ellipse(cx + rx * 0.95, cy + ry * 0.3, rx * 0.35, ry * 0.4);
        break;
    default:
        break;
    }
    paint(img, s, p.hairColour, bevelFor(h.detail));
}

// Strands of long hair that fall in front of the shoulders.
void drawHairLocks(QImage& img, const Head& h, const Person& p) {
    // Only long hair has locks, and they are hidden from behind; callers paint them after the head
    // so they lie over the shoulders.
    if (p.hair != Hair::Long || h.view == View::Back)
        return;
    const double rx = h.rx, ry = h.ry, cx = h.cx + faceShift(h) * 0.5, cy = h.cy;
    Shape s = shapeOf(h);
    const double len = h.detail == 3 ? 2.05 : 1.6;
    // In a profile only the lock on the left, the side the face looks to, is drawn.
    for (int side : {-1, 1}) {
        if (h.view == View::Side && side > 0)
            continue;
        const double x = cx + side * rx * 0.9;
        s.poly({{x - rx * 0.2, cy},
                {x + rx * 0.2, cy},
                {x + side * rx * 0.2 + rx * 0.1, cy + ry * len},
                {x + side * rx * 0.2 - rx * 0.2, cy + ry * (len - 0.15)}});
    }
    paint(img, s, p.hairColour, bevelFor(h.detail));
}

// Hair over the skull, painted after the face so the fringe covers the brows; a back view covers
// the whole head instead of cutting out a face.
void drawHairFront(QImage& img, const Head& h, const Person& p) {
    const double rx = h.rx, ry = h.ry, cx = h.cx, cy = h.cy;
    const Shape face = faceWindow(h, p);
    Shape s = shapeOf(h);
    const double shift = hairShift(h);
    if (h.view == View::Back) {
        // From behind, bald leaves a band of hair round the lower skull: a wide ellipse with the
        // crown ellipse erased from it.
        if (p.hair == Hair::Bald)
            s.ellipse(cx, cy + ry * 0.2, rx * 1.05, ry * 0.7)
                .ellipse(cx, cy - ry * 0.4, rx * 0.9, ry * 0.7, false);
        else if (p.hair != Hair::Mohawk)
            s.ellipse(cx, cy - ry * 0.05, rx * 1.08, ry * 1.05);
        else
            s.rect(int(cx - rx * 0.25), int(cy - ry * 1.3), int(rx * 0.5 + 1), int(ry * 1.9));
    } else {
        switch (p.hair) {
        case Hair::Bald:
            // Bald from the front: the hair cap minus the face, then minus everything above cy −
            // 0.15 ry, which leaves only the hair at the sides.
            s.ellipse(cx + shift, cy - ry * 0.05, rx * 1.08, ry * 1.02).cut(face);
            s.cut(Shape(h.w, h.h).rect(0, 0, h.w, int(cy - ry * 0.15)));
            break;
        case Hair::Mohawk:
            s.poly({{cx - rx * 0.28 + shift, cy - ry * 0.4},
                    {cx - rx * 0.35 + shift, cy - ry * 1.45},
                    {cx + shift, cy - ry * 1.2},
                    {cx + rx * 0.35 + shift, cy - ry * 1.5},
                    {cx + rx * 0.3 + shift, cy - ry * 0.4}});
            break;
        case Hair::Buzz:
            s.ellipse(cx + shift, cy - ry * 0.08, rx * 1.03, ry * 0.98).cut(face);
            break;
        default:
            s.ellipse(cx + shift, cy - ry * 0.12, rx * 1.1, ry * 1.0).cut(face);
            break;
        }
        // Five spikes fanned from 1.1π to 1.9π over the top; each is a triangle from a base 0.75
        // radii out, 0.64 radii wide across the angle, to a tip 1.45 radii out.
        if (p.hair == Hair::Spiky) {
            const int n = 5;
            for (int k = 0; k < n; ++k) {
                const double a = M_PI * (1.1 + 0.8 * k / (n - 1));
                const double bx = cx + shift + std::cos(a) * rx * 0.75,
                             by = cy - ry * 0.1 + std::sin(a) * ry * 0.8;
                const double tx = cx + shift + std::cos(a) * rx * 1.45,
                             ty = cy - ry * 0.1 + std::sin(a) * ry * 1.4;
                const double nx = -std::sin(a) * rx * 0.32, ny = std::cos(a) * ry * 0.32;
                s.poly({{bx - nx, by - ny}, {tx, ty}, {bx + nx, by + ny}});
            }
        }
        if (p.hair == Hair::Slick)
            s.ellipse(cx + shift - rx * 0.3, cy - ry * 0.75, rx * 0.9, ry * 0.45);
        if (p.hair == Hair::Curly)
            for (int k = 0; k < 5; ++k)
                s.ellipse(cx + shift + (k - 2) * rx * 0.42, cy - ry * 0.75 - (k % 2) * ry * 0.12, rx * 0.34,
                          ry * 0.32);
        // A fringe of points along the hairline.
        if (h.detail >= 2 && (p.hair == Hair::Short || p.hair == Hair::Spiky || p.hair == Hair::Long ||
                              p.hair == Hair::Ponytail || p.hair == Hair::Bob || p.hair == Hair::Pigtails)) {
            // Bob and pigtails set the fringe 0.1 radii lower, in step with their lower hairline
            // in faceWindow.
            const double base =
                cy - ry * 0.3 + (p.hair == Hair::Bob || p.hair == Hair::Pigtails ? ry * 0.1 : 0);
            const double fx = cx + faceShift(h);
            // Four triangles, each 0.42 radii wide, side by side from −0.84 to +0.84 radii around
            // the face centre.
            for (int k = -2; k <= 1; ++k) {
                const double x0 = fx + k * rx * 0.42;
                s.poly({{x0, base - ry * 0.15},
                        {x0 + rx * 0.42, base - ry * 0.15},
                        {x0 + rx * 0.1, base + ry * 0.3}});
            }
            // Keeps the fringe inside the head outline, while anything above cy − 0.4 ry may still
            // rise past it.
            s.clip(Shape(h.w, h.h)
                       .ellipse(cx, cy, rx * 1.02, ry * 1.02)
                       .add(Shape(h.w, h.h).rect(0, 0, h.w, int(cy - ry * 0.4))));
        }
    }
    // Bounds every style, spikes included, to 1.6 head radii.
    s.clip(Shape(h.w, h.h).ellipse(cx, cy, rx * 1.6, ry * 1.6));
    // Styles other than these four are trimmed to an ellipse just outside the skull, so only the
    // spiky and tufted styles stand clear of the head.
    if (p.hair != Hair::Mohawk && p.hair != Hair::Spiky && p.hair != Hair::Curly && p.hair != Hair::Slick) {
        // Plain styles hug the skull.
        Shape hug = shapeOf(h);
        hug.ellipse(cx + shift, cy - ry * 0.05, rx * 1.12, ry * 1.08);
        s.clip(hug);
    }
    paint(img, s, p.hairColour, bevelFor(h.detail));
    // The shine is clipped to the hair mask so it never lands on skin; its minimum height of 0.6
    // keeps it on small heads.
    if (h.detail >= 2 && h.view != View::Back) {
        // A shine on the top of the hair.
        Shape shine = shapeOf(h);
        shine.ellipse(cx - rx * 0.3 + shift, cy - ry * 0.68, rx * 0.38, std::max(0.6, ry * 0.09));
        shine.clip(s);
        paintFlat(img, shine, p.hairColour.light);
    }
}

void drawHat(QImage& img, const Head& h, const Person& p) {
    const double rx = h.rx, ry = h.ry, cx = h.cx, cy = h.cy;
    const bool side = h.view == View::Side;
    // In a profile brims point left; front brims lean by 2.5 × turn, e.g. −0.45 for the small
    // figure.
    const double dir = side ? -1.0 : h.turn * 2.5; // brims point the way the face does
    const Ramp& c = p.hatColour;
    const Bevel bv = bevelFor(h.detail);
    Shape s = shapeOf(h);
    switch (p.hat) {
    case Hat::None:
        return;
    case Hat::Cap:
    case Hat::Officer: {
        const bool officer = p.hat == Hat::Officer;
        Shape crown = shapeOf(h);
        crown.ellipse(cx, cy - ry * 0.3, rx * 1.08, ry * (officer ? 0.85 : 0.78));
        // Erases the crown below cy − 0.2 ry, so the cap sits on the upper head only.
        crown.cut(Shape(h.w, h.h).rect(0, int(cy - ry * 0.2 + 0.5), h.w, h.h));
        if (officer)
            crown.poly({{cx - rx * 1.3, cy - ry * 1.05},
                        {cx + rx * 1.3, cy - ry * 1.05},
                        {cx + rx * 1.05, cy - ry * 0.3},
                        {cx - rx * 1.05, cy - ry * 0.3}});
        paint(img, crown, c, bv);
        Shape brim = shapeOf(h);
        if (h.view == View::Back)
            brim.rect(int(cx - rx * 0.9), int(cy - ry * 0.35), int(rx * 1.8), std::max(1, int(ry * 0.12)));
        else if (side)
            brim.ellipse(cx - rx * 1.05, cy - ry * 0.28, rx * 0.75, std::max(0.8, ry * 0.14));
        else
            brim.ellipse(cx + dir * rx * 0.2, cy - ry * 0.22, rx * 1.12, std::max(0.9, ry * 0.2));
        // The cap brim uses the crown ramp shifted one step darker; the officer's peak is black.
        paint(img, brim, officer ? kBlack : Ramp{c.edge, c.edge, c.shadow, c.base}, {0, 1, bv.edge});
        if (officer && h.view != View::Back) {
            Shape band = shapeOf(h);
            band.rect(int(cx - rx * 1.05), int(cy - ry * 0.55), int(rx * 2.1), std::max(1, int(ry * 0.16)));
            band.clip(crown);
            paintFlat(img, band, Ink);
            Shape badge = shapeOf(h);
            // The badge sits on the crown's front, moved the way the face turns.
            badge.ellipse(cx + dir * rx * 0.45, cy - ry * 0.78, std::max(0.8, rx * 0.18),
                          std::max(0.8, ry * 0.16));
            paint(img, badge, kGold, {0, 0, false});
        }
        return;
    }
    case Hat::Headband:
    case Hat::Bandana: {
        const bool bandana = p.hat == Hat::Bandana;
        // A bandana covers the top of the head down to the same line as a cap crown; a headband is
        // a strip across the forehead trimmed to the head's outline.
        if (bandana) {
            s.ellipse(cx + hairShift(h) * 0.5, cy - ry * 0.25, rx * 1.1, ry * 0.88);
            s.cut(Shape(h.w, h.h).rect(0, int(cy - ry * 0.2 + 0.5), h.w, h.h));
        } else {
            s.rect(0, int(cy - ry * 0.45), h.w, std::max(1, int(ry * 0.22 + 0.5)));
            s.clip(Shape(h.w, h.h).ellipse(cx + hairShift(h) * 0.5, cy - ry * 0.05, rx * 1.12, ry * 1.1));
        }
        // Only profiles and back views add the knot tails, reaching toward the back of the head.
        if (side || h.view == View::Back) {
            // The knot's tails flutter behind.
            const double kx = side ? cx + rx * 1.0 : cx + rx * 0.2;
            s.poly({{kx, cy - ry * 0.45},
                    {kx + rx * 0.6, cy - ry * 0.1},
                    {kx + rx * 0.45, cy + ry * 0.15},
                    {kx - rx * 0.05, cy - ry * 0.2}});
        }
        paint(img, s, c, bv);
        return;
    }
    case Hat::Ranger: {
        Shape brim = shapeOf(h);
        brim.ellipse(cx + dir * rx * 0.15, cy - ry * 0.45, rx * 1.75, std::max(1.0, ry * 0.28));
        Shape crown = shapeOf(h);
        crown.poly({{cx - rx * 0.85, cy - ry * 0.45},
                    {cx - rx * 0.7, cy - ry * 1.35},
                    {cx, cy - ry * 1.2},
                    {cx + rx * 0.7, cy - ry * 1.35},
                    {cx + rx * 0.85, cy - ry * 0.45}});
        // The crown is painted over the brim so the brim shows only at the sides.
        paint(img, brim, c, bv);
        paint(img, crown, c, bv);
        Shape band = shapeOf(h);
        band.rect(int(cx - rx * 0.9), int(cy - ry * 0.75), int(rx * 1.8 + 1), std::max(1, int(ry * 0.2)));
        band.clip(crown);
        paintFlat(img, band, Cedar);
        return;
    }
    case Hat::Tiara: {
        // The band sits 0.82 radii above the centre; five points rise from it, 0.6 radii at the
        // middle, 0.42 next to it and 0.28 at the ends.
        const double base = cy - ry * 0.82;
        const double tx = cx + (side ? -rx * 0.1 : faceShift(h) * 0.5);
        s.rect(int(tx - rx * 0.8), int(base), int(rx * 1.6 + 1), std::max(1, int(ry * 0.18)));
        for (int k = -2; k <= 2; ++k) {
            const double x = tx + k * rx * 0.36;
            const double tall = (k == 0) ? 0.6 : (std::abs(k) == 1 ? 0.42 : 0.28);
            // The base corners sit half a pixel under the band so no gap shows between points and
            // band.
            s.poly({{x - rx * 0.14, base + 0.5}, {x, base - ry * tall}, {x + rx * 0.14, base + 0.5}});
        }
        paint(img, s, c, {0, 1, bv.edge});
        if (h.view != View::Back) {
            Shape gem = shapeOf(h);
            gem.ellipse(tx, base - ry * 0.02, std::max(0.7, rx * 0.13), std::max(0.7, ry * 0.12));
            paintFlat(img, gem, Red);
        }
        return;
    }
    case Hat::Beanie: {
        s.ellipse(cx + hairShift(h) * 0.5, cy - ry * 0.25, rx * 1.1, ry * 0.95);
        s.cut(Shape(h.w, h.h).rect(0, int(cy - ry * 0.15 + 0.5), h.w, h.h));
        // The pompom on top is part of the same mask, painted with the hat.
        s.ellipse(cx, cy - ry * 1.15, rx * 0.3, ry * 0.25);
        paint(img, s, c, bv);
        Shape rib = shapeOf(h);
        // The ribbed cuff is the band across the lower edge, clipped to the hat and painted one
        // ramp step darker.
        rib.rect(int(cx - rx * 1.15), int(cy - ry * 0.42), int(rx * 2.3 + 1), std::max(1, int(ry * 0.26)));
        rib.clip(s);
        paint(img, rib, Ramp{c.edge, c.edge, c.shadow, c.base}, {0, 0, false});
        return;
    }
    case Hat::Bow: {
        // Both wings meet at a knot above the head on the viewer's right.
        const double bx = cx + rx * 0.55, by = cy - ry * 0.8;
        s.poly({{bx, by}, {bx - rx * 0.55, by - ry * 0.35}, {bx - rx * 0.55, by + ry * 0.3}});
        s.poly({{bx, by}, {bx + rx * 0.55, by - ry * 0.35}, {bx + rx * 0.55, by + ry * 0.3}});
        s.ellipse(bx, by, std::max(0.8, rx * 0.15), std::max(0.8, ry * 0.15));
        paint(img, s, c, {0, 1, bv.edge});
        return;
    }
    }
}

// Eyes, brows, mouth, beard and glasses.
void drawFace(QImage& img, const Head& h, const Person& p) {
    // Nothing of the face shows from behind.
    if (h.view == View::Back)
        return;
    const double rx = h.rx, ry = h.ry, cx = h.cx, cy = h.cy;
    const bool side = h.view == View::Side;
    const int eyeY = int(cy + ry * 0.12);
    const double centre = cx + faceShift(h) * 1.2;
    // In a profile both eye positions are the same x, so the single visible eye is drawn twice at
    // one spot.
    const double lx = side ? cx - rx * 0.6 : centre - rx * 0.4;
    const double rxe = side ? lx : centre + rx * 0.4;
    const double mid = side ? lx + rx * 0.05 : centre;

    // Beard first so the mouth sits on it.
    // Stubble is too fine for the small pictures.
    if (p.beard == Beard::Full || p.beard == Beard::Goatee || (p.beard == Beard::Stubble && h.detail >= 2)) {
        Shape b = shapeOf(h);
        if (p.beard == Beard::Goatee) {
            b.ellipse(mid, cy + ry * 0.92, rx * 0.2, ry * 0.13);
        } else {
            b.ellipse(mid, cy + ry * 0.5, rx * 1.0, ry * 0.65);
            // Everything above a line is erased: 0.35 radii below centre for a full beard, 0.55
            // for stubble so only the chin keeps it.
            b.cut(Shape(h.w, h.h).rect(0, 0, h.w, int(cy + ry * (p.beard == Beard::Stubble ? 0.55 : 0.35))));
            // The beard is trimmed to the jaw, a hair outside the head outline.
            b.clip(Shape(h.w, h.h).ellipse(cx, cy + ry * 0.03, rx * 1.03, ry * 1.04));
            if (p.beard == Beard::Full)
                b.ellipse(mid, cy + ry * 0.92, rx * 0.6, ry * 0.3);
        }
        // Stubble is a checkerboard of shadow pixels over the beard mask; portraits keep only
        // every other row of it, a quarter of the pixels.
        if (p.beard == Beard::Stubble) {
            for (int y = 0; y < h.h; ++y)
                for (int x = 0; x < h.w; ++x)
                    if (b.at(x, y) && (x + y) % 2 == 0 && (h.detail < 3 || y % 2 == 0))
                        put(img, x, y, p.skin.shadow);
        } else {
            paint(img, b, p.hairColour, bevelFor(h.detail));
        }
    }

    switch (h.detail) {
    // Two-pixel-tall dots; round glasses add one steel pixel between the eyes in front view only.
    case 0: { // map sprite: dark dots
        for (double ex : {lx, rxe}) {
            put(img, int(ex), eyeY, Ink);
            put(img, int(ex), eyeY + 1, Ink);
        }
        if (p.specs == Specs::Shades)
            for (int x = int(lx) - 1; x <= int(rxe) + 1; ++x)
                put(img, x, eyeY, Ink);
        if (p.specs == Specs::Round && !side)
            put(img, int(mid), eyeY, Steel);
        break;
    }
    case 1: { // small figure
        put(img, int(lx), eyeY, Ink);
        put(img, int(rxe), eyeY, Ink);
        if (p.specs == Specs::Shades)
            for (int x = int(lx); x <= int(rxe); ++x)
                put(img, x, eyeY, Ink);
        if (p.beard == Beard::Mustache)
            put(img, int(mid), int(cy + ry * 0.55), p.hairColour.base);
        break;
    }
    // Each eye: ink above and below, the eye colour in the middle, a white highlight to its left;
    // shades replace the eyes with a dark bar broken below at the bridge.
    case 2: { // standing picture
        for (double exd : {lx, rxe}) {
            const int x = int(exd);
            if (p.specs == Specs::Shades)
                continue;
            put(img, x - 1, eyeY - 1, Ink);
            put(img, x, eyeY - 1, Ink);
            put(img, x, eyeY, p.eyes);
            put(img, x, eyeY + 1, Ink);
            put(img, x - 1, eyeY, White);
        }
        if (p.specs == Specs::Shades)
            for (int x = int(lx) - 2; x <= int(rxe) + 1; ++x) {
                put(img, x, eyeY, Ink);
                put(img, x, eyeY - 1, Ink);
                if (x != int(mid))
                    put(img, x, eyeY + 1, Ink);
            }
        // Round glasses show only as a grey line above the eyes at this size.
        if (p.specs == Specs::Round)
            for (int x = int(lx) - 2; x <= int(rxe) + 1; ++x)
                put(img, x, eyeY - 2, Grey);
        // Mouth two pixels wide; mustache and full beard add a three-pixel mustache just above it.
        const int my = int(cy + ry * 0.62);
        if (p.beard == Beard::Mustache || p.beard == Beard::Full)
            for (int k = -1; k <= 1; ++k)
                put(img, int(mid) + k, my - 1, p.hairColour.base);
        put(img, int(mid), my, p.skin.edge);
        put(img, int(mid) + 1, my, p.skin.edge);
        break;
    }
    default: { // portrait
        const Face& f = faceOf(p);
        const int ew = f.eyeW, eh = f.eyeH;
        for (int e = 0; e < 2; ++e) {
            // The eye box is centred on the eye's x; e.g. eyeW 5 puts the left edge 2 pixels to
            // the left.
            const int ex = int(e == 0 ? lx : rxe) - ew / 2;
            if (p.specs != Specs::Shades) {
                // Upper lid, white, iris with pupil and glint.
                const int iw = std::min(3, ew - 2), ix = ex + (ew - iw) / 2 + (e == 0 ? 0 : 0);
                rect(img, ex, eyeY - 1, ew, eh, White);
                rect(img, ix, eyeY - 1, iw, eh, p.eyes);
                rect(img, ix + iw / 2, eyeY - 1 + (eh > 2 ? 1 : 0), 1, std::max(1, eh - 2), Ink);
                put(img, ix, eyeY - 1, White);
                // The upper lid line reaches one pixel past each side of the eye box.
                for (int k = -1; k <= ew; ++k)
                    put(img, ex + k, eyeY - 2, Ink);
                if (eh == 2) // heavy lids
                    for (int k = 0; k < ew; ++k)
                        put(img, ex + k, eyeY - 3, p.skin.shadow);
                // Two lash pixels at the outer corner, rising outward.
                if (p.female) {
                    put(img, e == 0 ? ex - 2 : ex + ew + 1, eyeY - 3, Ink);
                    put(img, e == 0 ? ex - 1 : ex + ew, eyeY - 2, Ink);
                }
                rect(img, ex, eyeY - 1 + eh, ew, 1, p.skin.shadow);
            }
            // Brows.
            const int by = eyeY - 4 - (eh >= 4 ? 1 : 0) - (f.brow == Brow::Arched ? 1 : 0);
            const Ramp& bc = p.old ? kGreyHair : p.hairColour;
            // k runs from one pixel outside the outer end to one past the inner end; with eyeW 5
            // and stern brows, inner = −1…5 gives dy −1, −1, 0, 0, 1, 1, 2, lower toward the nose,
            // while worried brows rise toward it.
            for (int k = -1; k < ew + 1; ++k) {
                const int inner = e == 0 ? k : ew - 1 - k; // 0 at the outer end
                int dy = 0;
                switch (f.brow) {
                case Brow::Stern:
                    dy = (inner + 1) / 2 - 1;
                    break;
                case Brow::Worried:
                    dy = -((inner + 1) / 2) + 1;
                    break;
                case Brow::Arched:
                    dy = (inner == 0 || inner == ew) ? 1 : 0;
                    break;
                default:
                    break;
                }
                // The extra pixel past the outer end is drawn only for thick brows.
                if (k == -1 && f.brow != Brow::Thick)
                    continue;
                put(img, ex + k, by + dy, bc.edge);
                // Male and thick brows are two pixels deep; thick ones add a third row over the
                // eye.
                if (!p.female || f.brow == Brow::Thick)
                    put(img, ex + k, by + dy + 1, bc.shadow);
                if (f.brow == Brow::Thick && k >= 0 && k < ew)
                    put(img, ex + k, by + dy - 1, bc.shadow);
            }
        }
        // Shades: two 9 × 6 lenses and a 2-pixel bridge; the white pixels are glints.
        if (p.specs == Specs::Shades) {
            Shape g = shapeOf(h);
            g.rect(int(lx) - 4, eyeY - 2, 9, 6)
                .rect(int(rxe) - 4, eyeY - 2, 9, 6)
                .rect(int(lx), eyeY - 2, int(rxe - lx), 2);
            paint(img, g, {Ink, Ink, Ink, Purple}, {1, 0, false});
            put(img, int(lx) - 2, eyeY - 1, White);
            put(img, int(rxe) - 2, eyeY - 1, White);
        }
        if (p.specs == Specs::Round) {
            for (int e = 0; e < 2; ++e) {
                const double ex = e == 0 ? lx : rxe;
                Shape ring = shapeOf(h);
                // A ring about one pixel thick: the outer ellipse with a smaller one erased inside
                // it.
                ring.ellipse(ex + 0.5, eyeY + 1.0, 4.8, 4.3).ellipse(ex + 0.5, eyeY + 1.0, 3.8, 3.3, false);
                paintFlat(img, ring, Grey);
            }
            // The bridge runs between the rings, four pixels in from each eye centre.
            for (int x = int(lx) + 4; x <= int(rxe) - 4; ++x)
                put(img, x, eyeY - 1, Grey);
        }
        // Nose: a shadow on the side away from the light, longer on longer faces.
        const int nx = int(mid) + 1, ny = int(cy + ry * 0.36);
        // Faces taller than 1.04 get a nose 3 pixels long, starting one pixel higher so both
        // lengths end at the same row.
        const int noseLen = f.tall > 1.04 ? 3 : 2;
        for (int k = 0; k < noseLen; ++k)
            put(img, nx, ny + k - (noseLen - 2), p.skin.shadow);
        put(img, nx - 1, ny + 2, p.skin.shadow);
        if (f.wide > 1.1)
            put(img, nx - 3, ny + 2, p.skin.shadow);
        // Mouth.
        const int mw = f.wide > 1.1 ? 6 : (f.wide < 0.93 ? 4 : 5);
        const int mx = int(mid) - mw / 2, my = int(cy + ry * 0.64);
        // The mustache is painted before the mouth line, so the mouth shows on top of it.
        if (p.beard == Beard::Mustache || p.beard == Beard::Full) {
            Shape m = shapeOf(h);
            m.ellipse(mx + mw / 2.0, my - 1.5, mw / 2.0 + 3, 1.8);
            paint(img, m, p.old ? kGreyHair : p.hairColour, {0, 1, true});
        }
        switch (f.mouth) {
        case Mouth::Smile:
            for (int k = 0; k < mw; ++k)
                put(img, mx + k, my - ((k == 0 || k == mw - 1) ? 1 : 0), Cedar);
            break;
        case Mouth::Flat:
            for (int k = 1; k < mw; ++k)
                put(img, mx + k, my, Cedar);
            break;
        case Mouth::Grin:
            for (int k = 0; k < mw; ++k)
                put(img, mx + k, my - ((k == 0 || k == mw - 1) ? 1 : 0), Cedar);
            for (int k = 1; k < mw - 1; ++k) {
                put(img, mx + k, my + 1, White);
                put(img, mx + k, my + 2, Cedar);
            }
            break;
        case Mouth::Smirk:
            for (int k = 0; k < mw; ++k)
                put(img, mx + k, my, Cedar);
            // The smirk lifts at the viewer's right, one pixel past the line's end.
            put(img, mx + mw, my - 1, Cedar);
            put(img, mx + mw, my - 2, Cedar);
            break;
        case Mouth::Open:
            rect(img, mx + 1, my - 1, mw - 2, 3, Cedar);
            rect(img, mx + 2, my, std::max(1, mw - 4), 1, Red);
            put(img, mx, my - 1, Cedar);
            put(img, mx + mw - 1, my - 1, Cedar);
            break;
        case Mouth::Frown:
            for (int k = 0; k < mw; ++k)
                put(img, mx + k, my + ((k == 0 || k == mw - 1) ? 1 : 0), Cedar);
            break;
        }
        // A rose dot under the lip for women with a closed mouth.
        if (p.female && f.mouth != Mouth::Open && f.mouth != Mouth::Grin)
            put(img, mx + mw / 2, my + 1, Rose);
        // Cheek blush only for women and the young without weathered lines, just below each eye.
        if ((p.female || p.young) && !f.lines) {
            // Cheeks.
            for (int k = -1; k <= 1; k += 2) {
                const int x = int(k < 0 ? lx - 2 : rxe + 1);
                put(img, x, eyeY + 2 + eh, Rose);
                put(img, x + 1, eyeY + 2 + eh, Rose);
            }
        }
        if (f.freckles)
            for (auto [dx, dy] : std::initializer_list<std::pair<int, int>>{
                     {-3, 4}, {-1, 5}, {-4, 6}, {2, 4}, {4, 5}, {1, 6}, {-2, 7}, {3, 7}})
                put(img, int(dx < 0 ? lx : rxe) + dx + (dx < 0 ? 2 : -2), eyeY + eh + dy - 2, p.skin.edge);
        // Crow's feet beside the eyes and lines beside the mouth, for weathered faces and the old.
        if (f.lines || p.old) {
            put(img, int(lx) - 4, eyeY + 1, p.skin.shadow);
            put(img, int(rxe) + 4, eyeY + 1, p.skin.shadow);
            put(img, int(lx) - 4, eyeY, p.skin.shadow);
            put(img, int(rxe) + 4, eyeY, p.skin.shadow);
            put(img, mx - 2, my - 2, p.skin.shadow);
            put(img, mx - 2, my - 1, p.skin.shadow);
            put(img, mx + mw + 1, my - 2, p.skin.shadow);
            put(img, mx + mw + 1, my - 1, p.skin.shadow);
        }
        // The old get a forehead crease of six pixels, the ends one pixel lower.
        if (p.old)
            for (int k = -3; k <= 3; ++k)
                if (k != 0)
                    put(img, int(mid) + k, int(cy - ry * 0.3) + (std::abs(k) == 3 ? 1 : 0), p.skin.shadow);
        break;
    }
    }
}

// Skin, ears, face, front hair and hat in that order, so the fringe covers the brows and the hat
// covers the hair.
void drawHeadFront(QImage& img, const Head& h, const Person& p) {
    paint(img, headShape(h), p.skin, bevelFor(h.detail, true));
    if (h.view != View::Back) {
        Shape ear = shapeOf(h);
        // Profiles show one ear behind the face; front views get two ears only from detail 2 up.
        if (h.view == View::Side)
            ear.ellipse(h.cx + h.rx * 0.35, h.cy + h.ry * 0.15, std::max(1.0, h.rx * 0.16),
                        std::max(1.2, h.ry * 0.22));
        else if (h.detail >= 2)
            ear.ellipse(h.cx - h.rx * 0.98 + faceShift(h) * 0.3, h.cy + h.ry * 0.15, h.rx * 0.16, h.ry * 0.22)
                .ellipse(h.cx + h.rx * 0.98 + faceShift(h) * 0.3, h.cy + h.ry * 0.15, h.rx * 0.16,
                         h.ry * 0.22);
        paint(img, ear, p.skin, {0, 1, h.detail == 3});
    }
    drawFace(img, h, p);
    drawHairFront(img, h, p);
    drawHat(img, h, p);
}

// ---- Bodies.

struct Body {
    int w, h;
    View view;
    int detail;
    // Body landmarks are canvas coordinates: shoulderY, waistY, hipY and footY run top to bottom;
    // the half-widths are measured from cx.
    double cx; // body centre line
    double shoulderY, waistY, hipY, footY;
    double shoulderHalf, waistHalf;
    double legW, legGap; // leg width, half distance between legs
    double armW;
    double turn = 0.0; // as the head's
};

// A limb from a to b with a given thickness.
Shape limb(int w, int h, double ax, double ay, double bx, double by, double thick) {
    Shape s(w, h);
    const double dx = bx - ax, dy = by - ay, len = std::max(0.01, std::sqrt(dx * dx + dy * dy));
    const double nx = -dy / len * thick / 2, ny = dx / len * thick / 2;
    s.poly({{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}});
    s.ellipse(ax, ay, thick / 2, thick / 2).ellipse(bx, by, thick / 2, thick / 2);
    return s;
}

bool wearsSkirt(const Person& p) {
    // A robe counts as a skirt only on women.
    return p.wear == Wear::Dress || (p.female && p.wear == Wear::Robe);
}

// Moves each step one darker; the light step takes the old base colour.
Ramp darker(const Ramp& r) {
    return {r.edge, r.edge, r.shadow, r.base};
}

void drawLegs(QImage& img, const Body& b, const Person& p, int step) {
    const Bevel bv = bevelFor(b.detail);
    const double legLen = b.footY - b.hipY;
    const double shoeH = std::max(1.0, legLen * 0.16);
    // Skirt wearers show bare legs below the hem.
    const Ramp legs = wearsSkirt(p) ? p.skin : p.legs;
    // A body turned left moves shoes left by at least one pixel, so the toes point the way it
    // faces.
    const double toe = b.turn < 0 ? -std::max(1.0, b.legW * 0.3) : 0.0;
    auto leg = [&](double x, double lift, double forward, bool back) {
        Shape s(b.w, b.h);
        const double top = b.hipY, bottom = b.footY - lift;
        if (b.view == View::Side)
            s.add(limb(b.w, b.h, b.cx + (back ? 0.5 : -0.5), top, b.cx + forward, bottom - shoeH * 0.5,
                       b.legW));
        else
            s.rect(int(x - b.legW / 2 + 0.5), int(top), int(b.legW), int(bottom - top - shoeH + 1));
        // The far leg in a profile uses the darker ramp.
        paint(img, s, back ? darker(legs) : legs, bv);
        Shape shoe(b.w, b.h);
        if (b.view == View::Side)
            shoe.rect(int(b.cx + forward - b.legW * 0.9), int(bottom - shoeH), int(b.legW * 1.5 + 0.5),
                      int(shoeH + 0.5));
        else
            shoe.rect(int(x - b.legW / 2 - 0.3 + toe), int(bottom - shoeH), int(b.legW + 0.9 - toe * 0.5),
                      int(shoeH + 0.5));
        paint(img, shoe, back ? darker(p.shoes) : p.shoes, {0, 0, false});
    };
    // Profile: the far leg is drawn first, then the near leg swings the other way by 0.42 leg
    // lengths; step flips both.
    if (b.view == View::Side) {
        const double swing = (step == 0 ? 1.0 : -1.0) * legLen * 0.42;
        leg(0, 0, swing, true);
        leg(0, 0, -swing, false);
    } else {
        // Front and back: step 1 lifts the left leg, while step 0 lifts the right only on map
        // sprites, so still figures stand on both feet.
        const double lift = b.detail == 0 ? 2.0 : std::max(1.0, legLen * 0.12);
        leg(b.cx - b.legGap, step == 1 ? lift : 0, 0, false);
        leg(b.cx + b.legGap, (step == 0 && b.detail == 0) ? lift : 0, 0, false);
    }
}

Shape torsoShape(const Body& b, const Person& p) {
    // In profile both shoulder and waist half-widths shrink to 78 %.
    const double side = b.view == View::Side ? 0.78 : 1.0; // narrower seen from the side
    const double sh = b.shoulderHalf * side, wa = b.waistHalf * (p.stout ? 1.3 : 1.0) * side;
    const double r = b.armW * 0.5;
    Shape torso(b.w, b.h);
    // A six-sided body whose shoulder corners are rounded by circles of the arm's radius; stout
    // people get a waist 1.3 times wider and a belly ellipse between waist and hips.
    torso.poly({{b.cx - sh + r, b.shoulderY},
                {b.cx + sh - r, b.shoulderY},
                {b.cx + sh, b.shoulderY + r},
                {b.cx + wa, b.hipY + 0.5},
                {b.cx - wa, b.hipY + 0.5},
                {b.cx - sh, b.shoulderY + r}});
    torso.ellipse(b.cx - sh + r, b.shoulderY + r, r, r).ellipse(b.cx + sh - r, b.shoulderY + r, r, r);
    if (p.stout)
        torso.ellipse(b.cx, (b.waistY + b.hipY) / 2, wa * 1.05, (b.hipY - b.shoulderY) * 0.36);
    return torso;
}

void drawTorso(QImage& img, const Body& b, const Person& p) {
    const Bevel bv = bevelFor(b.detail, true);
    const Shape torso = torsoShape(b, p);
    paint(img, torso, p.top, bv);
    const double side = b.view == View::Side ? 0.78 : 1.0;
    const double sh = b.shoulderHalf * side;
    const double chestH = b.hipY - b.shoulderY;
    // The front line moves by turn × shoulder half-width, or 0.45 half-widths to the left in
    // profile, so the opening, collar and buttons follow the turn.
    const double front = b.view == View::Side ? -sh * 0.45 : b.turn * sh; // where the chest faces
    const double fx = b.cx + front;
    if (b.view != View::Back) {
        switch (p.wear) {
        case Wear::Jacket:
        case Wear::Vest: {
            // Open front showing the shirt underneath.
            Shape opening(b.w, b.h);
            const double half = std::max(0.6, sh * (p.wear == Wear::Vest ? 0.34 : 0.28));
            opening.poly({{fx - half, b.shoulderY},
                          {fx + half, b.shoulderY},
                          {fx + half * 0.6, b.hipY},
                          {fx - half * 0.6, b.hipY}});
            opening.clip(torso);
            paint(img, opening, p.under, {0, 1, false});
            break;
        }
        case Wear::Apron: {
            Shape apron(b.w, b.h);
            apron.rect(int(fx - sh * 0.55), int(b.shoulderY + chestH * 0.3), int(sh * 1.1 + 1),
                       int(b.hipY - b.shoulderY));
            // The apron ends halfway down the legs.
            apron.clip(Shape(b.w, b.h).rect(0, 0, b.w, int(b.hipY + (b.footY - b.hipY) * 0.5)));
            paint(img, apron, p.under, {1, 1, false});
            break;
        }
        case Wear::Uniform: {
            Shape belt(b.w, b.h);
            belt.rect(0, int(b.waistY + chestH * 0.05), b.w, std::max(1, int(chestH * 0.1)));
            belt.clip(torso);
            paintFlat(img, belt, Cedar);
            // Three yellow buttons down the front line at 20 %, 40 % and 60 % of the chest height.
            for (int k = 0; k < 3; ++k)
                put(img, int(fx), int(b.shoulderY + chestH * (0.2 + k * 0.2)), Yellow);
            break;
        }
        case Wear::Hoodie: {
            Shape pocket(b.w, b.h);
            pocket.rect(int(fx - sh * 0.45), int(b.shoulderY + chestH * 0.62), int(sh * 0.9 + 1),
                        std::max(1, int(chestH * 0.22)));
            paint(img, pocket, darker(p.top), {0, 0, false});
            put(img, int(fx - 1), int(b.shoulderY + 1), White);
            put(img, int(fx + 1), int(b.shoulderY + 1), White);
            break;
        }
        case Wear::Robe: {
            Shape sash(b.w, b.h);
            sash.rect(0, int(b.waistY), b.w, std::max(1, int(chestH * 0.12)));
            sash.clip(torso);
            paintFlat(img, sash, p.under.base);
            Shape collar(b.w, b.h);
            collar.poly({{fx - sh * 0.45, b.shoulderY},
                         {fx + sh * 0.45, b.shoulderY},
                         {fx, b.shoulderY + chestH * 0.4}});
            paint(img, collar, p.under, {0, 0, false});
            break;
        }
        case Wear::Dress: {
            Shape collar(b.w, b.h);
            collar.poly({{fx - sh * 0.5, b.shoulderY},
                         {fx + sh * 0.5, b.shoulderY},
                         {fx, b.shoulderY + chestH * 0.3}});
            paint(img, collar, p.under, {0, 0, false});
            break;
        }
        case Wear::Shirt:
            if (b.detail >= 2) {
                Shape collar(b.w, b.h);
                collar.poly({{fx - sh * 0.3, b.shoulderY},
                             {fx + sh * 0.3, b.shoulderY},
                             {fx, b.shoulderY + chestH * 0.2}});
                paintFlat(img, collar, p.skin.base);
            }
            break;
        }
    }
    // Picture 25 from detail 2 up: dark pixels on every even column of every third row of the
    // torso, starting two rows below the shoulders.
    if (p.pic == 25 && b.detail >= 2) // flannel check
        for (int y = int(b.shoulderY) + 2; y < int(b.hipY); y += 3)
            for (int x = 0; x < b.w; ++x)
                if (torso.at(x, y) && x % 2 == 0)
                    put(img, x, y, Plum);
    if (p.wear == Wear::Uniform && b.view != View::Back) {
        // Gold epaulettes of the general.
        paint(img,
              Shape(b.w, b.h)
                  .ellipse(b.cx - sh + 0.5, b.shoulderY + 0.3, b.armW * 0.75, std::max(0.8, b.armW * 0.4))
                  .ellipse(b.cx + sh - 0.5, b.shoulderY + 0.3, b.armW * 0.75, std::max(0.8, b.armW * 0.4)),
              kGold, {0, 1, false});
    }
    // Picture 35 only: a five-pixel V across the chest, its middle lowest.
    if (p.pic == 35 && b.view != View::Back) // gold chain
        for (int k = -2; k <= 2; ++k)
            put(img, int(fx + k), int(b.shoulderY + chestH * 0.3 + (2 - std::abs(k)) * 0.6), Yellow);
}

void drawSkirt(QImage& img, const Body& b, const Person& p) {
    if (!wearsSkirt(p))
        return;
    const double side = b.view == View::Side ? 0.8 : 1.0;
    // Robes reach 92 % of the way down the legs, young people's skirts 45 % and others 62 %.
    const double len = p.wear == Wear::Robe ? 0.92 : (p.young ? 0.45 : 0.62);
    const double bottom = b.hipY + (b.footY - b.hipY) * len;
    const double top = b.waistY;
    // The skirt widens from the waist half-width to 1.5 times it at the hem, one pixel more for
    // robes.
    const double half = b.waistHalf * side,
                 flare = (b.waistHalf * 1.5 + (p.wear == Wear::Robe ? 1 : 0)) * side;
    Shape s(b.w, b.h);
    s.poly({{b.cx - half, top}, {b.cx + half, top}, {b.cx + flare, bottom}, {b.cx - flare, bottom}});
    // Pictures 33 and 15 take the skirt colour from their legs ramp instead of the top.
    const Ramp& c = (p.pic == 33 || p.pic == 15) ? p.legs : p.top;
    paint(img, s, c, bevelFor(b.detail, true));
    // From detail 2 up a shadow pixel every 3 pixels marks the hem's folds.
    if (b.detail >= 2)
        for (double x = b.cx - flare + 2; x < b.cx + flare - 1; x += 3)
            put(img, int(x), int(bottom) - 1, c.shadow);
}

// Called twice per figure: front false before the body and front true after the arms. Front and
// profile views draw the cape only in the first pass, behind the body; a back view only in the
// second, over it.
void drawCape(QImage& img, const Body& b, const Person& p, bool front, int step = 0) {
    if (!p.cape)
        return;
    // Picture 17's cape is red, every other cape navy.
    const Ramp c = p.pic == 17 ? kRed : kNavy;
    Shape s(b.w, b.h);
    const double top = b.shoulderY - 0.5, bottom = b.footY - (b.footY - b.hipY) * 0.08;
    if (b.view == View::Side) {
        if (front)
            return;
        s.poly({{b.cx - b.shoulderHalf * 0.2, top},
                {b.cx + b.shoulderHalf * 0.8, top},
                {b.cx + b.shoulderHalf * 1.9, bottom},
                {b.cx + b.shoulderHalf * 0.2, bottom}});
    } else if (b.view == View::Back) {
        if (!front)
            return;
        // From behind the cape stops above the knees and swings with the
        // step, so the walking legs show below it.
        const double hem = b.hipY + (b.footY - b.hipY) * 0.35, sway = step == 0 ? 1.0 : -1.0;
        s.poly({{b.cx - b.shoulderHalf, top},
                {b.cx + b.shoulderHalf, top},
                {b.cx + b.shoulderHalf * 1.35 + sway, hem + sway},
                {b.cx - b.shoulderHalf * 1.35 + sway, hem - sway}});
    } else {
        if (front)
            return;
        s.poly({{b.cx - b.shoulderHalf, top},
                {b.cx + b.shoulderHalf, top},
                {b.cx + b.shoulderHalf * 2.3, bottom},
                {b.cx - b.shoulderHalf * 2.3, bottom}});
    }
    paint(img, s, c, bevelFor(b.detail, true));
}

// The champion's high collar rises behind her head.
void drawCollar(QImage& img, const Body& b, const Person& p) {
    // Picture 17 only, skipped from behind and on map sprites; drawPerson and portrait paint it
    // before the head, so it shows only where it rises beside it.
    if (p.pic != 17 || b.view == View::Back || b.detail < 1)
        return;
    Shape collar(b.w, b.h);
    const double top = b.shoulderY - 0.5;
    const double cx = b.cx + (b.view == View::Side ? b.shoulderHalf * 0.3 : 0);
    const double rise = (b.hipY - b.shoulderY) * (b.detail == 3 ? 0.75 : 0.75);
    const double half = b.shoulderHalf * (b.detail == 3 ? 1.2 : 1.45);
    collar.poly({{cx - half, top - rise},
                 {cx - half * 0.35, top + 0.5},
                 {cx + half * 0.35, top + 0.5},
                 {cx + half, top - rise}});
    paint(img, collar, kRed, {0, 1, b.detail == 3});
}

// Two passes: drawPerson paints the blade first, behind everything, and the hilt (hiltOnly) last,
// over the head and arms.
void drawSword(QImage& img, const Body& b, const Person& p, bool hiltOnly) {
    if (!p.sword)
        return;
    // Worn across the back, hilt over the right shoulder.
    const double len = (b.footY - b.shoulderY) * 0.95;
    // The blade runs diagonally across the back from above the right shoulder toward the lower
    // left; its length is 95 % of shoulder-to-foot height.
    const double hx = b.cx + b.shoulderHalf * 0.9;
    const double hy = b.shoulderY - len * 0.2;
    const double tx = hx - len * 0.55, ty = hy + len * 0.85;
    if (!hiltOnly) {
        paint(img, limb(b.w, b.h, hx, hy, tx, ty, std::max(1.0, b.armW * 0.55)), {Ink, Grey, Steel, White},
              {0, 1, false});
    } else {
        paint(img, limb(b.w, b.h, hx + 1, hy - 1.5, hx - 0.5, hy + 1, std::max(1.0, b.armW * 0.5)), kLeather,
              {0, 0, false});
        put(img, int(hx + 1), int(hy - 2), Yellow);
    }
}

// pose 1 raises the arm on the viewer's left to command (pointing ahead).
void drawArm(QImage& img, const Body& b, const Person& p, bool nearArm, int step, int pose) {
    const double sh = b.shoulderHalf * (b.view == View::Side ? 0.78 : 1.0);
    const double armLen = (b.hipY - b.shoulderY) * 1.05;
    const double ay = b.shoulderY + b.armW * 0.5;
    double ax, hx, hy;
    // Profile: the two arms swing opposite ways by 0.45 arm lengths, and step reverses both.
    if (b.view == View::Side) {
        ax = b.cx + (nearArm ? -sh * 0.1 : sh * 0.3);
        const double swing = (step == 0 ? 1 : -1) * (nearArm ? -1 : 1) * armLen * 0.45;
        hx = ax + swing;
        hy = ay + armLen * 0.92;
    } else {
        const double sideSign = nearArm ? -1.0 : 1.0;
        ax = b.cx + sideSign * (sh - b.armW * 0.35);
        // Only map sprites swing their arms in front or back view; pose 1 then replaces the near
        // hand's position, up and out to the viewer's left.
        const double swing = b.detail == 0 ? (step == 0 ? 1 : -1) * sideSign * armLen * 0.2 : 0.0;
        hx = ax + sideSign * b.armW * 0.45;
        hy = ay + armLen * 0.9 + swing;
        if (nearArm && pose == 1) {
            hx = ax - armLen * 0.68;
            hy = ay - armLen * 0.28;
        }
    }
    // Vests show the shirt ramp on the sleeves, and the far arm of a profile is one step darker.
    Ramp sleeve = p.wear == Wear::Vest ? p.under : p.top;
    if (b.view == View::Side && !nearArm)
        sleeve = darker(sleeve);
    paint(img, limb(b.w, b.h, ax, ay, hx, hy, b.armW), sleeve, bevelFor(b.detail));
    Shape hand(b.w, b.h);
    const double hr = std::max(0.7, b.armW * 0.55);
    hand.ellipse(hx, hy + hr * 0.3, hr, hr);
    paint(img, hand, p.skin, {0, 1, false});
}

// Full body: the small figures, the standing pictures and the walking sprites.
QImage drawPerson(const Person& p, const Body& b, const Head& head, int step, int pose) {
    // The far profile arm is drawn before legs and torso so the body hides most of it, and the
    // near arm comes after the head; outline runs last, over every layer.
    QImage img = blank(b.w, b.h);
    const bool side = b.view == View::Side, back = b.view == View::Back;
    drawCape(img, b, p, false);
    drawSword(img, b, p, false);
    if (!back)
        drawHairBack(img, head, p);
    drawCollar(img, b, p);
    if (side)
        drawArm(img, b, p, false, step, 0);
    drawLegs(img, b, p, step);
    drawTorso(img, b, p);
    drawSkirt(img, b, p);
    if (!side) {
        drawArm(img, b, p, true, step, pose);
        drawArm(img, b, p, false, step, 0);
    }
    drawCape(img, b, p, true, step);
    Shape neck(b.w, b.h);
    const double nw = std::max(1.0, head.rx * 0.42);
    neck.rect(int(b.cx - nw / 2 + (side ? -0.5 : 0) + 0.5), int(head.cy + head.ry * 0.6), int(nw + 0.5),
              int(b.shoulderY - (head.cy + head.ry * 0.6)) + 1);
    paint(img, neck, p.skin, {0, 1, false});
    // From behind, the hair is painted after the neck so it hangs over it.
    if (back)
        drawHairBack(img, head, p);
    drawHeadFront(img, head, p);
    if (b.detail >= 1)
        drawHairLocks(img, head, p);
    if (side)
        drawArm(img, b, p, true, step, pose);
    drawSword(img, b, p, true);
    outline(img);
    return img;
}

// Head and shoulders for the portrait, in the clothes of the full body.
void drawBust(QImage& img, const Person& p, int S) {
    // Portrait shoulders: a fixed polygon with the neckline at y 54 and round shoulders, each side
    // 4 pixels wider for stout people.
    const double cx = S / 2.0, top = 55;
    const double wide = p.stout ? 4 : 0;
    Shape bust(S, S);
    bust.poly({{cx - 8, top - 1},
               {cx + 8, top - 1},
               {cx + 21 + wide, top + 3},
               {cx + 29 + wide, top + 10},
               {cx + 31 + wide, S + 1.0},
               {cx - 31 - wide, S + 1.0},
               {cx - 29 - wide, top + 10},
               {cx - 21 - wide, top + 3}});
    bust.ellipse(cx + 24 + wide, top + 9, 6.5, 6.5).ellipse(cx - 24 - wide, top + 9, 6.5, 6.5);
    paint(img, bust, p.top, {2, 3, true});
    // Every detail of the clothes is clipped to the bust before painting, so nothing spills past
    // the shoulders.
    auto fill = [&](const Shape& s, const Ramp& r) {
        Shape c = s;
        c.clip(bust);
        paint(img, c, r, {1, 1, true});
    };
    switch (p.wear) {
    case Wear::Shirt:
        fill(Shape(S, S).poly({{cx - 6, top - 1}, {cx + 6, top - 1}, {cx, top + 7}}), p.skin);
        // Picture 25's check pattern covers only bust rows whose pixel two rows up is also in the
        // bust, so the top edge stays plain.
        if (p.pic == 25)
            for (int y = int(top) + 2; y < S; y += 3)
                for (int x = 0; x < S; ++x)
                    if (bust.at(x, y) && bust.at(x, y - 2) && x % 2 == 0)
                        put(img, x, y, Plum);
        break;
    case Wear::Jacket:
    case Wear::Vest: {
        // Vests open wider (10 pixels each side) than jackets (7); lapels in the top colour then
        // overlay each edge of the opening.
        const double open = p.wear == Wear::Vest ? 10 : 7;
        fill(Shape(S, S).poly(
                 {{cx - open, top - 1}, {cx + open, top - 1}, {cx + open * 0.7, S}, {cx - open * 0.7, S}}),
             p.under);
        fill(Shape(S, S).poly({{cx - 5, top - 1}, {cx + 5, top - 1}, {cx, top + 6}}), p.skin);
        // Lapels.
        fill(Shape(S, S).poly(
                 {{cx - open, top - 1}, {cx - open + 4, top - 1}, {cx - 2, top + 13}, {cx - open * 0.7, S}}),
             p.top);
        fill(Shape(S, S).poly(
                 {{cx + open, top - 1}, {cx + open - 4, top - 1}, {cx + 2, top + 13}, {cx + open * 0.7, S}}),
             p.top);
        if (p.wear == Wear::Vest) {
            // Shirt sleeves at the shoulders.
            fill(Shape(S, S).ellipse(cx - 26 - wide, top + 13, 7, 9), p.under);
            fill(Shape(S, S).ellipse(cx + 26 + wide, top + 13, 7, 9), p.under);
        }
        if (p.pic == 35)
            for (int k = -4; k <= 4; ++k)
                put(img, int(cx) + k, int(top + 8 - std::abs(k) * 0.6), Yellow);
        break;
    }
    case Wear::Dress:
        fill(Shape(S, S).ellipse(cx, top - 1, 9, 6), p.skin);
        // The dress neckline is a ring of the under ramp: a small ellipse with the skin ellipse
        // erased from it.
        fill(Shape(S, S).ellipse(cx, top + 5, 6, 3).ellipse(cx, top - 1, 9, 6, false), p.under);
        break;
    case Wear::Robe:
        fill(Shape(S, S).poly({{cx - 8, top - 1}, {cx - 3, top - 1}, {cx + 6, S}, {cx + 1, S}}), p.under);
        fill(Shape(S, S).poly({{cx + 8, top - 1}, {cx + 3, top - 1}, {cx - 6, S}, {cx - 1, S}}), p.under);
        fill(Shape(S, S).poly({{cx - 3, top - 1}, {cx + 3, top - 1}, {cx, top + 8}}), p.skin);
        break;
    case Wear::Apron:
        fill(Shape(S, S).poly({{cx - 6, top - 1}, {cx + 6, top - 1}, {cx, top + 6}}), p.skin);
        fill(Shape(S, S).rect(int(cx) - 12, int(top) + 10, 24, S), p.under);
        // Two doubled strap lines rise from the apron bib to the neckline, one on each side.
        fill(Shape(S, S)
                 .line(int(cx) - 12, int(top) + 10, int(cx) - 9, int(top))
                 .line(int(cx) - 11, int(top) + 10, int(cx) - 8, int(top)),
             p.under);
        fill(Shape(S, S)
                 .line(int(cx) + 11, int(top) + 10, int(cx) + 8, int(top))
                 .line(int(cx) + 10, int(top) + 10, int(cx) + 7, int(top)),
             p.under);
        break;
    case Wear::Uniform:
        fill(Shape(S, S).poly({{cx - 7, top - 1}, {cx + 7, top - 1}, {cx + 7, top + 4}, {cx - 7, top + 4}}),
             p.top);
        for (int k = 0; k < 3; ++k)
            fill(Shape(S, S).ellipse(cx, top + 8 + k * 5, 1.5, 1.5), kGold);
        fill(Shape(S, S).ellipse(cx - 25, top + 6, 8, 4).ellipse(cx + 25, top + 6, 8, 4), kGold);
        // Each put pair marks a dotted line under an epaulette, the second dot 45 pixels to the
        // right of the first.
        for (int x = int(cx) - 30; x < int(cx) - 18; x += 2)
            put(img, x, int(top) + 10, Ochre), put(img, x + 45, int(top) + 10, Ochre);
        break;
    case Wear::Hoodie:
        // The hood is a ring round the neck in the darker top ramp; the two white bars are the
        // drawstrings.
        fill(Shape(S, S).ellipse(cx, top + 1, 15, 6).ellipse(cx, top + 1, 9, 4, false), darker(p.top));
        fill(Shape(S, S).rect(int(cx) - 4, int(top) + 6, 1, 8).rect(int(cx) + 3, int(top) + 6, 1, 8), kWhite);
        break;
    }
}

} // namespace

const std::vector<Person>& people() {
    return kPeople;
}

// Linear search by pic; returns nullptr when no row matches, and the callers here dereference the
// result directly.
const Person* person(int pic) {
    for (const Person& p : kPeople)
        if (p.pic == pic)
            return &p;
    return nullptr;
}

QImage walking(const Person& p, Facing f, int step) {
    // Up shows the back, Down the front, and Left and Right the left-facing profile, which Right
    // then mirrors.
    const View view = f == Facing::Up ? View::Back : (f == Facing::Down ? View::Front : View::Side);
    // Map-sprite head on a kTile square; young heads sit half a pixel lower.
    Head head{kTile, kTile, 18, p.young ? 11.5 : 11.0, 7.6, 7.2, view, 0};
    Body b{kTile, kTile, view, 0, 18, 18.5, 23.5, 26.5, 34, 5.6, 4.6, 3.6, 2.4, 3.0};
    // Stout people get broader shoulders and waist.
    if (p.stout) {
        b.shoulderHalf = 6.4;
        b.waistHalf = 5.6;
    }
    if (p.young)
        b.shoulderY += 0.5;
    // Profiles move the head half a pixel left and the body half a pixel right, toward the way
    // they face.
    if (view == View::Side) {
        head.cx = 17.5;
        b.cx = 18.5;
    }
    QImage img = drawPerson(p, b, head, step, 0);
    if (f == Facing::Right)
        img = mirrored(img);
    return img;
}

QImage figure(const Person& p, bool secondForm) {
    // The first form is turned toward the viewer's left (the hero's side of
    // a fight); the second is turned right with an arm raised to command.
    Head head{21, 30, 10.5, 6.5, 4.9, 5.0, View::Front, 1, -0.18};
    Body b{21, 30, View::Front, 1, 10.5, 12.3, 17.5, 19.5, 29, 4.0, 3.2, 2.4, 1.3, 1.8, -0.2};
    if (p.stout)
        b.waistHalf = 3.8;
    // The second form draws pose 1, raising the near arm on the viewer's left, then mirrors it so
    // the figure faces right.
    QImage img = drawPerson(p, b, head, 0, secondForm ? 1 : 0);
    if (secondForm)
        img = mirrored(img);
    return img;
}

QImage standing(const Person& p) {
    // The fight shows the opponent beside the hero's small figure doubled, so the opponent is the same small
    // figure (facing the hero) with every pixel doubled: one pixel size for both trainers. Doubled it is
    // 42 wide, one more than the box; its outer columns are empty, so one of them is dropped.
    const QImage small = figure(p, false);
    QImage img(41, 65, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // A 30-row figure doubles to 60 rows, so top is 5 and the upper five rows stay transparent.
    const int top = 65 - 2 * small.height();
    for (int y = 0; y < 2 * small.height(); ++y)
        for (int x = 0; x < 41; ++x)
            img.setPixel(x, top + y, small.pixel((x + 1) / 2, y / 2));
    return img;
}

QImage portrait(const Person& p) {
    const int S = 72;
    QImage img(S, S, QImage::Format_ARGB32);
    // Background: the person's colour, lighter behind the head, dithered
    // between ramp steps.
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // Distance from (36, 30) in an ellipse with radii 34 and 38; t = 2.2 d is clamped
            // below 3, giving three bands: light to base, base to shadow, then shadow alone.
            const double d = std::hypot((x - 36) / 34.0, (y - 30) / 38.0);
            const double t = std::clamp(d * 2.2, 0.0, 2.99);
            const int band = int(t);
            const double frac = t - band;
            static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
            const int from = band == 0 ? p.backdrop.light : (band == 1 ? p.backdrop.base : p.backdrop.shadow);
            const int to = band == 0 ? p.backdrop.base : (band == 1 ? p.backdrop.shadow : p.backdrop.shadow);
            // Ordered dithering: at d = 0.3, t = 0.66 and frac × 16 ≈ 10.6, so the 11 cells of the
            // 4 × 4 Bayer matrix valued 0 to 10 take the base colour and the other 5 keep light.
            img.setPixel(x, y, rgb(frac * 16 > bayer[y & 3][x & 3] ? to : from));
        }

    QImage fig = blank(S, S);
    const Face& f = faceOf(p);
    // Radii are 16 and 17.5 scaled by the face; a taller face also moves the head centre down,
    // e.g. tall 1.08 puts cy at about 32.
    Head head{S, S, 36, 31.5 + (f.tall - 1) * 6, 16.0 * f.wide, 17.5 * f.tall, View::Front, 3};
    // The body is used only for cape and collar geometry; the shoulders themselves come from
    // drawBust.
    Body b{S, S, View::Front, 3, 36, 55, 80, 90, 100, 25, 22, 8, 6, 11};
    drawCape(fig, b, p, false);
    // At fixed portrait coordinates: the leather hilt rising past the right shoulder, a gold
    // crossguard and a gold pommel at its top.
    if (p.sword) {
        // The hilt of the sword on her back, rising from behind her shoulder.
        paint(fig, limb(S, S, 54, 60, 61, 37, 5), kLeather, {0, 1, true});
        paint(fig, limb(S, S, 51, 52, 64, 48, 3.5), kGold, {1, 1, true});
        paint(fig, Shape(S, S).ellipse(61.5, 36.5, 2.5, 2.5), kGold, {0, 1, true});
    }
    drawHairBack(fig, head, p);
    drawCollar(fig, b, p);
    // Headband and bandana tails at fixed coordinates, painted before the bust and head so those
    // cover their roots.
    if (p.hat == Hat::Headband || p.hat == Hat::Bandana)
        paint(fig, Shape(S, S).poly({{50, 20}, {60, 28}, {57, 33}, {48, 24}}), p.hatColour, {1, 1, true});
    drawBust(fig, p, S);
    Shape neck(S, S);
    neck.rect(31, 42, 10, 14);
    paint(fig, neck, p.skin, {0, 2, true});
    // A shadow band under the chin across the neck.
    paintFlat(fig, Shape(S, S).rect(32, 49, 8, 2), p.skin.shadow);
    drawHeadFront(fig, head, p);
    drawHairLocks(fig, head, p);
    outline(fig);
    // The figure is outlined on its own transparent layer before being laid on the backdrop, so
    // the background gets no outline.
    blit(img, fig, 0, 0);
    // Frame.
    for (int k = 0; k < S; ++k) {
        for (int e : {0, S - 1}) {
            img.setPixel(k, e, rgb(Ink));
            img.setPixel(e, k, rgb(Ink));
        }
        if (k > 0 && k < S - 1) {
            img.setPixel(k, 1, rgb(p.backdrop.light));
            img.setPixel(1, k, rgb(p.backdrop.light));
            img.setPixel(k, S - 2, rgb(p.backdrop.edge));
            img.setPixel(S - 2, k, rgb(p.backdrop.edge));
        }
    }
    return img;
}

QImage catPortrait() {
    const int S = 72;
    QImage img(S, S, QImage::Format_ARGB32);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const double d = std::hypot((x - 36) / 34.0, (y - 30) / 38.0);
            // Concentric rings: pink in the middle, a pink and purple checkerboard band, then
            // purple and plum at the rim.
            img.setPixel(x, y,
                         rgb(d < 0.5
                                 ? Pink
                                 : (d < 0.62 ? ((x + y) % 2 ? Pink : Purple) : (d < 0.95 ? Purple : Plum))));
        }
    QImage fig = blank(S, S);
    const Ramp fur{Ink, Ash, Grey, Steel};
    // Shoulders, then a round head with two triangular ears whose pink insides are painted next.
    paint(fig, Shape(S, S).ellipse(36, 74, 24, 18), fur, {2, 3, true});
    Shape head(S, S);
    head.ellipse(36, 38, 20, 17);
    head.poly({{17, 32}, {18, 8}, {32, 22}}).poly({{55, 32}, {54, 8}, {40, 22}});
    paint(fig, head, fur, {2, 3, true});
    paint(fig, Shape(S, S).poly({{21, 26}, {21, 14}, {29, 23}}), {Plum, Rose, Pink, Pink}, {0, 0, false});
    paint(fig, Shape(S, S).poly({{51, 26}, {51, 14}, {43, 23}}), {Plum, Rose, Pink, Pink}, {0, 0, false});
    paint(fig, Shape(S, S).ellipse(36, 46, 9, 6), {Grey, Steel, Ice, White}, {0, 1, false});
    // Tabby stripes on the brow and cheeks.
    for (int k = 0; k < 3; ++k) {
        rect(fig, 32 + k * 3, 23 - (k == 1), 1, 4, Ash);
        rect(fig, 19, 36 + k * 3, 5, 1, Ash);
        rect(fig, 48, 36 + k * 3, 5, 1, Ash);
    }
    // Eyes at x 27 and 45: yellow ovals with a 2 × 7 slit pupil and a white glint.
    for (int e : {27, 45}) {
        paint(fig, Shape(S, S).ellipse(e, 36, 4.5, 4), {Ochre, Ochre, Yellow, Yellow}, {0, 0, false});
        rect(fig, e - 1, 33, 2, 7, Ink);
        put(fig, e - 2, 34, White);
    }
    paint(fig, Shape(S, S).poly({{33, 43}, {39, 43}, {36, 46}}), {Plum, Rose, Rose, Pink}, {0, 0, false});
    rect(fig, 36, 46, 1, 2, Ink);
    rect(fig, 33, 48, 3, 1, Ink);
    rect(fig, 37, 48, 3, 1, Ink);
    // Three whiskers on each side of the face.
    for (int k = 0; k < 3; ++k) {
        rect(fig, 8, 42 + k * 3, 12, 1, Ice);
        rect(fig, 52, 42 + k * 3, 12, 1, Ice);
    }
    // A gold bell on a red collar: the champion's cat.
    paint(fig, Shape(S, S).rect(22, 56, 28, 3), kRed, {0, 0, false});
    paint(fig, Shape(S, S).ellipse(36, 61, 3.5, 3.5), kGold, {0, 1, true});
    outline(fig);
    blit(img, fig, 0, 0);
    // The cat portrait has only the ink border, without the bevel of the person portraits.
    for (int k = 0; k < S; ++k)
        for (int e : {0, S - 1}) {
            img.setPixel(k, e, rgb(Ink));
            img.setPixel(e, k, rgb(Ink));
        }
    return img;
}

} // namespace art
