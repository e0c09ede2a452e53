/*
 * Builds and runs a cheat panel whose buttons edit saved data, the level clock, the time scale and
 * the visibility of the interface. DebugButtons keeps one instance alive across scenes: Awake
 * settles which object survives, builds the panel if none is assigned and hides it, and Update
 * shows it the first time the debug console is active. Build ties each button to a
 * CustomConsoleButtons method and lists the buttons in allButtons, which ShowHideButtons flips
 * together.
 */
#include "game/flow/custom_console_buttons.h"

#include <sstream>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/flow/timer.h"
#include "game/workers/worker_assigner.h"
#include "game/world/star_counter.h"
#include "sdk/console/console_widgets.h"
#include "sdk/console/debug_console.h"
#include "sdk/core/saved_data.h"

namespace game {
namespace {

namespace W = Plumkin::ConsoleWidgets;

engine::Ref<DebugButtons>& Instance() {
  static engine::Ref<DebugButtons> instance;
  return instance;
}

// Walks from the component up through its parents and flips the first CanvasGroup found, so a
// component without a group of its own fades with its container. Alpha above 0.5 goes to 0,
// anything else to 1. A null component or a chain without a group changes nothing.
void FlipGroupOf(engine::Component* component) {
  if (!component) return;
  for (engine::Transform* t = &component->transform(); t; t = t->parent()) {
    if (auto* group = t->gameObject()->GetComponent<engine::CanvasGroup>()) {
      group->alpha = group->alpha > 0.5f ? 0.f : 1.f;
      return;
    }
  }
}

}  // namespace

void CustomConsoleButtons::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, levelNames);
  RB_FIELD(v, menuName);
  RB_FIELD(v, items);
  RB_FIELD(v, allButtons);
}

void CustomConsoleButtons::ReloadMenuIfActive() {
  if (engine::SceneManager::GetActiveScene().name() == menuName) engine::SceneManager::LoadScene(menuName);
}

void CustomConsoleButtons::UnlockAllLevels() {
  for (const std::string& level : levelNames) Plumkin::SavedData::SetInt(level + "Unlocked", 1);
  ReloadMenuIfActive();
}

// IDs already saved or repeated in ids are skipped: saved "a,b," with ids b, c, c gives "a,b,c,".
// The saved text is kept as it is, so a non-empty list has to end with a comma for the next ID to
// stand apart.
std::string CustomConsoleButtons::WithItems(const std::string& saved, const std::vector<std::string>& ids) {
  std::vector<std::string> listed;
  std::stringstream in(saved);
  for (std::string id; std::getline(in, id, ',');) listed.push_back(id);
  std::string result = saved;
  for (const std::string& id : ids) {
    if (id.empty() || std::find(listed.begin(), listed.end(), id) != listed.end()) continue;
    result += id + ",";
    listed.push_back(id);
  }
  return result;
}

void CustomConsoleButtons::UnlockAllItems() {
  Plumkin::SavedData::SetString("UnlockedItems", WithItems(Plumkin::SavedData::GetString("UnlockedItems", ""), items));
  ReloadMenuIfActive();
}

void CustomConsoleButtons::TurnOffOnAds() {
  Plumkin::SavedData::SetInt("NoAds", Plumkin::SavedData::GetInt("NoAds", 0) == 1 ? 0 : 1);
}

void CustomConsoleButtons::TurnOffUI() {
  FlipGroupOf(Timer::instance());
  FlipGroupOf(WorkerAssigner::instance());
  FlipGroupOf(StarCounter::instance());
  if (Plumkin::DebugConsole::instance && Plumkin::DebugConsole::instance->consoleContainer) {
    engine::GameObject* container = Plumkin::DebugConsole::instance->consoleContainer.get();
    container->SetActive(!container->activeSelf());
  }
  if (auto* own = GetComponent<engine::CanvasGroup>()) own->alpha = own->alpha > 0.5f ? 0.01f : 1.f;
}

void CustomConsoleButtons::ShowHideButtons() {
  for (auto& button : allButtons) {
    if (button) button->SetActive(!button->activeSelf());
  }
}

void CustomConsoleButtons::AddTime() {
  // Stepping the day back raises DaysLeft by one and keeps the time within the day: with gameDays
  // 10, going from day 4 to day 3 turns 6 days left into 7.
  if (Timer* timer = Timer::instance()) timer->clock.currentDay -= 1;
}

// Sets the scale rather than multiplying it, so a second tap changes nothing. Closing the pause
// panel of a running level puts it back to 1.
void CustomConsoleButtons::DoubleTime() { engine::Time::timeScale = 2; }

void DebugButtons::Fields(engine::FieldVisitor& v) { RB_FIELD(v, myButtons); }

void DebugButtons::Awake() {
  // A later copy destroys its own object and leaves the instance already kept in place.
  if (Instance() && Instance().get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance() = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  if (!myButtons) Build();
  if (myButtons) myButtons->SetActive(false);
}

void DebugButtons::Update() {
  // Once shown_ is set this method leaves the panel alone, so closing the console does not hide it
  // again.
  if (shown_ || !myButtons || !Plumkin::DebugConsole::instance || !Plumkin::DebugConsole::instance->console_active)
    return;
  shown_ = true;
  myButtons->SetActive(true);
}

void DebugButtons::OnDestroy() {
  // A discarded duplicate must not clear the reference to the surviving instance.
  if (Instance().get() == this) Instance() = nullptr;
}

void DebugButtons::Build() {
  if (!GetComponent<engine::Canvas>())
    gameObject()->AddComponent<engine::Canvas>()->sortingOrder = 940;  // under the open console
  auto* cheats = GetComponent<CustomConsoleButtons>();
  if (!cheats) cheats = gameObject()->AddComponent<CustomConsoleButtons>();
  // Below the level's home and sound buttons in the top-right corner.
  engine::GameObject* panel = W::Element(&transform(), "Buttons", {{1, 0}, {1, 1}, {-190, 60}, {-8, -230}});
  panel->AddComponent<engine::CanvasGroup>();
  myButtons = panel;
  // Taken by CustomConsoleButtons' own group in TurnOffUI.
  if (!cheats->GetComponent<engine::CanvasGroup>()) gameObject()->AddComponent<engine::CanvasGroup>();
  engine::Ref<CustomConsoleButtons> self = cheats;
  using Action = void (CustomConsoleButtons::*)();
  const std::pair<const char*, Action> buttons[] = {{"Unlock levels", &CustomConsoleButtons::UnlockAllLevels},
                                                    {"Unlock items", &CustomConsoleButtons::UnlockAllItems},
                                                    {"Ads on/off", &CustomConsoleButtons::TurnOffOnAds},
                                                    {"Hide UI", &CustomConsoleButtons::TurnOffUI},
                                                    {"One more day", &CustomConsoleButtons::AddTime},
                                                    {"Double speed", &CustomConsoleButtons::DoubleTime}};
  // The Cheats toggle takes 0 to -44. The first button runs from -52 to -96 and each next one
  // starts 50 lower, leaving a gap of 6, until the sixth ends at -346.
  float top = -52;
  for (const auto& [label, chosen] : buttons) {
    const Action action = chosen;  // clang 14 cannot capture a structured binding
    engine::Button* button =
        W::MakeButton(&panel->transform(), label, {{0, 1}, {1, 1}, {0, top - 44}, {0, top}}, label);
    button->onClick.AddListener([self, action] {
      if (self) (self.get()->*action)();
    });
    cheats->allButtons.push_back(button->gameObject());
    top -= 50;
  }
  // Left out of allButtons, so ShowHideButtons does not hide the toggle that brings the others
  // back.
  engine::Button* toggle =
      W::MakeButton(&panel->transform(), "Cheats", {{0, 1}, {1, 1}, {0, -44}, {0, 0}}, "Cheats", W::kYellow);
  toggle->onClick.AddListener([self] {
    if (self) self->ShowHideButtons();
  });
  for (auto& button : cheats->allButtons) button->SetActive(false);
}

}  // namespace game
