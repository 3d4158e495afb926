// SPDX-License-Identifier: GPL-2.0-or-later
// The recording options taken off the command line, and what the
// environment adds to them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/record/record_options.h"

using namespace platform;

namespace {

// Checks which arguments TakeRecordingRequest takes out of a command line, which it leaves to the
// game, and what request they make. Take builds the argument vector for a row, makes the call and
// hands back what was left, and the tests compare the request's fields. The environment variables
// BOOMVALE_RECORD and BOOMVALE_REPLAY also feed the request and belong to the whole process, so
// the tests set or clear them before they rely on them.
struct OptionsCase {
    std::vector<std::string> arguments;
    std::vector<std::string> left;  // what the game sees
    std::string record, replay, resumeFile;
    // The defaults are those of a run without options, so a row only goes on as far as the field
    // it changes: "false, true, true" at its end sets resume and leaves the others as they were.
    bool recordOver = false, keep = true, resume = false;
};

// The request the arguments after the program's name make; `left` gets
// what the game sees of them.
bool Take(const std::vector<std::string>& given, RecordingRequest& request, std::string& error,
          std::vector<std::string>* left = nullptr) {
    // The program's name stands first, as in argv, and the call is expected to leave it there:
    // what the game sees is counted from the second place.
    std::vector<std::string> texts{"boomvale"};
    texts.insert(texts.end(), given.begin(), given.end());
    std::vector<char*> arguments;
    // The pointers lead into texts, which must neither grow nor go away while they are used; the
    // copies made for left outlive it.
    for (std::string& t : texts) arguments.push_back(t.data());
    bool taken = TakeRecordingRequest(arguments, request, error);
    if (left) left->assign(arguments.begin() + 1, arguments.end());
    return taken;
}

}  // namespace

TEST(RecordOptions, TheOptionsAreTakenAndTheGameKeepsItsSwitches) {
    const OptionsCase cases[] = {
        {{"D"}, {"D"}, "", "", ""},
        {{"--record", "a.bvr", "D"}, {"D"}, "a.bvr", "", ""},
        {{"--record=a b.bvr", "F20"}, {"F20"}, "a b.bvr", "", ""},
        {{"--record-over", "a.bvr"}, {}, "a.bvr", "", "", true},
        {{"--replay", "r.bvr", "--data-folder"}, {"--data-folder"}, "", "r.bvr", ""},
        {{"--no-record", "M"}, {"M"}, "", "", "", false, false},
        {{"--resume"}, {}, "", "", "", false, true, true},
        // A following switch is the game's; a recording's name is --resume's.
        {{"--resume", "D"}, {"D"}, "", "", "", false, true, true},
        {{"--resume", "old.bvr"}, {}, "", "", "old.bvr", false, true, true},
        {{"--resume", "games/old"}, {}, "", "", "games/old", false, true, true},
        {{"--resume=x"}, {}, "", "", "x", false, true, true},
        // After a lone -- everything is the game's.
        {{"--", "--record", "a.bvr"}, {"--", "--record", "a.bvr"}, "", "", ""},
        {{"--recording"}, {"--recording"}, "", "", ""},
    };
    // A value from the surroundings would otherwise fill the record and replay fields that the
    // rows expect to be empty.
    unsetenv("BOOMVALE_RECORD");
    unsetenv("BOOMVALE_REPLAY");
    for (const OptionsCase& c : cases) {
        RecordingRequest request;
        std::string error;
        std::vector<std::string> left;
        ASSERT_TRUE(Take(c.arguments, request, error, &left)) << error;
        std::string what = c.arguments.empty() ? "" : c.arguments[0];
        EXPECT_EQ(left, c.left) << what;
        EXPECT_EQ(request.record, c.record) << what;
        EXPECT_EQ(request.recordOver, c.recordOver) << what;
        EXPECT_EQ(request.replay, c.replay) << what;
        EXPECT_EQ(request.keep, c.keep) << what;
        EXPECT_EQ(request.resume, c.resume) << what;
        EXPECT_EQ(request.resumeFile, c.resumeFile) << what;
    }
}

TEST(RecordOptions, AFileOptionWithoutItsFileIsRefused) {
    for (const std::vector<std::string>& texts : std::vector<std::vector<std::string>>{
             {"--record"}, {"--replay="}, {"D", "--record-over"}}) {
        RecordingRequest request;
        std::string error;
        EXPECT_FALSE(Take(texts, request, error)) << texts.back();
        // The message names the option without its equals sign: "--replay=" gives "--replay needs
        // a FILE", and "--record", which has none, is used whole.
        EXPECT_EQ(error, texts.back().substr(0, texts.back().find('=')) + " needs a FILE");
    }
}

TEST(RecordOptions, TheVariablesFillWhatTheOptionsLeaveOpen) {
    struct Case {
        const char* recordVariable;
        std::vector<std::string> arguments;
        std::string record;
        bool keep;
    };
    // An option wins over the variable, "off" turns keeping off without naming a file, and an
    // empty variable leaves the request as it would be without one.
    const Case cases[] = {
        {"v.bvr", {}, "v.bvr", true},
        {"v.bvr", {"--record", "o.bvr"}, "o.bvr", true},
        {"off", {}, "", false},
        {"", {}, "", true},
    };
    setenv("BOOMVALE_REPLAY", "env.bvr", 1);
    for (const Case& c : cases) {
        setenv("BOOMVALE_RECORD", c.recordVariable, 1);
        RecordingRequest request;
        std::string error;
        ASSERT_TRUE(Take(c.arguments, request, error));
        EXPECT_EQ(request.record, c.record) << c.recordVariable;
        EXPECT_EQ(request.keep, c.keep) << c.recordVariable;
        // None of the rows names a file to replay, so the variable fills it each time.
        EXPECT_EQ(request.replay, "env.bvr");
    }
    unsetenv("BOOMVALE_RECORD");
    unsetenv("BOOMVALE_REPLAY");
}
