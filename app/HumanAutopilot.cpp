#include "app/HumanAutopilot.h"

#include <algorithm>

#include <glm/common.hpp>

namespace PaperRoute {
namespace {

float BySkill(float worst, float best, float skill) { return worst + (best - worst) * skill; }

// One generator per run, apart from the game's: the seed is mixed so that the same seed
// does not give the game's and the hand's sequences the same start.
constexpr std::uint32_t kHandSalt = 0x9e3779b9u;

}  // namespace

HumanHand::HumanHand(float skill, std::uint32_t seed) : skill_(glm::clamp(skill, 0.0f, 1.0f)), random_(seed ^ kHandSalt) {}

// The figures are those of casual players of one-finger games: about half a second to
// react for a beginner and a fifth for a practised player, a few taps a second, and an
// aim that spreads with distance because a far target is small under the finger.
float HumanHand::MeanReaction() const { return BySkill(0.55f, 0.18f, skill_); }
float HumanHand::AimSpread(float depth) const { return 1.0f + (1.0f - skill_) * (4.0f + 0.9f * depth); }
float HumanHand::MissedThreatChance() const { return BySkill(0.35f, 0.02f, skill_); }
float HumanHand::MaxTapsPerSecond() const { return BySkill(2.5f, 6.0f, skill_); }

bool HumanHand::Notices(Engine::ObjectId key, bool threat, float now) {
    auto [it, first] = seen_.try_emplace(Key(key));
    if (first) {
        std::uniform_real_distribution<float> spread(0.6f, 1.4f);
        it->second.noticeAt = now + MeanReaction() * spread(random_);
        std::bernoulli_distribution overlook(MissedThreatChance());
        it->second.overlooked = threat && overlook(random_);
    }
    return !it->second.overlooked && now >= it->second.noticeAt;
}

glm::vec2 HumanHand::Aim(glm::vec2 point, float depth) {
    std::normal_distribution<float> error(0.0f, AimSpread(std::max(depth, 0.0f)));
    const float dx = error(random_);
    const float dy = error(random_);
    return point + glm::vec2(dx, dy);
}

void HumanHand::Thrown(float now) {
    std::uniform_real_distribution<float> spread(0.85f, 1.35f);
    readyAt_ = now + spread(random_) / MaxTapsPerSecond();
}

void HumanHand::Reset() {
    seen_.clear();
    readyAt_ = 0;
}

}  // namespace PaperRoute
