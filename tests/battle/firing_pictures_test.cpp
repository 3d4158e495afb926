// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures of whole shots: the battlefield after one shot of every weapon,
// and the table of lucky shots with the new name mid-highlight and at the
// end. Each picture's hash is checked, so any changed pixel or colour fails;
// when BOOMVALE_FIRING_SNAPSHOTS names a folder, the pictures are also
// written there for a person to look at:
//   BOOMVALE_FIRING_SNAPSHOTS=/tmp/firing test_battle --gtest_filter='FiringPictures*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/fire_shot.h"
#include "battle/lucky_shot.h"
#include "core/state.h"
#include "field/tanks.h"
#include "firing_fixture.h"
#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/screen.h"
#include "platform/snapshot.h"
#include "support/fake_backends.h"
#include "support/pictures.h"

using namespace firingtest;

namespace {

const char* PictureFolder() { return std::getenv("BOOMVALE_FIRING_SNAPSHOTS"); }

void WritePicture(const std::string& name) {
    if (!PictureFolder()) return;
    std::filesystem::create_directories(PictureFolder());
    std::string error;
    EXPECT_TRUE(platform::WriteSnapshot(std::string(PictureFolder()) + "/" + name + ".png", error)) << error;
}

void CheckPicture(const std::string& name, uint64_t expected) {
    testsupport::ExpectScreenPicture(name, expected);
    WritePicture(name);
}

// A broad hill with its top in the middle; the shooter on its left flank
// fires over the top onto the right flank, near player 2; player 3 stands
// far right.
void HillBattle() {
    StartFiringField();
    PlayerCount = 3;
    TanksAlive = 3;
    for (int x = FieldLeft; x <= FieldRight; ++x) RaiseGround(x, x, 250 + (x - 320) * (x - 320) / 800);
    auto stand = [](uint8_t p, int x, int16_t angle) {
        PlaceTank(p, x, SurfaceY[x] - 1, angle, 220);
    };
    stand(1, 80, 45);
    stand(2, 480, 135);
    stand(3, 600, 135);
}

struct ShotPicture {
    uint8_t weapon;
    const char* name;
    uint64_t hash;
    int16_t power = 220;  // 220 reaches over the top of the hill
};

class FiringPictures : public InOwnFolder, public ::testing::WithParamInterface<ShotPicture> {};

TEST_P(FiringPictures, TheFieldAfterOneShot) {
    const ShotPicture& c = GetParam();
    HillBattle();
    Arm(1, c.weapon, 2);
    Players[1].Power = c.power;
    int p = 1;
    FireShot(p);
    EXPECT_NE(p, 1);
    CheckPicture(std::string("shot-") + c.name, c.hash);
}

INSTANTIATE_TEST_SUITE_P(
    Weapons, FiringPictures,
    ::testing::Values(ShotPicture{1, "handgrenade", 0xb9c4f2bdb9badcd6},
                      ShotPicture{2, "5kt-nuke", 0xca6108c650aea021},
                      ShotPicture{3, "5mt-nuke", 0x5df2eada0a201695},
                      ShotPicture{4, "earthquake", 0xbd556e1aaed0cd61},
                      ShotPicture{5, "ping-pong-rook", 0x24b3788ecde31ec2},
                      ShotPicture{6, "chainreaction-256", 0xf819f9d197030546},
                      ShotPicture{7, "chainreaction-512", 0x10557522ff772b47},
                      ShotPicture{8, "julia-256", 0x1cef372650f0538e},
                      ShotPicture{9, "julia-512", 0x1a611fbada784dcf},
                      // Into the near flank of the hill, to dig under it.
                      ShotPicture{10, "captain-caveman", 0x38b7eeea42a8eb6c, 120}),
    [](const ::testing::TestParamInfo<ShotPicture>& shot) { return std::to_string(shot.param.weapon); });

// Takes a picture at the given retrace (counted from the first).
class RetracePicture : public testsupport::ForwardingBackend {
public:
    RetracePicture(std::unique_ptr<platform::Backend> inner, int at, std::string name)
        : ForwardingBackend(std::move(inner)), at_(at), name_(std::move(name)) {}
    void WaitRetrace() override {
        if (++count_ == at_) {
            hash = testsupport::ScreenPictureHash();
            WritePicture(name_);
        }
        ForwardingBackend::WaitRetrace();
    }
    uint64_t hash = 0;

private:
    int at_;
    int count_ = 0;
    std::string name_;
};

using LuckyShotPictures = InOwnFolder;

TEST_F(LuckyShotPictures, TheNameLightsUpAndSettlesOnThePlayersColour) {
    HillBattle();
    Players[2].Name = "Lucky Me";
    // Retrace 2 shows the name in the sky colour, 18 in white.
    platform::HeadlessOptions options;
    std::string error;
    auto backend = std::make_unique<RetracePicture>(platform::MakeHeadlessBackend(options, error), 18,
                                                    "lucky-shot-white");
    RetracePicture* watch = backend.get();
    platform::InstallBackend(std::move(backend));
    EnterLuckyShot(2, 7500);
    testsupport::ExpectPictureHash("lucky-shot-white", watch->hash, 0xd618e60d74f7a289);
    CheckPicture("lucky-shot-end", 0x25480c480a512366);
}

}  // namespace
