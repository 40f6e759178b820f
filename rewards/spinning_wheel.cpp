/*
 * Runs a spin from the button press to the payout. StartSpin draws a speed and a duration, Update
 * turns and slows the wheel frame by frame, and EndSpin reads the resting angle and has it turned
 * into coins, a message and a button state. The SpinButtonState key carries the outcome from the
 * reward lookup back to EndSpin and on to the next Start, so the order of those steps matters. The
 * sectors come from a reflected list that is kept as text, while the free-spin and no-prize bands
 * are fixed in the code.
 */
#include "rewards/spinning_wheel.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "foundation/saved_keys.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"
#include "rewards/daily_reward_police.h"

namespace patrol {

// The sector list as text: "min max coins [extraSpin]" per sector, sectors separated by commas.
template <>
struct reflect::Plain<std::vector<SpinningWheel::RotationRewardRange>> {
  using List = std::vector<SpinningWheel::RotationRewardRange>;
  static constexpr FieldKind kind = FieldKind::String;
  static std::string Format(const List& list) {
    std::string out;
    for (const auto& r : list) {
      if (!out.empty()) out += ", ";
      out += Plain<float>::Format(r.minRotation) + " " + Plain<float>::Format(r.maxRotation) + " " +
             std::to_string(r.rewardAmount) + (r.extraSpin ? " 1" : "");
    }
    return out;
  }
  // An empty text gives an empty list, and one bad sector rejects the whole text. For example, "10
  // 20 50, 20 30 0 1" gives two sectors: 10 to 20 paying 50, and 20 to 30 paying 0 with extraSpin
  // set.
  static std::optional<List> Parse(std::string_view s) {
    List out;
    while (!s.empty()) {
      size_t comma = s.find(',');
      std::string_view item = s.substr(0, comma);
      s = comma == std::string_view::npos ? std::string_view{} : s.substr(comma + 1);
      while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
      // strtof needs a terminating zero, which a slice of a longer text does not have, so each
      // item is copied first.
      std::string text(item);
      float v[4] = {0, 0, 0, 0};
      int n = 0;
      char* p = text.data();
      // On a failed read the loop breaks before n and p advance, so n is the count of numbers read
      // and p stays at the first character not consumed.
      for (char* end = p; n < 4; ++n, p = end) {
        v[n] = std::strtof(p, &end);
        if (end == p) break;
      }
      while (*p == ' ') ++p;
      // Fewer than three numbers, or anything left after the fourth, is refused; without the
      // fourth, v[3] stays 0 and extraSpin is false.
      if (n < 3 || *p != '\0') return std::nullopt;
      // Every number finite, and the coins a whole number an int holds.
      for (float x : v)
        if (!std::isfinite(x)) return std::nullopt;
      // The upper bound is exclusive because 2147483647 has no float of its own: it reads as
      // 2147483648, which would not fit an int. Coins pass through a float, so whole numbers above
      // 16777216 may be rounded.
      if (v[2] != std::trunc(v[2]) || v[2] < -2147483648.0f || v[2] >= 2147483648.0f) return std::nullopt;
      out.push_back({v[0], v[1], static_cast<int>(v[2]), v[3] != 0});
    }
    return out;
  }
};

Ref<SpinningWheel> SpinningWheel::Instance;

// The registered names are independent of the members: panels is known as "Pannels", so a lookup
// by name must use that spelling.
const ClassInfo& SpinningWheel::Class() {
  static const ClassInfo info = ClassBuilder<SpinningWheel>("SpinningWheel")
                                    .staticField("Instance", &SpinningWheel::Instance)
                                    .field("rotationRewardRanges", &SpinningWheel::rotationRewardRanges)
                                    .field("minTime", &SpinningWheel::minTime)
                                    .field("maxTime", &SpinningWheel::maxTime)
                                    .field("minSpinSpeed", &SpinningWheel::minSpinSpeed)
                                    .field("maxSpinSpeed", &SpinningWheel::maxSpinSpeed)
                                    .field("decelerationTime", &SpinningWheel::decelerationTime)
                                    .field("spinningbool", &SpinningWheel::spinningbool)
                                    .field("spinButton", &SpinningWheel::spinButton)
                                    .field("Back_Button", &SpinningWheel::Back_Button)
                                    .field("TotalScore_SW", &SpinningWheel::TotalScore_SW)
                                    .field("RewardAmount_Text", &SpinningWheel::RewardAmount_Text)
                                    .field("rewardMessageText", &SpinningWheel::rewardMessageText)
                                    .field("WatchAD_btn", &SpinningWheel::WatchAD_btn)
                                    .field("Money", &SpinningWheel::Money)
                                    .field("MainMenuCanvas", &SpinningWheel::MainMenuCanvas)
                                    .field("SpinCanvas", &SpinningWheel::SpinCanvas)
                                    .field("LoadingPanel", &SpinningWheel::LoadingPanel)
                                    .field("Hand", &SpinningWheel::Hand)
                                    .field("Pannels", &SpinningWheel::panels)
                                    .field("MoneySound", &SpinningWheel::MoneySound)
                                    .field("SpinSound", &SpinningWheel::SpinSound)
                                    .field("stopTime", &SpinningWheel::stopTime)
                                    .field("elapsedTime", &SpinningWheel::elapsedTime)
                                    .field("currentSpinSpeed", &SpinningWheel::currentSpinSpeed)
                                    .field("isSpinning", &SpinningWheel::isSpinning)
                                    .op("StartSpin", &SpinningWheel::StartSpin)
                                    .op("Load", &SpinningWheel::Load)
                                    .build();
  return info;
}

namespace {

// Both ends count as inside, so an angle on an edge shared by two sectors fits both.
bool Within(float angle, float low, float high) { return low <= angle && angle <= high; }

// These bands decide the outcome separately from rotationRewardRanges, so moving the sectors means
// moving the bands too. An angle of 120 is a free spin, 30 wins nothing, and 200 lies in neither
// pair and pays its sector's coins.
bool FreeSpinBand(float a) { return Within(a, 115.797f, 157.696f) || Within(a, 296.587f, 338.886f); }
bool NoPrizeBand(float a) { return Within(a, 26.56f, 67.936f) || Within(a, 206.871f, 248.679f); }

}  // namespace

void SpinningWheel::SetSpinInteractable(bool on) {
  if (spinButton) spinButton->interactable = on;
}

// StartSpin writes the state key, so before the first spin it is absent: the button is then simply
// enabled and the panel sequence does not run.
void SpinningWheel::Start() {
  Instance = this;
  if (!spinButton) spinButton = gameObject().GetComponent<Button>();
  KeyValueStore& store = Engine::Get().store();
  if (store.HasKey(keys::SpinButtonState)) {
    SetSpinInteractable(store.GetInt(keys::SpinButtonState) == 1);
    StartSequence("PanelDelay", PanelDelay());
  } else {
    SetSpinInteractable(true);
  }
}

void SpinningWheel::StartSpin() {
  // A press during a spin must not draw a new speed or restart the clock.
  if (isSpinning) return;
  SetSpinInteractable(false);
  if (Back_Button) Back_Button->gameObject().SetActive(false);
  KeyValueStore& store = Engine::Get().store();
  store.SetInt(keys::SpinButtonState, 0);
  // The state is saved before the wheel moves, so it does not depend on the spin reaching its end.
  store.Save();
  Random& random = Engine::Get().random();
  currentSpinSpeed = random.Range(minSpinSpeed, maxSpinSpeed);
  stopTime = random.Range(minTime, maxTime);
  elapsedTime = 0;
  isSpinning = true;
}

void SpinningWheel::Update() {
  if (TotalScore_SW) TotalScore_SW->text = "$ " + std::to_string(Engine::Get().store().GetInt(keys::Score, 0));
  if (!isSpinning) return;
  float dt = static_cast<float>(Engine::Get().time().deltaTime);
  transform().Rotate({0, 0, currentSpinSpeed * dt});
  elapsedTime += dt;
  float left = stopTime - elapsedTime;
  if (left <= decelerationTime) {
    // The blend starts from the already lowered speed, so each frame shrinks the excess over
    // minSpinSpeed by the factor t. With the defaults, 1 second left gives t = 0.5, and a speed of
    // 300 becomes 200 + 0.5 * 100 = 250. A decelerationTime of zero skips the division.
    float t = Clamp01(decelerationTime > 0 ? left / decelerationTime : 0);
    currentSpinSpeed = minSpinSpeed + t * (currentSpinSpeed - minSpinSpeed);
  }
  // Slowing tends towards minSpinSpeed and not towards zero, so with the default speeds it is the
  // elapsed time that ends the spin.
  if (elapsedTime >= stopTime || currentSpinSpeed <= 0.1f) EndSpin();
}

void SpinningWheel::EndSpin() {
  isSpinning = false;
  float angle = transform().eulerAngles().z;
  if (angle < 0) angle += 360;
  // Reading the angle back from the rotation leaves noise of about 1e-5 degrees; the sectors are given to the
  // thousandth, so a wheel resting on a sector's edge is read as that edge.
  angle = static_cast<float>(std::round(static_cast<double>(angle) * 1000.0) / 1000.0);
  // This has to come before the state is read below, because the reward lookup is what writes 1
  // for a finished turn or 0 for a free spin.
  AddRewardToScore(GetRewardForRotation(angle));
  if (Back_Button) Back_Button->gameObject().SetActive(true);
  KeyValueStore& store = Engine::Get().store();
  if (store.GetInt(keys::SpinButtonState) == 0) SetSpinInteractable(true);
  if (store.GetInt(keys::SpinButtonState) == 1) SetSpinInteractable(false);
}

// The first sector containing the angle wins, so list order settles shared edges. The sector must
// be found before the bands are tested: an angle in a free-spin band but in no listed sector still
// ends as no match.
int SpinningWheel::GetRewardForRotation(float rotation) {
  const RotationRewardRange* match = nullptr;
  for (const RotationRewardRange& r : rotationRewardRanges) {
    if (Within(rotation, r.minRotation, r.maxRotation)) {
      match = &r;
      break;
    }
  }
  auto message = [this](const std::string& text) {
    if (rewardMessageText) rewardMessageText->text = text;
  };
  KeyValueStore& store = Engine::Get().store();
  // The state key keeps the 0 that StartSpin wrote, so EndSpin enables the button again after a
  // miss.
  if (!match) {
    message("No reward, something went wrong.");
    return 0;
  }
  if (FreeSpinBand(rotation)) {
    SetSpinInteractable(true);
    store.SetInt(keys::SpinButtonState, 0);
    message("You got a free spin!");
    return 0;
  }
  // Both remaining outcomes, a blank and a prize, use up the turn.
  SetSpinInteractable(false);
  store.SetInt(keys::SpinButtonState, 1);
  if (NoPrizeBand(rotation)) {
    message("Better luck next time!");
    return 0;
  }
  message("You won: " + std::to_string(match->rewardAmount) + "$");
  return match->rewardAmount;
}

void SpinningWheel::AddRewardToScore(int rewardAmount) {
  // Free spins, blanks and misses all arrive here as 0 and leave the stored score untouched.
  if (rewardAmount <= 0) {
    Log::Info("No reward to add to the score.");
    return;
  }
  AddToTotal(keys::Score, rewardAmount);
  if (TotalScore_SW) TotalScore_SW->text = std::to_string(Engine::Get().store().GetInt(keys::Score, 0));
}

Sequence SpinningWheel::PanelDelay() {
  Animator* animator = !panels.empty() && panels[0] ? panels[0]->GetComponent<Animator>() : nullptr;
  if (animator) {
    animator->SetBool("SpinMin", true);
    animator->SetBool("SpinZero", false);
  }
  co_await Wait(2);
  // The size is tested after the wait, so a list with fewer than two panels just ends the
  // sequence.
  if (panels.size() > 1) SetActive(panels[1], true);
}

void SpinningWheel::Load() {
  SetActive(LoadingPanel, true);
  StartSequence("Loadingss", Loadingss());
}

Sequence SpinningWheel::Loadingss() {
  co_await Wait(3);
  co_await Wait(3);
  SetActive(LoadingPanel, false);
  // The menu is shown before the wheel's canvas is hidden, after two waits that add up to 6.
  SetActive(MainMenuCanvas, true);
  SetActive(SpinCanvas, false);
}

}  // namespace patrol
