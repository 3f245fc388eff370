from lib import *
import random

OW = 4


def mix(a, b, t):
    a = [int(a[i:i + 2], 16) for i in (1, 3, 5)]; b = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return '#' + ''.join(f'{round(x + (y - x) * t):02X}' for x, y in zip(a, b))


def wrap(W, x, w, fn):
    """Draw fn(x) and, where the shape crosses an edge, again shifted by the width."""
    out = [fn(x)]
    if x - w < 0:
        out.append(fn(x + W))
    if x + w > W:
        out.append(fn(x - W))
    return '\n'.join(out)


def ridge(W, base, waves, n=200, bottom=None, sharp=False):
    pts = []
    for i in range(n + 1):
        x = W * i / n
        y = base
        for amp, k, ph in waves:
            s = math.sin(2 * math.pi * k * x / W + ph)
            y -= amp * (1 - 2 * abs(s) if sharp else s)
        pts.append((x, y))
    pts.append((W, bottom)); pts.append((0, bottom))
    return pts


def scallop_path(W, y, period, sag_r, flat_top=0, down=True):
    n = int(W / period)
    d = f'M0,{flat_top} H{W} V{y} '
    for i in range(n):
        x = W - (i + 1) * period
        d += f'A{sag_r},{sag_r} 0 0 {1 if down else 0} {x},{y} '
    return d + 'Z'


def scallop_line(W, y, period, sag_r):
    d = f'M0,{y} '
    for i in range(int(W / period)):
        d += f'A{sag_r},{sag_r} 0 0 0 {(i + 1) * period},{y} '
    return d


# ---------------- ground tiles: 400 x 250, walking surface on the top edge ----------------
GW, GH = 400, 250
KEEP_OUT = ((38, 62), (338, 362))   # no details where the edge caps meet the tile


def free(x, r):
    return all(not (a - r < x < b + r) for a, b in KEEP_OUT)


def stones(rng, n, y0, y1, rmin, rmax, cols, W=GW):
    out = []
    tries = 0
    while len(out) < n and tries < 500:
        tries += 1
        x = rng.uniform(0, W); y = rng.uniform(y0, y1); r = rng.uniform(rmin, rmax)
        if not free(x, r) or not free((x + W) % W, r):
            continue
        c = rng.choice(cols)
        out.append(wrap(W, x, r * 1.3, lambda xx, y=y, r=r, c=c: ellipse(xx, y, r * 1.3, r, fill=c)))
    return out


def ground_stage(stage, top, top_sh, top_hi, band, sag, soil, soil_sh, soil_hi, extra):
    rng = random.Random(stage * 7)
    body = [rect(0, 0, GW, GH, fill=soil)]
    body += extra(rng)
    body.append(path(scallop_path(GW, band + 6, 50, 30), fill=top_sh))
    body.append(path(scallop_path(GW, band, 50, 30), fill=top))
    body.append(path(scallop_line(GW, band + 6, 50, 30), stroke=OUT, stroke_width=OW, fill='none'))
    body.append(rect(0, 0, GW, 7, fill=top_hi))
    return body


def cap(stage, top, top_sh, top_hi, band, soil, soil_sh, detail):
    """Left cap: 50 x 250, its outer (left) side is the pit edge; overlays the first 0.5 u of the ground."""
    w = 50
    side = f'M50,0 H14 C6,0 2,4 2,12 V{band + 4} C2,{band + 14} 8,{band + 18} 12,{band + 24} C6,{band + 44} 14,{band + 64} 10,{band + 94} C6,170 14,200 10,250 H50 Z'
    body = [path(side, fill=soil), detail,
            path(f'M50,{band + 6} A30,30 0 0 1 14,{band + 14} C8,{band + 12} 2,{band + 8} 2,{band}  V12 C2,4 6,0 14,0 H50 Z', fill=top_sh),
            path(f'M50,{band} A30,30 0 0 1 16,{band + 6} C8,{band + 6} 4,{band} 4,{band - 6} V12 C4,5 8,2 14,2 H50 Z', fill=top),
            path(f'M50,{band + 6} A30,30 0 0 1 14,{band + 14}', stroke=OUT, stroke_width=OW, fill='none'),
            path(f'M50,0 H14 C6,0 2,4 2,12 V{band + 4} C2,{band + 14} 8,{band + 18} 12,{band + 24} C6,{band + 44} 14,{band + 64} 10,{band + 94} C6,170 14,200 10,250',
                 stroke=OUT, stroke_width=OW, fill='none', stroke_linejoin='round'),
            path('M50,2 H16 C10,2 8,5 8,10', stroke=top_hi, stroke_width=6, fill='none', stroke_linecap='round')]
    left = '\n'.join(body)
    write(f'stage{stage}/ground_edge_left.svg', w, GH, left)
    write(f'stage{stage}/ground_edge_right.svg', w, GH, g(left, transform='translate(50,0) scale(-1,1)'))


def stage1_ground():
    def extra(rng):
        out = [path(f'M0,150 Q100,140 200,150 T400,150 V250 H0 Z', fill=SOIL_SH, opacity=0.45)]
        out += stones(rng, 9, 70, 235, 6, 12, [SOIL_SH, SOIL_HI])
        return out
    write('stage1/ground.svg', GW, GH, ground_stage(1, GRASS, GRASS_SH, GRASS_HI, 36, 30, SOIL, SOIL_SH, SOIL_HI, extra))
    cap(1, GRASS, GRASS_SH, GRASS_HI, 36, SOIL, SOIL_SH, ellipse(30, 150, 9, 6, fill=SOIL_SH) + ellipse(26, 210, 6, 4, fill=SOIL_HI))


BALLAST = '#8F8598'; BALLAST_SH = '#6F6579'; BALLAST_HI = '#B3AABB'
EARTH2 = '#6E4F5E'; EARTH2_SH = '#573D4B'; EARTH2_HI = '#85636F'
SLEEPER = '#7A5238'; SLEEPER_HI = '#9C6D4A'


def stage2_ground():
    rng = random.Random(22)
    body = [rect(0, 0, GW, GH, fill=EARTH2),
            path('M0,170 Q100,160 200,170 T400,170 V250 H0 Z', fill=EARTH2_SH, opacity=0.6)]
    body += stones(rng, 8, 110, 235, 6, 11, [EARTH2_SH, EARTH2_HI])
    body.append(path(scallop_path(GW, 86, 50, 30), fill=BALLAST_SH))
    body.append(path(scallop_path(GW, 80, 50, 30), fill=BALLAST))
    for _ in range(70):
        x = rng.uniform(0, GW); y = rng.uniform(30, 80); r = rng.uniform(3, 6.5)
        c = rng.choice([BALLAST_SH, BALLAST_HI, '#A096A8'])
        body.append(wrap(GW, x, r, lambda xx, y=y, r=r, c=c: circle(xx, y, r, fill=c)))
    body.append(path(scallop_line(GW, 86, 50, 30), stroke=OUT, stroke_width=OW, fill='none'))
    # sleepers seen end-on, then the rail
    for i in range(8):
        x = 10 + i * 50
        body.append(path(rrect_path(x, 16, 30, 18, 3), fill=SLEEPER, stroke=OUT, stroke_width=3))
        body.append(rect(x + 3, 18, 24, 4, fill=SLEEPER_HI))
    body += [rect(0, 12, GW, 6, fill=STEEL_SH), rect(0, 0, GW, 12, fill=STEEL),
             rect(0, 0, GW, 4, fill=STEEL_HI), rect(0, 12, GW, 2, fill=OUT)]
    write('stage2/ground.svg', GW, GH, body)
    det = ellipse(30, 160, 9, 6, fill=EARTH2_SH) + '\n' + ellipse(28, 60, 5, 4, fill=BALLAST_HI) + '\n' + ellipse(38, 45, 4, 3, fill=BALLAST_SH)
    # the rail bed cap: ballast shoulder plus a buffer-stop block on the rail
    cap(2, BALLAST, BALLAST_SH, STEEL_HI, 80, EARTH2, EARTH2_SH, det)
    for side in ('left', 'right'):
        p = f'{ROOT}/stage2/ground_edge_{side}.svg'
        s = open(p).read()
        rail = (rect(0, 12, 50, 6, fill=STEEL_SH) + rect(12, 0, 38, 12, fill=STEEL) + rect(12, 0, 38, 4, fill=STEEL_HI) +
                path(rrect_path(6, -2, 14, 20, 4), fill=RED, stroke=OUT, stroke_width=3) + path(rrect_path(24, 16, 26, 18, 3), fill=SLEEPER, stroke=OUT, stroke_width=3))
        if side == 'right':
            rail = g(rail, transform='translate(50,0) scale(-1,1)')
        s = s.replace('\n</svg>', '\n' + rail + '\n</svg>')
        open(p, 'w').write(s)


SNOW = '#F4F8FF'; SNOW_SH = '#C8D6EE'; SNOW_HI = '#FFFFFF'
ROCK = '#5F6B8A'; ROCK_SH = '#4A5574'; ROCK_HI = '#7D89A8'


def stage3_ground():
    def extra(rng):
        out = [path('M0,160 Q100,150 200,160 T400,160 V250 H0 Z', fill=ROCK_SH, opacity=0.6)]
        for _ in range(7):
            x = rng.uniform(0, GW); y = rng.uniform(80, 220); w = rng.uniform(22, 36)
            if not free(x, w) or not free((x + GW) % GW, w):
                continue
            out.append(wrap(GW, x, w, lambda xx, y=y, w=w: path(f'M{fmt(xx - w)},{fmt(y + 8)} L{fmt(xx - w * 0.6)},{fmt(y - 10)} L{fmt(xx + w * 0.4)},{fmt(y - 12)} L{fmt(xx + w)},{fmt(y + 4)} L{fmt(xx + w * 0.5)},{fmt(y + 14)} Z', fill=ROCK_HI)))
            out.append(wrap(GW, x, w, lambda xx, y=y, w=w: path(f'M{fmt(xx - w)},{fmt(y + 8)} L{fmt(xx + w * 0.5)},{fmt(y + 14)} L{fmt(xx + w)},{fmt(y + 4)} L{fmt(xx + w * 0.7)},{fmt(y + 2)} L{fmt(xx + w * 0.3)},{fmt(y + 8)} Z', fill=ROCK_SH)))
        return out
    body = ground_stage(3, SNOW, SNOW_SH, SNOW_HI, 40, 30, ROCK, ROCK_SH, ROCK_HI, extra)
    # a few icicle drips under the snow lip, one per scallop seam
    for i in range(8):
        x = i * 50
        if not free(x, 6) and x != 0:
            continue
        body.append(wrap(GW, x, 6, lambda xx: path(f'M{fmt(xx - 5)},50 L{fmt(xx)},64 L{fmt(xx + 5)},50 Z', fill=SNOW_SH, stroke=OUT, stroke_width=2.5, stroke_linejoin='round')))
    body += [circle(120, 18, 2.5, fill=WHITE), circle(270, 24, 2, fill=WHITE), circle(205, 14, 1.6, fill='#DDEBFF')]
    write('stage3/ground.svg', GW, GH, body)
    cap(3, SNOW, SNOW_SH, SNOW_HI, 40, ROCK, ROCK_SH, ellipse(32, 150, 9, 6, fill=ROCK_SH) + ellipse(30, 205, 7, 5, fill=ROCK_HI))


# ---------------- stage 1: a sunny town ----------------
def cloud(x, y, s, col, sh, op=1.0):
    parts = [ellipse(x, y, 90 * s, 34 * s, fill=sh), ]
    top = [circle(x - 45 * s, y - 8 * s, 38 * s), circle(x + 5 * s, y - 32 * s, 52 * s), circle(x + 55 * s, y - 10 * s, 36 * s)]
    out = [g([ellipse(x, y + 6 * s, 92 * s, 30 * s, fill=sh)] + [t.replace('/>', f' fill="{sh}"/>') for t in top] , transform=f'translate(0,{fmt(8 * s)})'),
           ellipse(x, y, 92 * s, 30 * s, fill=col)] + [t.replace('/>', f' fill="{col}"/>') for t in top]
    return g(out, opacity=op)


def stage1():
    d = Defs()
    sky = d.lin(0, 0, 0, 1200, [(0, '#3FAAEB'), (0.6, '#8FD3F7'), (1, '#D4F1FF')])
    glow = d.rad(1760, 250, 300, [(0, '#FFF8C8', 0.9), (0.45, '#FFF3B0', 0.35), (1, '#FFF3B0', 0)])
    body = [rect(0, 0, 2200, 1200, fill=sky), circle(1760, 250, 300, fill=glow),
            circle(1760, 250, 120, fill='#FFE066'), circle(1760, 250, 100, fill='#FFF09A'),
            ellipse(1720, 205, 34, 20, fill=WHITE, opacity=0.6, transform=rot(-35, 1720, 205)),
            cloud(330, 260, 1.3, WHITE, '#D7EEFB'), cloud(1050, 170, 1.0, WHITE, '#D7EEFB'),
            cloud(1420, 460, 0.8, WHITE, '#D7EEFB', 0.9), cloud(640, 560, 0.7, WHITE, '#D7EEFB', 0.8),
            cloud(2080, 620, 0.9, WHITE, '#D7EEFB', 0.85)]
    write('stage1/sky.svg', 2200, 1200, body, d)

    W, H = 4000, 800
    FAR = '#CFEAFF'
    f = lambda c, t=0.55: mix(c, FAR, t)
    rng = random.Random(1)
    body = [path(' '.join(['M' if i == 0 else 'L'] [0] + f'{fmt(x)},{fmt(y)}' for i, (x, y) in enumerate(ridge(W, 690, [(18, 3, 0.3), (10, 7, 1.1)], bottom=H))) + ' Z', fill=f('#8ED27A', 0.5))]
    # houses and trees along the repeat; each is wrapped across the edges
    wall_cols = ['#F7D2C4', '#FBE7B8', '#D8E6F7', '#F2C9D8', '#DDF0D0']
    roof_cols = ['#E57F6E', '#F0A04B', '#6FA8DC', '#C46F9E', '#7FB069']
    x = 60.0
    items = []
    while x < W - 140:
        kind = rng.random()
        if kind < 0.55:
            w = rng.uniform(110, 170); h = rng.uniform(110, 200); ci = rng.randrange(5)
            items.append(('house', x + w / 2, w, h, ci))
            x += w + rng.uniform(10, 40)
        else:
            r = rng.uniform(36, 56)
            items.append(('tree', x + r, r, 0, 0))
            x += 2 * r + rng.uniform(0, 20)

    def house(cx, w, h, ci):
        base = 700
        wall = f(wall_cols[ci]); roof = f(roof_cols[ci]); win = f('#FFF6D0', 0.3); dark = f('#7A6A7A', 0.55)
        o = [rect(cx - w / 2, base - h, w, h, fill=wall),
             rect(cx + w / 2 - w * 0.22, base - h, w * 0.22, h, fill=mix(wall, dark, 0.18)),
             poly([(cx - w / 2 - 16, base - h + 2), (cx, base - h - w * 0.45), (cx + w / 2 + 16, base - h + 2)], fill=roof)]
        rows = max(1, int((h - 70) / 70))
        for r_ in range(rows):
            for c_ in (-1, 1):
                o.append(path(rrect_path(cx + c_ * w * 0.22 - 18, base - h + 34 + r_ * 70, 36, 40, 8), fill=win))
        o.append(path(rrect_path(cx - 20, base - 64, 40, 64, 14), fill=dark))
        return '\n'.join(o)

    def tree(cx, r):
        trunk = f('#9B6B45', 0.5); leaf = f('#6CC24A', 0.5); leaf_sh = f('#4E9E3A', 0.5)
        return '\n'.join([rect(cx - 9, 700 - r * 1.4, 18, r * 1.4, fill=trunk),
                          circle(cx + r * 0.12, 700 - r * 1.6 + r * 0.1, r, fill=leaf_sh),
                          circle(cx, 700 - r * 1.6, r * 0.92, fill=leaf)])

    for it in items:
        if it[0] == 'house':
            _, cx, w, h, ci = it
            body.append(wrap(W, cx, w / 2 + 20, lambda xx, w=w, h=h, ci=ci: house(xx, w, h, ci)))
        else:
            _, cx, r, _, _ = it
            body.append(wrap(W, cx, r + 10, lambda xx, r=r: tree(xx, r)))
    body.append(rect(0, 700, W, 100, fill=f('#8ED27A', 0.45)))
    body.append(path(' '.join(f'{"M" if i == 0 else "L"}{fmt(x)},{fmt(y)}' for i, (x, y) in enumerate(ridge(W, 712, [(6, 20, 0.0)], n=400, bottom=H))) + ' Z', fill=f('#7CC665', 0.4)))
    # fix the first path (written with a bad prefix above)
    body[0] = path(' '.join(f'{"M" if i == 0 else "L"}{fmt(x)},{fmt(y)}' for i, (x, y) in enumerate(ridge(W, 640, [(40, 3, 0.3), (22, 7, 1.1)], bottom=H))) + ' Z', fill=f('#8ED27A', 0.62))
    write('stage1/far.svg', W, H, body)

    W, H = 2200, 400
    body = [
        path(' '.join(f'{"M" if i == 0 else "L"}{fmt(x)},{fmt(y)}' for i, (x, y) in enumerate(ridge(W, 250, [(40, 2, 0.4), (20, 5, 2.0)], bottom=H))) + ' Z', fill=mix(GRASS, FAR, 0.3)),
        path(' '.join(f'{"M" if i == 0 else "L"}{fmt(x)},{fmt(y)}' for i, (x, y) in enumerate(ridge(W, 300, [(36, 3, 1.4), (16, 7, 0.2)], bottom=H))) + ' Z', fill=mix(GRASS, FAR, 0.12)),
    ]
    rng = random.Random(5)
    for i in range(14):
        x = 80 + i * 160 + rng.uniform(-40, 40); r = rng.uniform(22, 36)
        y = 300 - 36 * math.sin(2 * math.pi * 3 * x / W + 1.4) - 16 * math.sin(2 * math.pi * 7 * x / W + 0.2) + 30
        body.append(circle(x + 6, y - r * 0.5 + 6, r, fill=GRASS_SH))
        body.append(circle(x, y - r * 0.5, r, fill=mix(GRASS, '#FFFFFF', 0.05)))
        body.append(circle(x + r * 0.7, y - r * 0.2, r * 0.7, fill=GRASS_SH))
        body.append(circle(x + r * 0.6, y - r * 0.3, r * 0.66, fill=GRASS))
        body.append(ellipse(x - r * 0.35, y - r * 0.95, r * 0.3, r * 0.16, fill=GRASS_HI, transform=rot(-25, x - r * 0.35, y - r * 0.95)))
    for i in range(40):
        x = rng.uniform(0, W); y = rng.uniform(330, 390)
        c = rng.choice(['#FFFFFF', '#FFE066', '#FF9EB5'])
        body.append(circle(x, y, 5, fill=c))
        body.append(circle(x, y, 2, fill='#FFB833'))
    write('stage1/near_static.svg', W, H, body)


def ridge_path(W, base, waves, bottom, n=200, sharp=False):
    return ' '.join(f'{"M" if i == 0 else "L"}{fmt(x)},{fmt(y)}' for i, (x, y) in enumerate(ridge(W, base, waves, n=n, bottom=bottom, sharp=sharp))) + ' Z'


# ---------------- stage 2: a railway valley at dusk ----------------
def stage2():
    d = Defs()
    sky = d.lin(0, 0, 0, 1200, [(0, '#3B3A7C'), (0.38, '#7E5A9E'), (0.7, '#E98A74'), (1, '#FFD38C')])
    glow = d.rad(620, 980, 420, [(0, '#FFE8A8', 0.9), (0.4, '#FFC07A', 0.4), (1, '#FFB070', 0)])
    rng = random.Random(3)
    body = [rect(0, 0, 2200, 1200, fill=sky), circle(620, 980, 420, fill=glow),
            circle(620, 980, 150, fill='#FFD27A'), circle(620, 980, 126, fill='#FFE8A8')]
    for _ in range(60):
        body.append(circle(rng.uniform(0, 2200), rng.uniform(0, 380), rng.uniform(1.5, 3.5), fill=WHITE, opacity=rng.uniform(0.3, 0.8)))
    for x, y, w in ((300, 560, 380), (1300, 430, 520), (1850, 700, 300), (900, 760, 260)):
        body.append(path(rrect_path(x - w / 2, y, w, 26, 13), fill='#F7A8A0', opacity=0.65))
        body.append(path(rrect_path(x - w / 2 + 60, y - 18, w * 0.5, 22, 11), fill='#FBC3B0', opacity=0.6))
    write('stage2/sky.svg', 2200, 1200, body, d)

    HAZE = '#F0A48A'
    W, H = 4000, 800
    body = [path(ridge_path(W, 420, [(120, 4, 0.5), (60, 9, 1.3), (30, 17, 0.1)], H, n=400, sharp=True), fill=mix('#8C74B0', HAZE, 0.35)),
            path(ridge_path(W, 560, [(90, 5, 2.1), (45, 11, 0.7), (20, 23, 1.7)], H, n=400, sharp=True), fill=mix('#6E5A9C', HAZE, 0.2))]
    write('stage2/layer1.svg', W, H, body)

    W, H = 3000, 600
    hill_far = mix('#5B5A8E', HAZE, 0.12); hill = '#4E5A84'; tree = '#3F4A74'
    body = [path(ridge_path(W, 360, [(50, 2, 0.2), (30, 5, 1.0)], H), fill=hill_far)]
    # viaduct: deck with stone arches, lit warm on top by the low sun
    vx0, vx1, deck = 700, 2300, 250
    stone = '#B08E94'; stone_sh = '#8C6E7E'
    body.append(rect(vx0, deck, vx1 - vx0, 40, fill=stone))
    body.append(rect(vx0, deck, vx1 - vx0, 8, fill='#E8B9A0'))
    span = 160
    for i in range(int((vx1 - vx0) / span)):
        x = vx0 + i * span
        body.append(rect(x, deck + 40, 34, 360, fill=stone_sh))
        body.append(rect(x, deck + 40, 10, 360, fill=stone))
        body.append(path(f'M{x + 34},{deck + 40} H{x + span} V{deck + 70} A{(span - 34) / 2},{(span - 34) / 2} 0 0 0 {x + 34},{deck + 70} Z', fill=stone_sh))
    body.append(rect(vx1 - 34 + 0, deck + 40, 34, 360, fill=stone_sh))
    body.append(path(f'M{vx0},{deck - 14} H{vx1}', stroke=stone_sh, stroke_width=6))
    for i in range(int((vx1 - vx0) / 40) + 1):
        body.append(rect(vx0 + i * 40, deck - 18, 6, 18, fill=stone_sh))
    body.append(path(ridge_path(W, 470, [(40, 3, 2.2), (22, 7, 0.4)], H), fill=hill))
    rng = random.Random(9)
    for i in range(26):
        x = rng.uniform(0, W); r = rng.uniform(24, 44)
        y = 470 - 40 * math.sin(2 * math.pi * 3 * x / W + 2.2) - 22 * math.sin(2 * math.pi * 7 * x / W + 0.4) + 10
        body.append(wrap(W, x, r, lambda xx, y=y, r=r: '\n'.join([
            rect(xx - 5, y - r, 10, r, fill='#3A3F62'),
            circle(xx, y - r * 1.3, r, fill=tree),
            ellipse(xx - r * 0.3, y - r * 1.75, r * 0.45, r * 0.25, fill='#6A6A9A', opacity=0.7)])))
    write('stage2/layer2.svg', W, H, body)

    W, H = 2400, 400
    bush = '#3B4468'; bush_hi = '#56608C'; wood = '#4A3644'; wire = '#2C2438'
    body = []
    poles = [400, 1200, 2000]
    # wires sag between poles, across the repeat too
    for k in (-1, 0, 1, 2):
        a = poles[0] + k * 800; b = a + 800
        for yy in (92, 122):
            body.append(path(f'M{a},{yy} Q{(a + b) / 2},{yy + 70} {b},{yy}', stroke=wire, stroke_width=3, fill='none'))
    for x in poles:
        body += [rect(x - 9, 70, 18, 330, fill=wood), rect(x - 9, 70, 6, 330, fill='#6A4E5E'),
                 path(rrect_path(x - 60, 84, 120, 14, 4), fill=wood), path(rrect_path(x - 50, 114, 100, 12, 4), fill=wood),
                 *[circle(x + dx, yy - 3, 5, fill='#9AD8E0') for dx in (-48, 48) for yy in (86,)],
                 *[circle(x + dx, yy - 3, 4.5, fill='#9AD8E0') for dx in (-40, 40) for yy in (116,)]]
    rng = random.Random(4)
    x = 0.0
    while x < W:
        r = rng.uniform(50, 90)
        body.append(wrap(W, x, r * 1.2, lambda xx, r=r: '\n'.join([
            ellipse(xx, 400 - r * 0.55, r * 1.15, r * 0.8, fill=bush),
            ellipse(xx - r * 0.3, 400 - r * 0.95, r * 0.5, r * 0.22, fill=bush_hi, opacity=0.8)])))
        x += r * 1.3
    body.append(rect(0, 380, W, 20, fill=bush))
    write('stage2/layer3.svg', W, H, body)


# ---------------- stage 3: a snowy night ----------------
def stage3():
    d = Defs()
    sky = d.lin(0, 0, 0, 1200, [(0, '#121A44'), (0.5, '#27367A'), (1, '#5A6FB8')])
    glow = d.rad(1650, 260, 280, [(0, '#FFF6D8', 0.6), (0.5, '#C8D8FF', 0.2), (1, '#C8D8FF', 0)])
    aur = d.lin(0, 250, 0, 520, [(0, '#7CF2C8', 0), (0.5, '#7CF2C8', 0.35), (1, '#7CF2C8', 0)])
    rng = random.Random(33)
    body = [rect(0, 0, 2200, 1200, fill=sky)]
    body.append(path('M0,420 C400,300 700,480 1100,360 C1500,240 1800,420 2200,300 V520 C1800,620 1500,440 1100,560 C700,680 400,500 0,620 Z', fill=aur))
    for _ in range(140):
        x = rng.uniform(0, 2200); y = rng.uniform(0, 900); r = rng.uniform(1.2, 3.2)
        body.append(circle(x, y, r, fill=WHITE, opacity=rng.uniform(0.4, 1)))
    for x, y in ((300, 160), (900, 90), (1250, 300), (480, 520), (2000, 560)):
        body.append(poly(star_pts(x, y, 12, 3, n=4), fill=WHITE))
    body += [circle(1650, 260, 280, fill=glow), circle(1650, 260, 96, fill='#FFF6D8'),
             circle(1620, 230, 18, fill='#EDE2BF'), circle(1690, 290, 24, fill='#EDE2BF'), circle(1680, 210, 10, fill='#EDE2BF')]
    write('stage3/sky.svg', 2200, 1200, body, d)

    W, H = 4000, 800
    body = [path(ridge_path(W, 380, [(130, 3, 0.5), (70, 8, 1.7), (30, 15, 0.3)], H, n=400, sharp=True), fill='#5D6FAE'),
            path(ridge_path(W, 380 - 24, [(130, 3, 0.5), (70, 8, 1.7), (30, 15, 0.3)], H, n=400, sharp=True), fill='#8C9CD0', opacity=0.35),
            path(ridge_path(W, 560, [(60, 4, 2.0), (30, 11, 0.9)], H, n=400), fill='#B4C2EA'),
            path(ridge_path(W, 580, [(60, 4, 2.0), (30, 11, 0.9)], H, n=400), fill='#97A7DA')]
    rng = random.Random(12)

    def pine(xx, y, h):
        w = h * 0.42
        return '\n'.join([rect(xx - 6, y - 20, 12, 22, fill='#3A3658'),
                          poly([(xx - w, y - 16), (xx, y - h), (xx + w, y - 16)], fill='#2F5A6E'),
                          poly([(xx, y - h), (xx + w, y - 16), (xx + w * 0.3, y - 16)], fill='#26485A'),
                          poly([(xx - w * 0.55, y - h * 0.5), (xx, y - h - 2), (xx + w * 0.55, y - h * 0.5), (xx + w * 0.2, y - h * 0.56), (xx - w * 0.1, y - h * 0.48)], fill='#EEF4FF')])

    def cabin(xx, y):
        return '\n'.join([rect(xx - 70, y - 90, 140, 90, fill='#6E4A4A'), rect(xx + 30, y - 90, 40, 90, fill='#5A3C40'),
                          poly([(xx - 88, y - 86), (xx, y - 150), (xx + 88, y - 86)], fill='#EEF4FF'),
                          poly([(xx, y - 150), (xx + 88, y - 86), (xx + 60, y - 86)], fill='#C8D6EE'),
                          path(rrect_path(xx - 44, y - 66, 34, 30, 4), fill='#FFD36E'), path(rrect_path(xx + 6, y - 66, 34, 30, 4), fill='#FFD36E'),
                          rect(xx + 40, y - 180, 20, 60, fill='#5A3C40'),
                          circle(xx - 27, y - 51, 40, fill='#FFD36E', opacity=0.16)])

    body.append(wrap(W, 1500, 100, lambda xx: cabin(xx, 600)))
    body.append(wrap(W, 3300, 100, lambda xx: cabin(xx, 596)))
    for _ in range(38):
        x = rng.uniform(0, W); h = rng.uniform(90, 170)
        if any(abs(((x - c + W / 2) % W) - W / 2) < 110 for c in (1500, 3300)):
            continue
        y = 580 - 60 * math.sin(2 * math.pi * 4 * x / W + 2.0) - 30 * math.sin(2 * math.pi * 11 * x / W + 0.9) + 16
        body.append(wrap(W, x, h * 0.45, lambda xx, y=y, h=h: pine(xx, y, h)))
    body.append(path(ridge_path(W, 700, [(14, 9, 0.6), (6, 21, 1.2)], H, n=400), fill='#8394CC'))
    write('stage3/layer1.svg', W, H, body)


def main():
    stage1_ground(); stage2_ground(); stage3_ground()
    stage1(); stage2(); stage3()


if __name__ == '__main__':
    main()
