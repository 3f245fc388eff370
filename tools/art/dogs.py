from lib import *

W, H = 160, 130
OW = 4          # world outline: 4 px at 100 px per unit
GROUND = H - OW - 1   # lowest paw pixel (outline included reaches the bottom edge)


def leg_geo(hip, a1, a2, l1=15, l2=14):
    hx, hy = hip
    kx = hx + l1 * math.sin(math.radians(a1)); ky = hy + l1 * math.cos(math.radians(a1))
    px = kx + l2 * math.sin(math.radians(a2)); py = ky + l2 * math.cos(math.radians(a2))
    return (kx, ky), (px, py)


def leg_items(hip, a1, a2, col, paw_col=None, dy=0.0):
    hip = (hip[0], hip[1] + dy)
    (kx, ky), (px, py) = leg_geo(hip, a1, a2)
    d = f'M{fmt(hip[0])},{fmt(hip[1])} L{fmt(kx)},{fmt(ky)} L{fmt(px)},{fmt(py)}'
    # the paw points along the lower leg's forward direction
    pa = a2
    return [('s', d, col, 15),
            ('f', F('ellipse', cx=px + 3, cy=py + 1, rx=10, ry=7, transform=rot(-pa * 0.6, px + 3, py + 1)), paw_col or col)], (px, py + 8)


BREEDS = {
    'maltese': dict(fur=FUR_W, shade=FUR_W_SH, far='#D6CFE0', ear=FUR_W, ear_sh=FUR_W_SH, paw=FUR_W, blush=BLUSH),
    'beagle': dict(fur=TAN, shade=TAN_SH, far='#A8622A', ear=TAN_EAR, ear_sh='#7E4019', paw=WHITE, blush='#F29A7E'),
}


def dog(breed, pose):
    c = BREEDS[breed]
    legs = pose['legs']  # fl, ff, bl, bf : (a1, a2)
    hips = {'fl': (100, 94), 'ff': (90, 92), 'bl': (48, 94), 'bf': (38, 92)}
    # bob so the lowest paw lands on the ground line (minus the pose's lift)
    lows = []
    for k, (a1, a2) in legs.items():
        _, (px, py) = leg_geo(hips[k], a1, a2)
        lows.append(py + 8)
    lows.append(115 if breed == 'maltese' else 107)  # fluff and belly also rest on the ground
    dy = GROUND - pose.get('lift', 0) - max(lows)
    dy = min(dy, pose.get('max_dy', 99))
    hb = pose.get('head_dy', 0)  # extra head offset
    out = []
    # motion extras behind the dog
    out.append(pose.get('behind', ''))
    body_parts = []
    # --- far legs (one tone darker) ---
    for k in ('ff', 'bf'):
        it, _ = leg_items(hips[k], *legs[k], c['far'], c['far'], dy)
        out.append(blob(it, OW))
    # --- tail ---
    ta = pose.get('tail', 0)
    tb = (36, 76 + dy)
    if breed == 'maltese':
        tail = [('s', f'M{tb[0]},{fmt(tb[1])} Q18,{fmt(66 + dy)} 20,{fmt(46 + dy)}', c['fur'], 14),
                ('f', F('circle', cx=20, cy=44 + dy, r=11), c['fur']),
                ('f', F('circle', cx=12, cy=52 + dy, r=9), c['fur']),
                ('f', F('circle', cx=28, cy=38 + dy, r=8), c['fur'])]
    else:
        tail = [('s', f'M{tb[0]},{fmt(tb[1])} Q20,{fmt(62 + dy)} 22,{fmt(40 + dy)}', c['fur'], 10),
                ('f', F('ellipse', cx=22, cy=38 + dy, rx=6.5, ry=8), WHITE)]
    out.append(g(blob(tail, OW), transform=rot(ta, tb[0], tb[1])))
    # --- body, chest, head as one outlined union ---
    hx, hy = 114, 50 + dy + hb
    parts = [
        ('f', F('ellipse', cx=70, cy=82 + dy, rx=40, ry=24), c['fur']),
        ('f', F('circle', cx=96, cy=80 + dy, r=22), c['fur']),
        ('f', F('circle', cx=hx, cy=hy, r=31), c['fur']),
        ('f', F('ellipse', cx=hx + 25, cy=hy + 12, rx=17, ry=13), c['fur']),
    ]
    if breed == 'maltese':
        for x, y, r in ((40, 100, 10), (56, 104, 10), (72, 105, 10), (88, 103, 10), (104, 98, 10),
                        (34, 72, 9), (86, hy - dy + 24, 9)):
            parts.append(('f', F('circle', cx=x, cy=y + dy, r=r), c['fur']))
        for x, y, r in ((hx - 18, hy - 22, 10), (hx - 4, hy - 28, 10), (hx + 10, hy - 26, 9)):
            parts.append(('f', F('circle', cx=x, cy=y, r=r), c['fur']))
    # near legs join the union so they read as part of the body
    paw_items = []
    for k in ('bl', 'fl'):
        it, _ = leg_items(hips[k], *legs[k], c['fur'], c['paw'], dy)
        parts.append(it[0]); paw_items.append(it[1])
    parts += paw_items
    out.append(blob(parts, OW))
    # --- flat shade (bottom-right) and markings, inside the silhouette ---
    if breed == 'maltese':
        out.append(path(f'M40,{fmt(96 + dy)} Q70,{fmt(108 + dy)} 104,{fmt(94 + dy)} Q100,{fmt(104 + dy)} 88,{fmt(106 + dy)} Q70,{fmt(110 + dy)} 50,{fmt(106 + dy)} Z', fill=c['shade']))
        out.append(path(f'M{hx + 14},{fmt(hy + 22)} Q{hx + 28},{fmt(hy + 28)} {hx + 38},{fmt(hy + 18)} Q{hx + 34},{fmt(hy + 26)} {hx + 22},{fmt(hy + 26)} Z', fill=c['shade']))
    else:
        # black saddle on the back, white chest and belly, white blaze and muzzle
        out.append(path(f'M38,{fmt(70 + dy)} C44,{fmt(58 + dy)} 70,{fmt(54 + dy)} 90,{fmt(60 + dy)} C92,{fmt(70 + dy)} 80,{fmt(80 + dy)} 62,{fmt(80 + dy)} C50,{fmt(80 + dy)} 40,{fmt(78 + dy)} 38,{fmt(70 + dy)} Z', fill=PATCH))
        out.append(path(f'M62,{fmt(56 + dy)} C72,{fmt(55 + dy)} 82,{fmt(56 + dy)} 88,{fmt(60 + dy)}', stroke='#5A4E5C', stroke_width=4, stroke_linecap='round', fill='none'))
        out.append(path(f'M54,{fmt(103 + dy)} Q80,{fmt(110 + dy)} 108,{fmt(96 + dy)} Q116,{fmt(82 + dy)} 108,{fmt(72 + dy)} Q100,{fmt(92 + dy)} 54,{fmt(98 + dy)} Z', fill=WHITE))
        out.append(path(f'M{hx + 2},{fmt(hy - 30)} C{hx + 8},{fmt(hy - 16)} {hx + 10},{fmt(hy - 6)} {hx + 14},{fmt(hy + 2)} L{hx + 26},{fmt(hy + 1)} C{hx + 20},{fmt(hy - 8)} {hx + 14},{fmt(hy - 20)} {hx + 8},{fmt(hy - 30)} Z', fill=WHITE))
        out.append(ellipse(hx + 27, hy + 13, 15, 11, fill=WHITE))
        out.append(path(f'M{hx + 16},{fmt(hy + 20)} Q{hx + 28},{fmt(hy + 27)} {hx + 38},{fmt(hy + 19)} Q{hx + 34},{fmt(hy + 25)} {hx + 24},{fmt(hy + 25)} Z', fill='#E6E0EA'))
        out.append(ellipse(hx - 12, hy - 16, 9, 5, fill='#F2B070', transform=rot(-35, hx - 12, hy - 16)))
        out.append(path(f'M36,{fmt(84 + dy)} Q44,{fmt(96 + dy)} 58,{fmt(94 + dy)}', stroke=c['shade'], stroke_width=3.5, stroke_linecap='round', fill='none'))
    if breed == 'maltese':
        out.append(path(f'M40,{fmt(86 + dy)} Q46,{fmt(96 + dy)} 58,{fmt(96 + dy)}', stroke=c['shade'], stroke_width=3.5, stroke_linecap='round', fill='none'))
    # --- face ---
    ex, ey = hx + 11, hy - 5
    eyes = pose.get('eyes', 'open')
    if eyes == 'open':
        out += [ellipse(ex, ey, 5.5, 7.5, fill=INK), circle(ex - 1.6, ey - 3, 2.3, fill=WHITE), circle(ex + 1.8, ey + 3, 1, fill=WHITE)]
    elif eyes == 'happy':
        out.append(path(f'M{ex - 6},{fmt(ey + 2)} Q{ex},{fmt(ey - 7)} {ex + 6},{fmt(ey + 2)}', stroke=INK, stroke_width=3.5, stroke_linecap='round', fill='none'))
    elif eyes == 'x':
        out.append(path(f'M{ex - 5},{fmt(ey - 5)} L{ex + 5},{fmt(ey + 5)} M{ex + 5},{fmt(ey - 5)} L{ex - 5},{fmt(ey + 5)}', stroke=INK, stroke_width=3.5, stroke_linecap='round', fill='none'))
    elif eyes == 'squint':
        out.append(path(f'M{ex - 6},{fmt(ey - 3)} L{ex + 4},{fmt(ey + 1)} L{ex - 6},{fmt(ey + 4)}', stroke=INK, stroke_width=3.5, stroke_linecap='round', stroke_linejoin='round', fill='none'))
    nx, ny = hx + 40, hy + 5
    out += [ellipse(nx, ny, 6.5, 5, fill=INK), ellipse(nx - 1.5, ny - 1.8, 2.2, 1.3, fill=WHITE)]
    mouth = pose.get('mouth', 'smile')
    mx, my = hx + 36, hy + 16
    if mouth == 'smile':
        out.append(path(f'M{mx + 4},{fmt(my - 2)} Q{mx - 2},{fmt(my + 5)} {mx - 10},{fmt(my)}', stroke=OUT, stroke_width=2.8, stroke_linecap='round', fill='none'))
    else:
        out.append(path(f'M{mx + 4},{fmt(my - 3)} Q{mx - 4},{fmt(my + 9)} {mx - 12},{fmt(my - 1)} Z', fill='#7A2E3E', stroke=OUT, stroke_width=2.5, stroke_linejoin='round'))
        if mouth == 'tongue':
            out.append(path(f'M{mx - 8},{fmt(my + 2)} Q{mx - 9},{fmt(my + 14)} {mx - 3},{fmt(my + 14)} Q{mx + 2},{fmt(my + 13)} {mx},{fmt(my + 3)} Z', fill=TONGUE, stroke=OUT, stroke_width=2.5, stroke_linejoin='round'))
            out.append(path(f'M{mx - 4},{fmt(my + 6)} V{fmt(my + 11)}', stroke='#E0566A', stroke_width=1.8, stroke_linecap='round'))
    out.append(ellipse(hx + 18, hy + 9, 6.5, 4, fill=c['blush'], opacity=0.75))
    # --- ear over the head ---
    ea = pose.get('ear', 0)
    ep = (hx - 10, hy - 12)
    if breed == 'maltese':
        ear = [('f', F('path', d=f'M{ep[0] - 8},{fmt(ep[1])} C{ep[0] - 14},{fmt(ep[1] + 14)} {ep[0] - 14},{fmt(ep[1] + 28)} {ep[0] - 10},{fmt(ep[1] + 38)} '
                              f'Q{ep[0] - 5},{fmt(ep[1] + 44)} {ep[0]},{fmt(ep[1] + 39)} Q{ep[0] + 5},{fmt(ep[1] + 45)} {ep[0] + 10},{fmt(ep[1] + 37)} '
                              f'C{ep[0] + 13},{fmt(ep[1] + 26)} {ep[0] + 10},{fmt(ep[1] + 10)} {ep[0] + 6},{fmt(ep[1] - 2)} Z'), c['ear'])]
        sh = path(f'M{ep[0] + 2},{fmt(ep[1] + 30)} Q{ep[0] + 8},{fmt(ep[1] + 24)} {ep[0] + 8},{fmt(ep[1] + 12)} Q{ep[0] + 11},{fmt(ep[1] + 26)} {ep[0] + 7},{fmt(ep[1] + 35)} Z', fill=c['ear_sh'])
    else:
        ear = [('f', F('path', d=f'M{ep[0] - 9},{fmt(ep[1] - 2)} C{ep[0] - 16},{fmt(ep[1] + 16)} {ep[0] - 14},{fmt(ep[1] + 34)} {ep[0] - 4},{fmt(ep[1] + 40)} '
                              f'C{ep[0] + 6},{fmt(ep[1] + 44)} {ep[0] + 12},{fmt(ep[1] + 34)} {ep[0] + 10},{fmt(ep[1] + 18)} C{ep[0] + 9},{fmt(ep[1] + 8)} {ep[0] + 7},{fmt(ep[1] + 1)} {ep[0] + 4},{fmt(ep[1] - 4)} Z'), c['ear'])]
        sh = path(f'M{ep[0] + 1},{fmt(ep[1] + 36)} C{ep[0] + 7},{fmt(ep[1] + 32)} {ep[0] + 8},{fmt(ep[1] + 22)} {ep[0] + 6},{fmt(ep[1] + 10)} C{ep[0] + 11},{fmt(ep[1] + 20)} {ep[0] + 10},{fmt(ep[1] + 34)} {ep[0] + 1},{fmt(ep[1] + 36)} Z', fill=c['ear_sh'])
    out.append(g([blob(ear, OW), sh], transform=rot(ea, ep[0], ep[1])))
    if breed == 'maltese':
        bx, by = hx - 2, hy - 30
        out.append(g(blob([
            ('f', F('path', d=f'M{bx},{fmt(by)} C{bx - 8},{fmt(by - 14)} {bx - 22},{fmt(by - 10)} {bx - 20},{fmt(by + 2)} C{bx - 18},{fmt(by + 12)} {bx - 6},{fmt(by + 8)} {bx},{fmt(by)} Z'), PINK),
            ('f', F('path', d=f'M{bx},{fmt(by)} C{bx + 8},{fmt(by - 14)} {bx + 22},{fmt(by - 10)} {bx + 20},{fmt(by + 2)} C{bx + 18},{fmt(by + 12)} {bx + 6},{fmt(by + 8)} {bx},{fmt(by)} Z'), PINK),
            ('f', F('circle', cx=bx, cy=by, r=5.5), PINK_SH)], 3) + '\n' +
            path(f'M{bx - 15},{fmt(by - 4)} Q{bx - 10},{fmt(by - 8)} {bx - 5},{fmt(by - 4)}', stroke='#FFB3CF', stroke_width=2.5, stroke_linecap='round', fill='none'),
            transform=rot(-15, bx, by)))
    out.append(pose.get('front', ''))
    body = '\n'.join(x for x in out if x)
    t = pose.get('tilt', 0)
    if t:
        body = g(body, transform=rot(t, 80, 70))
    return body


RUN = [
    dict(legs={'fl': (60, 30), 'ff': (45, 15), 'bl': (-60, -35), 'bf': (-45, -20)}, lift=6, ear=26, tail=-8, mouth='tongue'),
    dict(legs={'fl': (10, -40), 'ff': (25, -30), 'bl': (-15, -5), 'bf': (0, 10)}, lift=0, ear=10, tail=4, mouth='tongue'),
    dict(legs={'fl': (-20, -10), 'ff': (-8, -5), 'bl': (30, 40), 'bf': (45, 50)}, lift=2, ear=-2, tail=14, mouth='tongue'),
    dict(legs={'fl': (40, -50), 'ff': (50, -45), 'bl': (5, 5), 'bf': (-10, -10)}, lift=0, ear=14, tail=6, mouth='tongue'),
]


def stars_ring(cx, cy):
    out = [ellipse(cx, cy, 26, 8, fill='none', stroke=GOLD_SH, stroke_width=2.5, stroke_dasharray='6 5', opacity=0.9)]
    for x, y, s in ((cx - 24, cy + 1, 7), (cx + 2, cy - 8, 8.5), (cx + 25, cy + 2, 7)):
        out.append(poly(star_pts(x, y, s, s * 0.45), fill=GOLD, stroke=OUT, stroke_width=2.2, stroke_linejoin='round'))
    return '\n'.join(out)


def swoosh():
    return '\n'.join([
        path('M30,26 A56,50 0 0 0 22,96', stroke=WHITE, stroke_width=7, stroke_linecap='round', fill='none', opacity=0.75),
        path('M14,42 A56,50 0 0 0 14,84', stroke=WHITE, stroke_width=4.5, stroke_linecap='round', fill='none', opacity=0.55),
        path('M132,118 A56,50 0 0 0 152,70', stroke=WHITE, stroke_width=5, stroke_linecap='round', fill='none', opacity=0.6),
    ])


POSES = {
    'jump': dict(legs={'fl': (60, 80), 'ff': (45, 70), 'bl': (-70, -60), 'bf': (-55, -45)}, lift=8, ear=55, tail=10, tilt=-10, mouth='open', eyes='open'),
    'double_jump': dict(legs={'fl': (70, -70), 'ff': (60, -60), 'bl': (80, 10), 'bf': (70, 20)}, lift=16, ear=30, tail=40, tilt=22, mouth='open', eyes='squint',
                        behind=swoosh()),
    'die': dict(legs={'fl': (95, 90), 'ff': (80, 85), 'bl': (-95, -90), 'bf': (-80, -85)}, lift=0, ear=14, tail=55, head_dy=10, mouth='tongue', eyes='x', tilt=0),
    'idle': dict(legs={'fl': (4, 0), 'ff': (-4, 0), 'bl': (4, 0), 'bf': (-4, 0)}, lift=0, ear=0, tail=12, mouth='tongue', eyes='open'),
}


def main():
    for breed in ('maltese', 'beagle'):
        for i, p in enumerate(RUN):
            write(f'dogs/{breed}_run_{i}.svg', W, H, dog(breed, p))
        for name, p in POSES.items():
            p = dict(p)
            if name == 'die':
                p['front'] = stars_ring(118, 12)
            write(f'dogs/{breed}_{name}.svg', W, H, dog(breed, p))


if __name__ == '__main__':
    main()
