/*
 * Builds the button state machine once and hands the same immutable controller to every caller,
 * while each Animator keeps its own time and parameter values. All three clips drive the scale of
 * the same object, so each state sets it outright and the bound default does not show through. The
 * tap has no transition leading to it and is started with Animator::Play.
 */
#include "engine/animation/ButtonAnimations.h"

namespace engine {

using namespace button_animations;

namespace {
AnimatorControllerPtr Build() {
    using P = AnimatedProperty;
    auto normal = std::make_shared<AnimationClip>(AnimationClip{
        .name = "Normal",
        .tracks = {{.property = P::LocalScale, .keys = {{0, Vec3(1)}}}},
    });
    // Scale goes from 1 to 0.9 at 0.06 s, to 1.04 at 0.15 s and back to 1 at 0.24 s. A slow frame
    // from 0.17 to 0.25 s still fires the event at 0.18 s, because events run before the exit
    // check.
    auto tap = std::make_shared<AnimationClip>(AnimationClip{
        .name = "ButtonTap",
        .length = kTapLength,
        .tracks = {{.property = P::LocalScale,
                    .keys = {{0, Vec3(1), KeyInterpolation::Smooth},
                             {0.06f, Vec3(0.9f, 0.9f, 1), KeyInterpolation::Smooth},
                             {0.15f, Vec3(1.04f, 1.04f, 1), KeyInterpolation::Smooth},
                             {kTapLength, Vec3(1)}}}},
        .events = {{.time = kTapEventTime, .function = "OnButtonAnimation", .stringParameter = "ButtonTap"}},
    });
    // The first and last keys match, so the loop restarts without a jump.
    auto blink = std::make_shared<AnimationClip>(AnimationClip{
        .name = "Blink",
        .length = kBlinkPeriod,
        .wrapMode = WrapMode::Loop,
        .tracks = {{.property = P::LocalScale,
                    .keys = {{0, Vec3(1), KeyInterpolation::Smooth},
                             {kBlinkPeriod / 2, Vec3(1.07f, 1.07f, 1), KeyInterpolation::Smooth},
                             {kBlinkPeriod, Vec3(1)}}}},
    });
    using C = AnimatorCondition;
    return std::make_shared<AnimatorController>(AnimatorController{
        .name = "Button",
        .parameters = {{.name = "BlinkOn"}, {.name = "BlinkOff"}},
        .states = {{.name = "Normal", .clip = normal},
                   {.name = "ButtonTap", .clip = tap},
                   {.name = "Blink", .clip = blink}},
        .transitions =
            {
                {.from = "", .to = "Blink", .conditions = {{.mode = C::Mode::If, .parameter = "BlinkOn"}}},
                {.from = "Blink",
                 .to = "Normal",
                 .conditions = {{.mode = C::Mode::If, .parameter = "BlinkOff"}}},
                {.from = "ButtonTap", .to = "Normal", .exitTime = 1.f},
            },
        .defaultState = "Normal",
    });
}
}  // namespace

AnimatorControllerPtr ButtonAnimatorController() {
    // Built on the first call and kept until the program ends.
    static const AnimatorControllerPtr controller = Build();
    return controller;
}

}  // namespace engine
