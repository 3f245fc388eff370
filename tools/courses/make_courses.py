#!/usr/bin/env python3
"""Writes the first versions of the course block maps (assets/courses/stage<N>/*.json).

The maps are the source the designers edit in Tiled; this script only drew the first layout of
each and checks the jump rules on its own designs. Running it again OVERWRITES the maps, so after
hand edits in Tiled, change the maps, not this script.

    python3 tools/courses/make_courses.py [--check]   # --check: validate only, write nothing

Python 3 standard library only. Coordinates below are block-local world units (y up); a map is
53 x 21 tiles of 32 px, its bottom edge at y = -7.6, the walking surface at y = -3.6.
"""
import json
import math
import os
import sys

TILE = 32
WIDTH = 53                 # tiles = units; the next block starts at x = 53
HEIGHT = 21                # tiles
BOTTOM = -7.6              # block-local y of the map's bottom edge
TOP = BOTTOM + HEIGHT      # 13.4
F = -3.6                   # the walking surface
GROUND_BOTTOM = -6.6
MAX_PIT = {1: 4.0, 2: 4.5, 3: 5.5}
MAX_OBSTACLE_HEIGHT = 1.1
LANDING_ROOM = 3.0
OBSTACLE_SIZE = {"cone": (0.7, 0.9), "hydrant": (0.7, 1.0), "crate": (1.0, 1.0), "puddle": (1.4, 0.25)}
VEHICLE_SIZE = {"car": (2.6, 1.1), "truck": (3.6, 1.6), "train": (4.0, 1.6)}
SPEED = {"car": 5.0, "truck": 4.5, "train": 6.0, "mouse": 3.0}

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def px(x, y):
    """Block-local units -> Tiled pixels (y down from the map's top)."""
    return round(x * TILE, 3) + 0.0, round((TOP - y) * TILE, 3) + 0.0


def props(**kw):
    out = []
    for k, v in kw.items():
        if isinstance(v, bool):
            t = "bool"
        elif isinstance(v, int):
            t = "int"
        elif isinstance(v, float):
            t = "float"
        else:
            t = "string"
        out.append({"name": k, "type": t, "value": v})
    if "path" in kw:
        out[[p["name"] for p in out].index("path")]["type"] = "object"
    return out


class Map:
    def __init__(self):
        self.next_id = 1
        self.layers = {}

    def add(self, layer, obj):
        obj["id"] = self.next_id
        self.next_id += 1
        obj.setdefault("name", "")
        obj.setdefault("rotation", 0)
        obj.setdefault("visible", True)
        self.layers.setdefault(layer, []).append(obj)
        return obj["id"]

    def rect(self, layer, typ, x0, y0, x1, y1, name="", **kw):
        """A rectangle from (x0, y0) bottom-left to (x1, y1) top-right, in units."""
        tx, ty = px(x0, y1)
        o = {"type": typ, "name": name, "x": tx, "y": ty, "width": round((x1 - x0) * TILE, 3),
             "height": round((y1 - y0) * TILE, 3)}
        if kw:
            o["properties"] = props(**kw)
        return self.add(layer, o)

    def point(self, layer, typ, x, y, name=""):
        tx, ty = px(x, y)
        return self.add(layer, {"type": typ, "name": name, "x": tx, "y": ty, "width": 0, "height": 0, "point": True})

    def polyline(self, layer, typ, pts, name="", **kw):
        ox, oy = px(*pts[0])
        line = []
        for p in pts:
            qx, qy = px(*p)
            line.append({"x": round(qx - ox, 3) + 0.0, "y": round(qy - oy, 3) + 0.0})
        o = {"type": typ, "name": name, "x": ox, "y": oy, "width": 0, "height": 0, "polyline": line}
        if kw:
            o["properties"] = props(**kw)
        return self.add(layer, o)

    def polygon(self, layer, typ, pts, name=""):
        ox, oy = px(*pts[0])
        poly = []
        for p in pts:
            qx, qy = px(*p)
            poly.append({"x": round(qx - ox, 3) + 0.0, "y": round(qy - oy, 3) + 0.0})
        return self.add(layer, {"type": typ, "name": name, "x": ox, "y": oy, "width": 0, "height": 0, "polygon": poly})

    def json(self, stage, title):
        order = ["floor", "pickups", "hazards", "moving", "markers", "decor"]
        layers = []
        for i, name in enumerate(order):
            layers.append({"id": i + 1, "name": name, "type": "objectgroup", "draworder": "topdown", "opacity": 1,
                           "visible": True, "x": 0, "y": 0, "objects": self.layers.get(name, [])})
        return {"compressionlevel": -1, "width": WIDTH, "height": HEIGHT, "tilewidth": TILE, "tileheight": TILE,
                "infinite": False, "orientation": "orthogonal", "renderorder": "right-down", "type": "map",
                "version": "1.10", "tiledversion": "1.10.2", "nextlayerid": len(order) + 1,
                "nextobjectid": self.next_id, "layers": layers,
                "properties": props(stage=stage, title=title)}


def arc(x0, x1, peak, base=F + 0.8, n=6):
    """Coin arc from x0 to x1 rising `peak` above `base`."""
    pts = []
    for i in range(n + 1):
        t = i / n
        pts.append((round(x0 + (x1 - x0) * t, 3), round(base + 4 * peak * t * (1 - t), 3)))
    return pts


def line(x0, x1, h=0.8):
    return [(x0, F + h), (x1, F + h)]


class Block:
    """One block design. pits: [(x, width)]; steps: raised ground [(x0, x1, rise)]; platforms:
    [(x0, x1, top)]; coins: polylines; food: [(x, kind)] or [(x, kind, y)]; obstacles: [(x, kind)]
    (x = centre, standing on the ground); mover: dict(kind, x, to, [color], [cars])."""

    def __init__(self, name, pits=(), steps=(), platforms=(), coins=(), food=(), obstacles=(), mover=None,
                 begin=46.0, left_extra=0.0, flag=None, destroy=None, decor=()):
        self.__dict__.update(locals())
        del self.__dict__["self"]

    def ground_segments(self):
        segs, x = [], -self.left_extra
        for px_, w in sorted(self.pits):
            segs.append((x, px_))
            x = px_ + w
        segs.append((x, WIDTH))
        return segs

    def ground_top(self, x):
        for x0, x1, rise in self.steps:
            if x0 <= x <= x1:
                return F + rise
        return F

    def check(self, stage, where):
        errs = []
        for px_, w in self.pits:
            if w > MAX_PIT[stage]:
                errs.append(f"pit at {px_} is {w} wide (most {MAX_PIT[stage]})")
            if px_ < 4 or px_ + w > WIDTH - 4:
                errs.append(f"pit at {px_} too close to the block's end")
        for x, kind in self.obstacles:
            w, h = OBSTACLE_SIZE[kind]
            if h > MAX_OBSTACLE_HEIGHT:
                errs.append(f"{kind} at {x} too tall")
            for px_, pw in self.pits:
                if x + w / 2 <= px_ and px_ - (x + w / 2) < LANDING_ROOM:
                    errs.append(f"{kind} at {x}: pit at {px_} follows without landing room")
                if x - w / 2 >= px_ + pw and (x - w / 2) - (px_ + pw) < LANDING_ROOM:
                    errs.append(f"{kind} at {x}: right after the pit at {px_}")
                if px_ - w / 2 < x < px_ + pw + w / 2:
                    errs.append(f"{kind} at {x} over a pit")
            for x0, x1, _ in self.steps:
                if abs(x - x0) < LANDING_ROOM or abs(x - x1) < 1.0:
                    errs.append(f"{kind} at {x} too close to the step at {x0}..{x1}")
        for x, kind in self.obstacles:
            for x0, x1, _ in self.platforms:
                if kind != "puddle" and x0 - 1 < x < x1 + 1:
                    errs.append(f"{kind} at {x} under a platform: no room to jump it")
            if self.mover:
                lo, hi = sorted((self.mover["x"], self.mover["to"]))
                if lo - 1.5 < x < hi + 1.5:
                    errs.append(f"{kind} at {x} on the {self.mover['kind']}'s road")
        for x0, x1, rise in self.steps:
            if rise > MAX_OBSTACLE_HEIGHT:
                errs.append(f"step at {x0} rises {rise}")
        for f in self.food:
            for px_, pw in self.pits:
                if px_ <= f[0] <= px_ + pw and len(f) < 3:
                    errs.append(f"food at {f[0]} over a pit without a height")
        if self.mover:
            lo, hi = sorted((self.mover["x"], self.mover["to"]))
            for px_, pw in self.pits:
                if px_ < hi + 3 and px_ + pw > lo - 3:
                    errs.append(f"the {self.mover['kind']}'s road crosses the pit at {px_}")
        return [f"{where}: {e}" for e in errs]

    def write(self, stage):
        m = Map()
        for x0, x1 in self.ground_segments():
            m.rect("floor", "floor", x0, GROUND_BOTTOM, x1, F)
        for x0, x1, rise in self.steps:
            m.rect("floor", "floor", x0, F, x1, F + rise)
        for x0, x1, top in self.platforms:
            m.rect("floor", "floor", x0, top - 0.5, x1, top)
        for px_, w in self.pits:
            m.rect("hazards", "basement", px_, BOTTOM, px_ + w, GROUND_BOTTOM, name="basement")
        # one line of coins per block: 45 golds a coin make a run worth a few levels, not a dozen
        for pts in self.coins[:1]:
            m.polyline("pickups", "coin", pts, spacing=2.0)
        for f in self.food:
            x, kind = f[0], f[1]
            y = f[2] if len(f) > 2 else self.ground_top(x) + 0.25
            m.rect("pickups", "food", x - 0.4, y, x + 0.4, y + 0.8, kind=kind)
        for x, kind in self.obstacles:
            w, h = OBSTACLE_SIZE[kind]
            g = self.ground_top(x)
            m.rect("hazards", "obstacle", x - w / 2, g, x + w / 2, g + h, kind=kind)
        if self.mover:
            mv = dict(self.mover)
            kind = mv.pop("kind")
            x, to = mv.pop("x"), mv.pop("to")
            if kind == "mouse":
                w, h = 0.9, 0.55
            else:
                w, h = VEHICLE_SIZE[kind]
            path = m.polyline("moving", "path", [(x, F), (to, F)], name=f"{kind}_path")
            duration = round(abs(x - to) / SPEED[kind], 2)
            typ = "animal" if kind == "mouse" else "vehicle"
            m.rect("moving", typ, x - w / 2, F, x + w / 2, F + h, name=kind, kind=kind, path=path,
                   duration=duration, **mv)
        m.point("markers", "begin", self.begin, F, name="begin")
        if self.flag is not None:
            m.rect("markers", "end_flag", self.flag - 0.5, F, self.flag + 0.5, F + 3.0, name="end_flag")
        if self.destroy is not None:
            m.rect("markers", "end_destroy", self.destroy - 0.5, F, self.destroy + 0.5, F + 8.0, name="end_destroy")
        for x, picture, w, h in self.decor:
            m.rect("decor", "decor", x - w / 2, F, x + w / 2, F + h, name="start_sign", picture=picture)
        return m


def start_block():
    return Block("start", left_extra=12.0, coins=[line(14, 20), line(30, 36), arc(40, 46, 1.5)],
                 food=[(24, "apple"), (44, "bone")], decor=[(5, "run/start_sign.svg", 1.6, 2.0)])


def end_block():
    return Block("end", coins=[line(6, 14)], flag=20.0, destroy=32.0)


STAGE1 = [
    # two pits with coin arcs over them
    Block("block_1", pits=[(14, 2.5), (33, 3.0)],
          coins=[arc(12.5, 18.0, 2.2), arc(31.5, 37.5, 2.4), line(42, 47)],
          food=[(8, "apple"), (24, "bone"), (28, "meat"), (44, "apple")], obstacles=[(22, "cone")]),
    # an obstacle run on flat ground
    Block("block_2", obstacles=[(10, "cone"), (17, "puddle"), (24, "hydrant"), (32, "crate"), (40, "cone")],
          coins=[arc(8.5, 11.5, 1.8), arc(22.5, 25.5, 2.0), arc(30.5, 33.5, 2.0), line(43, 48)],
          food=[(13.5, "bone"), (20.5, "apple"), (28, "meat"), (36, "apple"), (46, "bone")]),
    # a car comes up the road after a pit
    Block("block_3", pits=[(10, 3.0)], obstacles=[(18, "cone")],
          coins=[arc(8.5, 14.5, 2.3), line(22, 27)],
          food=[(6, "apple"), (16, "bone"), (24, "meat"), (47, "apple")],
          mover=dict(kind="car", x=45.0, to=27.0, color="red")),
    # raised flower beds to hop onto, coins on top
    Block("block_4", steps=[(12, 20, 1.0), (32, 38, 1.0)], pits=[(25, 3.0)],
          coins=[line(13, 19, 1.8), arc(23.5, 29.5, 2.2), line(33, 37, 1.8)],
          food=[(8, "bone"), (16, "apple"), (35, "meat"), (44, "apple")], obstacles=[(43, "puddle")]),
    # a blue car after a puddle and a crate
    Block("block_5", obstacles=[(9, "puddle"), (16, "crate")],
          coins=[arc(14.5, 17.5, 2.0), line(20, 26), arc(30, 40, 3.0)],
          food=[(12, "apple"), (22, "bone"), (34, "meat"), (48, "apple")],
          mover=dict(kind="car", x=46.0, to=26.0, color="blue")),
    # a truck, then three small pits in a row
    Block("block_6", pits=[(30, 2.5), (37, 3.0), (44, 2.5)],
          coins=[line(6, 11), arc(29, 33.5, 2.0), arc(36, 41, 2.4), arc(43, 47.5, 2.0)],
          food=[(5, "bone"), (14, "apple"), (34, "meat"), (41.5, "apple")],
          mover=dict(kind="truck", x=24.0, to=4.0)),
]

STAGE2 = [
    # a train rolls down the line toward the dog
    Block("block_1", pits=[(8, 3.5)], coins=[arc(6.5, 13.0, 2.4), line(16, 22), arc(30, 40, 3.2)],
          food=[(15, "apple"), (25, "bone"), (48, "meat")],
          mover=dict(kind="train", x=46.0, to=24.0)),
    # stepping stones: pits with ground islands between them
    Block("block_2", pits=[(9, 3.5), (17, 4.0), (26, 4.5), (37, 4.0)],
          coins=[arc(7.5, 14, 2.5), arc(15.5, 22.5, 2.8), arc(24.5, 32.5, 3.0), arc(35.5, 42.5, 2.8)],
          food=[(15, "bone"), (23.5, "apple"), (33.5, "meat"), (46, "apple")]),
    # a mouse runs out between the sleepers
    Block("block_3", pits=[(8, 3.0)], obstacles=[(16, "crate"), (23, "cone")],
          coins=[arc(6.5, 12.5, 2.3), line(26, 31)], food=[(5, "apple"), (19.5, "bone"), (46, "meat")],
          mover=dict(kind="mouse", x=46.0, to=26.0)),
    # the embankment: raised ground with pits before and after
    Block("block_4", pits=[(9, 4.0), (38, 4.5)], steps=[(19, 30, 1.0)],
          coins=[arc(7.5, 14.5, 2.6), line(20, 29, 1.8), arc(36.5, 44, 3.0)],
          food=[(16, "apple"), (25, "meat", F + 2.3), (34, "bone"), (47, "apple")],
          obstacles=[(33.5, "puddle")]),
    # a second train, after an obstacle run
    Block("block_5", obstacles=[(8, "hydrant"), (14, "cone")],
          coins=[arc(6.5, 9.5, 2.0), arc(12.5, 15.5, 2.0), line(18, 24)],
          food=[(11, "bone"), (20, "apple"), (47, "meat")],
          mover=dict(kind="train", x=46.0, to=26.0)),
    # crates and pits, then a mouse
    Block("block_6", pits=[(7, 3.5), (20, 4.0)], obstacles=[(15, "crate")],
          coins=[arc(5.5, 12, 2.4), arc(18.5, 25.5, 2.8), line(30, 34)],
          food=[(13, "apple"), (27.5, "bone"), (48, "meat")],
          mover=dict(kind="mouse", x=47.0, to=30.0)),
]

STAGE3 = [
    # wide pits in the snow
    Block("block_1", pits=[(8, 5.0), (22, 5.5), (37, 5.0)], obstacles=[(31, "crate")],
          coins=[arc(6.5, 14.5, 3.5), arc(20.5, 29, 4.0), arc(35.5, 43.5, 3.5)],
          food=[(17.5, "meat"), (33.5, "apple"), (47, "bone")]),
    # a truck out of the night
    Block("block_2", pits=[(7, 4.5)], obstacles=[(16, "hydrant"), (21, "puddle")],
          coins=[arc(5.5, 13, 3.0), line(24, 27)], food=[(5, "apple"), (18.5, "bone"), (47, "meat")],
          mover=dict(kind="truck", x=46.0, to=28.0)),
    # raised platforms between the obstacles, with the better pickups up top
    Block("block_3", platforms=[(8, 14, F + 2.6), (20, 27, F + 3.0), (33, 39, F + 2.6)],
          obstacles=[(17, "crate"), (23.5, "puddle"), (30, "hydrant"), (42, "cone"), (46, "crate")],
          coins=[line(8.5, 13.5, 3.4), line(20.5, 26.5, 3.8), line(33.5, 38.5, 3.4)],
          food=[(11, "meat", F + 2.85), (23.5, "apple", F + 3.25), (36, "bone", F + 2.85), (4.5, "apple"),
                (48.5, "bone")]),
    # a mouse, then a long jump
    Block("block_4", pits=[(36, 5.5)], obstacles=[(10, "cone"), (30, "crate")],
          coins=[line(13, 17), arc(34.5, 43, 4.2)], food=[(7, "apple"), (20, "bone"), (46, "meat")],
          mover=dict(kind="mouse", x=26.0, to=12.0)),
    # snowdrifts and pits in turn
    Block("block_5", pits=[(11, 5.0), (31, 4.5)], steps=[(19, 26, 1.0), (39, 45, 1.0)],
          obstacles=[(47.5, "puddle")],
          coins=[arc(9.5, 17.5, 3.5), line(20, 25, 1.8), arc(29.5, 37, 3.2), line(40, 44, 1.8)],
          food=[(7, "apple"), (22.5, "meat", F + 1.25), (28, "bone"), (42, "apple")]),
    # the freight train, then a second truck's worth of crates
    Block("block_6", pits=[(7, 5.0)], obstacles=[(16, "crate"), (21, "cone")],
          coins=[arc(5.5, 13.5, 3.5), line(24, 27)], food=[(5, "bone"), (18.5, "apple"), (47.5, "meat")],
          mover=dict(kind="train", x=46.0, to=28.0, cars=1)),
]

STAGES = {1: ("town park", STAGE1), 2: ("railway valley", STAGE2), 3: ("snowy night", STAGE3)}


def main():
    check_only = "--check" in sys.argv
    errors = []
    for stage, (title, blocks) in STAGES.items():
        for b in [start_block(), end_block()] + blocks:
            errors += b.check(stage, f"stage{stage}/{b.name}")
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 1
    if check_only:
        print("courses: all designs keep the jump rules")
        return 0
    for stage, (title, blocks) in STAGES.items():
        out = os.path.join(ROOT, "assets", "courses", f"stage{stage}")
        os.makedirs(out, exist_ok=True)
        for b in [start_block(), end_block()] + blocks:
            path = os.path.join(out, b.name + ".json")
            with open(path, "w", encoding="utf-8") as fh:
                json.dump(b.write(stage).json(stage, title), fh, indent=1)
                fh.write("\n")
    print("courses: maps written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
