// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures of every weapon effect half-way and at its end. Each picture's
// hash is checked, so any changed pixel or colour fails; when
// BOOMVALE_WEAPON_SNAPSHOTS names a folder, the pictures are also written
// there for a person to look at:
//   BOOMVALE_WEAPON_SNAPSHOTS=/tmp/shots test_weapons --gtest_filter='EffectPictures*'
// Each effect runs twice from the same virtual clock: once to measure how
// long it takes, once to take the picture at half that time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "field/landscape.h"
#include "field/tanks.h"
#include "platform/backend.h"
#include "platform/devices.h"
#include "platform/headless/headless_backend.h"
#include "platform/screen.h"
#include "platform/snapshot.h"
#include "support/fake_backends.h"
#include "support/pictures.h"
#include "toolkit/graphics.h"
#include "weapons/earthquake.h"
#include "weapons/explosions.h"
#include "weapons/settle_ground.h"
#include "weapons/shot_flight.h"
#include "weapons/tunnels.h"
#include "weapons_field.h"

using namespace weapontest;

namespace {

const char* PictureFolder() { return std::getenv("BOOMVALE_WEAPON_SNAPSHOTS"); }

// Writes the presented screen as NAME.png into the picture folder, if one is named.
void WritePicture(const std::string& name) {
    if (!PictureFolder()) return;
    std::string error;
    EXPECT_TRUE(platform::WriteSnapshot(std::string(PictureFolder()) + "/" + name + ".png", error))
        << error;
}

// The headless backend, with a picture taken once the time slept passes a
// mark.
class PictureBackend : public testsupport::ForwardingBackend {
public:
    PictureBackend(std::unique_ptr<platform::Backend> inner, int64_t mark, std::string name)
        : ForwardingBackend(std::move(inner)), mark_(mark), name_(std::move(name)) {}
    void Sleep(int64_t us) override {
        ForwardingBackend::Sleep(us);
        Passed(us);
    }
    void WaitRetrace() override {
        int64_t before = Now();
        ForwardingBackend::WaitRetrace();
        Passed(Now() - before);
    }
    int64_t Slept() const { return slept_; }
    // The picture's hash, 0 until it is taken.
    uint64_t Hash() const { return hash_; }

private:
    void Passed(int64_t us) {
        slept_ += us;
        if (!taken_ && mark_ >= 0 && slept_ >= mark_) {
            taken_ = true;
            hash_ = testsupport::ScreenPictureHash();
            WritePicture(name_);
        }
    }
    int64_t mark_;
    std::string name_;
    int64_t slept_ = 0;
    bool taken_ = false;
    uint64_t hash_ = 0;
};

// A landscape of the game with a shelf of ground over a gap at 250..330.
void Battlefield() {
    SetStandardPalette();
    platform::SetBackgroundColour(11);
    GenerateLandscape();
    for (int x = 250; x <= 330; ++x) {
        int top = SurfaceY[x] - 60;
        for (int y = top; y < top + 15; ++y) platform::PutPixel(x, y, Ground);
        SurfaceY[x] = static_cast<int16_t>(top);
    }
    platform::SetDrawColour(15);
    platform::DrawLine(FieldLeft, 476, FieldRight, 476);
}

PictureBackend* StartWithPicture(int64_t mark, const std::string& name) {
    testsupport::StartHeadless();
    ResetGameState();
    SpeedFactor = 30;
    SoundFx = 0;
    ShowTrace = 1;
    PlayerCount = 2;
    for (int k = 1; k <= MaxPlayers; ++k) TurnOrder[k] = static_cast<uint8_t>(k);
    platform::HeadlessOptions options;
    std::string error;
    auto backend = std::make_unique<PictureBackend>(platform::MakeHeadlessBackend(options, error),
                                                    mark, name);
    PictureBackend* raw = backend.get();
    platform::InstallBackend(std::move(backend));
    return raw;
}

// The hashes an effect's two pictures must have.
struct PictureHashes {
    uint64_t mid, end;
};

// Runs setup + effect once to time the effect, then again from the same
// start with a picture half-way through the effect, and one at its end.
void Picture(const std::string& name, const std::function<void()>& setup,
             const std::function<void()>& effect, PictureHashes expected) {
    PictureBackend* timing = StartWithPicture(-1, "");
    setup();
    int64_t before = timing->Slept();
    effect();
    int64_t length = timing->Slept() - before;
    PictureBackend* picture = StartWithPicture(before + length / 2, name + "-mid");
    setup();
    effect();
    EXPECT_NE(picture->Hash(), 0u) << name << ": no picture half-way, the effect took no time";
    testsupport::ExpectPictureHash(name + "-mid", picture->Hash(), expected.mid);
    testsupport::ExpectScreenPicture(name + "-end", expected.end);
    WritePicture(name + "-end");
}

class EffectPictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (PictureFolder()) std::filesystem::create_directories(PictureFolder());
    }
};

TEST_F(EffectPictures, Flight) {
    Picture("flight", [] { Battlefield(); }, [] {
        ShotFlight f{};
        f.ShotX = 60;
        f.ShotY = SurfaceY[60] - 20;
        f.ShotVX = 0.3;
        f.ShotVY = -0.7;
        FlyShot(f, true);
    }, {0x9fad73013e11b689ULL, 0x7214677b5d8efe37ULL});
}

TEST_F(EffectPictures, Blasts) {
    const struct {
        int16_t radius;
        PictureHashes hashes;
    } blasts[] = {{30, {0xe760bcfad6225f68ULL, 0x399ac26dfa39aeebULL}},
                  {100, {0xe61484026391b8f6ULL, 0x545e53a20911ce2fULL}}};
    for (const auto& blast : blasts) {
        int16_t r = blast.radius;
        Picture("blast" + std::to_string(r), [] { Battlefield(); },
                [r] { PlainBlast(290, SurfaceY[290] + 80, r); }, blast.hashes);
    }
}

TEST_F(EffectPictures, FlashAndSettling) {
    Picture("flash", [] { Battlefield(); }, [] { SpecialFlash(290, SurfaceY[290] + 80, 30); },
            {0xb4feab65f834df32ULL, 0x399ac26dfa39aeebULL});
    Picture("settle", [] {
        Battlefield();
        ImpactBox = PlainBlast(290, SurfaceY[290] + 80, 100);
    }, [] { SettleGround(ImpactBox.BoxLeft, ImpactBox.BoxRight, ImpactBox.BoxBottom); },
            {0x114e19d684866087ULL, 0x18fa18fe73898443ULL});
}

TEST_F(EffectPictures, Earthquake) {
    Picture("quake", [] { Battlefield(); }, [] {
        QuakeEffect(200, SurfaceY[200] + 1, 1.0, 0.8, 20000, 0, Ground, ImpactBox);
    }, {0x2d6ec0c5bc3237f5ULL, 0x24773670ea519967ULL});
}

TEST_F(EffectPictures, Tunnels) {
    Picture("bouncer", [] { Battlefield(); }, [] {
        BounceEffect(200, SurfaceY[200] + 1, 1.5, 1.0, ImpactBox);
    }, {0x0b48d6da1ca15001ULL, 0xb06286e277dd1399ULL});
    Picture("caveman", [] { Battlefield(); }, [] {
        CavemanEffect(420, static_cast<int16_t>(SurfaceY[420] + 40), 1.0, ImpactBox);
    }, {0xd61dcde2bdea49f7ULL, 0x5e66209e63357501ULL});
}

TEST_F(EffectPictures, TargetRing) {
    Picture("target", [] {
        Battlefield();
        PlaceTank(2, 400, SurfaceY[400] - 1);
        DrawTank(2, 1, PoseStanding);
    }, [] { MarkTarget(2); }, {0x24313deb5a85e164ULL, 0x2293c2c1f4279bb5ULL});
}

}  // namespace
