// Pictures of every weapon effect half-way and at its end, for a person to
// look at. Runs only when BOOMVALE_WEAPON_SNAPSHOTS names a folder:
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
#include "toolkit/graphics.h"
#include "weapons/earthquake.h"
#include "weapons/explosions.h"
#include "weapons/settle_ground.h"
#include "weapons/shot_flight.h"
#include "weapons/tunnels.h"
#include "weapons_field.h"
#include "support/fake_backends.h"

using namespace weapontest;

namespace {

// The headless backend, with a picture taken once the time slept passes a
// mark.
class PictureBackend : public testsupport::ForwardingBackend {
public:
    PictureBackend(std::unique_ptr<platform::Backend> inner, int64_t mark, std::string path)
        : ForwardingBackend(std::move(inner)), mark_(mark), path_(std::move(path)) {}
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

private:
    void Passed(int64_t us) {
        slept_ += us;
        if (!taken_ && mark_ >= 0 && slept_ >= mark_) {
            taken_ = true;
            std::string error;
            EXPECT_TRUE(platform::WriteSnapshot(path_, error)) << error;
        }
    }
    int64_t mark_;
    std::string path_;
    int64_t slept_ = 0;
    bool taken_ = false;
};

const char* PictureFolder() { return std::getenv("BOOMVALE_WEAPON_SNAPSHOTS"); }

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

PictureBackend* StartWithPicture(int64_t mark, const std::string& path) {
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
                                                    mark, path);
    PictureBackend* raw = backend.get();
    platform::InstallBackend(std::move(backend));
    return raw;
}

// Runs setup + effect once to time the effect, then again from the same
// start with a picture half-way through the effect, and one at its end.
void Picture(const std::string& name, const std::function<void()>& setup,
             const std::function<void()>& effect) {
    std::string folder = PictureFolder();
    PictureBackend* timing = StartWithPicture(-1, "");
    setup();
    int64_t before = timing->Slept();
    effect();
    int64_t length = timing->Slept() - before;
    StartWithPicture(before + length / 2, folder + "/" + name + "-mid.png");
    setup();
    effect();
    std::string error;
    EXPECT_TRUE(platform::WriteSnapshot(folder + "/" + name + "-end.png", error)) << error;
}

class EffectPictures : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PictureFolder()) GTEST_SKIP() << "BOOMVALE_WEAPON_SNAPSHOTS not set";
        std::filesystem::create_directories(PictureFolder());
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
    });
}

TEST_F(EffectPictures, Blasts) {
    for (int16_t r : {30, 100}) {
        Picture("blast" + std::to_string(r), [] { Battlefield(); },
                [r] { PlainBlast(290, SurfaceY[290] + 80, r); });
    }
}

TEST_F(EffectPictures, FlashAndSettling) {
    Picture("flash", [] { Battlefield(); }, [] { SpecialFlash(290, SurfaceY[290] + 80, 30); });
    Picture("settle", [] {
        Battlefield();
        ImpactBox = PlainBlast(290, SurfaceY[290] + 80, 100);
    }, [] { SettleGround(ImpactBox.BoxLeft, ImpactBox.BoxRight, ImpactBox.BoxBottom); });
}

TEST_F(EffectPictures, Earthquake) {
    Picture("quake", [] { Battlefield(); }, [] {
        QuakeEffect(200, SurfaceY[200] + 1, 1.0, 0.8, 20000, 0, Ground, ImpactBox);
    });
}

TEST_F(EffectPictures, Tunnels) {
    Picture("bouncer", [] { Battlefield(); }, [] {
        BounceEffect(200, SurfaceY[200] + 1, 1.5, 1.0, ImpactBox);
    });
    Picture("caveman", [] { Battlefield(); }, [] {
        CavemanEffect(120, static_cast<int16_t>(SurfaceY[120] + 40), 1.0, ImpactBox);
    });
}

TEST_F(EffectPictures, TargetRing) {
    Picture("target", [] {
        Battlefield();
        PlaceTank(2, 400, SurfaceY[400] - 1);
        DrawTank(2, 1, PoseStanding);
    }, [] { MarkTarget(2); });
}

}  // namespace
