#!/usr/bin/python3
"""Draws the game's placeholder pictures into content/ and points the sprite assets at them.

Run from anywhere, with Debian's Python 3 and PIL (package python3-pil):

    /usr/bin/python3 scripts/draw_content_pictures.py

A content author's tool: neither the build nor CI runs it; its output (content/Pictures/ and the
sprite assets' "m_Texture" fields) is committed. It is deterministic: a second run changes nothing.

What it does:
- every sprite is a data asset of the type "Platform.UI.Sprite" under content/; the sprites the map
  scenes name that have no asset yet (one per character, per map icon and per map background) are
  made with their kind's size;
- each sprite X gets the picture content/Pictures/X.png (the resource "Pictures/X"), drawn from its
  path: characters and eco-citizen gestures as distinct shapes and colours with their names written
  on them, map backgrounds, map icons, strips, clouds, the cabin, the padlock, the play mark, the lamp,
  the interface's panels and buttons (white and grey, for the image's colour to tint them) and the
  worded buttons, which carry their colour and word. A picture is at most its sprite's size (big
  ones are drawn smaller: the window stretches a picture over its sprite) and is stored with a
  palette of a few colours, so the set stays small;
- the sprite asset's "m_Texture" is set to that resource path, its other fields kept;
- PNG files under content/Pictures/ that no sprite names any more are removed.
"""

import hashlib
import json
import pathlib
import re
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
PICTURES = "Pictures"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SPRITE_TYPE = "Platform.UI.Sprite"
COLOURS = 24  # palette entries a picture keeps

# The size in pixels of a sprite the scenes name before it has an asset, by its folder.
NEW_SPRITE_SIZES = {
    "Game/Sprites/Characters/": (100, 150),
    "Game/Sprites/MapIcons/": (150, 150),
    "Game/Sprites/Maps/": (3000, 5000),
}
# The largest side a picture is drawn at; larger sprites get a picture scaled down to fit.
MAX_SIDE = 1000

# Distinct, readable colours (fill, outline), picked by a name's hash or its place in a list.
HUES = [
    (230, 57, 70), (29, 53, 87), (69, 123, 157), (244, 162, 97), (42, 157, 143), (233, 196, 106),
    (131, 56, 236), (255, 0, 110), (58, 134, 255), (6, 214, 160), (255, 190, 11), (141, 153, 174),
    (188, 108, 37), (96, 108, 56), (214, 40, 40), (0, 119, 182), (114, 9, 183), (247, 127, 0),
]

# Each eco-citizen gesture: its shape and colour.
GESTURES = {
    "Bin": ("square", (90, 90, 90)),
    "GreenBin": ("square", (46, 160, 67)),
    "YellowBin": ("square", (240, 200, 30)),
    "GrayBin": ("square", (150, 150, 150)),
    "Recycling": ("triangle", (46, 160, 67)),
    "Bike": ("circle", (58, 134, 255)),
    "Bus": ("wide", (255, 140, 0)),
    "Car": ("wide", (200, 40, 40)),
    "ElectricCar": ("wide", (0, 180, 170)),
    "Subway": ("wide", (60, 60, 160)),
    "Bulb": ("drop", (255, 220, 60)),
    "Solar": ("star", (255, 170, 0)),
    "Fire": ("drop", (230, 70, 20)),
    "Water": ("drop", (30, 120, 220)),
    "Flower": ("flower", (230, 90, 170)),
    "Harvest": ("hexagon", (140, 180, 40)),
    "Poo": ("circle", (120, 80, 40)),
    "Citizenship": ("diamond", (131, 56, 236)),
}


def hue(name):
    digest = hashlib.sha256(name.encode("utf-8")).digest()
    return HUES[digest[0] % len(HUES)]


def darker(colour, by=0.55):
    return tuple(int(c * by) for c in colour[:3])


def lighter(colour, by=0.5):
    return tuple(int(c + (255 - c) * by) for c in colour[:3])


def font(size):
    return ImageFont.truetype(FONT, max(6, int(size)))


def words(name):
    """'ElectricCar' -> 'Electric Car', 'DiverRed' -> 'Diver Red'."""
    return re.sub(r"(?<=[a-z])(?=[A-Z])", " ", name)


def label(draw, box, text, fill=(0, 0, 0), band=None, max_size=None):
    """Writes `text` centred in `box`, on one line or two, as large as fits."""
    x0, y0, x1, y1 = box
    if band is not None:
        draw.rectangle(box, fill=band)
    width, height = x1 - x0, y1 - y0
    candidates = [text]
    if " " in text:
        parts = text.split(" ")
        half = (len(parts) + 1) // 2
        candidates.append(" ".join(parts[:half]) + "\n" + " ".join(parts[half:]))
    best = None
    for lines in candidates:
        size = max_size or height
        while size > 6:
            f = font(size)
            left, top, right, bottom = draw.multiline_textbbox((0, 0), lines, font=f, align="center", spacing=1)
            if right - left <= width - 2 and bottom - top <= height - 2:
                break
            size -= 1
        if best is None or size > best[0]:
            best = (size, lines)
    size, lines = best
    f = font(size)
    left, top, right, bottom = draw.multiline_textbbox((0, 0), lines, font=f, align="center", spacing=1)
    position = (x0 + (width - (right - left)) / 2 - left, y0 + (height - (bottom - top)) / 2 - top)
    draw.multiline_text(position, lines, font=f, fill=fill, align="center", spacing=1)


def star(cx, cy, outer, inner, points=5):
    import math

    corners = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi / points * i - math.pi / 2
        corners.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return corners


def polygon(cx, cy, radius, sides, turn=0.0):
    import math

    return [(cx + radius * math.cos(2 * math.pi * i / sides + turn), cy + radius * math.sin(2 * math.pi * i / sides + turn))
            for i in range(sides)]


def shape(draw, kind, box, fill, outline):
    x0, y0, x1, y1 = box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    r = min(x1 - x0, y1 - y0) / 2
    w = 3
    if kind == "square":
        draw.rounded_rectangle(box, radius=r * 0.2, fill=fill, outline=outline, width=w)
    elif kind == "circle":
        draw.ellipse(box, fill=fill, outline=outline, width=w)
    elif kind == "triangle":
        draw.polygon([(cx, y0), (x1, y1), (x0, y1)], fill=fill, outline=outline, width=w)
    elif kind == "wide":
        draw.rounded_rectangle((x0, cy - r * 0.55, x1, cy + r * 0.45), radius=r * 0.2, fill=fill, outline=outline, width=w)
        for wx in (x0 + r * 0.45, x1 - r * 0.45):
            draw.ellipse((wx - r * 0.22, cy + r * 0.25, wx + r * 0.22, cy + r * 0.69), fill=outline)
    elif kind == "drop":
        draw.polygon([(cx, y0), (cx + r * 0.75, cy + r * 0.1), (cx - r * 0.75, cy + r * 0.1)], fill=fill)
        draw.ellipse((cx - r * 0.75, cy - r * 0.5, cx + r * 0.75, y1), fill=fill, outline=outline, width=w)
    elif kind == "star":
        draw.polygon(star(cx, cy, r, r * 0.45), fill=fill, outline=outline, width=w)
    elif kind == "flower":
        for px, py in polygon(cx, cy, r * 0.5, 6):
            draw.ellipse((px - r * 0.45, py - r * 0.45, px + r * 0.45, py + r * 0.45), fill=fill, outline=outline, width=2)
        draw.ellipse((cx - r * 0.35, cy - r * 0.35, cx + r * 0.35, cy + r * 0.35), fill=(255, 220, 80), outline=outline, width=2)
    elif kind == "hexagon":
        draw.polygon(polygon(cx, cy, r, 6), fill=fill, outline=outline, width=w)
    elif kind == "diamond":
        draw.polygon([(cx, y0), (x1, cy), (cx, y1), (x0, cy)], fill=fill, outline=outline, width=w)
    else:
        raise ValueError(kind)


# --- The drawings, one per kind of sprite: each gets the picture's size and the sprite's path. ------


# Colours a character's name may hold ("DiverRed"), which its picture then wears.
NAMED_COLOURS = {"Red": (214, 40, 40), "Blue": (0, 119, 182), "Green": (46, 160, 67), "Yellow": (240, 200, 30)}
CHARACTERS = []  # every character sprite's path, sorted: its place gives its colour and body
MAPS = []  # every map's name (its icon's or background's sprite), sorted: its place gives its colour


def map_hue(name):
    """A map's own colour, the same on its icon and its background, no two maps alike."""
    return HUES[MAPS.index(name) % len(HUES)] if name in MAPS else hue(name)


def draw_character(image, path):
    name = path.rsplit("/", 1)[-1]
    generic = path not in CHARACTERS
    place = CHARACTERS.index(path) if not generic else 0
    colour = (150, 150, 150) if generic else HUES[(place * 7) % len(HUES)]
    colour = next((c for word, c in NAMED_COLOURS.items() if name.endswith(word)), colour)
    draw = ImageDraw.Draw(image)
    w, h = image.size
    outline = darker(colour)
    skin = (240, 200, 160)
    body = (w * 0.18, h * 0.36, w * 0.82, h * 0.80)
    # The body's shape tells characters apart as much as their colour.
    variant = place % 4
    if variant == 0:
        draw.rounded_rectangle(body, radius=w * 0.12, fill=colour, outline=outline, width=3)
    elif variant == 1:
        draw.polygon([(w * 0.5, h * 0.34), (w * 0.88, h * 0.80), (w * 0.12, h * 0.80)], fill=colour, outline=outline, width=3)
    elif variant == 2:
        draw.polygon([(w * 0.25, h * 0.36), (w * 0.75, h * 0.36), (w * 0.9, h * 0.80), (w * 0.1, h * 0.80)],
                     fill=colour, outline=outline, width=3)
    else:
        draw.ellipse(body, fill=colour, outline=outline, width=3)
    draw.ellipse((w * 0.3, h * 0.06, w * 0.7, h * 0.06 + w * 0.4), fill=skin, outline=outline, width=3)
    label(draw, (0, h * 0.80, w, h), "?" if generic else words(name), fill=(0, 0, 0), band=(255, 255, 255, 230))


def draw_gesture(image, path):
    name = path.rsplit("/", 1)[-1]
    kind, colour = GESTURES.get(name, ("circle", (150, 150, 150)))
    draw = ImageDraw.Draw(image)
    w, h = image.size
    shape(draw, kind, (3, 3, w - 4, h * 0.72), colour, darker(colour))
    label(draw, (0, h * 0.72, w, h), "Gesture" if path == "Game/Sprites/Gesture" else words(name),
          band=(255, 255, 255, 230))


def draw_background(image, path):
    name = path.rsplit("/", 1)[-1]
    colour = lighter(map_hue(name), 0.65)
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.rectangle((0, 0, w, h), fill=colour)
    # A town's blocks between streets, the sea along the bottom.
    block = darker(colour, 0.85)
    step = w // 6
    for y in range(step // 3, int(h * 0.8), step):
        for x in range(step // 3, w, step):
            draw.rectangle((x, y, x + step * 0.7, y + step * 0.7), fill=block)
    draw.rectangle((0, h * 0.82, w, h), fill=(70, 140, 210))
    # The name in the middle, where the camera starts, and again above and below.
    for middle in (0.16, 0.49, 0.72):
        draw.rectangle((w * 0.08, h * (middle - 0.07), w * 0.92, h * (middle + 0.07)), fill=(255, 255, 255))
        label(draw, (w * 0.1, h * (middle - 0.06), w * 0.9, h * (middle + 0.06)), words(name),
              fill=darker(map_hue(name), 0.7))


def draw_map_icon(image, path):
    name = path.rsplit("/", 1)[-1]
    generic = path == "Game/Sprites/MapIcon"
    colour = (250, 250, 250) if generic else map_hue(name)
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.ellipse((2, 2, w - 3, h - 3), fill=colour, outline=darker(colour), width=5)
    if not generic:
        draw.ellipse((w * 0.12, h * 0.3, w * 0.88, h * 0.7), fill=(255, 255, 255))
        label(draw, (w * 0.14, h * 0.32, w * 0.86, h * 0.68), words(name))


def draw_zone(image, path):
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.rounded_rectangle((2, 2, w - 3, h - 3), radius=30, fill=(255, 255, 255, 90), outline=(40, 90, 160), width=6)
    label(draw, (w * 0.2, h * 0.35, w * 0.8, h * 0.65), "Zone", fill=(40, 90, 160))


def draw_padlock(image, path):
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.arc((w * 0.25, h * 0.08, w * 0.75, h * 0.6), 180, 360, fill=(90, 90, 90), width=max(3, w // 10))
    draw.line((w * 0.29, h * 0.34, w * 0.29, h * 0.45), fill=(90, 90, 90), width=max(3, w // 10))
    draw.line((w * 0.71, h * 0.34, w * 0.71, h * 0.45), fill=(90, 90, 90), width=max(3, w // 10))
    draw.rounded_rectangle((w * 0.15, h * 0.42, w * 0.85, h * 0.95), radius=w * 0.08, fill=(240, 190, 40),
                           outline=(120, 90, 10), width=2)
    draw.ellipse((w * 0.43, h * 0.58, w * 0.57, h * 0.72), fill=(60, 40, 0))


def draw_play_mark(image, path):
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.ellipse((1, 1, w - 2, h - 2), fill=(46, 160, 67), outline=(20, 80, 30), width=2)
    draw.polygon([(w * 0.38, h * 0.25), (w * 0.78, h * 0.5), (w * 0.38, h * 0.75)], fill=(255, 255, 255))


def draw_lamp(image, path):
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.rectangle((w * 0.42, h * 0.25, w * 0.58, h * 0.95), fill=(60, 60, 70))
    draw.rectangle((w * 0.2, h * 0.92, w * 0.8, h), fill=(60, 60, 70))
    draw.polygon([(w * 0.1, h * 0.25), (w * 0.9, h * 0.25), (w * 0.7, h * 0.05), (w * 0.3, h * 0.05)],
                 fill=(255, 230, 120), outline=(60, 60, 70), width=2)


def draw_cloud(image, path):
    draw = ImageDraw.Draw(image)
    w, h = image.size
    for box in ((0.05, 0.35, 0.45, 0.9), (0.25, 0.1, 0.7, 0.85), (0.5, 0.3, 0.95, 0.9)):
        draw.ellipse((w * box[0], h * box[1], w * box[2], h * box[3]), fill=(255, 255, 255, 235),
                     outline=(200, 210, 225), width=2)
    draw.rectangle((w * 0.2, h * 0.55, w * 0.8, h * 0.88), fill=(255, 255, 255, 235))
    label(draw, (w * 0.3, h * 0.45, w * 0.7, h * 0.75), "Cloud", fill=(150, 170, 200))


def draw_decoration(image, path):
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.rectangle((w * 0.12, h * 0.42, w * 0.88, h * 0.98), fill=(190, 130, 70), outline=(100, 60, 20), width=3)
    draw.polygon([(w * 0.02, h * 0.45), (w * 0.5, h * 0.03), (w * 0.98, h * 0.45)], fill=(170, 50, 40),
                 outline=(90, 20, 10), width=3)
    draw.rectangle((w * 0.42, h * 0.62, w * 0.58, h * 0.98), fill=(90, 50, 20))
    label(draw, (w * 0.15, h * 0.45, w * 0.85, h * 0.6), "Cabin", fill=(255, 255, 255))


def draw_reward(image, path):
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.rectangle((w * 0.1, h * 0.4, w * 0.9, h * 0.92), fill=(150, 90, 30), outline=(80, 40, 10), width=3)
    draw.rectangle((w * 0.1, h * 0.28, w * 0.9, h * 0.45), fill=(180, 110, 40), outline=(80, 40, 10), width=3)
    draw.polygon(star(w * 0.5, h * 0.62, w * 0.22, w * 0.1), fill=(255, 215, 0))
    label(draw, (0, 0, w, h * 0.26), "Reward")


def draw_city(image, path):
    draw_background(image, "Game/Sprites/Maps/City")


def draw_strip(image, path):
    name = path.rsplit("/", 1)[-1]
    strip, page = name.rsplit("_", 1)
    colour = {"Tutorial": (58, 134, 255), "GreenBin": (46, 160, 67), "YellowBin": (240, 200, 30),
              "GrayBin": (150, 150, 150)}.get(strip, hue(strip))
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.rectangle((0, 0, w - 1, h - 1), fill=lighter(colour, 0.75), outline=darker(colour), width=6)
    shape(draw, ["square", "circle", "triangle", "star"][int(page) % 4], (w * 0.35, h * 0.12, w * 0.65, h * 0.52),
          colour, darker(colour))
    label(draw, (w * 0.08, h * 0.58, w * 0.92, h * 0.78), words(strip), fill=darker(colour, 0.5))
    label(draw, (w * 0.3, h * 0.8, w * 0.7, h * 0.94), "Page " + str(int(page) + 1), fill=darker(colour, 0.5))


def draw_generic(image, path):
    name = path.rsplit("/", 1)[-1]
    colour = hue(name)
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.rectangle((0, 0, w - 1, h - 1), fill=lighter(colour), outline=darker(colour), width=3)
    label(draw, (2, 2, w - 2, h - 2), words(name))


# The interface's pictures are white and grey, so an image's colour tints them, except the worded
# buttons of the settings screens: the game tints those white (half seen when not chosen), so their
# picture carries its colour and its word.
INTERFACE_BLUE = (41, 115, 184)
# A worded button's text and colour, by its sprite's name.
WORDED_BUTTONS = {
    "SoundOn": ("Sound on", INTERFACE_BLUE), "SoundOff": ("Sound off", INTERFACE_BLUE),
    "HighPerf": ("High perf", INTERFACE_BLUE), "LowPerf": ("Low perf", INTERFACE_BLUE),
    "FrenchButton": ("Français", INTERFACE_BLUE), "EnglishButton": ("English", INTERFACE_BLUE),
    "CreditsButton": ("Credits", INTERFACE_BLUE), "PullData": ("Pull data", INTERFACE_BLUE),
    "ResetProgression": ("Reset progress", INTERFACE_BLUE), "ResetMainSave": ("Reset save", INTERFACE_BLUE),
    "CloseButton": ("X", INTERFACE_BLUE), "Tutorial": ("Tutorial", (58, 134, 255)),
    "GreenBin": ("Green bin", (46, 160, 67)), "YellowBin": ("Yellow bin", (200, 160, 20)),
    "GrayBin": ("Gray bin", (120, 120, 120)),
}


def raised(draw, box, radius, face, edge, rim):
    """A raised rounded shape: its face over a lower edge, with a rim."""
    x0, y0, x1, y1 = box
    draw.rounded_rectangle(box, radius=radius, fill=edge, outline=rim, width=4)
    draw.rounded_rectangle((x0 + 4, y0 + 4, x1 - 4, y0 + (y1 - y0) * 0.78), radius=max(1, radius - 4), fill=face)


def draw_panel(image, path):
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.rounded_rectangle((0, 0, w - 1, h - 1), radius=min(w, h) * 0.05, fill=(255, 255, 255),
                           outline=(170, 170, 170), width=8)


def draw_button(image, path):
    draw = ImageDraw.Draw(image)
    w, h = image.size
    raised(draw, (0, 0, w - 1, h - 1), min(w, h) * 0.25, (255, 255, 255), (200, 200, 200), (130, 130, 130))


def draw_worded_button(image, path):
    name = path.rsplit("/", 1)[-1]
    text, colour = WORDED_BUTTONS.get(name, (words(name), INTERFACE_BLUE))
    draw = ImageDraw.Draw(image)
    w, h = image.size
    raised(draw, (0, 0, w - 1, h - 1), min(w, h) * 0.25, colour, darker(colour, 0.75), darker(colour, 0.5))
    label(draw, (w * 0.08, h * 0.12, w * 0.92, h * 0.72), text, fill=(255, 255, 255), max_size=h * 0.4)


def draw_star(image, path):
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.polygon(star(w / 2, h * 0.53, min(w, h) * 0.47, min(w, h) * 0.2), fill=(255, 255, 255),
                 outline=(150, 150, 150), width=5)


def draw_check_mark(image, path):
    draw = ImageDraw.Draw(image)
    w, h = image.size
    draw.ellipse((1, 1, w - 2, h - 2), fill=(255, 255, 255), outline=(110, 110, 110), width=2)
    draw.line([(w * 0.25, h * 0.52), (w * 0.43, h * 0.7), (w * 0.76, h * 0.3)], fill=(40, 40, 40),
              width=max(3, w // 9), joint="curve")


def draw_key(image, path):
    draw = ImageDraw.Draw(image)
    w, h = image.size
    rim = (110, 110, 110)
    draw.ellipse((w * 0.05, h * 0.3, w * 0.45, h * 0.7), fill=(255, 255, 255), outline=rim, width=2)
    draw.rectangle((w * 0.42, h * 0.44, w * 0.95, h * 0.56), fill=(255, 255, 255), outline=rim, width=2)
    for x in (0.72, 0.86):
        draw.rectangle((w * x, h * 0.56, w * (x + 0.08), h * 0.72), fill=(255, 255, 255), outline=rim, width=2)
    draw.ellipse((w * 0.17, h * 0.42, w * 0.3, h * 0.58), fill=rim)


DRAWINGS = [
    (r"Game/Sprites/Characters/.+|Game/Sprites/Character", draw_character),
    (r"Game/Sprites/Gestures/.+|Game/Sprites/Gesture", draw_gesture),
    (r"Game/Sprites/Maps/.+", draw_background),
    (r"Game/Sprites/City", draw_city),
    (r"Game/Sprites/MapIcons/.+|Game/Sprites/MapIcon", draw_map_icon),
    (r"Game/Sprites/MapZone", draw_zone),
    (r"Game/Sprites/Padlock", draw_padlock),
    (r"Game/Sprites/PlayMark", draw_play_mark),
    (r"Game/Sprites/Lamp", draw_lamp),
    (r"Game/Sprites/Cloud", draw_cloud),
    (r"Game/Sprites/Decoration", draw_decoration),
    (r"Game/Sprites/Reward", draw_reward),
    (r"UI/Strips/.+_[0-9]+", draw_strip),
    (r"UI/Sprites/Panel", draw_panel),
    (r"UI/Sprites/Button|UI/Sprites/SquareButton", draw_button),
    (r"UI/Buttons/.+", draw_worded_button),
    (r"UI/Sprites/Star", draw_star),
    (r"UI/Sprites/CheckMark", draw_check_mark),
    (r"UI/Sprites/Key", draw_key),
    (r".*", draw_generic),
]


# --- Sprites and their files ---------------------------------------------------------------------


def resource_path(relative):
    """The resource path of a content file: its path up to the first '.' of its name."""
    folder, _, name = relative.rpartition("/")
    return (folder + "/" if folder else "") + name.split(".", 1)[0]


def sprite_assets():
    """Every sprite asset: resource path -> (file, its JSON)."""
    found = {}
    for file in sorted(CONTENT.rglob("*.asset.json")):
        data = json.loads(file.read_text(encoding="utf-8-sig"))
        if data.get("type") == SPRITE_TYPE:
            found[resource_path(file.relative_to(CONTENT).as_posix())] = (file, data)
    return found


def sprites_named_by_scenes():
    named = set()
    for file in sorted(CONTENT.rglob("*.scene.json")):
        for match in re.finditer(r'"m_Sprite":\s*\{"string":\s*"([^"]+)"\}', file.read_text(encoding="utf-8")):
            named.add(match.group(1))
    return named


def picture_size(sprite_size):
    w, h = (max(1, int(round(side))) for side in sprite_size)
    scale = min(1.0, MAX_SIDE / max(w, h))
    return max(1, int(w * scale)), max(1, int(h * scale))


def draw(path, size):
    image = Image.new("RGBA", size, (0, 0, 0, 0))
    for pattern, drawing in DRAWINGS:
        if re.fullmatch(pattern, path):
            drawing(image, path)
            break
    # A palette of a few colours keeps the file small; transparency survives as the palette's alpha.
    return image.quantize(colors=COLOURS, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)


def write_asset(file, data):
    text = json.dumps(data, separators=(", ", ": ")) + "\n"
    if not file.exists() or file.read_text(encoding="utf-8") != text:
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_text(text, encoding="utf-8")


def main():
    assets = sprite_assets()
    for path in sorted(sprites_named_by_scenes() - assets.keys()):
        size = next((s for folder, s in NEW_SPRITE_SIZES.items() if path.startswith(folder)), None)
        if size is None:
            sys.exit(f"draw_content_pictures: a scene names the sprite '{path}', which has no asset and no kind")
        assets[path] = (CONTENT / (path + ".asset.json"),
                        {"type": SPRITE_TYPE, "fields": {"m_Size": {"vector2": list(size)}}})

    CHARACTERS.extend(sorted(p for p in assets if p.startswith("Game/Sprites/Characters/")))
    MAPS.extend(sorted({p.rsplit("/", 1)[-1] for p in assets
                        if p.startswith(("Game/Sprites/MapIcons/", "Game/Sprites/Maps/"))}))
    drawn = set()
    for path, (file, data) in sorted(assets.items()):
        fields = data.setdefault("fields", {})
        size = fields.get("m_Size", {}).get("vector2", [0, 0])
        if min(size) < 1:
            print(f"draw_content_pictures: the sprite '{path}' has no size; it gets no picture", file=sys.stderr)
            continue
        picture = PICTURES + "/" + path
        target = CONTENT / (picture + ".png")
        target.parent.mkdir(parents=True, exist_ok=True)
        draw(path, picture_size(size)).save(target, optimize=True)
        drawn.add(target)
        fields["m_Texture"] = {"string": picture}
        write_asset(file, data)

    for stale in sorted((CONTENT / PICTURES).rglob("*.png")):
        if stale not in drawn:
            stale.unlink()
    total = sum(file.stat().st_size for file in drawn)
    print(f"draw_content_pictures: {len(drawn)} pictures, {total / 1024:.0f} KiB")


if __name__ == "__main__":
    main()
