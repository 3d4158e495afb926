// SPDX-License-Identifier: GPL-2.0-or-later
// A pad as the keyboard and mouse: each button's key or mouse button, the
// held directions' repeats, the sticks' dead zone and the cursor's speed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bios_keys.h"
#include "platform/pad_input.h"

namespace {

using namespace platform;

// Feeds button and axis changes into a PadState and checks the events appended to a vector, which
// Describe turns into text for comparing. Time is handed in as microseconds counted from T0
// instead of read from a clock, so repeats and cursor motion are tested without waiting. Each case
// starts from a fresh PadState: presses and axis moves change it, AdvancePad brings out whatever
// is due at a given moment, and PadNextDueUs tells when something is next due, with INT64_MAX for
// nothing. The last tests check how soon a pad must be read again and when it counts as in use.
constexpr int64_t T0 = 5000000;

// The events as text, so a failure shows what came instead.
std::string Describe(const std::vector<PadEvent>& events) {
    // Events are parted by single spaces, as in "up 1 up 0", and an empty vector gives "", which
    // the tables below use for "no event".
    std::string text;
    for (const PadEvent& e : events) {
        if (!text.empty()) text += " ";
        // A kind without a case here adds no words, so a new kind needs its own case to be told
        // apart in the comparisons.
        switch (e.kind) {
        case PadEventKey:
            text += "key " + std::to_string(e.key.character) + "/" + std::to_string(e.key.scan);
            break;
        case PadEventMouseButton:
            text += std::string(e.down ? "down " : "up ") + std::to_string(e.bit);
            break;
        case PadEventMotion:
            text += "move " + std::to_string(e.dx) + "," + std::to_string(e.dy);
            break;
        }
    }
    return text;
}

// The expected text of one key press goes through Describe too, so the expectation and the result
// cannot drift apart in their format.
std::string Key(BiosKey key) { return Describe({{PadEventKey, key, 0, false, 0, 0}}); }

TEST(PadInputTest, EachButtonGivesItsKeyOrMouseButton) {
    struct Case {
        PadButton button;
        std::string press, release;
    };
    // An empty text means that no event may come. Only the two buttons that act as mouse buttons
    // have a release text, because a key event has no counterpart for letting go.
    const Case cases[] = {
        {PadSouth, Key(KeyOfEnter), ""},
        {PadEast, Key(KeyOfEsc), ""},
        {PadWest, Key(KeyOfTab), ""},
        {PadNorth, "down 1", "up 1"},
        {PadRightStickClick, "down 0", "up 0"},
        {PadLeftShoulder, Key(KeyOfShiftTab), ""},
        {PadRightShoulder, Key(KeyOfTab), ""},
        {PadLeftTrigger, Key({0, ScanPgDn}), ""},
        {PadRightTrigger, Key({0, ScanPgUp}), ""},
        {PadBack, Key({0, ScanF1}), ""},
        {PadStart, Key(KeyOfSpace), ""},
        {PadUp, Key({0, ScanUp}), ""},
        {PadDown, Key({0, ScanDown}), ""},
        {PadLeft, Key({0, ScanLeft}), ""},
        {PadRight, Key({0, ScanRight}), ""},
        {PadLeftStickClick, "", ""},
    };
    for (const Case& c : cases) {
        PadState pad;
        std::vector<PadEvent> out;
        ChangePadButton(pad, c.button, true, T0, out);
        EXPECT_EQ(Describe(out), c.press) << "button " << c.button;
        out.clear();
        // A pad may report a held button as pressed again; this must not type the key twice or
        // send a second mouse press.
        ChangePadButton(pad, c.button, true, T0 + 1, out);
        EXPECT_EQ(Describe(out), "") << "button " << c.button << ": a second press while held";
        ChangePadButton(pad, c.button, false, T0 + 2, out);
        EXPECT_EQ(Describe(out), c.release) << "button " << c.button;
        // Keys let go without an event, so the due time is what shows that the button is really
        // released and its repeat stopped.
        EXPECT_EQ(PadNextDueUs(pad), INT64_MAX) << "button " << c.button << ": nothing repeats once let go";
    }
}

// Pressing and letting go use two different limits: a push counts from PadPressThreshold on, and
// it ends only below PadDeadZone. In between, the axis keeps the state it had, so a stick
// trembling near one limit does not press again and again.
TEST(PadInputTest, TheAxesPressPastTheThresholdAndLetGoInsideTheDeadZone) {
    struct Case {
        PadAxis axis;
        int value;
        std::string press;
    };
    // The rows take both ends of the signed 16-bit range, the threshold itself, which presses, and
    // one step less, which does not.
    const Case cases[] = {
        {PadAxisLeftX, -32768, Key({0, ScanLeft})},
        {PadAxisLeftX, 32767, Key({0, ScanRight})},
        {PadAxisLeftY, -PadPressThreshold, Key({0, ScanUp})},
        {PadAxisLeftY, PadPressThreshold, Key({0, ScanDown})},
        {PadAxisLeftY, PadPressThreshold - 1, ""},
        {PadAxisLeftX, -PadDeadZone, ""},
        {PadAxisLeftX, 3000, ""},
        {PadAxisLeftTrigger, 32767, Key({0, ScanPgDn})},
        {PadAxisRightTrigger, PadPressThreshold, Key({0, ScanPgUp})},
        {PadAxisRightTrigger, PadPressThreshold - 1, ""},
    };
    for (const Case& c : cases) {
        PadState pad;
        std::vector<PadEvent> out;
        MovePadAxis(pad, c.axis, c.value, T0, out);
        EXPECT_EQ(Describe(out), c.press) << "axis " << c.axis << " at " << c.value;
        // A value that pressed nothing has nothing to let go of, so the rest of the loop is for
        // the presses only.
        if (c.press.empty()) {
            EXPECT_EQ(PadNextDueUs(pad), INT64_MAX) << "axis " << c.axis << " at " << c.value;
            continue;
        }
        // Back toward the middle but not inside the dead zone: still held.
        int sign = c.value < 0 ? -1 : 1;
        out.clear();
        // Exactly PadDeadZone still holds the key; one less, further down, lets it go.
        MovePadAxis(pad, c.axis, sign * PadDeadZone, T0 + 1, out);
        EXPECT_EQ(Describe(out), "") << "axis " << c.axis;
        // The repeat is still counted from the press at T0, not from this move at T0 + 1: moving a
        // held stick does not put off its repeat.
        EXPECT_EQ(PadNextDueUs(pad), T0 + PadRepeatDelayUs) << "axis " << c.axis << ": still repeating";
        MovePadAxis(pad, c.axis, sign * (PadDeadZone - 1), T0 + 2, out);
        EXPECT_EQ(PadNextDueUs(pad), INT64_MAX) << "axis " << c.axis << ": let go in the dead zone";
        // Ten delays later a key still held would have repeated. The vector was last cleared
        // before the stick moved back, so this also shows that letting go gave no event.
        AdvancePad(pad, T0 + 10 * PadRepeatDelayUs, out);
        EXPECT_EQ(Describe(out), "") << "axis " << c.axis;
    }
}

// A source holding a repeating key: pressed at T0 with `press`.
struct Holder {
    const char* what;
    // A plain function pointer takes only lambdas without captures; they can still use T0 because
    // it is a constant at namespace scope.
    void (*press)(PadState&, std::vector<PadEvent>&);
    BiosKey key;
};

TEST(PadInputTest, AHeldDirectionRepeatsAfterTheDelayAtASteadyRate) {
    const Holder holders[] = {
        {"d-pad left", [](PadState& p, std::vector<PadEvent>& o) { ChangePadButton(p, PadLeft, true, T0, o); },
         {0, ScanLeft}},
        {"stick up", [](PadState& p, std::vector<PadEvent>& o) { MovePadAxis(p, PadAxisLeftY, -30000, T0, o); },
         {0, ScanUp}},
        {"left trigger", [](PadState& p, std::vector<PadEvent>& o) { MovePadAxis(p, PadAxisLeftTrigger, 32767, T0, o); },
         {0, ScanPgDn}},
    };
    for (const Holder& h : holders) {
        PadState pad;
        std::vector<PadEvent> out;
        h.press(pad, out);
        ASSERT_EQ(Describe(out), Key(h.key)) << h.what;
        struct Step {
            // Counted from the press at T0.
            int64_t atUs;
            // The keys expected since the step before, as the vector is cleared at each step.
            int keys;
        };
        // After the key at the delay plus 2 intervals the next is due at plus 3. The look at plus
        // 10 is seven intervals late and gives a single key, and the one after it comes at plus
        // 11: one interval after the late look.
        const Step steps[] = {
            {PadRepeatDelayUs - 1, 0},
            {PadRepeatDelayUs, 1},
            {PadRepeatDelayUs + PadRepeatIntervalUs - 1, 0},
            {PadRepeatDelayUs + PadRepeatIntervalUs, 1},
            {PadRepeatDelayUs + 2 * PadRepeatIntervalUs, 1},
            // Looked at late: one key, not the ones missed, and the pace
            // goes on from then.
            {PadRepeatDelayUs + 10 * PadRepeatIntervalUs, 1},
            {PadRepeatDelayUs + 11 * PadRepeatIntervalUs - 1, 0},
            {PadRepeatDelayUs + 11 * PadRepeatIntervalUs, 1},
        };
        for (const Step& s : steps) {
            out.clear();
            AdvancePad(pad, T0 + s.atUs, out);
            std::string expected;
            for (int i = 0; i < s.keys; ++i) expected += (i ? " " : "") + Key(h.key);
            EXPECT_EQ(Describe(out), expected) << h.what << " at +" << s.atUs;
        }
    }
}

// The two sources share one held direction: the second adds no press, and the repeat goes on until
// neither holds it.
TEST(PadInputTest, ADirectionHeldByTheDpadAndTheStickLastsUntilBothLetGo) {
    PadState pad;
    std::vector<PadEvent> out;
    ChangePadButton(pad, PadRight, true, T0, out);
    MovePadAxis(pad, PadAxisLeftX, 32767, T0 + 1, out);
    EXPECT_EQ(Describe(out), Key({0, ScanRight})) << "one press for both";
    ChangePadButton(pad, PadRight, false, T0 + 2, out);
    // The time still counts from the d-pad's press at T0, though the stick joined at T0 + 1 and
    // the d-pad let go at T0 + 2.
    EXPECT_EQ(PadNextDueUs(pad), T0 + PadRepeatDelayUs) << "the stick still holds it";
    MovePadAxis(pad, PadAxisLeftX, 0, T0 + 3, out);
    EXPECT_EQ(PadNextDueUs(pad), INT64_MAX);
}

TEST(PadInputTest, TheCursorSpeedGrowsWithTheTilt) {
    struct Case {
        int value;
        double speed;
    };
    // The speed has no sign: both ends of the axis give the same positive value, and the direction
    // is applied elsewhere. Half of the way past the dead zone giving a quarter of the speed fits
    // a square curve, 0.5 * 0.5 = 0.25.
    const Case cases[] = {
        {0, 0},
        {PadDeadZone, 0},
        {-PadDeadZone, 0},
        {32767, double{PadCursorFullSpeed}},
        {-32768, double{PadCursorFullSpeed}},
        // Halfway between the dead zone and full tilt: a quarter.
        {PadDeadZone + (32767 - PadDeadZone) / 2, PadCursorFullSpeed / 4.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(static_cast<double>(PadCursorSpeed(c.value)), c.speed, 1) << c.value;
    int64_t last = 0;
    // Steps of 1000 through the whole range past the dead zone; equal neighbours are allowed, a
    // drop is not.
    for (int value = PadDeadZone; value <= 32767; value += 1000) {
        EXPECT_GE(PadCursorSpeed(value), last) << value;
        last = PadCursorSpeed(value);
    }
}

TEST(PadInputTest, TheRightStickMovesTheCursorAtItsSpeedFrameByFrame) {
    struct Case {
        int x, y;
        int dx, dy;  // in a second
    };
    // Full tilt covers 640 in a second and the halfway tilt a quarter of that, 160. A stick
    // exactly at the dead zone's edge does not move the cursor.
    const Case cases[] = {
        {32767, 0, 640, 0},
        {0, -32768, 0, -640},
        {-32768, 32767, -640, 640},
        {PadDeadZone + (32767 - PadDeadZone) / 2, 0, 160, 0},
        {PadDeadZone, -PadDeadZone, 0, 0},
    };
    for (const Case& c : cases) {
        PadState pad;
        std::vector<PadEvent> out;
        MovePadAxis(pad, PadAxisRightX, c.x, T0, out);
        MovePadAxis(pad, PadAxisRightY, c.y, T0, out);
        int64_t now = T0;
        int steps = 0;
        // Wakes only when the pad says something is due, as a caller that sleeps in between would.
        // A resting stick has INT64_MAX as its due time, so the loop does not run at all.
        while (PadNextDueUs(pad) <= T0 + 1000000) {
            now = PadNextDueUs(pad);
            AdvancePad(pad, now, out);
            ++steps;
        }
        // Brings the motion up to the full second when the last due time fell short of it.
        AdvancePad(pad, T0 + 1000000, out);
        int dx = 0, dy = 0;
        for (const PadEvent& e : out) {
            // The right stick may only move the cursor, never type a key. The vector is not
            // cleared on the way, so the sums cover the whole second.
            ASSERT_EQ(e.kind, PadEventMotion);
            dx += e.dx;
            dy += e.dy;
        }
        // Single moves are whole numbers, so the sum may be one off the exact distance.
        EXPECT_NEAR(dx, c.dx, 1) << c.x << "," << c.y;
        EXPECT_NEAR(dy, c.dy, 1) << c.x << "," << c.y;
        bool moving = c.dx != 0 || c.dy != 0;
        // The integer division counts the whole steps that fit in the second; one due exactly at
        // its end is included by the <= of the loop.
        EXPECT_EQ(steps, moving ? 1000000 / PadCursorStepUs : 0) << c.x << "," << c.y << ": once a frame";
    }
}

TEST(PadInputTest, APadGoneLetsGoOfWhatItHeld) {
    PadState pad;
    std::vector<PadEvent> out;
    ChangePadButton(pad, PadNorth, true, T0, out);
    ChangePadButton(pad, PadRightStickClick, true, T0, out);
    ChangePadButton(pad, PadLeft, true, T0, out);
    MovePadAxis(pad, PadAxisRightX, 32767, T0, out);
    // Drops the presses, so that only what ReleasePad adds is compared.
    out.clear();
    ReleasePad(pad, out);
    // Only the mouse buttons need an event to be let go, in this order; the held direction and the
    // tilted stick end silently, which the checks after this show.
    EXPECT_EQ(Describe(out), "up 1 up 0");
    EXPECT_EQ(PadNextDueUs(pad), INT64_MAX);
    out.clear();
    AdvancePad(pad, T0 + 10 * PadRepeatDelayUs, out);
    EXPECT_EQ(Describe(out), "");
}

TEST(PadInputTest, APadInUseIsReadEveryFrameAndARestingOneAFewTimesASecond) {
    struct Case {
        const char* what;
        int64_t sinceActiveUs;  // from the last thing the pad did to this read
        bool inUse;
        int64_t nextInUs;
    };
    const Case cases[] = {
        {"just used", 0, false, PadReadUs},
        {"used a moment ago", PadRestAfterUs - 1, false, PadReadUs},
        {"untouched long enough", PadRestAfterUs, false, PadRestingReadUs},
        {"held a long time", 10 * PadRestAfterUs, true, PadReadUs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The function takes the time of this read, then the time of the last activity, and
        // returns a moment, not a span. At exactly PadRestAfterUs the pad already counts as
        // resting, unless it is in use: a button held for ten times as long keeps the fast
        // reading.
        EXPECT_EQ(PadNextReadUs(T0 + c.sinceActiveUs, T0, c.inUse), T0 + c.sinceActiveUs + c.nextInUs);
    }
}

TEST(PadInputTest, APadIsInUseWhileItHoldsAButtonATriggerOrAStickAwayFromRest) {
    struct Case {
        const char* what;
        bool isAxis;
        int which;  // the button or axis
        int value;  // the axis's value, or 1 for a button held
        bool inUse;
    };
    // For the right stick the limit is exclusive: PadDeadZone is rest and one more is use, in line
    // with the cursor's speed being zero at the edge.
    const Case cases[] = {
        {"south held", false, PadSouth, 1, true},
        {"right stick click held", false, PadRightStickClick, 1, true},
        {"left stick pressing left", true, PadAxisLeftX, -30000, true},
        {"right stick moving the cursor", true, PadAxisRightY, PadDeadZone + 1, true},
        {"right stick resting off centre", true, PadAxisRightX, PadDeadZone, false},
        {"left stick inside the dead zone", true, PadAxisLeftY, 5000, false},
        {"trigger pressed", true, PadAxisRightTrigger, 32767, true},
        {"trigger touched lightly", true, PadAxisLeftTrigger, 4000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PadState pad;
        std::vector<PadEvent> out;
        EXPECT_FALSE(PadInUse(pad));
        if (c.isAxis) MovePadAxis(pad, static_cast<PadAxis>(c.which), c.value, T0, out);
        else ChangePadButton(pad, static_cast<PadButton>(c.which), true, T0, out);
        EXPECT_EQ(PadInUse(pad), c.inUse);
        // Zero is the rest position of sticks and triggers alike, so this lets go of any axis in
        // the table.
        if (c.isAxis) MovePadAxis(pad, static_cast<PadAxis>(c.which), 0, T0, out);
        else ChangePadButton(pad, static_cast<PadButton>(c.which), false, T0, out);
        EXPECT_FALSE(PadInUse(pad)) << "let go";
    }
}

}  // namespace
