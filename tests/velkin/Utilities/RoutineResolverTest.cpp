#include <gtest/gtest.h>

#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"
#include "tests/velkin/Fixture.h"
#include "velkin/Databases/CommonLazyFacade.h"
#include "velkin/Utilities/RoutineResolver.h"

namespace VelkinTest {
namespace {

class ResolverTweens : public Fixture {
protected:
    Engine::TweenService& tweens = runtime.AddService<Engine::TweenService>();
    float value = 0;
    Engine::Tween Counter() {
        return Engine::Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    }
};

TEST_F(ResolverTweens, OneTweenPerIdAndAStoppedOneStaysRegistered) {
    Velkin::RoutineResolver* resolver = Velkin::Utilities::CommonLazyFacade::_routineResolver();
    ASSERT_NE(resolver, nullptr);
    EXPECT_FALSE(resolver->IsTweenPlaying("shake")) << "an id never used";
    EXPECT_EQ(resolver->GetTween("shake"), Engine::Tween{});

    const Engine::Tween first = Counter();
    first.Pause();
    resolver->Run(first, "shake");
    EXPECT_TRUE(first.IsPlaying()) << "Run plays what it registers";
    const Engine::Tween second = Counter();
    resolver->Run(second, "shake");
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(resolver->GetTween("shake"), second);
    EXPECT_TRUE(resolver->IsTweenPlaying("shake"));

    int completed = 0;
    second.OnComplete([&] { ++completed; });
    resolver->StopTween("shake");
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(completed, 0) << "killed without completing";
    EXPECT_EQ(resolver->GetTween("shake"), second);
    EXPECT_FALSE(resolver->IsTweenPlaying("shake"));
    resolver->StopTween("never");
}

}  // namespace
}  // namespace VelkinTest
