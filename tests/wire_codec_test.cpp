/*
 * Checks the arcade network line codec. Encoders turn a one-character code plus a number or a text
 * into a "^"-terminated message. ParseNumber and PeerText check and clean received payloads.
 * WireDecoder rebuilds messages from chunks that arrive cut anywhere. FeedAll pushes a list of
 * arrivals through one decoder, so a fragment held after one feed is completed by the next. The
 * decoder cases require that cutting never changes the output, that pending bytes never exceed
 * Wire::kMaxLineLength, and that an overlong line reports overflow and lets nothing through
 * afterwards.
 */
#include <gtest/gtest.h>

#include "rules/arcade_net/wire_codec.h"

#include <random>
#include <vector>

namespace {

// Appends messages in arrival order across all feeds. The overflow flag is only ever set to true,
// never cleared, so the caller must start it at false; it then stays true once any feed reports
// overflow.
std::vector<WireMessage> FeedAll(WireDecoder& decoder, const std::vector<QByteArray>& arrivals,
                                 bool* overflow = nullptr) {
    std::vector<WireMessage> all;
    for (const QByteArray& arrival : arrivals) {
        WireDecoder::Result r = decoder.feed(arrival);
        all.insert(all.end(), r.messages.begin(), r.messages.end());
        if (overflow != nullptr && r.overflow) {
            *overflow = true;
        }
    }
    return all;
}

// The payload is built from a C string, so it stops at the first NUL; cases with embedded NULs
// build the message with an explicit length instead.
WireMessage Msg(char code, const char* payload) {
    return {code, QByteArray(payload)};
}

// Each case pairs an encoder call with its exact bytes: the code character, then the decimal
// digits or the text, then the "^" terminator, with no length prefix or separator.
TEST(WireCodec, EncodesEveryMessageFormByteExact) {
    struct Case {
        QByteArray encoded;
        const char* expected;
    };
    const std::vector<Case> cases{
        {EncodeNumber('0', 1), "01^"},
        {EncodeNumber('4', 12), "412^"},
        {EncodeNumber('B', 40), "B40^"},
        {EncodeNumber('H', 0), "H0^"},
        {EncodeNumber('Q', 4), "Q4^"},
        {EncodeText('G', QStringLiteral("Marlee")), "GMarlee^"},
        {EncodeText('P', QStringLiteral("hi there")), "Phi there^"},
        {EncodeText('T', QStringLiteral("Eat it!")), "TEat it!^"},
        // 8-bit text: Latin-1 characters keep their byte, others become "?".
        {EncodeText('P', QStringLiteral("caf\u00e9 \u20ac")), "Pcaf\xe9 ?^"},
        // A "^" or a line break in the game's own text can never end or split the message.
        {EncodeText('T', QStringLiteral("a^b\r\nc")), "Tabc^"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.encoded, QByteArray(c.expected));
    }
}

// A number is accepted only as bare decimal digits whose value lies within low..high inclusive.
// For example, "10" with 0..10 gives 10 and "11" gives nothing. Signs, blanks, fractions, an empty
// payload and values too big for int all give nullopt.
TEST(WireCodec, NumbersAreDigitsWithinTheirRange) {
    struct Case {
        const char* payload;
        int low, high;
        std::optional<int> expected;
    };
    const std::vector<Case> cases{
        {"0", 0, 10, 0},
        {"10", 0, 10, 10},
        {"11", 0, 10, std::nullopt},
        {"", 0, 10, std::nullopt},
        {"-1", 0, 10, std::nullopt},
        {"+1", 0, 10, std::nullopt},
        {" 1", 0, 10, std::nullopt},
        {"1 ", 0, 10, std::nullopt},
        {"1x", 0, 10, std::nullopt},
        {"3.5", 0, 10, std::nullopt},
        {"0", 1, 6, std::nullopt},
        {"7", 1, 6, std::nullopt},
        {"32767", 0, 32767, 32767},
        {"99999999999999999999", 0, 32767, std::nullopt},
        {"999999999", 0, 32767, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseNumber(QByteArray(c.payload), c.low, c.high), c.expected) << c.payload;
    }
}

// The bytes are read as Latin-1, so 0xe9 becomes é. Control bytes are dropped, including NUL, tab,
// CR, LF, 0x7f and 0x85, and the result is cut to the given length, so 500 bytes become 45
// characters.
TEST(WireCodec, PeerTextIsPlainCutAndFreeOfControlCharacters) {
    EXPECT_EQ(PeerText("Jo", 20), QStringLiteral("Jo"));
    // A chat line cannot forge a second line of the incoming box.
    EXPECT_EQ(PeerText("hi\r\nThey Said - boo", 45), QStringLiteral("hiThey Said - boo"));
    // The explicit length 8 keeps the embedded NUL. The literal is split so that "d" is not
    // swallowed into the hex escape \x85.
    EXPECT_EQ(PeerText(QByteArray("a\0b\tc\x7f\x85"
                                  "d",
                                  8),
                       20),
              QStringLiteral("abcd"));
    EXPECT_EQ(PeerText("\xe9t\xe9", 20), QStringLiteral("\u00e9t\u00e9"));
    EXPECT_EQ(PeerText(QByteArray(500, 'x'), 45).size(), 45);
    // Markup stays text; the screen shows it as plain text.
    EXPECT_EQ(PeerText("<b>x</b>", 45), QStringLiteral("<b>x</b>"));
}

// The same stream must give the same messages however the network cuts it.
TEST(WireDecoderTest, ArrivalsWholeSplitAtEveryByteAndMerged) {
    const QByteArray stream("C12^D9^GMarlee^PHello, you^I3^J2^");
    const std::vector<WireMessage> expected{Msg('C', "12"),         Msg('D', "9"), Msg('G', "Marlee"),
                                            Msg('P', "Hello, you"), Msg('I', "3"), Msg('J', "2")};
    {
        WireDecoder d;
        EXPECT_EQ(FeedAll(d, {stream}), expected) << "whole";
        EXPECT_EQ(d.pending(), 0);
    }
    // Every cut from 1 to size-1 is tried, so the split falls inside a code, inside a payload and
    // right after a terminator.
    for (qsizetype cut = 1; cut < stream.size(); ++cut) {
        WireDecoder d;
        EXPECT_EQ(FeedAll(d, {stream.left(cut), stream.mid(cut)}), expected) << "cut at " << cut;
    }
    {
        WireDecoder d;
        std::vector<QByteArray> bytes;
        for (char c : stream) {
            bytes.emplace_back(1, c);
        }
        EXPECT_EQ(FeedAll(d, bytes), expected) << "one byte per arrival";
    }
    {
        // Far more than 51 messages in one arrival all come out, in order.
        WireDecoder d;
        QByteArray many;
        // The payloads cycle 0..10, so message 199 carries 199 % 11 = 1.
        for (int i = 0; i < 200; ++i) {
            many += EncodeNumber('A', i % 11);
        }
        const WireDecoder::Result r = d.feed(many);
        ASSERT_EQ(r.messages.size(), 200u);
        EXPECT_EQ(r.messages[199], Msg('A', "1"));
    }
}

// Each case starts a fresh decoder. Empty lines give no message, an unterminated tail is held
// back, and raw bytes such as NUL and 0xff stay in the payload. One byte past the bound overflows
// whether it comes in one arrival or two. After an overflow even a well-formed "B1^" yields
// nothing.
TEST(WireDecoderTest, GarbageEmptyLinesAndOversizedLines) {
    struct Case {
        const char* name;
        std::vector<QByteArray> arrivals;
        std::vector<WireMessage> expected;
        bool overflow;
    };
    // A line of exactly kMaxLineLength bytes with no terminator. Its first 'x' acts as the code,
    // so the decoded payload is bound.mid(1).
    const QByteArray bound(Wire::kMaxLineLength, 'x');
    const std::vector<Case> cases{
        {"empty lines skipped", {"^^B5^^"}, {Msg('B', "5")}, false},
        {"trailing fragment waits", {"B5^C"}, {Msg('B', "5")}, false},
        {"binary bytes kept as payload",
         {QByteArray("Z\0\xff^", 4)},
         {{'Z', QByteArray("\0\xff", 2)}},
         false},
        {"line at the bound", {bound + "^"}, {{'x', bound.mid(1)}}, false},
        {"line over the bound in one arrival", {bound + "y^B1^"}, {}, true},
        {"fragment over the bound", {bound, "y"}, {}, true},
        {"no terminator ever", {bound.left(3000), bound.left(3000)}, {}, true},
        {"nothing after overflow", {bound + "y", "B1^"}, {}, true},
    };
    for (const Case& c : cases) {
        WireDecoder d;
        bool overflow = false;
        EXPECT_EQ(FeedAll(d, c.arrivals, &overflow), c.expected) << c.name;
        EXPECT_EQ(overflow, c.overflow) << c.name;
        // The pending bound must hold even in the cases that overflowed.
        EXPECT_LE(d.pending(), Wire::kMaxLineLength) << c.name;
    }
}

// Random streams of messages and junk, cut at random places: the decoder never holds more than its
// bound, never loses a message of a well-formed stream and never crashes (run under ASan and UBSan).
// Longer runs: VORLUND_FUZZ_ROUNDS=2000000 tests/vorlund_tests --gtest_filter='WireDecoderTest.Fuzz*'
TEST(WireDecoderTest, FuzzRandomStreamsAndCuts) {
    // Without the environment variable 300 rounds run. A non-numeric value makes toInt return 0,
    // which runs no rounds.
    const QByteArray envRounds = qgetenv("VORLUND_FUZZ_ROUNDS");
    const int rounds = envRounds.isEmpty() ? 300 : envRounds.toInt();
    // A fixed seed makes every run build the same streams, so a failing round can be reproduced.
    std::mt19937 rng(20261213);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
    for (int round = 0; round < rounds; ++round) {
        QByteArray stream;
        std::vector<WireMessage> wellFormed;
        // One round in four is junk: chunks of up to 6000 random bytes, about one in ten of them a
        // "^", so lines may exceed the bound. Junk rounds check only the bound and survival. The
        // other rounds build well-formed messages that must come back exactly.
        const bool junk = pick(0, 3) == 0;
        const int count = pick(0, 30);
        for (int i = 0; i < count; ++i) {
            if (junk) {
                const int len = pick(0, 6000);
                for (int k = 0; k < len; ++k) {
                    stream += static_cast<char>(pick(0, 9) == 0 ? '^' : pick(0, 255));
                }
            } else {
                const char code = static_cast<char>(pick('0', 'Z'));
                QByteArray payload;
                const int len = pick(0, 40);
                for (int k = 0; k < len; ++k) {
                    char ch = static_cast<char>(pick(0, 255));
                    // The payload may hold any byte except "^", which becomes 'x' so the message
                    // is not split. CR, LF and NUL stay in and must pass through the decoder
                    // unchanged.
                    payload += ch == '^' ? 'x' : ch;
                }
                wellFormed.push_back({code, payload});
                stream += code + payload + '^';
            }
        }
        WireDecoder d;
        std::vector<WireMessage> got;
        qsizetype at = 0;
        while (at < stream.size()) {
            // Chunk lengths are 1..300 bytes; mid clamps the last chunk at the end of the stream.
            const qsizetype len = pick(1, 300);
            const WireDecoder::Result r = d.feed(stream.mid(at, len));
            got.insert(got.end(), r.messages.begin(), r.messages.end());
            for (const WireMessage& m : r.messages) {
                // Every number check and text cleaner copes with whatever came in.
                (void)ParseNumber(m.payload, 0, 100);
                ASSERT_LE(PeerText(m.payload, Wire::kMaxTauntLength).size(), Wire::kMaxTauntLength);
            }
            ASSERT_LE(d.pending(), Wire::kMaxLineLength);
            at += len;
        }
        // Junk rounds are not compared, because their lines may be dropped as overflow or merged.
        if (!junk) {
            ASSERT_EQ(got, wellFormed) << "round " << round;
        }
    }
}

} // namespace
