#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/farewell.h"
#include "platform/devices.h"
#include "support/fixture.h"
#include "toolkit/timing.h"

namespace {

struct Typed {
    int32_t hundredths;  // virtual time the typing took
    int clicks;          // 200 Hz tones in the speaker log
    bool keyWaiting;     // a key is still waiting afterwards
};

// Types `text` on the headless backend; the script may put a key in waiting.
Typed TypeOnHeadless(const std::string& text, const std::string& script) {
    std::string log = testsupport::FreshFolder("game-typewriter") + "/speaker.log";
    testsupport::StartHeadless(script, "12:00:00", log);
    platform::KeyWaiting();  // takes the script's key, if any, into the buffer
    int32_t start = ClockHundredths();
    TypeText(text);
    Typed typed{ElapsedHundredths(start, ClockHundredths()), 0, false};
    typed.keyWaiting = platform::KeyWaiting();
    platform::ResetDevices();  // closes the log
    std::ifstream in(log);
    std::string stamp, what;
    while (in >> stamp >> what) typed.clicks += what == "200";
    return typed;
}

TEST(TypewriterTest, StrikesEachPrintableCharacterWithAClickAndAPause) {
    // Per printable character 10 + 50 + 1 ms, per line-end character 10 ms,
    // and 300 ms after the text.
    Typed typed = TypeOnHeadless("ab\n\rc", "");
    EXPECT_EQ(typed.clicks, 3);
    EXPECT_FALSE(typed.keyWaiting);
    EXPECT_GE(typed.hundredths, (3 * 61 + 2 * 10 + 300) / 10);
    EXPECT_LE(typed.hundredths, (3 * 61 + 2 * 10 + 300) / 10 + 2);
}

TEST(TypewriterTest, AWaitingKeyHurriesTheRestAndStaysWaiting) {
    Typed typed = TypeOnHeadless("ab\n\rc", "key x\n");
    EXPECT_EQ(typed.clicks, 3) << "the clicks sound all the same";
    EXPECT_LE(typed.hundredths, (3 * 11 + 2 * 10) / 10 + 2);
    EXPECT_TRUE(typed.keyWaiting) << "the farewell discards it, not the typewriter";
}

}  // namespace
