// SPDX-License-Identifier: GPL-2.0-or-later
// A setting from the environment that cannot be used is named on stderr
// with what is used instead; a usable or absent one says nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/setting_notice.h"

using namespace platform;

// Runs two reporting functions, one for a number range and one for a list of words, over tables of
// settings. Each row captures stderr on its own, so the text compared belongs to that one call.
// The returned bool has to agree with the text: true when a line was written, false when nothing
// was.
TEST(SettingNotice, AnUnusableValueIsNamedWithWhatIsUsed) {
    struct Case {
        const char* value;
        std::string said;
    };
    // Both limits are themselves usable, so 0 and 100 stay silent. The whole text has to be a
    // number, which 5x fails, and the 20-digit row exceeds 64 bits yet is still quoted in full.
    const Case within[] = {
        {nullptr, ""},
        {"", ""},
        {"0", ""},
        {"100", ""},
        {"150", "boomvale: BOOMVALE_VOLUME=150 cannot be used (0 to 100); using 50\n"},
        {"-3", "boomvale: BOOMVALE_VOLUME=-3 cannot be used (0 to 100); using 50\n"},
        {"abc", "boomvale: BOOMVALE_VOLUME=abc cannot be used (0 to 100); using 50\n"},
        {"5x", "boomvale: BOOMVALE_VOLUME=5x cannot be used (0 to 100); using 50\n"},
        {"99999999999999999999", "boomvale: BOOMVALE_VOLUME=99999999999999999999 cannot be used (0 to 100); using 50\n"},
    };
    for (const Case& c : within) {
        testing::internal::CaptureStderr();
        bool said = ReportUnlessWithin("BOOMVALE_VOLUME", c.value, 0, 100, "50");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << (c.value ? c.value : "unset");
        EXPECT_EQ(said, !c.said.empty());
    }
    const Case oneOf[] = {
        {nullptr, ""},
        {"gpu", ""},
        {"software", ""},
        {"opengl", "boomvale: BOOMVALE_RENDERER=opengl cannot be used (software or gpu); using software\n"},
    };
    for (const Case& c : oneOf) {
        testing::internal::CaptureStderr();
        bool said = ReportUnlessOneOf("BOOMVALE_RENDERER", c.value, {"software", "gpu"}, "software");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << (c.value ? c.value : "unset");
        EXPECT_EQ(said, !c.said.empty());
    }
}
