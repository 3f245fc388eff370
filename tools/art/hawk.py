from lib import *

OW = 4
BROWN = '#8A5A3C'; BROWN_DK = '#6A3F28'; BROWN_HI = '#B07A52'; BELLY = '#F3DDB8'

WING = ('M0,-12 C30,-26 80,-28 112,-14 Q106,0 94,-2 Q90,12 76,8 Q72,22 58,16 Q52,28 38,20 Q26,28 12,16 Z')
WING_TIPS = 'M112,-14 Q106,0 94,-2 Q90,12 76,8 Q72,22 58,16 Q52,28 38,20 Q44,10 60,6 Q74,0 90,-6 Z'


def wing(sx, sy, ang, col, tip):
    return g([path(WING, fill=col, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
              path(WING_TIPS, fill=tip),
              path('M8,-8 C34,-18 70,-20 96,-12', stroke=BROWN_HI, stroke_width=4, stroke_linecap='round', fill='none', opacity=0.8)],
             transform=f'translate({sx},{sy}) rotate({ang}) scale(0.86)')


def hawk(wings, tilt=0, talons='tucked', mirror=False):
    far_ang, near_ang = {'up': (-100, -92), 'down': (30, 42), 'fold': (-8, 2), 'spread': (-128, -120)}[wings]
    out = []
    out.append(wing(138, 74, far_ang + (-12 if wings != 'fold' else -6), BROWN_DK, '#4E2E1D'))
    # tail fan
    out.append(path('M170,92 L232,78 Q236,92 230,100 Q236,108 228,118 L168,108 Z', fill=BROWN_DK, stroke=OUT, stroke_width=OW, stroke_linejoin='round'))
    out.append(path('M176,96 L226,90 M176,102 L226,108', stroke='#4E2E1D', stroke_width=3, stroke_linecap='round'))
    # talons
    if talons == 'out':
        for x in (96, 112):
            out.append(path(f'M{x + 20},108 L{x},132', stroke=OUT, stroke_width=10, stroke_linecap='round'))
            out.append(path(f'M{x + 20},108 L{x},132', stroke=GOLD_SH, stroke_width=5, stroke_linecap='round'))
            out.append(path(f'M{x - 8},128 L{x},132 L{x - 6},140 M{x},132 L{x + 4},142', stroke=OUT, stroke_width=4, stroke_linecap='round', stroke_linejoin='round', fill='none'))
    else:
        for x in (120, 136):
            out.append(path(f'M{x},110 Q{x - 6},124 {x - 14},122', stroke=OUT, stroke_width=9, stroke_linecap='round', fill='none'))
            out.append(path(f'M{x},110 Q{x - 6},124 {x - 14},122', stroke=GOLD_SH, stroke_width=4, stroke_linecap='round', fill='none'))
    out.append(blob([('f', F('ellipse', cx=128, cy=90, rx=54, ry=28, transform=rot(-8, 128, 90)), BROWN),
                     ('f', F('circle', cx=74, cy=68, r=28), BROWN)], OW))
    out.append(path('M84,98 C96,116 140,120 168,100 C150,112 112,112 92,96 Z', fill=BELLY))
    out.append(path('M60,84 C72,98 96,102 108,92 C100,112 74,110 60,94 Z', fill=BELLY))
    out.append(path('M104,104 l6,6 M120,108 l6,6 M136,106 l6,6', stroke=BROWN_HI, stroke_width=3, stroke_linecap='round'))
    out.append(ellipse(70, 52, 12, 6, fill=BROWN_HI, transform=rot(-20, 70, 52)))
    # beak
    out.append(path('M50,64 C42,62 32,66 30,76 C30,82 34,86 38,84 C40,78 44,76 52,78 Z', fill=GOLD, stroke=OUT, stroke_width=OW, stroke_linejoin='round'))
    out.append(path('M36,70 C40,67 46,66 50,67', stroke=GOLD_HI, stroke_width=3, stroke_linecap='round', fill='none'))
    # eye with a determined brow
    out += [circle(66, 62, 9, fill=WHITE, stroke=OUT, stroke_width=3), circle(63, 63, 5, fill=INK), circle(61.5, 61.5, 1.8, fill=WHITE),
            path('M52,50 L78,56', stroke=OUT, stroke_width=6, stroke_linecap='round')]
    out.append(wing(128, 78, near_ang, BROWN, BROWN_DK))
    body = g('\n'.join(out), transform='translate(20,18) scale(0.84)')
    if tilt:
        body = g(body, transform=rot(tilt, 120, 80))
    if mirror:
        body = g(body, transform='translate(240,0) scale(-1,1)')
    return body


def main():
    write('run/hawk_fly_0.svg', 240, 160, hawk('up'))
    write('run/hawk_fly_1.svg', 240, 160, hawk('down'))
    write('run/hawk_attack.svg', 240, 160, hawk('fold', tilt=-28, talons='out'))
    write('run/hawk_return.svg', 240, 160, hawk('spread', tilt=-18, mirror=True))


if __name__ == '__main__':
    main()
