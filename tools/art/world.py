from lib import *
import ui

OW = 4


def coin():
    write('run/coin.svg', 60, 60, ui.coin_icon(60, OW))


def foods():
    bone_d = ('M22,30 C14,22 18,10 28,12 C30,6 40,4 44,12 C46,18 44,22 46,26 L54,34 C58,36 62,34 68,36 '
              'C76,38 78,48 70,52 C72,60 64,66 56,60 C52,56 54,52 50,48 L42,40 C38,38 34,40 30,38 C22,40 16,34 22,30 Z')
    write('run/food_bone.svg', 80, 80, g([
        path(bone_d, fill=CREAM_SH, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M24,28 C20,22 24,14 30,16 C32,11 39,10 41,15 C42,19 40,23 43,27 L52,36 C56,39 62,37 67,39 C72,41 73,46 69,48 L60,46 L46,34 Z', fill=WHITE),
        ellipse(30, 18, 5, 3, fill=WHITE, transform=rot(-30, 30, 18)),
    ], transform='translate(0,6)'))
    write('run/food_meat.svg', 80, 80, [
        blob([('s', 'M44,46 L60,62', WHITE, 12), ('f', F('circle', cx=64, cy=56, r=7.5), WHITE), ('f', F('circle', cx=58, cy=66, r=7.5), WHITE)], OW),
        path('M12,30 C10,14 26,4 42,8 C56,12 62,26 56,40 L50,50 C46,54 40,56 34,56 C20,56 13,44 12,30 Z', fill='#B8442F', stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M15,30 C14,17 27,9 41,12 C52,15 57,26 52,37 L47,45 C43,49 38,50 33,50 C22,50 16,40 15,30 Z', fill='#D9613F'),
        path('M22,20 C26,14 34,12 40,14', stroke='#F2977A', stroke_width=5, stroke_linecap='round', fill='none'),
        path('M28,30 Q34,26 38,32 M22,38 Q28,34 32,40', stroke='#A33A28', stroke_width=3, stroke_linecap='round', fill='none'),
    ])
    write('run/food_apple.svg', 80, 80, [
        path('M40,22 Q42,12 48,6', stroke=OUT, stroke_width=9, stroke_linecap='round', fill='none'),
        path('M40,22 Q42,12 48,6', stroke=WOOD_SH, stroke_width=3.5, stroke_linecap='round', fill='none'),
        path('M40,24 C30,16 10,18 10,40 C10,60 26,76 40,70 C54,76 70,60 70,40 C70,18 50,16 40,24 Z', fill=RED_LIP, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M40,27 C31,20 14,22 14,40 C14,56 27,68 39,64 C52,66 62,54 63,40 C63,24 48,21 40,27 Z', fill=RED),
        ellipse(24, 36, 5, 9, fill=RED_HI, transform=rot(25, 24, 36)),
        path('M44,18 C50,8 62,8 66,12 C62,20 52,22 44,18 Z', fill=GRASS, stroke=OUT, stroke_width=3, stroke_linejoin='round'),
    ])


def obstacles():
    # traffic cone: base at the bottom edge
    write('run/cone.svg', 70, 90, [
        path(rrect_path(3, 74, 64, 14, 5), fill='#4C3E55', stroke=OUT, stroke_width=OW),
        path('M28,6 H42 C45,6 46,8 47,10 L60,76 H10 L23,10 C24,8 25,6 28,6 Z', fill=ORANGE_LIP, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M28,9 H40 L52,74 H14 L25,12 Z', fill=ORANGE),
        path('M21,30 H49 L52,44 H18 Z', fill=WHITE), path('M15,56 H55 L57,66 H13 Z', fill=WHITE),
        path('M27,14 L20,62', stroke=ORANGE_HI, stroke_width=4, stroke_linecap='round', opacity=0.8),
    ])
    write('run/hydrant.svg', 70, 100, [
        path(rrect_path(8, 86, 54, 12, 4), fill=RED_LIP, stroke=OUT, stroke_width=OW),
        path(rrect_path(2, 42, 66, 18, 8), fill=RED_LIP, stroke=OUT, stroke_width=OW),
        path('M16,30 C16,12 54,12 54,30 V88 H16 Z', fill=RED, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path(rrect_path(11, 26, 48, 10, 5), fill=RED_LIP, stroke=OUT, stroke_width=OW),
        path(rrect_path(31, 6, 8, 10, 3), fill=RED_LIP, stroke=OUT, stroke_width=3),
        circle(35, 51, 7, fill=STEEL, stroke=OUT, stroke_width=3),
        path('M22,40 V82', stroke=RED_HI, stroke_width=5, stroke_linecap='round', opacity=0.8),
        path('M46,40 V84', stroke=RED_LIP, stroke_width=6, stroke_linecap='round'),
    ])
    s = 110
    write('run/crate.svg', s, s, [
        path(rrect_path(3, 3, 104, 104, 10), fill=WOOD_SH, stroke=OUT, stroke_width=OW),
        path(rrect_path(14, 14, 82, 82, 4), fill=WOOD),
        path('M18,32 H92 M18,55 H92 M18,78 H92', stroke=WOOD_SH, stroke_width=3, opacity=0.6),
        path('M22,88 L88,22', stroke=OUT, stroke_width=20, stroke_linecap='round'),
        path('M22,88 L88,22', stroke=WOOD_HI, stroke_width=12, stroke_linecap='round'),
        path(rrect_path(3, 3, 104, 104, 10), fill='none', stroke=OUT, stroke_width=OW),
        path(rrect_path(14, 14, 82, 82, 4), fill='none', stroke=OUT, stroke_width=3),
        path('M10,10 H40', stroke=WOOD_HI, stroke_width=4, stroke_linecap='round'),
        *[circle(x, y, 3, fill='#6E4428') for x, y in ((9, 9), (101, 9), (9, 101), (101, 101))],
    ])
    write('run/puddle.svg', 160, 30, [
        ellipse(80, 16, 76, 12, fill='#4FA3E0', stroke='#2F6FB0', stroke_width=3),
        ellipse(76, 14, 66, 8, fill='#7CC6F2'),
        ellipse(50, 12, 14, 3, fill=WHITE, opacity=0.85), ellipse(104, 16, 8, 2, fill=WHITE, opacity=0.7),
    ])


def wheel(cx, cy, r):
    return '\n'.join([
        circle(cx, cy, r, fill='#3A3342', stroke=OUT, stroke_width=OW),
        circle(cx, cy, r * 0.55, fill=STEEL, stroke=OUT, stroke_width=3),
        circle(cx - r * 0.08, cy - r * 0.08, r * 0.36, fill=STEEL_HI),
        circle(cx, cy, r * 0.15, fill=STEEL_SH),
    ])


def car(name, base, lip, hi):
    body = [
        path('M72,70 L102,22 C106,16 110,14 118,14 H222 C230,14 234,17 238,22 L270,70 Z', fill=lip, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M84,70 L108,30 C110,26 114,24 118,24 H158 V70 Z', fill='#BDEBFF', stroke=OUT, stroke_width=3.5, stroke_linejoin='round'),
        path('M170,24 H222 C226,24 229,26 231,30 L256,70 H170 Z', fill='#BDEBFF', stroke=OUT, stroke_width=3.5, stroke_linejoin='round'),
        path('M112,62 L130,30 M124,62 L140,34', stroke=WHITE, stroke_width=5, stroke_linecap='round', opacity=0.8),
        path('M8,96 C8,76 22,66 44,66 H290 C304,66 314,76 314,94 V108 C314,118 308,124 298,124 H22 C14,124 8,118 8,110 Z', fill=lip, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M12,94 C12,79 24,71 44,71 H290 C302,71 309,79 309,92 V104 H12 Z', fill=base),
        path('M40,78 H290', stroke=hi, stroke_width=6, stroke_linecap='round', opacity=0.8),
        path('M162,74 V116', stroke=lip, stroke_width=4), path(rrect_path(176, 84, 22, 6, 3), fill=lip),
        *[path(f'M{x - 37},124 A37,37 0 0 1 {x + 37},124 Z', fill=OUT) for x in (80, 240)],
        wheel(80, 118, 29), wheel(240, 118, 29),
        ellipse(18, 88, 8, 10, fill=GOLD_HI, stroke=OUT, stroke_width=3),
        path(rrect_path(300, 80, 12, 16, 4), fill=RED, stroke=OUT, stroke_width=3),
        path(rrect_path(2, 106, 30, 12, 6), fill=STEEL, stroke=OUT, stroke_width=3),
        path(rrect_path(294, 106, 24, 12, 6), fill=STEEL, stroke=OUT, stroke_width=3),
    ]
    write(f'run/{name}.svg', 320, 150, body)


def truck():
    body = [
        path(rrect_path(120, 176, 370, 26, 8), fill='#4C3E55', stroke=OUT, stroke_width=OW),
        path(rrect_path(150, 8, 344, 178, 14), fill=CREAM_SH, stroke=OUT, stroke_width=OW),
        path(rrect_path(156, 14, 332, 160, 10), fill=CREAM),
        path('M156,120 H488 V146 H156 Z', fill=ORANGE), path('M156,146 H488 V152 H156 Z', fill=ORANGE_LIP),
        paw(320, 72, 64, ORANGE), path('M176,28 H470', stroke=WHITE, stroke_width=8, stroke_linecap='round'),
        path('M14,112 C14,84 30,64 56,62 L112,58 C124,58 130,64 134,76 L150,120 V200 H24 C18,200 14,196 14,190 Z', fill=BLUE_LIP, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M18,112 C18,88 32,70 56,68 L110,64 C120,64 126,70 130,80 L145,122 V170 H18 Z', fill=BLUE),
        path('M46,76 L108,72 C114,72 118,76 120,82 L130,116 H40 C36,116 34,112 35,108 Z', fill='#BDEBFF', stroke=OUT, stroke_width=3.5, stroke_linejoin='round'),
        path('M60,106 L76,80 M74,108 L88,82', stroke=WHITE, stroke_width=5, stroke_linecap='round', opacity=0.8),
        path(rrect_path(98, 132, 22, 6, 3), fill=BLUE_LIP),
        ellipse(22, 140, 8, 12, fill=GOLD_HI, stroke=OUT, stroke_width=3),
        path(rrect_path(6, 178, 40, 14, 7), fill=STEEL, stroke=OUT, stroke_width=3),
        *[path(f'M{x - 42},204 A42,42 0 0 1 {x + 42},204 Z', fill=OUT) for x in (90, 380, 450)],
        wheel(90, 202, 34), wheel(380, 202, 34), wheel(450, 202, 34),
    ]
    write('run/truck.svg', 500, 240, body)


def bogie(x, y):
    return '\n'.join([path(rrect_path(x - 70, y - 22, 140, 22, 8), fill='#4C3E55', stroke=OUT, stroke_width=OW),
                      wheel(x - 38, y + 4, 24), wheel(x + 38, y + 4, 24)])


def train():
    body = [
        bogie(170, 268), bogie(620, 268),
        path('M120,40 H770 C782,40 790,48 790,60 V236 C790,244 784,250 776,250 H30 C18,250 10,242 10,230 V170 C10,90 50,40 120,40 Z', fill=RED_LIP, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M122,46 H770 C779,46 784,52 784,60 V222 H16 V172 C16,96 54,46 122,46 Z', fill=RED),
        path('M16,168 H784 V198 H16 Z', fill=CREAM), path('M16,198 H784 V206 H16 Z', fill=CREAM_DK),
        path('M120,18 H770 C780,18 786,24 786,32 V44 H100 C104,28 110,18 120,18 Z', fill=STEEL, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M40,140 C44,100 70,74 110,70 H170 V140 Z', fill='#BDEBFF', stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M64,128 L98,84 M86,130 L116,90', stroke=WHITE, stroke_width=7, stroke_linecap='round', opacity=0.8),
        *[path(rrect_path(x, 76, 70, 62, 12), fill='#BDEBFF', stroke=OUT, stroke_width=OW) for x in (230, 340, 450, 560)],
        path(rrect_path(670, 70, 64, 140, 10), fill=RED_LIP, stroke=OUT, stroke_width=OW),
        path(rrect_path(682, 82, 40, 50, 8), fill='#BDEBFF', stroke=OUT, stroke_width=3),
        path('M140,60 H760', stroke=RED_HI, stroke_width=8, stroke_linecap='round', opacity=0.7),
        ellipse(26, 190, 12, 14, fill=GOLD_HI, stroke=OUT, stroke_width=OW),
        path('M10,236 L4,262 H60 L50,236 Z', fill=STEEL, stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        paw(200, 186, 22, RED),
    ]
    write('run/train.svg', 800, 300, body)
    body = [
        bogie(140, 248), bogie(560, 248),
        path(rrect_path(-2, 190, 16, 16, 4), fill='#4C3E55', stroke=OUT, stroke_width=3),
        path(rrect_path(686, 190, 16, 16, 4), fill='#4C3E55', stroke=OUT, stroke_width=3),
        path(rrect_path(10, 30, 680, 200, 20), fill=RED_LIP, stroke=OUT, stroke_width=OW),
        path(rrect_path(14, 34, 672, 182, 16), fill=RED),
        path('M14,160 H686 V186 H14 Z', fill=CREAM), path('M14,186 H686 V192 H14 Z', fill=CREAM_DK),
        path(rrect_path(24, 10, 652, 28, 12), fill=STEEL, stroke=OUT, stroke_width=OW),
        *[path(rrect_path(x, 64, 78, 66, 12), fill='#BDEBFF', stroke=OUT, stroke_width=OW) for x in (50, 170, 290, 410, 530)],
        *[path(f'M{x + 14},{120} L{x + 40},{74}', stroke=WHITE, stroke_width=6, stroke_linecap='round', opacity=0.8) for x in (50, 170, 290, 410, 530)],
        path('M40,48 H660', stroke=RED_HI, stroke_width=8, stroke_linecap='round', opacity=0.7),
    ]
    write('run/train_car.svg', 700, 280, body)


def end_flag():
    body = [path(rrect_path(4, 326, 60, 22, 8), fill=STEEL_SH, stroke=OUT, stroke_width=OW),
            path(rrect_path(22, 16, 12, 318, 6), fill=STEEL, stroke=OUT, stroke_width=OW),
            path('M26,30 V320', stroke=STEEL_HI, stroke_width=3, stroke_linecap='round')]
    x0, y0, cols, rows, cw, ch = 34, 26, 5, 4, 22, 24
    def pt(i, j):
        x = x0 + i * cw
        y = y0 + j * ch + 9 * math.sin(i * 0.9) * (i / cols)
        return (x, y)
    cells = []
    for i in range(cols):
        for j in range(rows):
            col = OUT if (i + j) % 2 == 0 else WHITE
            cells.append(poly([pt(i, j), pt(i + 1, j), pt(i + 1, j + 1), pt(i, j + 1)], fill=col))
    outline = [pt(i, 0) for i in range(cols + 1)] + [pt(i, rows) for i in range(cols, -1, -1)]
    body.append(poly(outline, fill=WHITE, stroke=OUT, stroke_width=OW * 2, stroke_linejoin='round'))
    body += cells
    body.append(circle(28, 14, 11, fill=GOLD, stroke=OUT, stroke_width=OW))
    body.append(circle(25, 11, 3.5, fill=GOLD_HI))
    write('run/end_flag.svg', 150, 350, body)


def start_sign():
    body = [
        path(rrect_path(62, 90, 26, 108, 6), fill=WOOD_SH, stroke=OUT, stroke_width=OW),
        path('M69,100 V190', stroke=WOOD, stroke_width=6, stroke_linecap='round'),
        ellipse(75, 196, 36, 6, fill=GRASS_SH),
        path(rrect_path(6, 14, 138, 92, 16), fill=WOOD_SH, stroke=OUT, stroke_width=OW),
        path(rrect_path(10, 18, 130, 80, 12), fill=WOOD),
        path('M16,46 H134 M16,72 H134', stroke=WOOD_SH, stroke_width=3, opacity=0.7),
        path('M20,26 H80', stroke=WOOD_HI, stroke_width=5, stroke_linecap='round'),
        paw(44, 62, 34, CREAM),
        blob([('f', F('path', d='M76,50 H104 V38 L128,60 L104,82 V70 H76 Z'), GREEN)], 2),
        *[circle(x, 24, 3, fill='#6E4428') for x in (18, 132)],
    ]
    write('run/start_sign.svg', 150, 200, body)


def mouse(i):
    # faces left (toward the dog); feet at the bottom edge
    fy = 46
    feet = [(26, 4), (54, -4)] if i == 0 else [(32, -4), (48, 4)]
    tail = 'M70,34 C84,36 88,24 80,18 C76,15 72,18 74,22' if i == 0 else 'M70,34 C84,30 90,40 84,46 C80,48 76,46 78,42'
    body = [
        path(tail, stroke=OUT, stroke_width=6.5, stroke_linecap='round', fill='none'),
        path(tail, stroke='#F4A0B4', stroke_width=2.5, stroke_linecap='round', fill='none'),
        *[ellipse(x + dx, fy - 2, 7, 4, fill='#F4A0B4', stroke=OUT, stroke_width=3) for x, dx in feet],
        path('M8,32 C10,18 30,10 50,12 C64,13 74,22 74,32 C74,40 66,44 50,44 H18 C10,44 6,38 8,32 Z', fill='#8E8AA3', stroke=OUT, stroke_width=OW, stroke_linejoin='round'),
        path('M22,40 C36,42 56,42 68,36 C70,40 64,43 50,43 H22 Z', fill='#6F6A86'),
        path('M30,18 C42,14 54,15 60,20', stroke='#B7B3CA', stroke_width=4, stroke_linecap='round', fill='none'),
        circle(34, 12, 10, fill='#8E8AA3', stroke=OUT, stroke_width=OW), circle(34, 12, 5.5, fill='#F4A0B4'),
        circle(20, 26, 3.2, fill=INK), circle(19, 25, 1.1, fill=WHITE),
        circle(6, 32, 3.5, fill='#F27A9A', stroke=OUT, stroke_width=2),
        path('M10,36 L0,38 M10,34 L1,31', stroke=OUT, stroke_width=1.5, stroke_linecap='round'),
        ellipse(24, 34, 4, 2.5, fill=BLUSH, opacity=0.8),
    ]
    write(f'run/mouse_{i}.svg', 90, 50, body)


def boomerang():
    write('run/boomerang.svg', 70, 70, ui.boomerang_shape(70, OW))


def main():
    coin(); foods(); obstacles(); car('car_red', RED, RED_LIP, RED_HI); car('car_blue', BLUE, BLUE_LIP, BLUE_HI)
    truck(); train(); end_flag(); start_sign(); mouse(0); mouse(1); boomerang()


if __name__ == '__main__':
    main()
