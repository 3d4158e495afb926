// SPDX-License-Identifier: GPL-2.0-or-later
// The headless backend's speaker follows the window's: it starts with the
// graphics and keeps running after they close, until the program ends. A
// tone asked for while it is closed ends the run, so a test catches a tone
// that the window would never let anyone hear.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/devices.h"
#include "support/fixture.h"

namespace {

platform::HeadlessOptions StrictOptions(const std::string& log = "") {
    platform::HeadlessOptions options;
    options.scriptName = "test script";
    options.speakerLogPath = log;
    options.toneNeedsAudio = true;
    return options;
}

TEST(HeadlessAudioDeathTest, AToneBeforeTheGraphicsStartEndsTheRun) {
    EXPECT_EXIT(
        {
            testsupport::StartHeadlessWith(StrictOptions());
            platform::SpeakerOn(440);
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "tone of 440 Hz was asked for while the audio is closed");
}

TEST(HeadlessAudioDeathTest, AFailedGraphicsStartLeavesTheAudioClosed) {
    EXPECT_EXIT(
        {
            platform::HeadlessOptions options = StrictOptions();
            options.openFailure = "no screen";
            testsupport::StartHeadlessWith(options);
            platform::OpenGraphics();
            platform::SpeakerOn(200);
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "audio is closed");
}

TEST(HeadlessAudioTest, TheSpeakerKeepsRunningAfterTheGraphicsClose) {
    std::string log = testsupport::FreshFolder("headless-audio") + "/speaker.log";
    testsupport::StartHeadlessWith(StrictOptions(log));
    ASSERT_EQ(platform::OpenGraphics(), 0);
    platform::SpeakerOn(300);
    platform::CloseGraphics();
    platform::SpeakerOn(200);  // the farewell's click
    platform::SpeakerOff();
    platform::ResetDevices();  // closes the log
    std::ifstream in(log);
    std::ostringstream lines;
    long long ms;
    std::string what;
    while (in >> ms >> what) lines << what << ' ';
    EXPECT_EQ(lines.str(), "300 200 off ");
}

}  // namespace
