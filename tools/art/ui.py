from lib import *

OW = 6  # UI outline width on the 1920x1080 canvas


def pill_button(name, base, lip, hi, w=360, h=120):
    r = (h - 6) / 2
    body = [
        path(rrect_path(3, 3, w - 6, h - 6, r), fill=lip, stroke=OUT, stroke_width=OW),
        path(rrect_path(6, 6, w - 12, h - 26, r - 6), fill=base),
        path(rrect_path(26, 15, w - 52, 26, 13), fill=hi, opacity=0.55),
        ellipse(40, 60, 8, 10, fill=WHITE, opacity=0.35),
    ]
    write(f'ui/{name}.svg', w, h, body)


def round_button(name, base, lip, hi, size=140):
    c = size / 2
    body = [
        circle(c, c, c - 3, fill=lip, stroke=OUT, stroke_width=OW),
        ellipse(c, c - 7, c - 7, c - 13, fill=base),
        ellipse(c - 14, c - 30, 30, 14, fill=hi, opacity=0.55, transform=rot(-20, c - 14, c - 30)),
    ]
    write(f'ui/{name}.svg', size, size, body)


def panel(name, w, h, header):
    r = 56 if w > 1000 else 48
    top_path = (f'M8,{header} V{r + 4} A{r - 4},{r - 4} 0 0 1 {r + 4},8 H{w - r - 4} '
                f'A{r - 4},{r - 4} 0 0 1 {w - 8},{r + 4} V{header} Z')
    body = [
        path(rrect_path(4, 22, w - 8, h - 26, r), fill=CREAM_DK, stroke=OUT, stroke_width=8),
        path(rrect_path(4, 4, w - 8, h - 26, r), fill=CREAM),
        path(top_path, fill=BLUE),
        rect(8, header - 14, w - 16, 14, fill=BLUE_LIP),
        path(rrect_path(40, 22, w - 80, 30, 15), fill=BLUE_HI, opacity=0.6),
        path(f'M8,{header} H{w - 8}', stroke=OUT, stroke_width=OW, fill='none'),
        path(rrect_path(40, header + 34, w - 80, h - header - 100, 32), fill=CREAM_SH, opacity=0.55),
        path(rrect_path(4, 4, w - 8, h - 26, r), fill='none', stroke=OUT, stroke_width=8),
    ]
    # tiny rivets in the header corners give the frame a crafted feel
    for x in (40, w - 40):
        body.append(circle(x, header / 2 + 10, 12, fill=BLUE_LIP))
        body.append(circle(x - 2, header / 2 + 8, 6, fill=BLUE_HI))
    write(f'ui/{name}.svg', w, h, body)


def sliders():
    w, h = 600, 50
    write('ui/slider_bg.svg', w, h, [
        path(rrect_path(3, 3, w - 6, h - 6, 22), fill='#5B4A63', stroke=OUT, stroke_width=OW),
        path(rrect_path(8, 6, w - 16, 12, 6), fill='#3F3147'),
    ])
    write('ui/slider_fill.svg', w, h, [
        path(rrect_path(3, 3, w - 6, h - 6, 22), fill=GREEN_LIP, stroke=OUT, stroke_width=OW),
        path(rrect_path(6, 6, w - 12, h - 18, 16), fill=GREEN),
        path(rrect_path(20, 10, w - 40, 10, 5), fill=GREEN_HI, opacity=0.8),
    ])
    s = 80
    write('ui/slider_handle.svg', s, s, [
        circle(40, 40, 36, fill=CREAM_DK, stroke=OUT, stroke_width=OW),
        circle(40, 36, 30, fill=WHITE),
        path('M32,26 V46 M40,24 V48 M48,26 V46', stroke=CREAM_DK, stroke_width=5, stroke_linecap='round', fill='none'),
    ])


def bars():
    w, h = 600, 60
    write('ui/bar_frame.svg', w, h, [
        path(rrect_path(3, 3, w - 6, h - 6, 27), fill='#4A3B52', stroke=OUT, stroke_width=OW),
        path(rrect_path(8, 8, w - 16, h - 16, 22), fill='#2F2436'),
        path(rrect_path(14, 10, w - 28, 8, 4), fill='#241B2A'),
    ])
    fw, fh = 584, 44
    for name, base, lip, hi in (('bar_fill_red', RED, RED_LIP, RED_HI), ('bar_fill_green', GREEN, GREEN_LIP, GREEN_HI)):
        write(f'ui/{name}.svg', fw, fh, [
            path(rrect_path(0, 0, fw, fh, 22), fill=lip),
            path(rrect_path(0, 0, fw, fh - 9, 18), fill=base),
            path(rrect_path(14, 6, fw - 28, 9, 4.5), fill=hi, opacity=0.85),
        ])


def coin_icon(s=96, ow=OW):
    c = s / 2
    r = c - ow / 2 - 1
    return [
        circle(c, c, r, fill=GOLD_SH, stroke=OUT, stroke_width=ow),
        circle(c - r * 0.06, c - r * 0.08, r * 0.86, fill=GOLD),
        circle(c, c, r * 0.62, fill='none', stroke=GOLD_SH, stroke_width=r * 0.07),
        paw(c + 1, c + 2, r * 0.78, GOLD_SH),
        ellipse(c - r * 0.45, c - r * 0.5, r * 0.2, r * 0.12, fill=GOLD_HI, transform=rot(-40, c - r * 0.45, c - r * 0.5)),
    ]


def diamond_icon(s=96, ow=OW):
    k = s / 96
    def P(pts):
        return [(x * k, y * k) for x, y in pts]
    outline = P([(26, 14), (70, 14), (90, 38), (48, 88), (6, 38)])
    return [
        poly(outline, fill=DIAMOND, stroke=OUT, stroke_width=ow, stroke_linejoin='round'),
        poly(P([(26, 14), (70, 14), (62, 38), (34, 38)]), fill=DIAMOND_HI),
        poly(P([(70, 14), (90, 38), (62, 38)]), fill=DIAMOND),
        poly(P([(26, 14), (34, 38), (6, 38)]), fill='#9FF3FA'),
        poly(P([(62, 38), (90, 38), (48, 88)]), fill=DIAMOND_SH),
        poly(P([(34, 38), (62, 38), (48, 88)]), fill='#33C8E6'),
        poly(outline, fill='none', stroke=OUT, stroke_width=ow, stroke_linejoin='round'),
        poly(P([(22, 36), (30, 20), (36, 20)]), fill=WHITE, opacity=0.9),
    ]


HEART = 'M48,84 C20,64 8,48 8,32 C8,18 18,9 30,9 C38,9 44,13 48,20 C52,13 58,9 66,9 C78,9 88,18 88,32 C88,48 76,64 48,84 Z'


def icons():
    write('ui/icon_gold.svg', 96, 96, coin_icon())
    write('ui/icon_diamond.svg', 96, 96, diamond_icon())
    write('ui/icon_heart.svg', 96, 96, [
        path(HEART, fill=RED_LIP, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M48,76 C24,58 14,46 14,32 C14,21 21,15 30,15 C37,15 43,19 48,28 C53,19 59,15 66,15 C75,15 82,21 82,32 C82,46 72,58 48,76 Z', fill=RED),
        ellipse(28, 29, 8, 5, fill=WHITE, opacity=0.85, transform=rot(-40, 28, 29)),
    ])
    white_glyph = dict(fill=WHITE, stroke=OUT, stroke_width=OW, stroke_linejoin='round')
    write('ui/icon_pause.svg', 96, 96, [
        path(rrect_path(22, 16, 20, 64, 8), **white_glyph),
        path(rrect_path(54, 16, 20, 64, 8), **white_glyph),
    ])
    # the first-run hints' pointer: a fat arrow pointing down at a key
    write('ui/hint_arrow.svg', 96, 96, [
        path('M34,8 H62 V46 H82 L48,88 L14,46 H34 Z', fill=ORANGE, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M40,14 H50 V50', stroke=ORANGE_HI, stroke_width=6, stroke_linecap='round', fill='none'),
    ])
    write('ui/icon_play.svg', 96, 96, [
        path('M28,14 C24,12 20,15 20,20 V76 C20,81 24,84 28,82 L80,53 C84,51 84,45 80,43 Z', **white_glyph),
    ])
    write('ui/icon_close.svg', 96, 96, blob([
        ('s', 'M24,24 L72,72', WHITE, 16), ('s', 'M72,24 L24,72', WHITE, 16)], OW / 2 + 1))
    write('ui/icon_check.svg', 96, 96, blob([('s', 'M18,50 L40,72 L80,24', GREEN, 18)], OW / 2 + 1) +
          path('M24,46 L40,62', stroke=GREEN_HI, stroke_width=5, stroke_linecap='round', fill='none'))
    # gear: a ring of teeth around a disc with a hole
    teeth = []
    for i in range(8):
        a = i * 45
        teeth.append(F('rect', x=40, y=6, width=16, height=22, rx=4, transform=rot(a, 48, 48)))
    gear = [('f', t, '#EDEFF5') for t in teeth] + [('f', F('circle', cx=48, cy=48, r=30), '#EDEFF5')]
    write('ui/icon_settings.svg', 96, 96, blob(gear, OW / 2 + 1) + '\n' +
          circle(48, 48, 22, fill='#C9CEDC') + circle(47, 46, 20, fill='#EDEFF5') +
          circle(48, 48, 11, fill='#8C93A8', stroke=OUT, stroke_width=OW))
    write('ui/icon_music.svg', 96, 96, blob([
        ('f', F('ellipse', cx=30, cy=72, rx=14, ry=11, transform=rot(-20, 30, 72)), WHITE),
        ('f', F('ellipse', cx=70, cy=64, rx=14, ry=11, transform=rot(-20, 70, 64)), WHITE),
        ('s', 'M40,70 V20 L80,12 V62', WHITE, 8),
        ('s', 'M40,28 L80,20', WHITE, 12),
    ], OW / 2 + 1))
    write('ui/icon_sound.svg', 96, 96, blob([
        ('f', F('path', d='M10,36 H28 L50,16 V80 L28,60 H10 Z'), WHITE),
        ('s', 'M62,34 Q70,48 62,62', WHITE, 7),
        ('s', 'M74,24 Q88,48 74,72', WHITE, 7),
    ], OW / 2 + 1))
    # a phone between two pairs of buzz marks
    write('ui/icon_vibration.svg', 96, 96, blob([
        ('f', F('path', d=rrect_path(32, 14, 32, 68, 7)), WHITE),
        ('s', 'M20,32 L12,40 L20,48 L12,56', WHITE, 6),
        ('s', 'M76,32 L84,40 L76,48 L84,56', WHITE, 6),
    ], OW / 2 + 1))
    write('ui/icon_lock.svg', 96, 96, [
        path('M28,44 V32 C28,20 37,12 48,12 C59,12 68,20 68,32 V44', fill='none', stroke=OUT, stroke_width=20, stroke_linecap='round'),
        path('M28,44 V32 C28,20 37,12 48,12 C59,12 68,20 68,32 V44', fill='none', stroke='#C4CAD8', stroke_width=8, stroke_linecap='round'),
        path(rrect_path(14, 40, 68, 50, 12), fill=GOLD_SH, stroke=OUT, stroke_width=OW),
        path(rrect_path(17, 43, 60, 38, 9), fill=GOLD),
        path(rrect_path(22, 47, 40, 8, 4), fill=GOLD_HI),
        circle(48, 62, 7, fill=OUT), path('M48,64 V76', stroke=OUT, stroke_width=7, stroke_linecap='round'),
    ])
    star = star_pts(48, 52, 42, 19)
    star_in = star_pts(46, 49, 32, 14)
    write('ui/icon_star.svg', 96, 96, [
        poly(star, fill=GOLD_SH, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        poly(star_in, fill=GOLD),
        ellipse(36, 36, 7, 4, fill=GOLD_HI, transform=rot(-35, 36, 36)),
    ])
    write('ui/icon_star_empty.svg', 96, 96, [
        poly(star, fill='#6D5E78', stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        poly(star_pts(49, 54, 32, 14), fill='#54465E'),
    ])
    write('ui/icon_boomerang.svg', 80, 80, boomerang_shape(80, OW))


def boomerang_shape(s, ow):
    k = s / 80
    d = 'M14,20 C12,14 18,10 24,12 C36,16 44,30 46,40 C50,32 58,20 70,18 C76,17 78,24 74,28 C62,38 52,56 42,66 C38,70 32,70 30,64 C26,48 20,32 14,20 Z'
    tr = f'scale({fmt(float(k))})'
    return [g([
        path(d, fill=ORANGE_LIP, stroke=OUT, stroke_width=ow / k, stroke_linejoin='round'),
        path('M18,20 C18,16 22,15 25,16 C36,20 42,32 44,44 C50,34 58,24 69,22 C72,22 72,25 70,27 C60,36 50,52 41,61 C38,63 35,62 34,59 C30,46 24,32 18,20 Z', fill=ORANGE),
        path('M22,19 L28,23 M31,29 L36,33 M60,25 L66,23 M54,32 L60,31', stroke=WHITE, stroke_width=4 , stroke_linecap='round', fill='none'),
        path('M20,18 C26,20 34,28 38,38', stroke=ORANGE_HI, stroke_width=3.5, stroke_linecap='round', fill='none'),
    ], transform=tr)]


def keys():
    s = 220; c = 110
    base = [
        circle(c, c + 4, 104, fill=OUT, opacity=0.35),
        circle(c, c, 100, fill=None, stroke=OUT, stroke_width=OW),
    ]
    def keyframe(col, lip, hi):
        return [
            circle(c, c, 102, fill=lip, stroke=OUT, stroke_width=OW, fill_opacity=0.92),
            ellipse(c, c - 8, 94, 90, fill=col, fill_opacity=0.92),
            ellipse(c - 30, c - 58, 40, 18, fill=hi, opacity=0.55, transform=rot(-25, c - 30, c - 58)),
        ]
    arrow = blob([('f', F('path', d='M110,32 L168,96 H134 V150 H86 V96 H52 Z'), WHITE)], OW / 2 + 1)
    write('ui/key_jump.svg', s, s, keyframe(GREEN, GREEN_LIP, GREEN_HI) + [
        path('M110,32 L168,96 H134 V150 H86 V96 H52 Z', fill=OUT, transform='translate(0,7)', opacity=0.35),
        arrow,
        paw(110, 120, 36, GREEN_LIP),
    ])
    write('ui/key_action.svg', s, s, keyframe(ORANGE, ORANGE_LIP, ORANGE_HI) + [
        g(boomerang_shape(80, OW), transform='translate(42,48) scale(1.7)'),
    ])


def head_badge(name, breed):
    s = 90
    body = [circle(45, 45, 41, fill=CREAM_DK, stroke=OUT, stroke_width=OW),
            circle(45, 43, 36, fill=BLUE_HI)]
    if breed == 'maltese':
        body += [
            blob([('f', F('ellipse', cx=22, cy=50, rx=11, ry=19, transform=rot(15, 22, 50)), FUR_W_SH),
                  ('f', F('ellipse', cx=68, cy=50, rx=11, ry=19, transform=rot(-15, 68, 50)), FUR_W_SH)], 2.5),
            blob([('f', F('circle', cx=45, cy=46, r=24), FUR_W),
                  ('f', F('circle', cx=34, cy=27, r=9), FUR_W), ('f', F('circle', cx=45, cy=23, r=9), FUR_W),
                  ('f', F('circle', cx=56, cy=27, r=9), FUR_W)], 2.5),
            ellipse(45, 58, 12, 9, fill=FUR_W_SH),
            blob([('f', F('path', d='M45,20 L30,10 L30,30 Z'), PINK), ('f', F('path', d='M45,20 L60,10 L60,30 Z'), PINK),
                  ('f', F('circle', cx=45, cy=20, r=5), PINK_SH)], 2.5),
        ]
        blush = BLUSH
    else:
        body += [
            blob([('f', F('circle', cx=45, cy=46, r=24), TAN)], 2.5),
            path('M40,24 C42,36 38,44 36,52 H54 C52,44 48,36 50,24 Z', fill=WHITE),
            ellipse(45, 58, 13, 10, fill=WHITE),
            blob([('f', F('path', d='M26,30 C14,32 12,50 16,64 C20,70 28,66 28,56 Z'), TAN_EAR),
                  ('f', F('path', d='M64,30 C76,32 78,50 74,64 C70,70 62,66 62,56 Z'), TAN_EAR)], 2.5),
        ]
        blush = '#F29A7E'
    body += [
        ellipse(36, 44, 3.6, 4.8, fill=INK), ellipse(54, 44, 3.6, 4.8, fill=INK),
        circle(35, 42.5, 1.4, fill=WHITE), circle(53, 42.5, 1.4, fill=WHITE),
        ellipse(45, 55, 5, 3.8, fill=INK), ellipse(44, 54, 1.8, 1.1, fill=WHITE),
        path('M39,61 Q45,66 51,61', stroke=OUT, stroke_width=2.2, fill='none', stroke_linecap='round'),
        ellipse(31, 54, 4, 2.5, fill=blush, opacity=0.7), ellipse(59, 54, 4, 2.5, fill=blush, opacity=0.7),
    ]
    write(f'ui/{name}.svg', s, s, body)


def badge_clear():
    s = 300; c = 150
    body = []
    # ribbons behind the rosette
    for sx in (-1, 1):
        x0 = c + sx * 30
        pts = [(x0 - 26, 170), (x0 + 26, 170), (x0 + 26 + sx * 24, 290), (x0 + sx * 24, 268), (x0 - 26 + sx * 24, 290)]
        body.append(poly(pts, fill=RED if sx < 0 else RED_LIP, stroke=OUT, stroke_width=OW, stroke_linejoin='round'))
    scallop = []
    for i in range(16):
        a = math.radians(i * 22.5)
        scallop.append(('f', F('circle', cx=c + 104 * math.cos(a), cy=130 + 104 * math.sin(a), r=22), BLUE))
    scallop.append(('f', F('circle', cx=c, cy=130, r=106), BLUE))
    body.append(blob(scallop, OW / 2 + 0.5))
    body += [
        circle(c, 130, 92, fill=BLUE_LIP),
        circle(c, 130, 80, fill=GOLD_SH, stroke=OUT, stroke_width=OW),
        circle(c - 4, 126, 70, fill=GOLD),
        circle(c, 130, 62, fill='none', stroke=GOLD_SH, stroke_width=4, stroke_dasharray='8 8'),
        poly(star_pts(c, 134, 46, 21), fill=WHITE, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        poly(star_pts(c - 2, 131, 34, 15), fill='#FFF8DA'),
        ellipse(c - 40, 92, 16, 8, fill=GOLD_HI, transform=rot(-40, c - 40, 92)),
    ]
    write('ui/badge_clear.svg', s, s, body)


def top_bar():
    w, h = 360, 90
    write('ui/top_bar.svg', w, h, [
        path(rrect_path(3, 3, w - 6, h - 6, 42), fill='#22294A', stroke=OUT, stroke_width=OW, fill_opacity=0.9),
        path(rrect_path(9, 9, w - 18, h - 24, 34), fill=NAVY, fill_opacity=0.9),
        path(rrect_path(60, 13, w - 110, 12, 6), fill='#56649E', opacity=0.8),
    ])


def banner():
    w, h = 900, 200
    body = []
    # tails
    for sx in (-1, 1):
        if sx < 0:
            pts = [(4, 70), (150, 70), (150, 190), (4, 190), (50, 130)]
            fold = [(110, 150), (150, 150), (150, 190)]
        else:
            pts = [(896, 70), (750, 70), (750, 190), (896, 190), (850, 130)]
            fold = [(790, 150), (750, 150), (750, 190)]
        body.append(poly(pts, fill=RED_LIP, stroke=OUT, stroke_width=OW, stroke_linejoin='round'))
        body.append(poly(fold, fill='#7E1F2A', stroke=OUT, stroke_width=OW, stroke_linejoin='round'))
    d = 'M110,30 Q450,-6 790,30 L790,150 Q450,114 110,150 Z'
    body += [
        path(d, fill=RED, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M116,128 Q450,92 784,128 L784,145 Q450,109 116,145 Z', fill=RED_LIP),
        path('M140,46 Q450,14 760,46', stroke=RED_HI, stroke_width=8, fill='none', stroke_linecap='round', opacity=0.9),
        path('M128,62 Q450,28 772,62', stroke=WHITE, stroke_width=3, fill='none', stroke_dasharray='14 10', opacity=0.55),
        path('M128,128 Q450,94 772,128', stroke=WHITE, stroke_width=3, fill='none', stroke_dasharray='14 10', opacity=0.55),
    ]
    write('ui/banner_ribbon.svg', w, h, body)


def main():
    pill_button('button_green', GREEN, GREEN_LIP, GREEN_HI)
    pill_button('button_blue', BLUE, BLUE_LIP, BLUE_HI)
    pill_button('button_orange', ORANGE, ORANGE_LIP, ORANGE_HI)
    # a neutral pill that takes its colour from the tint: the settings' side buttons
    pill_button('button_white', '#F7F7F7', '#BDBDBD', WHITE)
    round_button('button_round', BLUE, BLUE_LIP, BLUE_HI)
    panel('panel', 1200, 800, 150)
    panel('panel_small', 900, 500, 120)
    sliders(); bars(); icons(); keys()
    head_badge('handle_maltese', 'maltese'); head_badge('handle_beagle', 'beagle')
    badge_clear(); top_bar(); banner()
    write('ui/red_overlay.svg', 64, 64, [rect(0, 0, 64, 64, fill='#FF0000')])
    write('ui/white.svg', 16, 16, [rect(0, 0, 16, 16, fill=WHITE)])


if __name__ == '__main__':
    main()
