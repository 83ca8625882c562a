#include <gtest/gtest.h>

#include "frontends/interactive/pacing.h"
#include "frontends/interactive/typed_text.h"

namespace kesh {
namespace {

using std::chrono::microseconds;

TEST(FramePacer, PresentsAtOnceThenAtMostOncePerInterval) {
    FramePacer pacer(microseconds(16667));
    const SteadyTime t0{};
    EXPECT_TRUE(pacer.due(t0));
    pacer.presented(t0);
    EXPECT_FALSE(pacer.due(t0 + microseconds(1)));
    EXPECT_FALSE(pacer.due(t0 + microseconds(16666)));
    EXPECT_TRUE(pacer.due(t0 + microseconds(16667)));
}

// Feeds polls `gap` apart with the screen changing every `changeEvery` polls (0: never);
// returns the index of the first poll after which the keyboard would sleep, or -1.
int firstSleep(microseconds gap, int changeEvery, int polls) {
    IdleDetector idle;
    SteadyTime t{};
    uint64_t changes = 0;
    for (int k = 0; k < polls; ++k) {
        if (changeEvery && k % changeEvery == 0) ++changes;
        const bool sleep = idle.idlePoll(t, changes);
        if (sleep) return k;
        idle.answered(t);
        t += gap;
    }
    return -1;
}

TEST(IdleDetector, SleepsOnlyInALoopThatDoesNothingBetweenPolls) {
    const struct {
        microseconds gap;
        int changeEvery;
        int sleepsAt;
    } cases[] = {
        // The banner's wait loop: the QUICK_POLLS-th poll sleeps.
        {microseconds(0), 0, IdleDetector::QUICK_POLLS - 1},
        {microseconds(1), 0, IdleDetector::QUICK_POLLS - 1},
        {microseconds(0), 1, -1},     // a display drawing between polls
        {microseconds(0), 10, -1},    // drawing now and then
        {microseconds(40), 0, -1},    // a computation step between polls, drawing nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstSleep(c.gap, c.changeEvery, 10000), c.sleepsAt)
            << "gap " << c.gap.count() << "us, change every " << c.changeEvery;
}

TEST(IdleDetector, AKeyStartsTheCountAgain) {
    IdleDetector idle;
    SteadyTime t{};
    for (int k = 0; k < IdleDetector::QUICK_POLLS; ++k) idle.idlePoll(t, 0), idle.answered(t);
    EXPECT_TRUE(idle.idlePoll(t, 0));
    idle.reset();
    idle.answered(t);
    EXPECT_FALSE(idle.idlePoll(t, 0));
}

TEST(TypedText, CharactersBecomeTheirKeys) {
    const struct {
        char32_t codePoint;
        int key;  // -1: none
    } cases[] = {
        {U'a', 'a'}, {U'#', '#'}, {U'@', '@'}, {U'$', '$'}, {U'~', '~'}, {U' ', ' '},
        {U'\u00E9', 0x82}, {U'\u00A3', 0x9C}, {U'\u2591', 0xB0}, {U'\u00B2', 0xFD},
        {U'\u00A0', -1},   // no-break space
        {U'\u263A', -1},   // the adapter's symbol for code 1 is not a typed key
        {U'\u20AC', -1},   // no euro sign in the adapter's set
        {U'\x7F', -1}, {U'\n', -1},
    };
    for (const auto& c : cases) {
        const auto key = keyFromCodePoint(c.codePoint);
        EXPECT_EQ(key.value_or(-1), c.key) << std::hex << static_cast<uint32_t>(c.codePoint);
    }
}

TEST(TypedText, Utf8TextGivesItsKeysAndSkipsWhatIsMalformed) {
    const struct {
        const char* text;
        std::vector<int> keys;
    } cases[] = {
        {"q", {'q'}},
        {"\xC3\xA9x", {0x82, 'x'}},            // é x
        {"\xE2\x96\x91", {0xB0}},              // ░
        {"\xC3", {}},                          // cut short
        {"\xC3" "a", {'a'}},                   // cut short by a plain character
        {"\x80" "b", {'b'}},                   // a stray continuation byte
        {"\xC0\xAF" "c", {'c'}},               // an overlong '/'
        {"\xED\xA0\x80" "d", {'d'}},           // a surrogate
        {"\xF0\x9F\x98\x80" "e", {'e'}},       // an emoji: no key
    };
    for (const auto& c : cases) EXPECT_EQ(keysFromUtf8(c.text), c.keys) << c.text;
}

}  // namespace
}  // namespace kesh
