// The game's music: one description per piece. Programs are General MIDI (0-based).
#include "composer.h"

namespace soundgen {

namespace {

// --- Drum grooves (GM drum notes: 35/36 kick, 37 side stick, 38 snare, 39 clap, 41-50 toms,
// 42 closed hat, 46 open hat, 49/57 crash, 51 ride, 54 tambourine, 60/61 bongos, 62-64 congas,
// 70 maracas, 75 claves, 76 wood block, 81 triangle) ---

const DrumStyle kPop{
    .main = {{36, "9.....6.9......."}, {38, "....9.......9..."}, {42, "7.5.7.5.7.5.7.5."}},
    .light = {{36, "8.......7......."}, {37, "....6.......6..."}, {42, "5.3.5.3.5.3.5.3."}},
    .fill = {{36, "9.....6........."},
             {38, "....9..........9"},
             {42, "7.5.7.5........."},
             {50, "........98......"},
             {47, "..........98...."},
             {43, "............98.."}},
};

// Used by Prologue and as the first band of Ending. It has only two rows, the kick on note 35 and
// the snare. Its patterns are 16 characters long, like the other four-beat styles, while the
// three-beat kWaltz and kTribal3 use 12. In the fill, the snare row's last eight characters climb
// from 5 to 9 instead of repeating the main row's alternation.
const DrumStyle kMarch{
    .main = {{35, "9.......8......."}, {38, "7.4.6.4.7.4.6.44"}},
    .light = {{35, "8.......7......."}, {38, "5...3...5...3.3."}},
    .fill = {{35, "9.......8......."}, {38, "7.7.7.7.55667789"}},
};

// Drums for Wilds. The tambourine row sits on the same two characters, 4 and 12, as the snare row.
// The light variant keeps the tambourine and drops the snare. In the fill, the hat row stops after
// eight characters while the snare row runs 8.8.8899 to the end.
const DrumStyle kAdventure{
    .main = {{36, "8.....7.8......."},
             {38, "....8.......8..."},
             {42, "7.557.557.557.55"},
             {54, "....6.......6..."}},
    .light = {{36, "8.......7......."}, {54, "....6.......6..."}, {42, "5.335.335.335.33"}},
    .fill = {{36, "8.......8......."}, {38, "....8...8.8.8899"}, {42, "7.557.55........"}},
};

// Drums for Town, which also sets .swing = 70 and strums its guitar. The backbeat is played on
// side stick 37 rather than snare, and the ride 51 carries the steady row. The light variant has
// no kick, only the ride and note 44. The fill keeps one side-stick hit and moves to the snare for
// its second half.
const DrumStyle kLightSwing{
    .main = {{36, "7.......6......."}, {37, "....7.......7..."}, {51, "6.4.6.4.6.4.6.4."}},
    .light = {{51, "5.3.5.3.5.3.5.3."}, {44, "....5.......5..."}},
    .fill = {{36, "7.......6......."},
             {37, "....7..........."},
             {38, "........5.6.7.8."},
             {51, "6.4.6.4........."}},
};

// Drums for Desert, a phrygian-dominant piece at tempo 132 raised by .drumLevel = 8. There is no
// snare or hat: bongo 60, conga 64 and tambourine 54 fill in around the kick. The fill thickens
// the bongo row and places the conga at characters 4, 10, 12 and 14.
const DrumStyle kDesert{
    .main = {{36, "9.......8......."},
             {60, "..7...7.....7..."},
             {64, "....6.....6....."},
             {54, "4.3.5.3.4.3.5.3."}},
    .light = {{36, "8.......7......."}, {60, "..6...6.....6..."}, {54, "4...4...4...4..."}},
    .fill = {{36, "9.......8......."}, {60, "..7.7.777.7.7.7."}, {64, "....8.....8.9.9."}},
};

// Drums for Arctic, the three-beat waltz at tempo 168, so every row is 12 characters long. The
// triangle 81 appears only on the first character of the main and light variants, and not in the
// fill.
const DrumStyle kWaltz{
    .main = {{36, "9.......6..."}, {38, "....7...7..."}, {42, "6.4.6.4.6.4."}, {81, "7..........."}},
    .light = {{36, "8..........."}, {42, "....6...6..."}, {81, "6..........."}},
    .fill = {{36, "9..........."}, {38, "....7.7.8899"}, {42, "6.4........."}},
};

// Drums for Plains. The snare row runs on every other character, with 9 at characters 4 and 12 and
// 3 in between. The light variant scales those values down to 2 and 6 and drops the hat.
const DrumStyle kTrain{
    .main = {{36, "9.......9......."}, {38, "3.3.9.3.3.3.9.3."}, {42, "..6...6...6...6."}},
    .light = {{36, "8.......8......."}, {38, "2.2.6.2.2.2.6.2."}},
    .fill = {{36, "9.......9......."}, {38, "3.3.9.3.9.9.9999"}},
};

// Kick, toms 45 and 41, maracas 70 on all sixteen characters, and wood block 76. In the fill,
// three toms take turns: 50 over characters 0 to 7, 47 over 8 to 11, and 41 over 12 to 15. The
// kick sounds only on the first character.
const DrumStyle kTribal{
    .main = {{36, "9.....7...8....."},
             {45, "....8.....6.8..."},
             {41, "8.....6.....8.6."},
             {70, "5353535353535353"},
             {76, "..5...5...5...5."}},
    .light = {{41, "7.....5.....7..."}, {70, "4.3.4.3.4.3.4.3."}, {76, "..5.......5....."}},
    .fill = {{36, "9..............."},
             {50, "8.8.8.8........."},
             {47, "........8.8....."},
             {41, "............9999"}},
};

// Drums for Underground, which the piece describes as half-time and which has the highest
// .drumLevel, 12. The snare sounds once, at character 8, the middle of the bar, with the kick at 0
// and 10. The fill keeps those and adds toms 45 and 41, ending in 9999.
const DrumStyle kCave{
    .main = {{36, "9.........8....."},
             {38, "........9......."},
             {42, "6.4.6.4.6.4.6.4."},
             {41, "...5.......5...."}},
    .light = {{36, "8.........7....."}, {42, "5...5...5...5..."}, {41, "........6......."}},
    .fill = {{36, "9.........8....."},
             {38, "........9......."},
             {45, "....7.7........."},
             {41, "..........8.9999"}},
};

// Drums for Volcano. The main kick is on every other character, and the ride 51 marks every
// fourth. The light variant halves the kick and swaps the ride for the closed hat. In the fill,
// toms 50, 47 and 43 follow each other in pairs after a single snare.
const DrumStyle kMetal{
    .main = {{36, "9.9.9.9.9.9.9.9."}, {38, "....9.......9..."}, {51, "8...8...8...8..."}},
    .light = {{36, "9.......9......."}, {38, "....8.......8..."}, {42, "7.5.7.5.7.5.7.5."}},
    .fill = {{36, "9.9.9.9.9.9.9.9."},
             {38, "....9..........."},
             {50, "........99......"},
             {47, "..........99...."},
             {43, "............9999"}},
};

// Drums for Castle, at tempo 168. The main and fill kick rows fill all sixteen characters,
// alternating 9 and 7. The fill adds tom 43 at characters 8 and 12 while the snare rises through
// 78788999.
const DrumStyle kEpic{
    .main = {{36, "9797979797979797"}, {38, "....9.......9..."}, {42, "8.6.8.6.8.6.8.6."}},
    .light = {{36, "9.....7.9.....7."}, {38, "....8.......8..."}, {42, "6.4.6.4.6.4.6.4."}},
    .fill = {{36, "9797979797979797"}, {38, "....9...78788999"}, {43, "........9...9..."}},
};

// Drums for Town Championship. The kick falls at characters 0, 4, 8 and 12, with the closed hat on
// the same characters and the open hat 46 on 2, 6, 10 and 14 between them. The clap 39 takes the
// snare's place. The fill ends with the clap row running 9999.
const DrumStyle kDisco{
    .main = {{36, "9...9...9...9..."},
             {39, "....9.......9..."},
             {42, "5...5...5...5..."},
             {46, "..7...7...7...7."},
             {54, "....6.......6..."}},
    .light = {{36, "8...8...8...8..."}, {42, "5.4.5.4.5.4.5.4."}},
    .fill = {{36, "9...9...9...9..."}, {39, "....9...9.9.9999"}, {46, "..7...7........."}},
};

// Drums for Hills, the only piece with a negative .drumLevel (-6). Tom 43 carries the alternating
// row that other styles give to a hat, which makes this the tom-led beat the piece's comment
// names.
const DrumStyle kReel{
    .main = {{36, "9.......8......."}, {38, "....7.......7..."}, {43, "7.4.6.4.7.4.6.4."}},
    .light = {{36, "8.......7......."}, {43, "6.3.5.3.6.3.5.3."}},
    .fill = {{36, "9.......8......."}, {43, "7.6.7.6........."}, {38, "........8.8.9.9."}},
};

// Drums for Forest, the other three-beat piece, in 12 characters. It uses the same sounds as
// kTribal: kick, toms 45 and 41, maracas and wood block. Its fill has only kick, tom 50 and tom
// 41.
const DrumStyle kTribal3{
    .main = {{36, "9.......7..."},
             {45, "....8.....6."},
             {41, "8.....6....."},
             {70, "535353535353"},
             {76, "..5...5...5."}},
    .light = {{41, "7.....5....."}, {70, "4.3.4.3.4.3."}},
    .fill = {{36, "9..........."}, {50, "8.8.8......."}, {41, "......9.9999"}},
};

// Drums for Wastelands. The kick sounds at characters 0, 6 and 10, and a single snare at 8. The
// light variant thins the ride to every fourth character. The fill brings tom 43 in over the last
// four characters.
const DrumStyle kHeavy{
    .main = {{36, "9.....7...9....."}, {38, "........9......."}, {51, "7.5.7.5.7.5.7.5."}},
    .light = {{36, "9.........8....."}, {38, "........7......."}, {51, "6...6...6...6..."}},
    .fill = {{36, "9.....7........."}, {38, "........9.9.99.9"}, {43, "............9.9."}},
};

// Drums for Ruins. It has no snare or hat, only kick, toms 41 and 45, and claves 75. The claves
// row 7..5..5...7.5... spaces its hits 3, 3, 4 and 2 characters apart, repeated the same way in
// the light variant.
const DrumStyle kRuins{
    .main = {{36, "9.....8........."},
             {41, "8.....7...8....."},
             {45, "....7.......7.6."},
             {75, "7..5..5...7.5..."}},
    .light = {{41, "8.........7....."}, {75, "6..4..4...6.4..."}},
    .fill = {{36, "9..............."}, {45, "8.8.8.8........."}, {41, "........9.9.9999"}},
};

// Drums for Bridge. The main hat row sounds on all sixteen characters and the light one on every
// other. The fill has no hat row at all, only the kick and a snare climbing from 4 to 9.
const DrumStyle kRock{
    .main = {{36, "9.....8.9.8....."}, {38, "....9.......9..."}, {42, "7575757575757575"}},
    .light = {{36, "9.......9......."}, {38, "....7.......7..."}, {42, "7.5.7.5.7.5.7.5."}},
    .fill = {{36, "9.......9......."}, {38, "....9...45678899"}},
};

// Used only as Ending's .altBand drums, under flute and piano. The light variant has only the ride
// and one kick. The title's kTitle below repeats this style's kick and side-stick rows and its
// whole fill, with the closed hat 42 in place of the ride 51.
const DrumStyle kBallad{
    .main = {{36, "8.......6.7....."}, {37, "....6.......6..."}, {51, "5.4.5.4.5.4.5.4."}},
    .light = {{51, "4...4...4...4..."}, {36, "7..............."}},
    .fill = {{36, "8.......6......."}, {37, "....6..........."}, {38, "..........5.6.7."}},
};

// The title: a light kit of short sounds under a piano's broken chords, so the theme has room.
const DrumStyle kTitle{
    .main = {{36, "8.......6.7....."}, {37, "....6.......6..."}, {42, "5.3.5.3.5.3.5.3."}},
    .light = {{42, "4...4...4...4..."}, {36, "7..............."}},
    .fill = {{36, "8.......6......."}, {37, "....6..........."}, {38, "..........5.6.7."}},
};

// The title theme returns in the ending.
constexpr const char* kMainTheme = "@2 4 4+3 4+2 2-1 2-1 | 6+1 2-1 8-1";

} // namespace

// Built once, on the first call, and kept for the rest of the run, so the returned reference stays
// valid. C++ requires designated initializers to follow PieceSpec's declaration order, and a field
// left out keeps its default; Main Theme, for example, omits the harmony range, .legato and
// .spread. Band pattern strings match their drum style's length: 12 characters for the three-beat
// Arctic and Forest, 16 for the others. Only Prologue, Main Theme and Ending set .motifs, and the
// last two share kMainTheme. Only Ending sets .altBand and .ends, and only its form rows carry the
// extra true, 80 fields.
const std::vector<PieceSpec>& pieceSpecs() {
    // clang-format off
    static const std::vector<PieceSpec> pieces = {
        // Heroic and expectant: horn over pulsing strings, a march underneath.
        {.number = 1, .title = "Prologue", .tempo = 100, .beats = 4, .tonic = 2, .mode = Mode::Major,
         .melodyLow = 55, .melodyHigh = 79, .harmonyLow = 48, .harmonyHigh = 70, .legato = 95, .reverb = 70, .volume = 68,
         .front = 8, .spread = 120, .chorus = 40,
         .band = {60, 48, 52, 43, "X-x-x-x-X-x-x-x-", "R-------5-------", &kMarch},
         .form = {{'I', "I | bVII | IV | V", 1},
                  {'A', "I | V | vi | iii | IV | I | ii | V", 2, 1},
                  {'B', "vi | IV | I | V | vi | IV | bVI | V", 2, 2},
                  {'A', "I | V | vi | iii | IV | I | IV V | I", 3, 1},
                  {'O', "IV | V", 3}},
         .motifs = {{'A', "@0 4 2+2 2+2 8+3 | 6-1 2-1 4-1 4-2"}},
         .seed = 11},
        // The main theme, unhurried: trumpet tune over a piano's broken chords, a sparing bass and a light
        // kit. The title plays it for as long as the player sits there, so it is sparse: few voices ring
        // at once (a held pad or a ride cymbal would double what the synthesizer spends).
        {.number = 2, .title = "Main Theme", .tempo = 104, .beats = 4, .tonic = 7, .mode = Mode::Major,
         .melodyLow = 62, .melodyHigh = 86, .reverb = 45, .volume = 83, .front = 6, .chorus = 20,
         .band = {56, 0, -1, 33, "0-1-2-1-3-1-2-1-", "R-------5---R-5-", &kTitle},
         .form = {{'I', "I | IV | I | V", 1},
                  {'A', "I | V | vi | IV | I | V | IV | I", 2},
                  {'A', "I | V | vi | IV | I | V | IV V | I", 2},
                  {'B', "IV | V | iii | vi | ii | V | IV | V", 3, 1},
                  {'A', "I | V | vi | IV | I | V | IV V | I", 3},
                  {'O', "IV | ii V", 2}},
         .motifs = {{'A', kMainTheme}},
         .seed = 2},
        // Cheerful and easy: flute and strummed guitar on a swung brush groove.
        {.number = 3, .title = "Town", .tempo = 100, .beats = 4, .tonic = 5, .mode = Mode::Major, .swing = 70,
         .strum = true, .melodyLow = 65, .melodyHigh = 91, .harmonyLow = 50, .harmonyHigh = 72, .reverb = 40, .volume = 89,
         .front = -4, .spread = 70, .chorus = 15,
         .band = {73, 25, -1, 32, "D---d-u-D---d-u-", "R---5---R---A---", &kLightSwing},
         .form = {{'I', "I | V", 1},
                  {'A', "I | iii | IV | V | I | vi | IV V | I", 2},
                  {'B', "IV | I | ii | V | IV | I | ii | V7", 2, 1},
                  {'A', "I | iii | IV | V | I | vi | IV V | I", 2},
                  {'B', "IV | I | ii | V | IV | I | ii | V7", 1, 1},
                  {'A', "I | iii | IV | V | I | vi | IV V | I", 2},
                  {'O', "ii | V7", 1}},
         .seed = 3},
        // Desert: oboe in the phrygian dominant mode over pizzicato and hand drums.
        {.number = 4, .title = "Desert", .tempo = 132, .beats = 4, .tonic = 2, .mode = Mode::PhrygianDominant,
         .melodyLow = 62, .melodyHigh = 86, .reverb = 55, .volume = 72, .front = 4, .drumLevel = 8, .spread = 130, .chorus = 10,
         .band = {68, 45, 49, 33, "X.x...x.X...x...", "R..r..R.R..r.5..", &kDesert},
         .form = {{'A', "I | bII | I | bII | iv | bII | I | I", 2, 3},
                  {'A', "I | bII | I | bII | iv | bII | I | I", 3, 3},
                  {'B', "iv | bvii | bII | I | iv | bvii | bII | I", 3, 2},
                  {'A', "I | bII | I | bII | iv | bII | I | I", 3, 3},
                  {'O', "iv | bII", 3}},
         .seed = 4},
        // Arctic: a fast minor waltz, glockenspiel over synth strings and a choir pad.
        {.number = 5, .title = "Arctic", .tempo = 168, .beats = 3, .tonic = 11, .mode = Mode::Minor,
         .melodyLow = 71, .melodyHigh = 96, .harmonyLow = 54, .harmonyHigh = 76, .legato = 70, .reverb = 80, .volume = 93,
         .front = -2, .spread = 140, .chorus = 60,
         .band = {9, 50, 91, 38, "....x---x---", "R-------5---", &kWaltz},
         .form = {{'A', "i | i | bVI | bVI | iv | iv | V | V | i | i | bVI | bVI | iv | V | i | i", 2, 2},
                  {'B', "bIII | bIII | bVII | bVII | iv | iv | V | V | bVI | bVI | bVII | bVII | V | V | V | V", 3, 1},
                  {'A', "i | i | bVI | bVI | iv | iv | V | V | i | i | bVI | bVI | iv | V | i | i", 3, 2},
                  {'O', "iv | iv | V | V", 3}},
         .seed = 5},
        // Plains: mixolydian fiddle over a strummed guitar and a train beat.
        {.number = 6, .title = "Plains", .tempo = 144, .beats = 4, .tonic = 7, .mode = Mode::Mixolydian,
         .strum = true, .melodyLow = 62, .melodyHigh = 88, .reverb = 40, .volume = 74, .front = 10, .spread = 90, .chorus = 5,
         .band = {110, 25, -1, 34, "D-u-D-u-D-u-D-u-", "R---5---R---5---", &kTrain},
         .form = {{'A', "I | bVII | IV | I | I | bVII | IV V | I", 2, 3},
                  {'A', "I | bVII | IV | I | I | bVII | IV V | I", 3, 3},
                  {'B', "IV | IV | I | I | bVII | IV | V | V", 3, 2},
                  {'B', "IV | IV | I | I | bVII | IV | V | V", 3, 3},
                  {'A', "I | bVII | IV | I | I | bVII | IV V | I", 3, 3},
                  {'O', "bVII | IV | V | V", 3}},
         .seed = 6},
        // Forest: dorian pan flute over arpeggiated nylon guitar, toms and shakers.
        {.number = 7, .title = "Forest", .tempo = 138, .beats = 3, .tonic = 9, .mode = Mode::Dorian,
         .melodyLow = 67, .melodyHigh = 91, .reverb = 75, .volume = 76, .drumLevel = 10, .spread = 150, .chorus = 45,
         .band = {75, 24, 89, 35, "0-1-2-3-2-1-", "R-----5---A-", &kTribal3},
         .form = {{'A', "i | IV | bIII | IV | i | bVII | IV | i", 2, 2},
                  {'B', "bVII | IV | i | i | bVII | IV | v | v", 3, 3},
                  {'A', "i | IV | bIII | IV | i | bVII | IV | i", 3, 2},
                  {'C', "bIII | bIII | bVII | bVII | IV | IV | v | v", 3, 3},
                  {'A', "i | IV | bIII | IV | i | bVII | IV | i", 2, 2},
                  {'O', "bVII | IV | v | v", 3}},
         .seed = 7},
        // Underground: phrygian marimba echoing over a bowed pad and a half-time beat.
        {.number = 8, .title = "Underground", .tempo = 138, .beats = 4, .tonic = 1, .mode = Mode::Phrygian,
         .melodyLow = 60, .melodyHigh = 84, .harmonyLow = 49, .harmonyHigh = 72, .legato = 75, .reverb = 90, .volume = 89,
         .front = 6, .drumLevel = 12, .spread = 120, .chorus = 35,
         .band = {12, 46, 92, 39, "0.1.2.1.3.1.2.1.", "R.rr..r.R.rr.rA.", &kCave},
         .form = {{'A', "i | bII | i | bII | iv | bVI | bII | i", 2, 3},
                  {'B', "iv | iv | bvii | bvii | bVI | bVI | bII | bII", 3, 3},
                  {'A', "i | bII | i | bII | iv | bVI | bII | i", 3, 3},
                  {'B', "iv | iv | bvii | bvii | bVI | bVI | bII | bII", 3, 3},
                  {'O', "bII | bII", 3, 3}},
         .seed = 8},
        // Volcano: distorted guitar lead, chugging power chords, double kick.
        {.number = 9, .title = "Volcano", .tempo = 152, .beats = 4, .tonic = 4, .mode = Mode::HarmonicMinor,
         .powerChords = true, .melodyLow = 57, .melodyHigh = 83, .harmonyLow = 40, .harmonyHigh = 64, .reverb = 35, .volume = 72,
         .front = 2, .drumLevel = 10, .spread = 80, .chorus = 5,
         .band = {30, 29, 52, 34, "X.x.x.x.X.x.x.x.", "R.r.r.r.R.r.r.r.", &kMetal},
         .form = {{'A', "i | bVI | bVII | i | i | bVI | iv | V", 3, 2},
                  {'A', "i | bVI | bVII | i | i | bVI | iv | V", 3, 2},
                  {'B', "iv | bVI | bVII | V | iv | bVI | bII | V", 3, 1},
                  {'B', "iv | bVI | bVII | V | iv | bVI | bII | V", 3, 3},
                  {'A', "i | bVI | bVII | i | i | bVI | iv | i", 3, 2},
                  {'O', "bVI | V", 3}},
         .seed = 9},
        // Town championship: a festival; alto sax, electric piano stabs, slap bass, disco beat.
        {.number = 10, .title = "Town Championship", .tempo = 138, .beats = 4, .tonic = 10, .mode = Mode::Major,
         .melodyLow = 60, .melodyHigh = 84, .reverb = 30, .volume = 72, .front = 8, .drumLevel = 6, .spread = 110, .chorus = 50,
         .band = {65, 4, 50, 36, "..X-..x-..X-..x-", "R.rO..r.R.rO.r5.", &kDisco},
         .form = {{'A', "Imaj7 | vi7 | ii7 | V7 | Imaj7 | vi7 | IV | V7", 2, 2},
                  {'B', "IV | V | iii7 | vi7 | ii7 | V7 | IV | V7", 3, 3},
                  {'A', "Imaj7 | vi7 | ii7 | V7 | Imaj7 | vi7 | ii7 V7 | I", 3, 2},
                  {'B', "IV | V | iii7 | vi7 | ii7 | V7 | IV | V7", 3, 3},
                  {'A', "Imaj7 | vi7 | ii7 | V7 | Imaj7 | vi7 | ii7 V7 | I", 3, 2},
                  {'O', "ii7 | V7", 3}},
         .seed = 10},
        // Castle, the final: the fastest and fullest; brass over racing strings, organ and double kick.
        {.number = 11, .title = "Castle", .tempo = 168, .beats = 4, .tonic = 2, .mode = Mode::HarmonicMinor,
         .melodyLow = 62, .melodyHigh = 86, .harmonyLow = 50, .harmonyHigh = 74, .reverb = 70, .volume = 78,
         .front = 4, .spread = 100, .chorus = 25,
         .band = {61, 48, 19, 34, "0123212301232123", "R.O.r.o.R.O.r.o.", &kEpic},
         .form = {{'A', "i | bVI | iv | V | i | bVI | bII | V", 3, 2},
                  {'A', "i | bVI | iv | V | i | bVI | bII V | i", 3, 2},
                  {'B', "iv | i | bVI | bIII | iv | bII | V | V", 3, 1},
                  {'C', "bVI | bVII | i | i | bVI | bVII | V | V", 3, 3},
                  {'A', "i | bVI | iv | V | i | bVI | bII V | i", 3, 2},
                  {'O', "bII | V", 3}},
         .seed = 111},
        // Hills: a straight reel in four; bagpipe over accordion off-beats and a tom-led beat. (The forest is
        // the three-time piece among the wild places.)
        {.number = 12, .title = "Hills", .tempo = 116, .beats = 4, .tonic = 9, .mode = Mode::Major,
         .melodyLow = 62, .melodyHigh = 81, .reverb = 45, .volume = 73, .front = 10, .drumLevel = -6, .spread = 60, .chorus = 10,
         .band = {109, 21, 49, 32, "..x-..x-..x-..x-", "R---5---R---5-A-", &kReel},
         .form = {{'A', "I | IV | I | V | I | IV | V | I", 2, 3},
                  {'A', "I | IV | I | V | I | IV | V | I", 3, 3},
                  {'B', "vi | IV | I | V | vi | IV | V | V", 3, 2},
                  {'B', "vi | IV | I | V | vi | IV | V | V", 3, 3},
                  {'A', "I | IV | I | V | I | IV | V | I", 3, 3},
                  {'O', "IV | IV | V | V", 3}},
         .seed = 12},
        // Wastelands: slow and heavy; saw lead, power-chord stabs, a sweeping pad.
        {.number = 13, .title = "Wastelands", .tempo = 126, .beats = 4, .tonic = 6, .mode = Mode::Minor,
         .powerChords = true, .melodyLow = 57, .melodyHigh = 81, .harmonyLow = 42, .harmonyHigh = 64, .reverb = 60, .volume = 82,
         .front = 4, .drumLevel = 8, .spread = 130, .chorus = 20,
         .band = {81, 29, 95, 38, "X.x.x.X.x.x.X.x.", "R.r.r.R.r.r.R.rA", &kHeavy},
         .form = {{'A', "i | i | bVI | bVII | i | i | bII | bII", 2, 3},
                  {'B', "iv | iv | bVI | bVII | iv | bVI | V | V", 3, 3},
                  {'A', "i | i | bVI | bVII | i | i | bII | bII", 3, 3},
                  {'B', "iv | iv | bVI | bVII | iv | bVI | V | V", 3, 2},
                  {'O', "bVI | V", 3}},
         .seed = 13},
        // Ruins: an old, five-note tune on koto over harp, choir and temple drums.
        {.number = 14, .title = "Ruins", .tempo = 132, .beats = 4, .tonic = 2, .mode = Mode::Minor, .pentatonic = true,
         .melodyLow = 62, .melodyHigh = 88, .legato = 80, .reverb = 75, .volume = 76, .front = 6, .drumLevel = 8, .spread = 140, .chorus = 40,
         .band = {107, 46, 52, 43, "0121232143212321", "R-.r-.R-5-.r-.5-", &kRuins},
         .form = {{'A', "i | bVII | bVI | bVII | i | bVII | iv | i", 2, 3},
                  {'A', "i | bVII | bVI | bVII | i | bVII | iv | i", 3, 3},
                  {'B', "bVI | bVII | i | i | bVI | bVII | v | v", 3, 2},
                  {'A', "i | bVII | bVI | bVII | i | bVII | iv | i", 3, 3},
                  {'O', "bVI | bVII | iv | v", 3}},
         .seed = 14},
        // Bridge: tense and driving; violin over galloping strings, horns and a rock beat.
        {.number = 15, .title = "Bridge", .tempo = 150, .beats = 4, .tonic = 7, .mode = Mode::HarmonicMinor,
         .melodyLow = 62, .melodyHigh = 91, .reverb = 45, .volume = 68, .front = 6, .spread = 110, .chorus = 15,
         .band = {40, 48, 60, 33, "X.xxX.xxX.xxX.xx", "R.RrR.RrR.RrR.Rr", &kRock},
         .form = {{'A', "i | iv | bVII | bIII | bVI | iio | V | V", 3, 3},
                  {'A', "i | iv | bVII | bIII | bVI | iio | V | i", 3, 3},
                  {'B', "bIII | bVII | iv | V | bIII | bVII | bVI | V", 3, 2},
                  {'A', "i | iv | bVII | bIII | bVI | iio | V | i", 3, 3},
                  {'B', "bIII | bVII | iv | V | bIII | bVII | bVI | V", 3, 2},
                  {'A', "i | iv | bVII | bIII | bVI | iio | V | i", 3, 3},
                  {'O', "iv | V", 3}},
         .seed = 15},
        // Ending: the main theme as a brass fanfare, then slower and warm on flute and piano.
        {.number = 16, .title = "Ending", .tempo = 112, .beats = 4, .tonic = 0, .mode = Mode::Major,
         .melodyLow = 60, .melodyHigh = 86, .reverb = 70, .volume = 92,
         .band = {56, 61, 48, 58, "X--x--x-X-------", "R---5---R---5---", &kMarch},
         .altBand = {73, 0, 89, 32, "0-1-2-3-4-3-2-1-", "R-------5---A---", &kBallad},
         .form = {{'I', "I | IV | I | V", 2},
                  {'A', "I | V | vi | IV | I | IV | V | I", 3},
                  {'A', "I | V | vi | IV | I | IV | V | I", 3},
                  {'B', "IV | I | vi | iii | IV | I | ii | V", 1, 1, true, 80},
                  {'A', "I | V | vi | IV | I | IV | V | I", 2, 2, true, 80},
                  {'O', "IV | V | I", 1, 2, true, 80}},
         .motifs = {{'A', kMainTheme}},
         .seed = 16, .ends = true},
        // Wild areas: setting out; clarinet over string stabs, horns, tuba and a galloping beat.
        {.number = 17, .title = "Wilds", .tempo = 116, .beats = 4, .tonic = 4, .mode = Mode::Major,
         .melodyLow = 60, .melodyHigh = 86, .reverb = 55, .volume = 83, .front = 2, .spread = 120, .chorus = 30,
         .band = {71, 48, 60, 58, "X-.x-.x-X-.x-.x-", "R---5---R---5-A-", &kAdventure},
         .form = {{'I', "I | bVII", 1},
                  {'A', "I | IV | vi | V | I | IV | ii | V", 2, 2},
                  {'B', "vi | iii | IV | I | vi | iii | IV | V", 2, 1},
                  {'A', "I | IV | vi | V | I | IV | V | I", 3, 2},
                  {'C', "IV | IV | I | I | ii | ii | V | V", 2, 3},
                  {'A', "I | IV | vi | V | I | IV | V | I", 3, 2},
                  {'O', "IV | bVII | V", 2}},
         .seed = 17},
    };
    // clang-format on
    return pieces;
}

} // namespace soundgen
