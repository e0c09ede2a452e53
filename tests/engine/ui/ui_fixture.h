/*
 * Gives interface tests a running engine with a fixed screen, and short ways to build a tree, feed
 * input and collect draw commands. A test normally makes a canvas, hangs elements under it and
 * then advances time with Frame or Click. Input is fed before the frame that should see it.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/display_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/interface.h"
#include "engine/ui/rect_transform.h"

namespace engine::test {

// A runtime with a 1280 x 720 screen and helpers to build interface trees in code.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    Screen::width = 1280;
    Screen::height = 720;
  }
  // The screen size is static, so it is put back for the next test even when this one changed it.
  ~UiTest() override {
    Screen::width = 1280;
    Screen::height = 720;
  }

  void Frame() { runtime.Tick(1.f / 60); }
  // Press and release go into separate frames, so that the interface sees the button down once
  // before it goes up.
  void Click(Vec2 screen) {
    Input::FeedPointer(screen, true);
    Frame();
    Input::FeedPointer(screen, false);
    Frame();
  }

  Canvas* MakeCanvas(const std::string& name, RenderMode mode = RenderMode::ScreenSpaceOverlay, int sortingOrder = 0,
                     Transform* parent = nullptr) {
    auto* o = CreateGameObject(name, parent);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->renderMode = mode;
    canvas->sortingOrder = sortingOrder;
    // No RectTransform is added here; the line relies on the Canvas bringing one to its object.
    canvas->GetComponent<RectTransform>()->Apply();
    return canvas;
  }

  // An element placed by anchors, pivot, anchored position and size delta.
  RectTransform* Element(const std::string& name, Component* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                         Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    auto* o = CreateGameObject(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }
  // A centred element of the given size.
  RectTransform* Box(const std::string& name, Component* parent, Vec2 position, Vec2 size) {
    // With both anchors on one point, the size delta is the element's size.
    return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  }
  Image* ImageOn(RectTransform* rt, const std::string& sprite) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    return image;
  }

  // Uses the screen size of the moment and runs no frame first, so changes that need a Tick must
  // have had it.
  DisplayList Draw() {
    DisplayList list;
    list.width = Screen::width;
    list.height = Screen::height;
    AppendInterfaceCommands(list);
    return list;
  }

  Runtime runtime;
};

}  // namespace engine::test
