/*
 * Runs the item selection screen, which opens before a level or as an inventory. The canvas picks
 * a tab of the shared catalogue and fills the grid cells from its slots; a clicked cell reports
 * back to the canvas, which highlights it and passes its item to the description panel. The
 * panel's buttons change the catalogue, then refresh the cells, the counter and the panel itself.
 * The selected count is taken from the cells' itemSelected flags, so a cell must be redrawn before
 * anything that counts. Cells and panel reach the canvas through Current, which is set in Awake
 * and cleared in OnDestroy.
 */
#include "game/progression/item_screen.h"

#include <algorithm>
#include <charconv>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/presentation/tween_animator.h"
#include "game/progression/item_catalogue.h"
#include "game/progression/item_list.h"
#include "game/progression/item_screen_rules.h"
#include "game/progression/item_store.h"
#include "game/progression/level_selection.h"
#include "game/progression/line_fit.h"
#include "game/progression/pc_counter.h"
#include "game/progression/premium_currency.h"
#include "game/progression/shared_catalogue.h"

namespace game {
namespace {

const engine::Color kLit{1, 1, 1, 1};
const engine::Color kShape{0, 0, 0, 1};
const engine::Color kStarOff{1, 1, 1, 0};

// Returns a reference to the pointer, so that Awake and OnDestroy can assign through it.
ItemSelectionCanvas*& CurrentScreen() {
  static ItemSelectionCanvas* screen = nullptr;
  return screen;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// A sentence broken into lines that fit the label's box.
void SetFittedText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (!label) return;
  const auto* box = label->GetComponent<engine::RectTransform>();
  const float width = box ? box->rect().width : 0;
  // Without a box, or with a box that has no width, there is nothing to fit to and the text goes
  // in unbroken.
  if (width <= 0) return SetText(label, text);
  // The label is its own measuring tool: each trial line is written into it to read its preferred
  // width. The assignment of the result comes last and replaces the final trial.
  label->text = FitLines(text, width, [&](std::string_view line) {
    label->text = line;
    return label->preferredWidth();
  });
}

}  // namespace

void LevelInfo::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, sceneName);
  RB_FIELD(v, selectableWorkerAmount);
  RB_FIELD(v, selectableTrainAmount);
  RB_FIELD(v, selectableStationAmount);
  RB_FIELD(v, specialLevelCondition);
  RB_FIELD(v, specialConditionName);
  RB_FIELD(v, specialConditionDescription);
}

void ItemTabView::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, tabButton);
  RB_FIELD(v, notification);
  RB_FIELD(v, selectedSprite);
  RB_FIELD(v, unselectedSprite);
  RB_FIELD(v, counterText);
}

// ---- ItemSelector

void ItemSelector::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, yellowHighlight);
  RB_FIELD(v, notification);
  RB_FIELD(v, whiteHighlight);
  RB_FIELD(v, itemImage);
  RB_FIELD(v, lockImage);
  RB_FIELD(v, stars);
  RB_FIELD(v, starAnimators);
}

void ItemSelector::OnMessage(std::string_view method, std::string_view) {
  if (method == "Clicked") Clicked();
}

void ItemSelector::DisplayItem(ItemInfo* item) {
  currentlyDisplaying = item;
  // With a null item the cell forgets its item but keeps its old picture; DisplayItems hides the
  // cells it leaves without an item.
  if (!item) return;
  SavedItemStore store;
  const CellLook look = CellLook::Of(*item, store);
  // GetSelectedCount reads this flag, so the cell has to be redrawn after each change of the
  // item's state.
  itemSelected = look.selected;
  if (itemImage) {
    itemImage->sprite = item->itemSprite;
    itemImage->color = look.imageLit ? kLit : kShape;
  }
  SetActive(lockImage, look.padlock);
  SetActive(whiteHighlight, look.whiteHighlight);
  SetActive(notification, look.badge);
  // Stars light from the left: with starsLit at 2, stars 0 and 1 are lit and the rest are
  // transparent.
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->color = static_cast<std::int32_t>(i) < look.starsLit ? kLit : kStarOff;
}

void ItemSelector::Clicked() {
  if (!currentlyDisplaying) return;
  // The badge is seen once: the item's own first, then its next level's.
  if (notification && notification->activeSelf()) {
    notification->SetActive(false);
    SavedItemStore store;
    // If level 1 was already seen, the badge must stand for level 2, so level 2 is marked. On the
    // last level seen can be null, and then nothing is recorded.
    ItemInfo* seen = currentlyDisplaying->notificationShown ? currentlyDisplaying->nextItemLevel : currentlyDisplaying;
    if (seen) {
      // AddToList does not look for duplicates, so membership is checked first.
      if (!InList(store, ItemList::kNotificationShown, seen->itemID))
        AddToList(store, ItemList::kNotificationShown, seen->itemID);
      seen->notificationShown = true;
    }
  }
  // Comes after the seen mark is set, because ItemClicked refreshes the tab's badge from that
  // mark.
  if (auto* screen = ItemSelectionCanvas::Current()) screen->ItemClicked(*this);
}

void ItemSelector::SetHighlighted(bool on) { SetActive(yellowHighlight, on); }

void ItemSelector::PlayStarAnimation(std::size_t starIndex) {
  // The index must fit both lists, which are filled separately and may differ in length.
  if (starIndex >= stars.size() || starIndex >= starAnimators.size() || !stars[starIndex]) return;
  stars[starIndex]->transform().localScale = {0, 0, 0};
  if (starAnimators[starIndex]) starAnimators[starIndex]->PerformTween(0);
}

// ---- ItemDescription

void ItemDescription::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, itemImage);
  RB_FIELD(v, itemName);
  RB_FIELD(v, itemSurname);
  RB_FIELD(v, itemDescription);
  RB_FIELD(v, itemUnlockText);
  RB_FIELD(v, itemPrice);
  RB_FIELD(v, selectButton);
  RB_FIELD(v, unselectButton);
  RB_FIELD(v, unlockButton);
  RB_FIELD(v, progressBar);
  RB_FIELD(v, progressText);
  RB_FIELD(v, progressPanel);
}

void ItemDescription::OnMessage(std::string_view method, std::string_view) {
  if (method == "PressedSelectButton")
    PressedSelectButton();
  else if (method == "PressedUnselectButton")
    PressedUnselectButton();
  else if (method == "PressedUnlockButton")
    PressedUnlockButton();
}

void ItemDescription::DisplayItemInfo(ItemInfo* item) {
  currentlyDisplaying = item;
  if (!item) return;
  SavedItemStore store;
  const DescriptionLook look = DescriptionLook::Of(*item, store);
  if (itemImage) {
    itemImage->sprite = item->itemSprite;
    itemImage->color = look.imageLit ? kLit : kShape;
  }
  SetText(itemName, look.named ? item->itemName : "");
  SetText(itemSurname, look.named ? item->itemSurname : "");
  SetFittedText(itemDescription, look.description);
  SetText(itemUnlockText, look.unlockText);
  SetText(itemPrice, std::to_string(item->priceToUnlock));
  SetActive(unlockButton, look.buyButton);
  SetActive(selectButton, look.selectButton);
  SetActive(unselectButton, look.unselectButton);
  SetActive(progressPanel, look.progress);
  // The progress may belong to another item than the one displayed. When there is none, the text
  // and bar keep their old values.
  if (look.progressOf) {
    SetText(progressText, look.progressOf->GetProgressText(store));
    if (progressBar) progressBar->SetFillAmount(look.progressOf->GetProgressFill(store));
  }
  // A full selection greys the select button instead of hiding it, so the child sees why.
  auto* screen = ItemSelectionCanvas::Current();
  // CanSelectMore counts the cells, so callers that change a selection redraw the cell before they
  // come here.
  if (selectButton && screen)
    if (auto* button = selectButton->GetComponent<engine::Button>()) button->interactable = screen->CanSelectMore();
}

void ItemDescription::PressedSelectButton() {
  auto* screen = ItemSelectionCanvas::Current();
  ItemSelectionTab* tab = screen ? screen->OpenTab() : nullptr;
  // The limit is tested here against the cells and again in Select against the slots' states.
  if (!tab || !currentlyDisplaying || !screen->CanSelectMore()) return;
  SavedItemStore store;
  if (!tab->Select(*currentlyDisplaying, store)) return;
  // The order matters: redrawing the cell updates its itemSelected flag, the counter then counts
  // the flags, and the panel last decides from the same count whether the select button can be
  // used.
  if (ItemSelector* cell = screen->GetSelectorByID(currentlyDisplaying->itemID)) cell->DisplayItem(currentlyDisplaying);
  screen->ChangedItemCount();
  DisplayItemInfo(currentlyDisplaying);
}

void ItemDescription::PressedUnselectButton() {
  auto* screen = ItemSelectionCanvas::Current();
  ItemSelectionTab* tab = screen ? screen->OpenTab() : nullptr;
  if (!tab || !currentlyDisplaying) return;
  SavedItemStore store;
  if (!tab->Unselect(*currentlyDisplaying, store)) return;
  // As with selecting, the cell goes first so that the counter and the select button see the freed
  // place.
  if (ItemSelector* cell = screen->GetSelectorByID(currentlyDisplaying->itemID)) cell->DisplayItem(currentlyDisplaying);
  screen->ChangedItemCount();
  DisplayItemInfo(currentlyDisplaying);
}

void ItemDescription::PressedUnlockButton() {
  auto* screen = ItemSelectionCanvas::Current();
  ItemSelectionTab* tab = screen ? screen->OpenTab() : nullptr;
  // Kept in a local because TabSelected below clicks the first cell, which can change
  // currentlyDisplaying to that cell's item.
  ItemInfo* item = currentlyDisplaying;
  if (!tab || !item) return;
  SavedItemStore store;
  PremiumCurrency gems(store);
  // Has to be read before the purchase: Buy sets the state to selected, after which a first
  // purchase would look like an upgrade.
  const bool upgrade = item->Owned();
  const std::int32_t price = gems.ItemPrice(item->priceToUnlock);
  const bool bought = upgrade ? tab->Upgrade(*item, store, gems) : tab->Buy(*item, store, gems);
  auto* counter = PCCounter::instance();
  if (!bought) {
    // A purchase can also fail because the item's state does not allow it; the message appears
    // only when the balance is below the price.
    if (counter && gems.Balance() < price) counter->NotEnough(price);
    return;
  }
  if (counter) counter->ShowPaid();
  ItemInfo* now = upgrade ? item->nextItemLevel : item;
  // The grid is rebuilt: a selection over the limit is trimmed, which may be the new item itself.
  screen->TabSelected(screen->openTab());
  if (ItemSelector* cell = screen->GetSelectorByID(now->itemID)) {
    cell->Clicked();
    // Stars count from 0, so reaching level 2 animates star 1.
    cell->PlayStarAnimation(static_cast<std::size_t>(now->level - 1));
  }
  // The rebuild left the panel on the first cell's item; this brings the new one back even when no
  // cell shows it.
  DisplayItemInfo(now);
}

// ---- ItemSelectionCanvas

ItemSelectionCanvas* ItemSelectionCanvas::Current() { return CurrentScreen(); }

void ItemSelectionCanvas::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, panel);
  RB_FIELD(v, levels);
  RB_FIELD(v, specialScenarioRule);
  RB_FIELD(v, specialRuleName);
  RB_FIELD(v, specialRuleDescription);
  RB_FIELD(v, startButton);
  RB_FIELD(v, amountText);
  RB_FIELD(v, tabs);
  RB_FIELD(v, itemSelectors);
  RB_FIELD(v, counter);
  RB_FIELD(v, description);
  RB_FIELD(v, scrollRect);
  RB_FIELD(v, inventoryLimit);
  RB_FIELD(v, screenRoot);
}

void ItemSelectionCanvas::Awake() {
  CurrentScreen() = this;
  // The opener looks the screen up when it is called instead of capturing this. Without a screen
  // the level loads directly.
  LevelSelection::SetLevelOpener([](const std::string& levelName) {
    if (auto* screen = Current())
      screen->LoadLevel(levelName);
    else
      LevelSelection::LoadScene(levelName);
  });
}

void ItemSelectionCanvas::OnDestroy() {
  // The callback set in Start captures this, so it is removed in case the panel outlives the
  // screen.
  if (panel && panel->customCompleteEvents.size() > 1) panel->customCompleteEvents[1] = nullptr;
  // If another screen has registered itself since, its pointer and level opener must stay in
  // place.
  if (CurrentScreen() != this) return;
  CurrentScreen() = nullptr;
  LevelSelection::SetLevelOpener(nullptr);
}

void ItemSelectionCanvas::Start() {
  engine::Time::timeScale = 1;
  // The screen goes once the panel has slid out, unless it was opened again meanwhile.
  if (panel) {
    // Makes sure that index 1 exists without cutting off callbacks already in the list.
    panel->customCompleteEvents.resize(std::max<std::size_t>(panel->customCompleteEvents.size(), 2));
    // Index 1 belongs to the closing tween that Close starts; Open runs tween 0, so a state other
    // than 1 means the panel was opened again.
    panel->customCompleteEvents[1] = [this] {
      if (panel && panel->GetCurrentTweenState() == 1) SetActive(screenRoot, false);
    };
  }
  if (ItemTabManager* items = catalogue())
    for (ItemSelectionTab& tab : items->itemSelectionTabs) {
      // The catalogue is shared and can hold states cached earlier, so they are dropped and read
      // again from the saved lists.
      tab.ResetItemState();
      SavedItemStore store;
      tab.CheckIfFurtherLevelsUnlocked(store);
    }
}

void ItemSelectionCanvas::OnMessage(std::string_view method, std::string_view argument) {
  if (method == "LoadLevel")
    LoadLevel(std::string(argument));
  else if (method == "OpenAsInventory")
    OpenAsInventory();
  else if (method == "StartLevel")
    StartLevel();
  else if (method == "Close")
    Close();
  else if (method == "TabSelected") {
    std::size_t tab = 0;
    // from_chars leaves tab unchanged when the argument is not a number, so an empty argument
    // opens tab 0.
    std::from_chars(argument.data(), argument.data() + argument.size(), tab);
    TabSelected(tab);
  }
}

ItemTabManager* ItemSelectionCanvas::catalogue() const { return SharedCatalogue::Get(); }

// Null when there is no catalogue or open_ lies outside its tabs; callers must check.
ItemSelectionTab* ItemSelectionCanvas::OpenTab() const {
  ItemTabManager* items = catalogue();
  return items && open_ < items->itemSelectionTabs.size() ? &items->itemSelectionTabs[open_] : nullptr;
}

void ItemSelectionCanvas::LoadLevel(const std::string& sceneName) {
  const auto found =
      std::find_if(levels.begin(), levels.end(), [&](const LevelInfo& l) { return l.sceneName == sceneName; });
  // A level the screen has no limits for takes nothing special in.
  if (found != levels.end()) {
    levelSelected = *found;
  } else {
    levelSelected = LevelInfo{};
    levelSelected.sceneName = sceneName;
    levelSelected.selectableWorkerAmount = levelSelected.selectableTrainAmount = levelSelected.selectableStationAmount =
        0;
  }
  ItemTabManager* items = catalogue();
  SavedItemStore store;
  // If every slot is still locked there is nothing to choose, so the level starts without showing
  // the screen.
  if (!items || !items->AnyItemUnlocked(store)) {
    StartLevel();
    return;
  }
  // The limits must be set before Open, which draws the grid and the counter from them. Selections
  // beyond a level's limits are removed from the saved list at this point.
  items->GiveMaxValue(levelSelected.selectableWorkerAmount, levelSelected.selectableTrainAmount,
                      levelSelected.selectableStationAmount, store);
  SetActive(specialScenarioRule, levelSelected.specialLevelCondition);
  SetText(specialRuleName, levelSelected.specialConditionName);
  SetFittedText(specialRuleDescription, levelSelected.specialConditionDescription);
  Open(true);
}

// Uses one limit for all three tabs and leaves levelSelected as it was.
void ItemSelectionCanvas::OpenAsInventory() {
  ItemTabManager* items = catalogue();
  if (!items) return;
  SavedItemStore store;
  items->GiveMaxValue(inventoryLimit, inventoryLimit, inventoryLimit, store);
  SetActive(specialScenarioRule, false);
  Open(false);
}

void ItemSelectionCanvas::Open(bool beforeLevel) {
  beforeLevel_ = beforeLevel;
  // A finished Close has switched the root off, so it is switched on before the panel is moved and
  // the grid filled.
  if (screenRoot) screenRoot->SetActive(true);
  if (panel) panel->PerformTween(0);
  TabSelected(0);
  SetActive(startButton, beforeLevel);
  SetActive(amountText, beforeLevel);
  if (counter) counter->gameObject()->SetActive(beforeLevel);
  // TabSelected refreshed the first tab's badge only; this covers the others too.
  CheckAllNotification();
}

// With a panel, the root is switched off later by the callback from Start; without one there is no
// slide to wait for.
void ItemSelectionCanvas::Close() {
  if (panel)
    panel->PerformTween(1);
  else if (screenRoot)
    screenRoot->SetActive(false);
}

void ItemSelectionCanvas::StartLevel() { LevelSelection::LoadScene(levelSelected.sceneName); }

void ItemSelectionCanvas::TabSelected(std::size_t tab) {
  ItemTabManager* items = catalogue();
  if (!items || tab >= items->itemSelectionTabs.size()) return;
  // Set before the grid is drawn, because OpenTab and the counter work from open_. A tab number
  // out of range returned above and leaves the open tab alone.
  open_ = tab;
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].tabButton) tabs[i].tabButton->sprite = i == tab ? tabs[i].selectedSprite : tabs[i].unselectedSprite;
  DisplayItems();
  ShowNotification(tab);
}

void ItemSelectionCanvas::DisplayItems() {
  ItemSelectionTab* tab = OpenTab();
  if (!tab) return;
  SavedItemStore store;
  std::int32_t selected = 0;
  // Cell a shows slot a. With 5 slots and 8 cells, cells 5 to 7 are hidden and emptied, so that
  // GetSelectorByID and the count skip them; slots beyond the last cell are not shown.
  for (std::size_t a = 0; a < itemSelectors.size(); ++a) {
    ItemSelector* cell = itemSelectors[a].get();
    if (!cell) continue;
    if (a >= tab->currentlyUsingItems.size()) {
      cell->gameObject()->SetActive(false);
      cell->currentlyDisplaying = nullptr;
      cell->itemSelected = false;
      continue;
    }
    cell->gameObject()->SetActive(true);
    cell->SetHighlighted(false);
    ItemInfo* item = tab->currentlyUsingItems[a];
    cell->DisplayItem(item);
    // Selected cells beyond the allowed number, in grid order, are unselected.
    if (cell->itemSelected && ++selected > tab->maxSelectableAmount) {
      // The second draw clears the cell's itemSelected flag, which the first draw set before the
      // item was unselected.
      tab->Unselect(*item, store);
      cell->DisplayItem(item);
    }
  }
  // Opens the description on the first item. This is a full click, so it also marks that item's
  // badge as seen.
  if (!itemSelectors.empty() && itemSelectors[0] && itemSelectors[0]->currentlyDisplaying) itemSelectors[0]->Clicked();
  ChangedItemCount();
  // Stops a scroll still running from an earlier tab, so that two routines do not move the list at
  // once.
  scrolling_.Stop();
  if (scrollRect) scrolling_ = StartRoutine(ScrollToTop());
}

engine::Routine ItemSelectionCanvas::ScrollToTop() {
  co_await engine::WaitSeconds(0.5);
  // Starts no lower than 0.4, so the glide lasts at most about 0.6 seconds: from 0.1 the list
  // jumps to 0.4 and then moves up by 1 per second.
  float t = std::max(scrollRect ? scrollRect->verticalNormalizedPosition() : 1.f, 0.4f);
  // scrollRect is tested again on each pass because it may go away while the routine waits.
  while (t < 1 && scrollRect) {
    t += engine::Time::deltaTime;
    scrollRect->SetVerticalNormalizedPosition(std::min(t, 1.f));
    co_await engine::NextFrame();
  }
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

void ItemSelectionCanvas::ItemClicked(ItemSelector& cell) {
  // Clears all highlights first, which leaves the clicked cell as the only highlighted one.
  for (const auto& other : itemSelectors)
    if (other) other->SetHighlighted(false);
  cell.SetHighlighted(true);
  if (description) description->DisplayItemInfo(cell.currentlyDisplaying);
  ShowNotification(open_);
}

void ItemSelectionCanvas::ChangedItemCount() {
  ItemSelectionTab* tab = OpenTab();
  if (!counter || !tab) return;
  const std::string prefix = open_ < tabs.size() ? tabs[open_].counterText : "";
  counter->text = CounterText(prefix, GetSelectedCount(), tab->maxSelectableAmount);
}

std::int32_t ItemSelectionCanvas::GetSelectedCount() const {
  // Counts cells and not catalogue states, so the number is right only after changed cells have
  // been redrawn.
  return static_cast<std::int32_t>(std::count_if(itemSelectors.begin(), itemSelectors.end(), [](const auto& cell) {
    return cell && cell->gameObject()->activeSelf() && cell->itemSelected;
  }));
}

bool ItemSelectionCanvas::CanSelectMore() const {
  const ItemSelectionTab* tab = OpenTab();
  return tab && GetSelectedCount() < tab->maxSelectableAmount;
}

// Finds an item only while a cell of the open tab shows it; callers handle null.
ItemSelector* ItemSelectionCanvas::GetSelectorByID(std::string_view itemID) const {
  for (const auto& cell : itemSelectors)
    if (cell && cell->currentlyDisplaying && cell->currentlyDisplaying->itemID == itemID) return cell.get();
  return nullptr;
}

void ItemSelectionCanvas::ShowNotification(std::size_t tab) {
  ItemTabManager* items = catalogue();
  if (!items || tab >= tabs.size() || tab >= items->itemSelectionTabs.size() || !tabs[tab].notification) return;
  SavedItemStore store;
  bool fresh = false;
  for (ItemInfo* item : items->itemSelectionTabs[tab].currentlyUsingItems) {
    // Must come before the next line: a state not loaded yet is loaded here, and that load also
    // fills in notificationShown.
    const itemState state = item->GetItemState(store);
    fresh = fresh || (!item->notificationShown && (state == itemState::bought || state == itemState::unlocked));
  }
  tabs[tab].notification->SetActive(fresh);
}

void ItemSelectionCanvas::CheckAllNotification() {
  for (std::size_t tab = 0; tab < tabs.size(); ++tab) ShowNotification(tab);
}

}  // namespace game
