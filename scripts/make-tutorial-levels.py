#!/usr/bin/env python3
"""Writes the five teaching levels, data/scenes/Level1.json to Level5.json.

    scripts/make-tutorial-levels.py [data]

The levels share their camera, sounds, screen signs, help fingers, speech bubbles and check marks,
so they are written from one description each instead of by hand. The output is committed; rerun
this after changing a description and check the result with `railbuddies check` and `render`.
Each lesson's controller addresses its stations, lines, bubbles and check marks by index; the
lists below are in that order (docs/tutorials.md says what each index is in each level).
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "data")

SOUNDS = ["GT-click-general", "GT-construction-start", "GT-construction-process", "GT-construction-end",
          "GT-coin-collect", "GT-buy-train", "GT-buy-worker", "GT-not-enough-coins", "GT-win", "GT-lose",
          "GT-star-reveal", "GT-notification-day-end", "GT-ui-pop-01", "GT-worker-assign",
          "GT-resource-wood", "GT-resource-metal", "GT-resource-rail", "GT-tutorial-look", "GT-tutorial-yay"]
RESOURCES = {
    kind: {"resourceType": kind, "sprite": "resources/" + kind, "isometricSprite": "resources/%s_iso" % kind,
           "UISprite": "ui/" + kind, "resourceMadeClip": "GT-resource-" + kind}
    for kind in ("wood", "metal", "rail")}
INK = "#2B2B3A"
# Star times in seconds (one, two, three stars). The lessons have waits of their own, so a child
# who follows each finger at once wins in about the time of the level's solution case; one who
# dawdles for half a minute or more earns two stars.
STARS = {"Level1": [300, 150, 45], "Level2": [360, 200, 75], "Level3": [360, 200, 75],
         "Level4": [420, 240, 95], "Level5": [420, 260, 125]}


def rect(pos, size, anchor=(0.5, 0.5), pivot=None):
    fields = {"anchoredPosition": list(pos), "sizeDelta": list(size), "anchorMin": list(anchor),
              "anchorMax": list(anchor)}
    if pivot:
        fields["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": fields}


def image(sprite, color=None):
    fields = {"sprite": sprite, "raycastTarget": False}
    if color:
        fields["color"] = color
    return {"type": "Image", "fields": fields}


def label(text, size, color=INK, outline=False, box=(0, 0)):
    return {"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, 0], "sizeDelta": list(box),
                                             "anchorMin": [0, 0], "anchorMax": [1, 1]}},
        {"type": "Text", "fields": {"text": text, "fontSize": size, "color": color, "outline": outline,
                                    "raycastTarget": False}}]}


# Shown: pops up; hidden: shrinks away. Entry 0 shows, entry 1 hides.
POP = [{"changeScale": True, "scale": [1, 1, 1], "duration": 0.45, "easeType": "OutBack"},
       {"changeScale": True, "scale": [0, 0, 1], "duration": 0.3, "easeType": "InBack"}]
# A bubble pops up, stays for about seven seconds and goes again, so bubbles never pile up.
SAY = [{"changeScale": True, "scale": [1, 1, 1], "duration": 3.6, "loopCount": 2, "loopType": "Yoyo",
        "easeType": "OutExpo"}]


def line(i, text, icon, shown, row=None):
    """Objective line i of the panel at the top left: an icon and a counter. Lines that are never
    on screen together share a row."""
    row = i if row is None else row
    return {"name": "Line%d" % i, "scale": [1, 1, 1] if shown else [0, 0, 1],
            "components": [rect((20, -16 - 58 * row), (470, 52), (0, 1), (0, 1)), image("ui/sign"),
                           {"type": "TweenAnimator", "fields": {"data": POP}}],
            "children": [
                {"name": "Icon", "components": [rect((40, 0), (38, 38), (0, 0.5)), image(icon)]},
                {"name": "Text", "components": [
                    {"type": "RectTransform", "fields": {"anchoredPosition": [30, 0], "sizeDelta": [-60, 0],
                                                         "anchorMin": [0, 0], "anchorMax": [1, 1]}},
                    {"type": "Text", "fields": {"text": text, "fontSize": 22, "color": INK, "raycastTarget": False}}]}]}


def bubble(i, text, x):
    """Speech bubble i: a worker says what to do next, at the bottom of the screen."""
    return {"name": "Bubble%d" % i, "scale": [0, 0, 1],
            "components": [rect((x, 30), (620, 130), (0.5, 0), (0.5, 0)), image("ui/bubble"),
                           {"type": "TweenAnimator", "fields": {"data": SAY}}],
            "children": [
                {"name": "Face", "components": [rect((-250, 10), (80, 80)), image("workers/worker")]},
                {"name": "Text", "components": [
                    {"type": "RectTransform", "fields": {"anchoredPosition": [50, 10], "sizeDelta": [-140, -20],
                                                         "anchorMin": [0, 0], "anchorMax": [1, 1]}},
                    {"type": "Text", "fields": {"text": text, "fontSize": 27, "color": INK, "raycastTarget": False}}]}]}


def checks(count):
    """A row of empty rings at the top; check mark i pops into ring i when a goal is met."""
    row = []
    for i in range(count):
        x = (i - (count - 1) / 2) * 84
        row.append({"name": "Slot%d" % i, "components": [rect((x, -54), (70, 70), (0.5, 1)), image("ui/check_slot")],
                    # A hidden check starts as a speck: at scale 0 its outline would draw as a line.
                    "children": [{"name": "Check", "scale": [0.02, 0.02, 1],
                                  "components": [rect((0, 0), (70, 70)), image("ui/checkmark"),
                                                 {"type": "TweenAnimator", "fields": {"data": POP}}]}]})
    return {"name": "Checks", "components": [rect((0, 0), (0, 0), (0.5, 1))], "children": row}


def finger(name, click):
    """A help finger: its hand fades in and moves (drag) or presses (tap). The fingers live on a
    world-space canvas of their own, so they are drawn over the stations' menus."""
    if click:
        # Pops in, presses and holds for about two seconds, then lets go.
        gesture = {"changeScale": True, "scale": [0.8, 0.8, 1], "changeAlpha": True, "alpha": 1, "duration": 0.9,
                   "loopCount": 2, "loopType": "Yoyo", "easeType": "OutExpo"}
    else:
        # Glides to the target and slows down there; its complete event sends it back to rest.
        gesture = {"move": True, "position": [0, 0, 0], "changeAlpha": True, "alpha": 1, "duration": 1.5,
                   "easeType": "OutCubic", "performCompleteEvent": True}
    rest = {"changeAlpha": True, "alpha": 0, "duration": 0.25, "easeType": "OutQuad", "doNotWaitForComplete": True}
    return {"name": name, "components": [rect((0, 0), (0, 0)),
                                         {"type": "HelperFingerClick" if click else "HelperFinger",
                                          "fields": {"finger": "Tutorial/Fingers/%s/Hand" % name, "lastStepIndex": 1}}],
            "children": [{"name": "Hand", "components": [
                rect((0, 0), (170, 227)), image("ui/finger", "#FFFFFF00"),
                {"type": "TweenAnimator", "fields": {"data": [gesture, rest]}}]}]}


def fingers():
    return {"name": "Fingers", "scale": [0.01, 0.01],
            "components": [rect((0, 0), (0, 0)),
                           {"type": "Canvas", "fields": {"renderMode": "WorldSpace", "sortingOrder": 30}}],
            "children": [finger("Finger0", False), finger("Finger1", True)]}


def plate(text, color):
    # The sign grows with its name (about 22 px a letter at the label's size), never below the
    # template's 170, so "Blue house" fits on its sign.
    width = max(170, round(len(text) * 22 + 36))
    return {"name": "NamePlate", "template": "ui/name_plate",
            "fields": {"Image": {"color": color}, "RectTransform": {"sizeDelta": [width, 54]}},
            "overrides": {"Label": {"fields": {"Text": {"text": text}}}}}


def station(name, template, pos, built=None, workers=0, project=None, railroad=None, menu=True, extra=None,
            plate_text=None, plate_color="#E8873A", earns=False):
    fields = {}
    if workers:
        fields["StationWorkerManager"] = {"startingWorkers": workers}
    sp = {}
    if built is not None:
        sp["startsBuilt"] = built
    if project is not None:
        sp["resourcesForProject"] = [{"resourceType": k, "amount": n} for k, n in project[0]]
        sp["projectWorkTime"] = project[1]
    if sp:
        fields["StationProject"] = sp
    if railroad is not None:
        fields["RailroadProject"] = {"resourcesForProject": [{"resourceType": k, "amount": n} for k, n in railroad[0]],
                                     "projectWorkTime": railroad[1]}
    if not earns and template == "stations/basic":
        fields["StationResourceManager"] = {"moneyPerMinute": 0, "maxGoldStored": 0}
    for component, values in (extra or {}).items():
        fields.setdefault(component, {}).update(values)
    out = {"name": name, "template": template, "position": list(pos), "fields": fields}
    overrides = {} if menu else {"Canvas": {"fields": {"StationCanvas": {"selectionMeniuActive": False}}}}
    if overrides:
        out["overrides"] = overrides
    if plate_text:
        out["children"] = [plate(plate_text, plate_color)]
    return out


def track(name, a, b, points, built=False, quest=None):
    length = sum(math.dist(points[i], points[i + 1]) for i in range(len(points) - 1))
    fields = {"lengh": round(length, 2), "connectedSite0": "Level/Stations/" + a,
              "connectedSite1": "Level/Stations/" + b, "startsBuilt": built}
    if quest:
        fields.update(quest)
    return {"name": name, "template": "tracks/rail",
            "fields": {"MeshRenderer": {"mesh": {"points": [list(p) for p in points], "width": 0.3}}, "Track": fields}}


DECOR = [("tree", -7.6, 1.9), ("bush", -7.9, -3.4), ("rock", 7.7, 1.6), ("tree", 7.4, -3.4), ("tree", -2.2, -3.6)]


def decor(spots):
    return {"name": "Decor", "children": [
        {"name": "%s%d" % (kind, i), "position": [x, y],
         "components": [{"type": "SpriteRenderer", "fields": {"sprite": "decor/" + kind, "size": [1.4, 1.4],
                                                              "sortingOrder": -50}}]}
        for i, (kind, x, y) in enumerate(spots)]}


def level(scene, units, stations, tracks, tutorial, lines, bubbles, check_count, next_level, star_times,
          resources=("wood", "metal"), start="Home", start_pos=(0, 0), level_extra=(), hud_extra=(),
          camera_tweens=1, decor_spots=DECOR, objective=None, money=None, worker_fields=None):
    names = [s["name"] for s in stations]
    camera_data = [{"move": True, "position": [0, 0, -10], "duration": 0.4, "easeType": "OutQuad"}] * camera_tweens
    workers = {"startingStation": "Level/Stations/" + start, "startingPos": list(start_pos),
               "workerTemplate": "workers/worker"}
    workers.update(worker_fields or {})
    level_children = [
        {"name": "Background", "position": [0, 0, 1], "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "decor/meadow", "size": [22, 13], "sortingOrder": -100}},
            {"type": "BoxCollider2D", "fields": {"size": [22, 13]}},
            {"type": "CameraMoveHelper", "fields": {"cameraFitter": "Main Camera"}}]},
        decor(decor_spots),
        {"name": "Tracks", "components": [{"type": "TrackController", "fields": {
            "tracks": ["Level/Tracks/" + t["name"] for t in tracks]}}], "children": tracks},
        {"name": "Stations", "components": [{"type": "StationManager", "fields": {
            "allStations": ["Level/Stations/" + n for n in names], "cover": "Level/Cover"}}], "children": stations},
        {"name": "Cover", "active": False, "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": "ui/cover", "size": [40, 30], "color": "#FFFFFF55", "sortingOrder": 50}}]},
        {"name": "Workers", "components": [{"type": "WorkerManager", "fields": workers}]},
        {"name": "Assigner", "components": [{"type": "WorkerAssigner", "fields": {
            "mouseFollower": "Level/Assigner/DragMarker", "assigningWorkersText": "Level/Assigner/DragMarker/Count",
            "workerImage": "Level/Assigner/DragMarker/Worker", "circle": "Level/Assigner/DragMarker/Circle"}}],
         "children": [{"name": "DragMarker", "template": "workers/drag_marker"}]},
        {"name": "Objective", "components": [{"type": "GameObjective", "fields": objective or {}}]},
    ] + list(level_extra)
    if money is not None:
        level_children.append({"name": "Money", "components": [{"type": "PlayerMoney", "fields": {
            "startingAmout": money, "moneyAmount": "Hud/Purse/Amount"}}]})
    tutorial_type, tutorial_fields, base_of = tutorial
    fields = {"stations": ["Level/Stations/" + n for n in names],
              "stationsBaseAnimators": ["Level/Stations/%s/Visual" % b for b in (base_of or names)],
              "workerTexts": ["Hud/Bubble%d" % i for i in range(len(bubbles))],
              "objectiveTexts": ["Hud/Line%d" % i for i in range(len(lines))],
              "mainObjectiveCheckMarks": ["Hud/Checks/Slot%d/Check" % i for i in range(check_count)],
              "helperFingers": ["Tutorial/Fingers/Finger0", "Tutorial/Fingers/Finger1"]}
    fields.update(tutorial_fields)
    hud = [{"name": "SoundButton", "template": "ui/sound_button"}]
    hud += [line(i, *parts) for i, parts in enumerate(lines)]
    hud.append(checks(check_count))
    hud += list(hud_extra)
    hud += [bubble(i, text, x) for i, (text, x) in enumerate(bubbles)]
    return {"scene": scene, "objects": [
        {"name": "Main Camera", "position": [0, 0, -10], "components": [
            {"type": "Camera", "fields": {"orthographicSize": units * 9 / 32, "backgroundColor": "#8CC873"}},
            {"type": "AudioListener"},
            {"type": "TweenAnimator", "fields": {"data": camera_data}},
            {"type": "CameraFitter", "fields": {"UnitsSize": units, "constraint": "Landscape",
                                                "animator": "Main Camera", "bgSprite": "Level/Background"}}]},
        {"name": "Resources", "components": [{"type": "ResourceManager", "fields": {
            "resourceInformation": [RESOURCES[k] for k in resources], "resourcesUsed": list(resources)}}]},
        {"name": "Sounds", "components": [{"type": "AudioSource"}, {"type": "SoundsController", "fields": {
            "allSounds": SOUNDS, "mainSource": "Sounds",
            "workerSelectedSounds": ["GT-worker-select-01", "GT-worker-select-02", "GT-worker-select-03"]}}]},
        # The meadow's tune, as on the map, so it carries on into the level without starting again.
        {"name": "Music", "template": "audio/music", "fields": {"AudioSource": {"clip": "Music-forest"}}},
        {"name": "Level", "children": level_children},
        {"name": "Tutorial", "components": [{"type": tutorial_type, "fields": fields}],
         "children": [fingers()]},
        {"name": "Hud", "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}}],
         "children": hud},
        {"name": "Analytics", "components": [{"type": "Analytics"}]},
        {"name": "Finish", "template": "ui/finish",
         "fields": {"FinishCanvas": {"nextLevel": next_level, "starTimes": star_times}}},
        {"name": "Home", "template": "ui/home"},
    ]}


def level1():
    stations = [
        station("Home", "stations/basic", (-5.2, -1.2), built=True, workers=1, menu=False, plate_text="Home"),
        station("Field", "stations/basic", (0, 1.6), built=True, menu=False, plate_text="Field", plate_color="#3A8EE6"),
        station("NewHouse", "stations/basic", (5.2, -1.2), built=False, project=([], 6), menu=False,
                plate_text="New house", plate_color="#5CCF6A"),
    ]
    lines = [("Worker needed 0 / 5", "workers/worker", False, 0), ("Worker needed 0 / 5", "workers/worker", False, 0),
             ("Worker needed 0 / 1", "workers/worker", True, 0)]
    bubbles = [("Take all of us to the Field!", 0), ("Now take us to the new house!", 0)]
    tutorial = ("Tutorial1Controller", {"cameraTween": "Main Camera", "newWorkerSpawnPos": [-6.6, -2.6, 0]}, None)
    return level("Level1", 16, stations, [], tutorial, lines, bubbles, 2, "Level2", STARS["Level1"],
                 start_pos=(-6.6, -2.6), camera_tweens=2)


def level2():
    stations = [
        station("MetalHouse", "stations/basic", (4.2, -2.1), built=False, project=([("metal", 4)], 3), menu=False,
                plate_text="Blue house", plate_color="#3A8EE6"),
        station("Home", "stations/basic", (-4.4, -2.1), built=True, workers=3, menu=False, plate_text="Home"),
        station("WoodHouse", "stations/basic", (0, 0.9), built=False, project=([("wood", 4)], 3), menu=False,
                plate_text="Red house", plate_color="#E0577A"),
        station("Sawmill", "stations/sawmill", (-4.8, 0.8), menu=False),
        station("Mine", "stations/mine", (4.0, 1.3), workers=1, menu=False, extra={"ResourceSite": {"workTime": 11}}),
    ]
    lines = [("Resources gathered 0 / 4", "ui/metal", False, 1), ("Resources gathered 0 / 4", "ui/wood", False, 0),
             ("Resources delivered 0 / 4", "ui/wood", False, 1), ("Resources delivered 0 / 4", "ui/metal", False, 0)]
    bubbles = [("Wood! We need four.", 0), ("Take us to the red house!", 0),
               ("Metal! Take us to the blue house.", 0)]
    tutorial = ("Tutorial2Controller", {"frameWidth": 15.5}, None)
    return level("Level2", 15.5, stations, [], tutorial, lines, bubbles, 2, "Level3", STARS["Level2"],
                 start_pos=(-4.4, -3.2), decor_spots=[("tree", -2.2, -0.9), ("bush", 6.3, -0.2), ("rock", 0.3, -2.9)])


def level3():
    stations = [
        station("Sawmill", "stations/sawmill", (-5.6, -0.2), workers=1, menu=False),
        station("Mine", "stations/mine", (-5.0, -2.9), workers=1, menu=False),
        # The workshop starts empty: the child brings it a worker before any rail is made.
        station("Workshop", "stations/workshop", (-1.4, -1.0), menu=False,
                extra={"AdvancedResourceSite": {"resourcesForProject": [{"resourceType": "wood", "amount": 1},
                                                                         {"resourceType": "metal", "amount": 2}]}}),
        station("Home", "stations/basic", (3.0, 1.6), built=True, workers=2, menu=False, plate_text="Home"),
        station("Flag", "stations/basic", (5.6, -1.2), built=True, menu=False, plate_text="Flag",
                plate_color="#5CCF6A"),
    ]
    lines = [("Metal gathered 0 / 6", "ui/metal", True), ("Wood gathered 0 / 3", "ui/wood", True),
             ("Rails made 0 / 3", "ui/rail", True), ("Rails delivered 0 / 3", "ui/rail", False)]
    bubbles = [("Take us to the workshop!", 0), ("A rail! Take us to the flag.", 0)]
    rails = {"name": "Rails", "components": [rect((0, -140), (200, 70), (0.5, 1)), image("ui/panel"),
                                             {"type": "TweenAnimator", "fields": {"data": POP}}],
             "children": [{"name": "Icon", "components": [rect((-60, 0), (50, 50)), image("ui/rail")]},
                          {"name": "Amount", "components": [rect((30, 0), (110, 60)), {"type": "Text", "fields": {
                              "text": "0 / 3", "fontSize": 34, "color": "#FFFFFF", "outline": True,
                              "raycastTarget": False}}]}]}
    arrow = {"name": "Arrow", "position": [5.6, 0.7], "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "ui/arrow_rail", "size": [0.9, 0.9], "sortingOrder": 40}},
        {"type": "TweenAnimator", "fields": {"data": [
            {"move": True, "position": [5.6, 0.4, 0], "duration": 0.5, "loopCount": -1, "loopType": "Yoyo",
             "easeType": "InOutSine", "performOnEnable": True}]}}]}
    objective_project = {"ObjectiveProject": {"resourcesForProject": [{"resourceType": "rail", "amount": 3}],
                                              "projectWorkTime": 1, "myStation": ".",
                                              "counterText": "Hud/Rails/Amount"}}
    stations[4]["components"] = [{"type": "ObjectiveProject", "fields": objective_project["ObjectiveProject"]}]
    tutorial = ("Tutorial25Controller", {"objectiveText": "Hud/Rails/Amount", "objectiveTween": "Hud/Rails"}, None)
    return level("Level3", 16, stations, [], tutorial, lines, bubbles, 0, "Level4", STARS["Level3"],
                 resources=("wood", "metal", "rail"), level_extra=[arrow], hud_extra=[rails])


def quest_keeper():
    """The level's timer with its day clock switched off: a teaching level is never lost on time
    (day clocks come later), but the timer still keeps the side quest's books."""
    return {"name": "Clock", "components": [{"type": "Timer", "fields": {
        "timerUsed": False, "timerUsedFromStart": False, "gameDays": 0, "dayLenghInSeconds": 60}}]}


def level4():
    P = {"Depot": (-1.5, -0.45), "Farm": (-4.9, -2.7), "Mine": (-5.6, 1.9), "Workshop": (-1.2, 2.6),
         "Sawmill": (1.8, 2.5), "Home": (1.6, -1.0), "Hill": (4.8, -2.6), "Lake": (5.1, 1.5)}
    stations = [
        station("Depot", "stations/basic", P["Depot"], built=True, plate_text="Depot", plate_color="#3A8EE6"),
        station("Farm", "stations/basic", P["Farm"], built=True, workers=2, railroad=([("metal", 2)], 3),
                plate_text="Farm", plate_color="#5CCF6A"),
        station("Mine", "stations/mine", P["Mine"]),
        station("Workshop", "stations/workshop", P["Workshop"]),
        station("Sawmill", "stations/sawmill", P["Sawmill"]),
        station("Home", "stations/basic", P["Home"], built=True, workers=4,
                railroad=([("wood", 2), ("metal", 2)], 3), plate_text="Home"),
        station("Hill", "stations/basic", P["Hill"], built=True, railroad=([("rail", 3)], 3),
                plate_text="Hill", plate_color="#E0577A"),
        station("Lake", "stations/basic", P["Lake"], built=True, plate_text="Lake", plate_color="#8FA3B8"),
    ]
    tracks = [
        track("HomeDepot", "Home", "Depot", [P["Home"], P["Depot"]]),
        track("FarmDepot", "Farm", "Depot", [P["Farm"], P["Depot"]],
              quest={"questTrack": True, "questWorkers": 2, "questStation": "Level/Stations/Farm"}),
        track("HomeHill", "Home", "Hill", [P["Home"], P["Hill"]]),
        track("HillLake", "Hill", "Lake", [P["Hill"], P["Lake"]]),
    ]
    lines = [("Join Home and Depot", "ui/rail", False), ("", "ui/rail", False),
             ("Railroad to the Lake 0 / 1", "ui/rail", False), ("Farm to Depot: 2 helpers", "workers/worker", False)]
    # Bubbles that pop up together (5 and 3, 6 and 7, 2 and 10) stand side by side without overlapping,
    # and a bubble keeps off the station its step asks to tap (the Farm at the left, the Hill at the right).
    bubbles = [("", -320), ("Now the Farm builds a railroad!", 320), ("Thank you! We came to help.", 320),
               ("The sawmill needs a worker!", 320), ("Tap Home to build a railroad!", -320),
               ("We bring wood and metal!", -320), ("The mine needs a worker!", -320),
               ("The workshop needs one too!", 320), ("", 0), ("Lots of rails! Build to the Lake.", 0),
               ("Build from Home to the Hill!", -320), ("Rails for the railroad!", 320)]
    tutorial = ("Tutorial3Controller", {"zoomOutWidth": 17},
                ["Depot", "Home", "Mine", "Workshop", "Workshop", "Home", "Mine", "Lake", "Sawmill"])
    return level("Level4", 11, stations, tracks, tutorial, lines, bubbles, 3, "Level5", STARS["Level4"],
                 resources=("wood", "metal", "rail"), start_pos=(1.6, -2.3), level_extra=[quest_keeper()],
                 decor_spots=[("tree", -6.3, 0.2), ("bush", 6.5, -0.2), ("rock", -3.3, -3.3)])


def money_hud():
    purse = {"name": "Purse", "components": [rect((-24, -20), (220, 84), (1, 1), (1, 1)), image("ui/panel")],
             "children": [{"name": "Coin", "components": [rect((-58, 0), (60, 60)), image("ui/coin")]},
                          {"name": "Amount", "components": [rect((30, 0), (120, 64)), {"type": "Text", "fields": {
                              "text": "0", "fontSize": 48, "color": "#FFFFFF", "outline": True,
                              "raycastTarget": False}}]}]}
    buy = {"name": "BuyTrain", "components": [
        rect((-24, 148), (300, 112), (1, 0), (1, 0)), {"type": "Image", "fields": {"sprite": "ui/button", "raycastTarget": True}},
        {"type": "Button", "fields": {"onClickMessages": [{"target": "Level/Trains", "method": "BuyTrain", "argument": ""}]}}],
        "children": [
            {"name": "Plus", "components": [rect((-112, 4), (50, 64)), {"type": "Text", "fields": {
                "text": "+", "fontSize": 56, "color": "#FFFFFF", "outline": True, "raycastTarget": False}}]},
            {"name": "Train", "components": [rect((-56, 4), (92, 70)), image("trains/train")]},
            {"name": "Price", "components": [rect((64, 4), (140, 64))], "children": [
                {"name": "Coin", "components": [rect((-38, 0), (52, 52)), image("ui/coin")]},
                {"name": "Amount", "components": [rect((26, 0), (76, 60)), {"type": "Text", "fields": {
                    "text": "40", "fontSize": 44, "color": "#FFFFFF", "outline": True, "raycastTarget": False}}]}]}]}
    return [purse, buy]


def level5():
    P = {"Home": (-4.8, -1.6), "Sawmill": (-4.8, 1.6), "Shop": (-0.4, 1.1), "Farm": (3.8, 1.6), "Pond": (-0.6, -2.3),
         "Barn": (2.9, -1.9)}
    earning = {"StationResourceManager": {"moneyPerMinute": 150, "maxGoldStored": 60}}
    stations = [
        station("Home", "stations/basic", P["Home"], built=True, workers=2, menu=False, extra=earning, earns=True,
                plate_text="Home"),
        station("Sawmill", "stations/sawmill", P["Sawmill"], workers=1, menu=False),
        station("Shop", "stations/basic", P["Shop"], built=False, project=([("wood", 3)], 4),
                railroad=([("wood", 2)], 3), extra=earning, earns=True, plate_text="Shop", plate_color="#E0577A"),
        station("Farm", "stations/basic", P["Farm"], built=True, menu=False, extra=earning, earns=True, plate_text="Farm",
                plate_color="#5CCF6A"),
        station("Pond", "stations/basic", P["Pond"], built=True, menu=False, extra=earning, earns=True),
        station("Barn", "stations/basic", P["Barn"], built=True, menu=False, extra=earning, earns=True, plate_text="Barn",
                plate_color="#3A8EE6"),
    ]
    tracks = [
        track("HomePond", "Home", "Pond", [P["Home"], P["Pond"]], built=True),
        track("PondShop", "Pond", "Shop", [P["Pond"], P["Shop"]], built=True),
        track("PondBarn", "Pond", "Barn", [P["Pond"], P["Barn"]], built=True),
        track("ShopFarm", "Shop", "Farm", [P["Shop"], P["Farm"]]),
    ]
    trains = {"name": "Trains", "components": [{"type": "TrainController", "fields": {
        "trainTemplate": "trains/train", "startTrains": 0, "trainPrices": [40],
        "nextTrainPrice": "Hud/BuyTrain/Price/Amount", "startPos": [-8.4, -1.6], "firstTrack": "Level/Trains/Entry",
        "startStation": "Level/Stations/Home"}}],
        "children": [dict(track("Entry", "Home", "Home", [P["Home"], (-7.6, -1.6)], built=True), **{})]}
    trains["children"][0]["fields"]["Track"].pop("connectedSite1")
    lines = [("0 / 500", "ui/coin", True, 0), ("Build the Shop", "stations/basic", True, 1),
             ("Buy Train 0 / 1", "trains/train", False, 1)]
    bubbles = [("Buy a train! It brings coins.", 0)]
    tutorial = ("Tutorial4Controller", {"zoomOutWidth": 18}, None)
    level5 = level("Level5", 15, stations, tracks, tutorial, lines, bubbles, 3, "Level6", STARS["Level5"],
                 start_pos=(-4.8, -2.9), level_extra=[trains], hud_extra=money_hud(), money=0,
                 decor_spots=[("tree", -7.0, 0.1), ("bush", -7.0, -3.6), ("rock", 1.8, -0.3)])
    # The train line carries a bouncing arrow over the buy button, so "Buy Train" points at it.
    hud = next(o for o in level5["objects"] if o["name"] == "Hud")
    train_line = next(c for c in hud["children"] if c["name"] == "Line2")
    train_line["children"].append({"name": "Arrow", "components": [
        rect((850, -300), (70, 70)), image("ui/arrow_rail"),
        {"type": "TweenAnimator", "fields": {"data": [
            {"move": True, "position": [850, -270, 0], "duration": 0.5, "loopCount": -1, "loopType": "Yoyo",
             "easeType": "InOutSine", "performOnEnable": True}]}}]})
    return level5


def write(scene):
    path = os.path.join(DATA, "scenes", scene["scene"] + ".json")
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    for make in (level1, level2, level3, level4, level5):
        write(make())
