"""Tiny SVG writer restricted to what nanosvg draws (no clip, mask, use, filter, text)."""
import math, os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'art')

# ---- palette (docs/art.md lists the same values) ----
OUT = '#3B2A3F'        # outline: warm dark plum
INK = '#2E2330'        # eyes, nose
WHITE = '#FFFFFF'
FUR_W = '#FFFFFF'; FUR_W_SH = '#E4DEEC'
TAN = '#D98A3D'; TAN_SH = '#B86B27'; TAN_EAR = '#9C5424'
PATCH = '#3E3440'
PINK = '#FF6FA5'; PINK_SH = '#E0467F'; BLUSH = '#FF9EB5'; TONGUE = '#FF7A8A'
GREEN = '#5DD23C'; GREEN_LIP = '#3A9A27'; GREEN_HI = '#A8F08A'
BLUE = '#3BA9F0'; BLUE_LIP = '#2478C2'; BLUE_HI = '#9AD8FF'
ORANGE = '#FF9A2E'; ORANGE_LIP = '#D2661A'; ORANGE_HI = '#FFD08A'
RED = '#F2504B'; RED_LIP = '#B8323A'; RED_HI = '#FF9A90'
GOLD = '#FFC83D'; GOLD_SH = '#E8961A'; GOLD_HI = '#FFF0A0'
DIAMOND = '#4FE3F0'; DIAMOND_SH = '#1FA3D4'; DIAMOND_HI = '#D4FBFF'
CREAM = '#FFF4DC'; CREAM_SH = '#F0D9AE'; CREAM_DK = '#E2C48E'
WOOD = '#C98A4B'; WOOD_SH = '#9E6530'; WOOD_HI = '#E8B37A'
GRASS = '#6CCB4A'; GRASS_SH = '#48A23A'; GRASS_HI = '#A6EB7A'
SOIL = '#B0703F'; SOIL_SH = '#8A5230'; SOIL_HI = '#C98F5C'
STEEL = '#9AA6B8'; STEEL_SH = '#6B7689'; STEEL_HI = '#D6DEEA'
NAVY = '#2E3A66'


def fmt(v):
    if isinstance(v, float):
        s = f'{v:.2f}'.rstrip('0').rstrip('.')
        return '0' if s in ('-0', '') else s
    return str(v)


def attrs(**a):
    out = []
    for k, v in a.items():
        if v is None:
            continue
        k = k.rstrip('_').replace('_', '-')
        out.append(f'{k}="{fmt(v)}"')
    return ' '.join(out)


def el(tag, **a):
    return f'<{tag} {attrs(**a)}/>'


def rect(x, y, w, h, r=0, **a):
    return el('rect', x=x, y=y, width=w, height=h, rx=r if r else None, ry=r if r else None, **a)


def circle(cx, cy, r, **a):
    return el('circle', cx=cx, cy=cy, r=r, **a)


def ellipse(cx, cy, rx, ry, **a):
    return el('ellipse', cx=cx, cy=cy, rx=rx, ry=ry, **a)


def path(d, **a):
    return el('path', d=d, **a)


def poly(pts, **a):
    return el('polygon', points=' '.join(f'{fmt(float(x))},{fmt(float(y))}' for x, y in pts), **a)


def g(body, **a):
    if isinstance(body, (list, tuple)):
        body = '\n'.join(body)
    return f'<g {attrs(**a)}>\n{body}\n</g>'


def rot(a, cx, cy):
    return f'rotate({fmt(float(a))} {fmt(float(cx))} {fmt(float(cy))})'


class Defs:
    def __init__(self):
        self.items = []
        self.n = 0

    def lin(self, x1, y1, x2, y2, stops):
        """Linear gradient in user space (nanosvg draws 0..1 bounding-box fractions flat)."""
        self.n += 1
        gid = f'lg{self.n}'
        s = ''.join(f'<stop offset="{fmt(float(o))}" stop-color="{c}"' + (f' stop-opacity="{fmt(float(op))}"' if op is not None else '') + '/>'
                    for o, c, op in [(st + (None,))[:3] for st in stops])
        self.items.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{fmt(float(x1))}" y1="{fmt(float(y1))}" x2="{fmt(float(x2))}" y2="{fmt(float(y2))}">{s}</linearGradient>')
        return f'url(#{gid})'

    def rad(self, cx, cy, r, stops):
        self.n += 1
        gid = f'rg{self.n}'
        s = ''.join(f'<stop offset="{fmt(float(o))}" stop-color="{c}"' + (f' stop-opacity="{fmt(float(op))}"' if op is not None else '') + '/>'
                    for o, c, op in [(st + (None,))[:3] for st in stops])
        self.items.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{fmt(float(cx))}" cy="{fmt(float(cy))}" r="{fmt(float(r))}">{s}</radialGradient>')
        return f'url(#{gid})'

    def svg(self):
        return '<defs>\n' + '\n'.join(self.items) + '\n</defs>\n' if self.items else ''


def write(rel, w, h, body, defs=None):
    if isinstance(body, (list, tuple)):
        body = '\n'.join(body)
    d = defs.svg() if defs else ''
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{d}{body}\n</svg>\n')
    p = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, 'w') as f:
        f.write(text)


# ---- outlined unions: outline pass (double-width strokes), then fill pass ----
def blob(items, ow, out=OUT):
    """items: (kind, geometry, colour[, width]); kind 'f' = filled element string with {P},
    's' = stroked path d (round caps), drawn as a fat line of the given width.
    The outline pass puts a stroke of 2*ow under every item so only the outer edge of the union shows."""
    p1, p2 = [], []
    for it in items:
        kind, geo, col = it[0], it[1], it[2]
        if kind == 'f':
            p1.append(geo.replace('{P}', f'fill="{out}" stroke="{out}" stroke-width="{fmt(float(2 * ow))}" stroke-linejoin="round"'))
            p2.append(geo.replace('{P}', f'fill="{col}"'))
        else:
            w = it[3]
            p1.append(f'<path d="{geo}" fill="none" stroke="{out}" stroke-width="{fmt(float(w + 2 * ow))}" stroke-linecap="round" stroke-linejoin="round"/>')
            p2.append(f'<path d="{geo}" fill="none" stroke="{col}" stroke-width="{fmt(float(w))}" stroke-linecap="round" stroke-linejoin="round"/>')
    return '\n'.join(p1 + p2)


def F(tag, **a):
    """Element string with a {P} slot for paint, for blob()."""
    return f'<{tag} {attrs(**a)} {{P}}/>'


def rrect_path(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f'M{fmt(float(x + r))},{fmt(float(y))} H{fmt(float(x + w - r))} A{fmt(float(r))},{fmt(float(r))} 0 0 1 {fmt(float(x + w))},{fmt(float(y + r))} '
            f'V{fmt(float(y + h - r))} A{fmt(float(r))},{fmt(float(r))} 0 0 1 {fmt(float(x + w - r))},{fmt(float(y + h))} H{fmt(float(x + r))} '
            f'A{fmt(float(r))},{fmt(float(r))} 0 0 1 {fmt(float(x))},{fmt(float(y + h - r))} V{fmt(float(y + r))} A{fmt(float(r))},{fmt(float(r))} 0 0 1 {fmt(float(x + r))},{fmt(float(y))} Z')


def star_pts(cx, cy, ro, ri, n=5, a0=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(a0 + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def paw(cx, cy, s, fill, **a):
    """Paw print: a pad and four toes, s = overall size."""
    out = [ellipse(cx, cy + s * 0.16, s * 0.30, s * 0.25, fill=fill, **a)]
    for dx, dy, r in ((-0.36, -0.16, 0.13), (-0.13, -0.36, 0.14), (0.13, -0.36, 0.14), (0.36, -0.16, 0.13)):
        out.append(ellipse(cx + dx * s, cy + dy * s, r * s, r * s * 1.18, fill=fill, **a))
    return '\n'.join(out)
