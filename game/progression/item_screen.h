#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

struct ItemInfo;
class ItemSelectionCanvas;
class ItemSelectionTab;
class ItemTabManager;
class TweenAnimator;

// What a level lets the player take into it, and its special rule when it has one.
struct LevelInfo {
  std::string sceneName;
  std::int32_t selectableWorkerAmount = 1;
  std::int32_t selectableTrainAmount = 1;
  std::int32_t selectableStationAmount = 1;
  bool specialLevelCondition = false;
  std::string specialConditionName;
  std::string specialConditionDescription;

  void Fields(engine::FieldVisitor& v);
};

// The button of one tab of the item screen, with its new-item badge and counter prefix.
struct ItemTabView {
  engine::Ref<engine::Image> tabButton;
  engine::Ref<engine::GameObject> notification;
  std::string selectedSprite;
  std::string unselectedSprite;
  std::string counterText;

  void Fields(engine::FieldVisitor& v);
};

// One cell of the item grid.
class ItemSelector : public engine::Component {
  RB_COMPONENT(ItemSelector)

 public:
  engine::Ref<engine::GameObject> yellowHighlight;
  engine::Ref<engine::GameObject> notification;
  engine::Ref<engine::GameObject> whiteHighlight;
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::GameObject> lockImage;
  std::vector<engine::Ref<engine::Image>> stars;
  std::vector<engine::Ref<TweenAnimator>> starAnimators;
  ItemInfo* currentlyDisplaying = nullptr;
  bool itemSelected = false;

  void Fields(engine::FieldVisitor& v) override;
  // "Clicked": the cell's button.
  void OnMessage(std::string_view method, std::string_view argument) override;

  void DisplayItem(ItemInfo* item);
  void Clicked();
  void SetHighlighted(bool on);
  void PlayStarAnimation(std::size_t starIndex);
};

// The panel that describes the cell last clicked, with its select, unselect and buy buttons.
class ItemDescription : public engine::Component {
  RB_COMPONENT(ItemDescription)

 public:
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::Text> itemName;
  engine::Ref<engine::Text> itemSurname;
  engine::Ref<engine::Text> itemDescription;
  engine::Ref<engine::Text> itemUnlockText;
  engine::Ref<engine::Text> itemPrice;
  engine::Ref<engine::GameObject> selectButton;
  engine::Ref<engine::GameObject> unselectButton;
  engine::Ref<engine::GameObject> unlockButton;
  engine::Ref<engine::Image> progressBar;
  engine::Ref<engine::Text> progressText;
  engine::Ref<engine::GameObject> progressPanel;
  ItemInfo* currentlyDisplaying = nullptr;

  void Fields(engine::FieldVisitor& v) override;
  // "PressedSelectButton", "PressedUnselectButton", "PressedUnlockButton".
  void OnMessage(std::string_view method, std::string_view argument) override;

  void DisplayItemInfo(ItemInfo* item);
  void PressedSelectButton();
  void PressedUnselectButton();
  void PressedUnlockButton();
};

// The item screen on the level map: three tabs (workers, trains, stations), the grid of their
// item lines, the description panel and, before a level, the counter and the start button. A
// level button opens it; with nothing unlocked yet the level starts at once.
class ItemSelectionCanvas : public engine::Component {
  RB_COMPONENT(ItemSelectionCanvas)

 public:
  engine::Ref<TweenAnimator> panel;  // 0 slides in, 1 out
  std::vector<LevelInfo> levels;
  engine::Ref<engine::GameObject> specialScenarioRule;
  engine::Ref<engine::Text> specialRuleName;
  engine::Ref<engine::Text> specialRuleDescription;
  engine::Ref<engine::GameObject> startButton;
  engine::Ref<engine::GameObject> amountText;
  std::vector<ItemTabView> tabs;  // workers, trains, stations
  std::vector<engine::Ref<ItemSelector>> itemSelectors;
  engine::Ref<engine::Text> counter;
  engine::Ref<ItemDescription> description;
  engine::Ref<engine::ScrollRect> scrollRect;
  std::int32_t inventoryLimit = 9;
  // What shows while the screen is open; the canvas itself stays awake to open it.
  engine::Ref<engine::GameObject> screenRoot;
  LevelInfo levelSelected;

  static ItemSelectionCanvas* Current();

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // "LoadLevel" (a scene name), "OpenAsInventory", "StartLevel", "TabSelected" (0..2), "Close".
  void OnMessage(std::string_view method, std::string_view argument) override;

  void LoadLevel(const std::string& sceneName);
  void OpenAsInventory();
  void StartLevel();
  void TabSelected(std::size_t tab);
  void Close();

  // The grid and the counter, for the cells and the description panel.
  void ItemClicked(ItemSelector& cell);
  void ChangedItemCount();
  std::int32_t GetSelectedCount() const;
  bool CanSelectMore() const;
  ItemSelector* GetSelectorByID(std::string_view itemID) const;
  void CheckAllNotification();
  ItemSelectionTab* OpenTab() const;
  ItemTabManager* catalogue() const;
  std::size_t openTab() const { return open_; }
  bool beforeLevel() const { return beforeLevel_; }

 private:
  void Open(bool beforeLevel);
  void DisplayItems();
  void ShowNotification(std::size_t tab);
  engine::Routine ScrollToTop();

  std::size_t open_ = 0;
  bool beforeLevel_ = false;
  engine::RoutineHandle scrolling_;
};

}  // namespace game
