"""The lobby town's fountain, the stage cards' clear stars, the exit panel's banners and the
advert's video picture. Banner titles are drawn over the pictures by the game's text renderer."""
from lib import *
from scenery import cloud, mix

OWW = 4   # world outline
OW = 6    # UI outline
STONE = '#C9CFDC'; STONE_SH = '#9AA6B8'; STONE_HI = '#EEF2F8'
WATER = '#7FD6F5'; WATER_SH = '#3BA9F0'; WATER_HI = '#D4F4FF'


def fountain(frame):
    """World picture, 320 x 300 px (3.2 x 3 units); the bottom edge stands on the lawn."""
    w, h = 320, 300
    d = Defs()
    pool = d.lin(0, 200, 0, 290, [(0, STONE_HI), (1, STONE)])
    body = [
        # the basin: a wide stone tub with a rim
        path(rrect_path(24, 210, 272, 82, 26), fill=STONE_SH, stroke=OUT, stroke_width=OWW),
        path(rrect_path(28, 214, 250, 60, 22), fill=pool),
        rect(44, 228, 70, 10, 5, fill=WHITE, opacity=0.6),
        # the water in the basin
        path(rrect_path(14, 196, 292, 30, 15), fill=STONE, stroke=OUT, stroke_width=OWW),
        path(rrect_path(22, 200, 276, 12, 6), fill=STONE_HI),
        ellipse(160, 206, 118, 7, fill=WATER_SH),
        # the pillar and the upper bowl
        path(rrect_path(140, 120, 40, 84, 10), fill=STONE, stroke=OUT, stroke_width=OWW),
        rect(164, 124, 12, 76, 6, fill=STONE_SH),
        path('M92,112 Q160,168 228,112 Z', fill=STONE, stroke=OUT, stroke_width=OWW, stroke_linejoin='round'),
        path('M110,118 Q160,150 210,118 Z', fill=STONE_SH),
        path(rrect_path(86, 104, 148, 16, 8), fill=STONE_HI, stroke=OUT, stroke_width=OWW),
        # the spout
        path(rrect_path(152, 70, 16, 38, 6), fill=STONE, stroke=OUT, stroke_width=OWW),
        circle(160, 66, 12, fill=STONE_HI, stroke=OUT, stroke_width=OWW),
    ]
    # water: the two frames differ in the jet's height and where the drops are
    top = 8 if frame == 1 else 22
    spread = 92 if frame == 1 else 80
    jets = []
    for sx in (-1, 1):
        jets.append(path(f'M160,58 Q{160 + sx * 30},{top} {160 + sx * spread},104', fill='none', stroke=WATER_SH,
                         stroke_width=14, stroke_linecap='round'))
        jets.append(path(f'M160,58 Q{160 + sx * 30},{top} {160 + sx * spread},104', fill='none', stroke=WATER,
                         stroke_width=8, stroke_linecap='round'))
        # the curtain from the bowl's edge into the basin
        x0 = 160 + sx * 72
        bulge = 16 if frame == 1 else 24
        jets.append(path(f'M{x0},118 Q{x0 + sx * bulge},160 {x0 + sx * (bulge + 6)},200', fill='none', stroke=WATER_SH,
                         stroke_width=12, stroke_linecap='round'))
        jets.append(path(f'M{x0},118 Q{x0 + sx * bulge},160 {x0 + sx * (bulge + 6)},200', fill='none', stroke=WATER,
                         stroke_width=6, stroke_linecap='round'))
    jets.append(path(f'M160,58 L160,{top + 6}', stroke=WATER, stroke_width=10, stroke_linecap='round', fill='none'))
    jets.append(circle(160, top + 4, 9, fill=WATER_HI))
    drops = ((-60, 40, 6), (54, 30, 5), (-110, 150, 5), (112, 170, 6), (-24, 16, 4)) if frame == 1 else \
            ((-44, 54, 5), (70, 44, 6), (-100, 176, 6), (104, 146, 5), (28, 30, 4))
    for dx, y, r in drops:
        jets.append(circle(160 + dx, y, r, fill=WATER, stroke=WATER_SH, stroke_width=2))
    # ripples on the pool
    rip = [(110, 40), (210, 34)] if frame == 1 else [(96, 30), (224, 44)]
    for x, rw in rip:
        jets.append(ellipse(x, 206, rw, 4, fill='none', stroke=WATER_HI, stroke_width=3))
    write(f'lobby/fountain{frame}.svg', w, h, body + jets, d)


def star(cx, cy, ro, filled):
    outer = star_pts(cx, cy, ro, ro * 0.45)
    inner = star_pts(cx - ro * 0.04, cy - ro * 0.07, ro * 0.76, ro * 0.33)
    if filled:
        return '\n'.join([poly(outer, fill=GOLD_SH, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
                          poly(inner, fill=GOLD),
                          ellipse(cx - ro * 0.3, cy - ro * 0.3, ro * 0.17, ro * 0.1, fill=GOLD_HI,
                                  transform=rot(-35, cx - ro * 0.3, cy - ro * 0.3))])
    return '\n'.join([poly(outer, fill='#6D5E78', stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
                      poly(star_pts(cx + ro * 0.03, cy + ro * 0.05, ro * 0.76, ro * 0.33), fill='#54465E')])


def clear_stars():
    """One picture per clear count 0..5 for the stage cards: five stars on an arc, the first n gold."""
    w, h = 300, 80
    for n in range(6):
        body = []
        for i in range(5):
            cx = 34 + i * 58
            cy = 44 - 10 * (1 - abs(i - 2) / 2)      # the middle star stands highest
            ro = 26 if i != 2 else 30
            body.append(star(cx, cy, ro, i < n))
        write(f'ui/stars_{n}.svg', w, h, body)


def banner_frame(body, d, w, h, sky_top, sky_bottom):
    bg = d.lin(0, 0, 0, h, [(0, sky_top), (1, sky_bottom)])
    return [path(rrect_path(4, 4, w - 8, h - 8, 40), fill=bg, stroke=OUT, stroke_width=OW)] + body + [
        # the title plate along the bottom, where the game writes the game's name
        path(rrect_path(60, h - 116, w - 120, 84, 42), fill=NAVY, opacity=0.82),
        path(rrect_path(4, 4, w - 8, h - 8, 40), fill='none', stroke=OUT, stroke_width=OW),
    ]


def band(y, fill, w=900, h=420):
    """A strip from y to the bottom that keeps inside the banner's rounded corners."""
    return [path(rrect_path(4, y, w - 8, h - 4 - y, 40), fill=fill), rect(4, y, w - 8, 50, fill=fill)]


def cat(x, y, s, fur, fur_sh):
    """A sleeping cat curled up, for the cafe banner."""
    return '\n'.join([
        ellipse(x, y, 70 * s, 42 * s, fill=fur_sh, stroke=OUT, stroke_width=OW),
        ellipse(x - 6 * s, y - 6 * s, 60 * s, 32 * s, fill=fur),
        circle(x + 52 * s, y - 16 * s, 30 * s, fill=fur, stroke=OUT, stroke_width=OW),
        poly([(x + 32 * s, y - 36 * s), (x + 38 * s, y - 62 * s), (x + 52 * s, y - 44 * s)], fill=fur, stroke=OUT,
             stroke_width=OW, stroke_linejoin='round'),
        poly([(x + 60 * s, y - 44 * s), (x + 74 * s, y - 60 * s), (x + 76 * s, y - 32 * s)], fill=fur, stroke=OUT,
             stroke_width=OW, stroke_linejoin='round'),
        path(f'M{fmt(x + 40 * s)},{fmt(y - 16 * s)} q6,5 12,0 M{fmt(x + 58 * s)},{fmt(y - 16 * s)} q6,5 12,0', fill='none',
             stroke=INK, stroke_width=3.5, stroke_linecap='round'),
        circle(x + 66 * s, y - 4 * s, 6 * s, fill=BLUSH, opacity=0.8),
        path(f'M{fmt(x - 62 * s)},{fmt(y + 10 * s)} Q{fmt(x - 40 * s)},{fmt(y + 44 * s)} {fmt(x + 20 * s)},{fmt(y + 36 * s)}',
             fill='none', stroke=OUT, stroke_width=16 * s + 2 * OW, stroke_linecap='round'),
        path(f'M{fmt(x - 62 * s)},{fmt(y + 10 * s)} Q{fmt(x - 40 * s)},{fmt(y + 44 * s)} {fmt(x + 20 * s)},{fmt(y + 36 * s)}',
             fill='none', stroke=fur, stroke_width=16 * s, stroke_linecap='round'),
    ])


def cup(x, y):
    return '\n'.join([
        path(f'M{x - 40},{y - 40} L{x + 40},{y - 40} L{x + 30},{y + 20} Q{x},{y + 34} {x - 30},{y + 20} Z', fill=WHITE,
             stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        ellipse(x, y - 40, 40, 10, fill='#9E6530', stroke=OUT, stroke_width=OW),
        path(f'M{x + 38},{y - 28} q26,4 18,26 q-6,10 -22,8', fill='none', stroke=OUT, stroke_width=OW),
        path(f'M{x - 12},{y - 62} q-10,-16 0,-30 M{x + 10},{y - 60} q-10,-16 0,-30', fill='none', stroke=WHITE,
             stroke_width=6, stroke_linecap='round', opacity=0.8),
    ])


def banner_cafe(lang):
    w, h = 900, 420
    d = Defs()
    body = [
        *band(250, WOOD),
        rect(4, 250, w - 8, 18, 0, fill=WOOD_HI),
        # a window with a striped awning
        path(rrect_path(80, 60, 300, 170, 20), fill='#FFF6D0', stroke=OUT, stroke_width=OW),
        rect(226, 60, 8, 170, fill=OUT),
        rect(80, 142, 300, 8, fill=OUT),
    ]
    for i in range(6):
        body.append(path(rrect_path(60 + i * 57, 36, 57, 40, 12), fill=RED if i % 2 == 0 else WHITE, stroke=OUT,
                         stroke_width=4))
    body += [cat(600, 228, 1.25, ORANGE_HI if lang == 'ko' else '#F0F0F0', ORANGE if lang == 'ko' else '#CFC8DA'),
             cup(250, 236)]
    body += [paw(790, 90, 46, PINK, opacity=0.7), paw(720, 60, 30, PINK, opacity=0.5)]
    write(f'ui/banner_{lang}_1.svg', w, h, banner_frame(body, d, w, h, '#FFD08A', '#FF9EB5'), d)


def boat(x, y, s, hull, sail):
    return '\n'.join([
        path(f'M{x - 90 * s},{y} L{x + 90 * s},{y} L{x + 64 * s},{y + 40 * s} L{x - 64 * s},{y + 40 * s} Z', fill=hull,
             stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        rect(x - 4 * s, y - 130 * s, 8 * s, 130 * s, fill=OUT),
        poly([(x + 6 * s, y - 126 * s), (x + 80 * s, y - 16 * s), (x + 6 * s, y - 16 * s)], fill=sail, stroke=OUT,
             stroke_width=OW, stroke_linejoin='round'),
        poly([(x - 6 * s, y - 100 * s), (x - 60 * s, y - 16 * s), (x - 6 * s, y - 16 * s)], fill=mix(sail, '#3BA9F0', 0.2),
             stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
    ])


def banner_harbor(lang):
    w, h = 900, 420
    d = Defs()
    sea = d.lin(0, 240, 0, 420, [(0, '#3BA9F0'), (1, '#2478C2')])
    body = [cloud(200, 110, 0.9, WHITE, '#D7EEFB'), cloud(700, 80, 0.7, WHITE, '#D7EEFB'),
            circle(790, 150, 50, fill='#FFE066'),
            *band(250, sea)]
    for i in range(7):
        body.append(path(f'M{40 + i * 130},{280 + (i % 2) * 20} q20,-12 40,0 q20,12 40,0', fill='none', stroke=WATER_HI,
                         stroke_width=5, stroke_linecap='round'))
    # a lighthouse on the left, boats on the water
    body += [
        path('M90,250 L110,90 L170,90 L190,250 Z', fill=WHITE, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M100,170 L180,170 L186,210 L94,210 Z', fill=RED),
        path(rrect_path(100, 60, 80, 36, 10), fill=GOLD, stroke=OUT, stroke_width=OW),
        poly([(96, 62), (140, 30), (184, 62)], fill=RED, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        boat(430, 256, 1.0, ORANGE if lang == 'ko' else RED, WHITE),
        boat(640, 262, 0.7, GREEN, GOLD_HI),
    ]
    write(f'ui/banner_{lang}_2.svg', w, h, banner_frame(body, d, w, h, '#9AD8FF', '#D4F1FF'), d)


def banner_garden(lang):
    w, h = 900, 420
    d = Defs()
    body = [circle(700, 110, 64, fill='#FFF6D0'), circle(726, 96, 56, fill='#3B3A7C'),
            path('M4,290 Q450,220 896,290 Z', fill='#48A23A'), *band(289, '#48A23A')]
    for x, y in ((120, 80), (260, 140), (420, 70), (560, 130), (840, 200), (180, 200)):
        body.append(poly(star_pts(x, y, 12, 5), fill=GOLD_HI))
    for i, (x, col) in enumerate(((150, PINK), (300, '#C46F9E'), (470, GOLD), (620, PINK), (780, '#9AD8FF'))):
        stem_h = 70 + (i % 2) * 30
        body.append(path(f'M{x},{330} L{x},{330 - stem_h}', stroke=GRASS_SH, stroke_width=8, stroke_linecap='round'))
        for a in range(5):
            body.append(ellipse(x, 330 - stem_h - 18, 12, 20, fill=col, stroke=OUT, stroke_width=3,
                                transform=rot(a * 72, x, 330 - stem_h)))
        body.append(circle(x, 330 - stem_h, 10, fill=GOLD, stroke=OUT, stroke_width=3))
    write(f'ui/banner_{lang}_3.svg', w, h, banner_frame(body, d, w, h, '#27367A', '#7E5A9E'), d)


def advert_video():
    """The picture of a simulated video: a bright little scene that plays in the advert overlay."""
    w, h = 1280, 720
    d = Defs()
    sky = d.lin(0, 0, 0, h, [(0, '#3FAAEB'), (1, '#D4F1FF')])
    body = [rect(0, 0, w, h, fill=sky), cloud(260, 160, 1.4, WHITE, '#D7EEFB'), cloud(980, 120, 1.1, WHITE, '#D7EEFB'),
            path('M0,520 Q320,430 640,500 Q960,570 1280,480 V720 H0 Z', fill=GRASS),
            path('M0,580 Q320,520 640,570 Q960,620 1280,560 V720 H0 Z', fill=GRASS_SH)]
    # a treasure chest spilling diamonds: what the player is watching for
    body += [
        path(rrect_path(500, 380, 280, 170, 24), fill=WOOD, stroke=OUT, stroke_width=OW),
        path('M500,420 Q640,300 780,420 Z', fill=WOOD_SH, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        rect(500, 440, 280, 24, fill=GOLD_SH),
        path(rrect_path(620, 430, 40, 50, 10), fill=GOLD, stroke=OUT, stroke_width=OW),
    ]
    for x, y, s in ((560, 360, 1.0), (650, 330, 1.3), (740, 360, 1.0), (440, 470, 0.8), (850, 460, 0.9)):
        body.append(poly([(x, y - 40 * s), (x + 30 * s, y - 10 * s), (x, y + 34 * s), (x - 30 * s, y - 10 * s)],
                         fill=DIAMOND, stroke=OUT, stroke_width=OW, stroke_linejoin='round'))
        body.append(poly([(x, y - 40 * s), (x + 12 * s, y - 10 * s), (x, y + 34 * s)], fill=DIAMOND_SH))
        body.append(poly([(x - 12 * s, y - 24 * s), (x - 4 * s, y - 30 * s), (x - 10 * s, y - 12 * s)], fill=DIAMOND_HI))
    write('ui/advert_video.svg', w, h, body, d)


def count_badge():
    """The red marker with the number of rewards waiting; the game writes the number."""
    s = 80
    write('ui/badge_count.svg', s, s, [circle(40, 40, 36, fill=RED_LIP, stroke=OUT, stroke_width=OW),
                                       ellipse(40, 36, 30, 28, fill=RED),
                                       ellipse(28, 22, 10, 6, fill=RED_HI, transform=rot(-30, 28, 22))])


def list_row():
    """One row of a list in a panel: a cream card with a darker lip, no header."""
    w, h = 1280, 150
    write('ui/list_row.svg', w, h, [
        path(rrect_path(3, 3, w - 6, h - 6, 36), fill=CREAM_DK, stroke=OUT, stroke_width=OW),
        path(rrect_path(8, 8, w - 16, h - 26, 32), fill=CREAM),
        path(rrect_path(30, 16, w - 60, 14, 7), fill=WHITE, opacity=0.6),
    ])


def main():
    list_row()
    count_badge()
    fountain(1); fountain(2)
    clear_stars()
    for lang in ('en', 'ko'):
        banner_cafe(lang); banner_harbor(lang)
    banner_garden('ko')
    advert_video()


if __name__ == '__main__':
    main()
