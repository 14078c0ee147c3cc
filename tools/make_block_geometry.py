#!/usr/bin/python3
"""Generates dxf/block_geometry.cpp, the geometry of the 34 symbol blocks.

Most blocks are copied as fixed number texts. The free drawings (boulder, rock outcrop, cliff,
scrub bush, heath fan, water wave, scree) are drawn here, and the built-up blocks are made by
scaling and moving their parts about the base point. Before writing, every block is checked
against its catalogue row (entity counts, extents, lines written) and the whole section against
its total size, so a change that breaks any of these fails here rather than in a drawing.

Usage: make_block_geometry.py [--check] [--output PATH]
"""

import argparse
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.join(HERE, '..', 'dxf', 'block_geometry.cpp')

SECTION_LINES = 9648
SECTION_BYTES = 60177


# ---------------------------------------------------------------------------------------------
# Number texts

def number_text(value, decimals=6):
    """A real as the block library writes it: rounded, trailing zeros cut, one decimal kept."""
    text = '%.*f' % (decimals, value)
    text = text.rstrip('0')
    if text.endswith('.'):
        text += '0'
    if text.startswith('-') and float(text) == 0:
        text = text[1:]
    return text


class Free:
    """A coordinate of our own drawing or of a copy, written with as many decimals as chosen."""

    def __init__(self, value, decimals=6):
        self.value = value
        self.decimals = decimals
        self.full()

    def text(self):
        return number_text(self.value, self.decimals)

    def full(self):
        """Written with all its decimals: a last digit 0 is moved to 1, a change far below what
        the plot shows, so that every free number has the same length."""
        text = '%.*f' % (self.decimals, self.value)
        if text.endswith('0'):
            step = 10.0 ** -self.decimals
            self.value = float(text) + (step if self.value >= 0 else -step)
        return self


def text_of(number):
    return number if isinstance(number, str) else number.text()


def value_of(number):
    return float(number) if isinstance(number, str) else float(number_text(number.value,
                                                                           number.decimals))


# ---------------------------------------------------------------------------------------------
# Entities: ('LINE', [x1, y1, x2, y2]), ('ARC', [cx, cy, r, a0, a1]), ('CIRCLE', [cx, cy, r]),
# ('POLYLINE', flags or None, (start width, end width) or None, [vertex, ...]) with a vertex
# (x, y, bulge or None, curve-fit flag, tangent or None). Numbers are fixed texts or Free values.

def L(x1, y1, x2, y2):
    return ('LINE', [x1, y1, x2, y2])


def A(cx, cy, r, a0, a1):
    return ('ARC', [cx, cy, r, a0, a1])


def C(cx, cy, r):
    return ('CIRCLE', [cx, cy, r])


def V(x, y, bulge=None, flag=False, tangent=None):
    return (x, y, bulge, flag, tangent)


def P(vertices, flags=None, widths=None):
    return ('POLYLINE', flags, widths, [V(*v) for v in vertices])


def numbers_of(entity):
    """Every number of an entity, in the order written."""
    if entity[0] != 'POLYLINE':
        return list(entity[1])
    _, _, widths, vertices = entity
    out = list(widths) if widths else []
    for x, y, bulge, _, tangent in vertices:
        out += [x, y] + ([bulge] if bulge is not None else []) + ([tangent] if tangent is not None
                                                                  else [])
    return out


def map_entity(entity, point, length, angle=lambda a: a):
    """Applies point(x, y), length(l) and angle(a) to the numbers of an entity; bulges and
    tangent directions go through angle as well."""
    kind = entity[0]
    if kind == 'LINE':
        x1, y1, x2, y2 = entity[1]
        return ('LINE', list(point(x1, y1)) + list(point(x2, y2)))
    if kind == 'ARC':
        cx, cy, r, a0, a1 = entity[1]
        return ('ARC', list(point(cx, cy)) + [length(r), angle(a0), angle(a1)])
    if kind == 'CIRCLE':
        cx, cy, r = entity[1]
        return ('CIRCLE', list(point(cx, cy)) + [length(r)])
    _, flags, widths, vertices = entity
    widths = (length(widths[0]), length(widths[1])) if widths else None
    return ('POLYLINE', flags, widths,
            [point(x, y) + (angle(b) if b is not None else None, f,
                            angle(t) if t is not None else None) for x, y, b, f, t in vertices])


def copy_of(entity, scale, dx, dy):
    """The entity scaled about the base point and moved, as a copy in a built-up block: centres
    and vertices are scaled and moved, radii and widths scaled, angles and bulges kept."""

    def point(x, y):
        return (Free(value_of(x) * scale + dx), Free(value_of(y) * scale + dy))

    def length(l):
        return Free(value_of(l) * scale)

    return map_entity(entity, point, length)


def freeze(entity):
    """The entity with every number turned into its final text."""
    return map_entity(entity, lambda x, y: (text_of(x), text_of(y)), text_of, text_of)


# ---------------------------------------------------------------------------------------------
# Geometry

_DIGITISED = {}
_JITTER = random.Random(1993)


def digitised(value):
    """A design coordinate as a hand digitiser would record it: a round design value is moved
    by a few ten-thousandths, the same value always the same way, so that joins, verticals and
    horizontals survive; a value that already carries six decimals is kept."""
    if round(value, 4) != value:
        return value
    if value not in _DIGITISED:
        _DIGITISED[value] = round(value + _JITTER.uniform(-0.0003, 0.0003), 6)
    return _DIGITISED[value]


def arc_through(p0, pm, p1, decimals=6):
    """The ARC from p0 through pm to p1, as centre, radius and counter-clockwise angles."""
    (ax, ay), (bx, by), (cx, cy) = [(digitised(x), digitised(y)) for x, y in (p0, pm, p1)]
    d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
          (cx * cx + cy * cy) * (ay - by)) / d
    uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
          (cx * cx + cy * cy) * (bx - ax)) / d
    r = math.hypot(ax - ux, ay - uy)
    a0 = math.degrees(math.atan2(ay - uy, ax - ux)) % 360
    a1 = math.degrees(math.atan2(cy - uy, cx - ux)) % 360
    left_turn = (bx - ax) * (cy - by) - (by - ay) * (cx - bx) > 0
    if not left_turn:
        a0, a1 = a1, a0
    return arc_free(ux, uy, r, a0, a1, decimals)


def arc_free(cx, cy, r, a0, a1, decimals=6):
    return A(Free(cx, decimals), Free(cy, decimals), Free(r, decimals), Free(a0 % 360, decimals),
             Free(a1 % 360, decimals))


def line_free(p0, p1, decimals=6):
    x1, y1, x2, y2 = (digitised(v) for v in (p0[0], p0[1], p1[0], p1[1]))
    return L(Free(x1, decimals), Free(y1, decimals), Free(x2, decimals), Free(y2, decimals))


def arc_end(entity, which):
    cx, cy, r, a0, a1 = (value_of(n) for n in entity[1])
    a = math.radians(a0 if which == 0 else a1)
    return (cx + r * math.cos(a), cy + r * math.sin(a))


def arc_box(cx, cy, r, a0, a1):
    """Box of an arc: its end points and every quadrant point that the sweep passes."""
    a0 %= 360
    sweep = (a1 - a0) % 360 or 360
    angles = [a0, a0 + sweep] + [q for q in range(0, 720, 90) if a0 < q < a0 + sweep]
    xs = [cx + r * math.cos(math.radians(a)) for a in angles]
    ys = [cy + r * math.sin(math.radians(a)) for a in angles]
    return min(xs), max(xs), min(ys), max(ys)


def bulge_arc(p, q, bulge):
    """Centre, radius and counter-clockwise angles of the arc that a bulge draws from p to q."""
    theta = 4 * math.atan(bulge)
    dx, dy = q[0] - p[0], q[1] - p[1]
    chord = math.hypot(dx, dy)
    r = chord / (2 * math.sin(abs(theta) / 2))
    off = r * math.cos(theta / 2) * (1 if bulge > 0 else -1)
    cx = (p[0] + q[0]) / 2 - dy / chord * off
    cy = (p[1] + q[1]) / 2 + dx / chord * off
    ap = math.degrees(math.atan2(p[1] - cy, p[0] - cx))
    aq = math.degrees(math.atan2(q[1] - cy, q[0] - cx))
    return (cx, cy, r, ap, aq) if bulge > 0 else (cx, cy, r, aq, ap)


def entity_box(entity):
    kind = entity[0]
    if kind == 'LINE':
        x1, y1, x2, y2 = (value_of(n) for n in entity[1])
        return min(x1, x2), max(x1, x2), min(y1, y2), max(y1, y2)
    if kind == 'ARC':
        return arc_box(*(value_of(n) for n in entity[1]))
    if kind == 'CIRCLE':
        cx, cy, r = (value_of(n) for n in entity[1])
        return cx - r, cx + r, cy - r, cy + r
    _, flags, _, vertices = entity
    pts = [(value_of(x), value_of(y), value_of(b) if b is not None else 0.0)
           for x, y, b, _, _ in vertices]
    boxes = [(x, x, y, y) for x, y, _ in pts]
    segments = len(pts) if flags and flags & 1 else len(pts) - 1
    for i in range(segments):
        p, q = pts[i], pts[(i + 1) % len(pts)]
        if p[2]:
            boxes.append(arc_box(*bulge_arc(p[:2], q[:2], p[2])))
    return (min(b[0] for b in boxes), max(b[1] for b in boxes), min(b[2] for b in boxes),
            max(b[3] for b in boxes))


def block_box(entities):
    boxes = [entity_box(e) for e in entities]
    return (min(b[0] for b in boxes), max(b[1] for b in boxes), min(b[2] for b in boxes),
            max(b[3] for b in boxes))


# ---------------------------------------------------------------------------------------------
# Blocks whose every number is fixed

GIVEN = {
 'TREENC': [
  L('0.231854', '0.00637', '1.816483', '6.033653'),
  L('-0.192324', '0.008718', '-1.744066', '5.965677'),
  A('-5.352941', '8.804875', '4.597739', '124.320684', '321.504411'),
  A('5.485202', '8.804875', '4.597739', '217.066148', '56.595122'),
  L('-0.193702', '0.00637', '0.231854', '0.00637'),
  A('4.684725', '15.301103', '4.262135', '321.417723', '92.554078'),
  A('-4.646574', '15.301103', '4.262135', '87.445922', '219.289963'),
  A('0.01908', '18.506806', '4.597739', '13.229441', '166.770559')],
 'TREEC': [
  P([('-10.048495', '4.401198', '0.193866'), ('-0.018568', '12.25479', '0.193866'), ('10.011352', '4.401198')]),
  L('-0.018568', '23.03807', '-0.018568', '-0.04623'),
  P([('-6.869997', '14.149298', '0.14211'), ('-0.018568', '20.726099', '0.139719'), ('6.69159', '14.224157')])],
 'TREECSC': [
  P([('-5.0211', '2.247052', '0.193866'), ('-0.006136', '6.173852', '0.193866'), ('5.00882', '2.247052')]),
  L('-0.006136', '11.565492', '-0.006136', '0.023338'),
  A('3.406866', '-0.691961', '1.546499', '28.842917', '151.157083'),
  P([('-3.431851', '7.121106', '0.14211'), ('-0.006136', '10.409506', '0.139719'), ('3.348939', '7.158535')])],
 'SLOPE': [
  L('-12.220191', '-4.535646', '5.489809', '-4.535646'),
  L('7.029809', '10.864354', '-12.220191', '-4.535646'),
  L('5.489809', '-4.535646', '7.029809', '10.864354')],
 'COPPICE': [
  A('27.69952', '-1.073266', '25.304025', '161.091176', '178.291487'),
  A('-31.445504', '0.174919', '27.234584', '359.119432', '20.098122'),
  L('-0.000845', '-0.018004', '-0.000845', '23.371924'),
  A('11.589242', '-0.360524', '6.851137', '147.7911', '179.022342'),
  A('-2.561025', '20.767337', '7.079688', '291.854479', '2.210848'),
  A('8.166738', '18.922209', '12.550284', '176.851677', '228.944989')],
 'ROUGHGR': [
  L('13.618495', '1.145331', '14.18801', '4.558263'),
  L('-10.339346', '1.398853', '-10.872202', '5.673639'),
  L('-13.62345', '1.145331', '-14.192965', '4.558263'),
  L('-16.838893', '0.064505', '-17.320667', '2.362185'),
  L('-3.202401', '1.688527', '-3.41978', '6.944178'),
  L('-6.798855', '1.579911', '-7.203906', '6.468141'),
  L('3.197446', '1.688527', '3.414825', '6.944178'),
  L('-0.002474', '2.246285', '-0.002474', '7.624311'),
  L('6.793908', '1.579911', '7.198959', '6.468141'),
  L('10.334391', '1.398853', '10.867247', '5.673639'),
  L('16.833938', '0.064505', '17.315712', '2.362185')],
 'MARSH': [
  L('-32.730686', '-0.005958', '-3.422715', '-0.005958'),
  L('-10.155187', '-3.988344', '10.140481', '-3.988344'),
  L('-6.72188', '-0.005958', '-8.5513', '5.188362'),
  L('-10.155187', '-0.005958', '-11.090544', '2.06458'),
  L('-3.422715', '-0.005958', '-4.114421', '7.756482'),
  L('-0.007357', '0.093927', '-0.007357', '9.05494'),
  L('32.781638', '-0.005958', '3.473659', '-0.005958'),
  L('10.206139', '-0.005958', '11.141489', '2.06458'),
  L('6.772824', '-0.005958', '8.602252', '5.188362'),
  L('3.473659', '-0.005958', '4.165366', '7.756482')],
 'ORCHARD': [
  A('-29.053504', '9.647199', '5.464844', '92.884046', '327.033022'),
  A('-24.456628', '17.580932', '5.464844', '333.231606', '206.939063'),
  A('-0.051863', '17.580932', '5.464844', '333.231606', '206.939063'),
  A('4.510141', '9.664016', '5.464844', '213.177354', '86.672487'),
  A('-4.648739', '9.647199', '5.464844', '92.884046', '327.033022'),
  A('-19.894624', '9.664016', '5.464844', '213.177354', '86.672487'),
  L('-24.456281', '6.654732', '-24.456281', '-0.033318'),
  L('-0.051516', '6.654732', '-0.051516', '-0.033318'),
  A('29.110147', '9.664016', '5.464844', '213.177354', '86.672487'),
  A('19.951259', '9.647199', '5.464844', '92.884046', '327.033022'),
  L('24.54849', '6.654732', '24.54849', '-0.033318'),
  A('24.548144', '17.580932', '5.464844', '333.231606', '206.939063')],
 'BDYPOST': [C('0.0', '0.0', '2.23')],
 'BDYMEREI': [
  C('17.740743', '0.011348', '3.84096'),
  L('0.013811', '-0.004999', '13.86859', '-0.004999')],
 'TRIGP': [
  P([('-6.524303', '-4.501012'), ('-0.749303', '7.048988'), ('0.020697', '8.588988'), ('0.790697', '7.048988'),
     ('6.565697', '-4.501012'), ('5.025697', '-4.501012'), ('-6.524303', '-4.501012')]),
  P([('-0.189234', '-0.004764', '1.0'), ('0.197031', '-0.004764', '1.0')], 129, ('0.386264', '0.386264'))],
 'BENCHM': [
  L('0.0', '0.0', '12.2', '0.0'), L('0.0', '0.0', '6.15', '6.15'), L('0.0', '0.0', '6.15', '-6.15')],
 'SPOTH': [L('0.0', '-4.6', '0.0', '4.6'), L('-4.6', '0.0', '4.6', '0.0')],
 'PYLON': [
  L('0.499566', '0.500037', '-0.500434', '-0.499963'),
  L('-0.500434', '0.500037', '0.499566', '-0.499963'),
  P([('0.499566', '-0.499963'), ('0.499566', '0.500037'), ('-0.500434', '0.500037'), ('-0.500434', '-0.499963')], 1)],
 'POINT': [P([('0.004128', '2.318056', '1.0'), ('0.004128', '-2.301944', '1.0'), ('0.004128', '2.318056')])],
 'COPY': [
  P([('-0.006975', '2.994124'), ('-0.006975', '12.994124'), ('2.993025', '15.994124'), ('12.993025', '15.994124'),
     ('15.993025', '12.994124'), ('15.993025', '2.994124'), ('12.993025', '-0.005876'), ('2.993025', '-0.005876'),
     ('-0.006975', '2.994124')]),
  P([('11.993025', '3.994124'), ('4.993025', '3.994124'), ('3.993025', '4.994124'), ('3.993025', '10.994124'),
     ('4.993025', '11.994124'), ('11.993025', '11.994124')])],
 'FLARROW': [
  L('27.69632', '0.005086', '0.000452', '0.005086'),
  L('-0.016003', '-0.003322', '3.833997', '-3.853322'),
  L('-0.016003', '0.013495', '3.833997', '3.863495'),
  L('27.758844', '-0.003322', '31.608844', '3.846678'),
  L('23.908844', '-0.003322', '27.758844', '3.846678'),
  L('27.758844', '-0.058184', '31.608844', '-3.908184'),
  L('23.908844', '-0.003322', '27.758844', '-3.853322')],
 'ULC': [L('-4.08', '-4.08', '4.08', '4.08'), L('-4.08', '4.08', '4.08', '-4.08')],
 'REGTM': [
  P([('0.0', '3.0'), ('0.0', '13.0'), ('3.0', '16.0'), ('13.0', '16.0'), ('16.0', '13.0'), ('16.0', '3.0'),
     ('13.0', '0.0'), ('3.0', '0.0'), ('0.0', '3.0')]),
  P([('4.0', '4.0'), ('4.0', '12.0'), ('10.0', '12.0'), ('11.2', '11.3'), ('12.0', '10.0'), ('11.2', '8.7'),
     ('10.0', '8.0'), ('4.0', '8.0')]),
  P([('8.0', '8.0'), ('12.0', '4.0')])],
}
GIVEN['GLASSEED'] = GIVEN['ULC']
GIVEN['BUILDSED'] = GIVEN['ULC']

# Catalogue rows: name, LINE, ARC, CIRCLE, POLYLINE, VERTEX, xmin, xmax, ymin, ymax, lines
CATALOGUE = [
 ('TREENC', 3, 5, 0, 0, 0, '-9.95', '10.08', '0.01', '23.11', 148),
 ('TREESNC', 6, 14, 0, 0, 0, '-19.61', '12.01', '-11.49', '23.07', 340),
 ('TREENCSC', 3, 7, 0, 0, 0, '-9.74', '0.28', '-0.01', '11.54', 180),
 ('TREEC', 1, 0, 0, 2, 6, '-10.05', '10.01', '-0.05', '23.04', 136),
 ('TREESC', 2, 2, 0, 4, 12, '-19.57', '12.51', '-11.47', '23.06', 284),
 ('TREECSC', 1, 1, 0, 2, 6, '-5.02', '5.01', '0.02', '11.56', 152),
 ('SLOPE', 3, 0, 0, 0, 0, '-12.22', '7.03', '-4.54', '10.86', 68),
 ('SCREE', 0, 0, 0, 25, 153, '-13.88', '13.22', '-11.45', '15.72', 1974),
 ('ROCKS', 22, 30, 0, 0, 0, '-28.33', '14.76', '-6.63', '13.28', 852),
 ('ROCKSCAT', 11, 15, 0, 0, 0, '-14.17', '-0.03', '0.01', '6.64', 436),
 ('CLIFF', 16, 0, 0, 0, 0, '-13.60', '6.27', '-0.02', '19.98', 276),
 ('BOULDER', 2, 11, 0, 0, 0, '-25.04', '0.89', '-0.46', '13.09', 228),
 ('BOULDERS', 4, 22, 0, 0, 0, '-25.07', '15.37', '-7.30', '13.12', 436),
 ('BOULDSC', 2, 11, 0, 0, 0, '-12.54', '0.42', '-0.20', '6.57', 228),
 ('COPPICE', 1, 5, 0, 0, 0, '-5.87', '5.79', '-0.32', '23.37', 116),
 ('SCRUB', 4, 22, 0, 0, 0, '-16.11', '8.08', '-11.46', '23.09', 436),
 ('WATER', 0, 0, 0, 16, 64, '-9.55', '8.14', '0.06', '10.16', 1112),
 ('ROUGHGR', 11, 0, 0, 0, 0, '-17.32', '17.32', '0.07', '7.62', 196),
 ('MARSH', 10, 0, 0, 0, 0, '-32.73', '32.78', '-3.99', '9.05', 180),
 ('ORCHARD', 3, 9, 0, 0, 0, '-34.52', '34.58', '-0.03', '23.05', 212),
 ('HEATH', 22, 0, 0, 0, 0, '-39.08', '22.87', '0.07', '37.13', 372),
 ('BDYPOST', 0, 0, 1, 0, 0, '-2.23', '2.23', '-2.23', '2.23', 32),
 ('BDYMEREI', 1, 0, 1, 0, 0, '0.01', '21.58', '-3.83', '3.85', 48),
 ('TRIGP', 0, 0, 0, 2, 9, '-6.52', '6.57', '-4.50', '8.59', 152),
 ('BENCHM', 3, 0, 0, 0, 0, '0.00', '12.20', '-6.15', '6.15', 68),
 ('SPOTH', 2, 0, 0, 0, 0, '-4.60', '4.60', '-4.60', '4.60', 52),
 ('PYLON', 2, 0, 0, 1, 4, '-0.50', '0.50', '-0.50', '0.50', 110),
 ('POINT', 0, 0, 0, 1, 3, '-2.31', '2.31', '-2.30', '2.32', 70),
 ('COPY', 0, 0, 0, 2, 15, '-0.01', '15.99', '-0.01', '15.99', 202),
 ('FLARROW', 7, 0, 0, 0, 0, '-0.02', '31.61', '-3.91', '3.86', 132),
 ('ULC', 2, 0, 0, 0, 0, '-4.08', '4.08', '-4.08', '4.08', 52),
 ('GLASSEED', 2, 0, 0, 0, 0, '-4.08', '4.08', '-4.08', '4.08', 52),
 ('BUILDSED', 2, 0, 0, 0, 0, '-4.08', '4.08', '-4.08', '4.08', 52),
 ('REGTM', 0, 0, 0, 3, 19, '0.00', '16.00', '0.00', '16.00', 258),
]


# ---------------------------------------------------------------------------------------------
# Our own drawings

def bisect(f, lo, hi, target, steps=200):
    """x in [lo, hi] with f(x) = target, for f monotonic on the interval."""
    flo = f(lo) - target
    for _ in range(steps):
        mid = (lo + hi) / 2
        fm = f(mid) - target
        if (fm < 0) == (flo < 0):
            lo, flo = mid, fm
        else:
            hi = mid
    return (lo + hi) / 2


def arc_reaching(p, q, side, value, outward):
    """The arc from p to q (in drawing order) whose box side ('xmin', 'xmax', 'ymin' or 'ymax')
    is exactly value; its bulge lies to the left of p->q when outward is 'left'."""
    index = ('xmin', 'xmax', 'ymin', 'ymax').index(side)
    mx, my = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
    dx, dy = q[0] - p[0], q[1] - p[1]
    n = math.hypot(dx, dy)
    nx, ny = (-dy / n, dx / n) if outward == 'left' else (dy / n, -dx / n)

    def arc_for(h):
        return arc_through(p, (mx + nx * h, my + ny * h), q)

    h = bisect(lambda h: entity_box(arc_for(h))[index], 1e-6, n / 2, value)
    return arc_for(h)


def boulder():
    """One boulder: a flat bottom, a rounded lumpy outline and a few creases inside."""
    bottom = A('-18.467012', '-48.558422', '48.836172', '81.95401', '97.730432')
    knob = A('-4.872901', '4.11188', '0.861838', '320.368673', '64.698138')
    right_foot, left_foot = arc_end(bottom, 0), arc_end(bottom, 1)
    top = arc_free(-13.2, 13.0865 - 7.0, 7.0, 40.0, 152.0)
    top_left, top_right = arc_end(top, 1), arc_end(top, 0)
    corner = arc_free(-1.9, -0.4585 + 1.6, 1.6, 270.0, 335.0)
    corner_end = arc_end(corner, 1)
    shoulder = arc_through(top_right, (-4.1, 9.6), (-1.5, 7.0))
    return [
        bottom,
        arc_through(left_foot, (-24.55, 3.1), (-23.7, 6.6)),
        arc_through((-23.7, 6.6), (-22.1, 8.7), top_left),
        top,
        shoulder,
        arc_reaching((-1.5, 7.0), corner_end, 'xmax', 0.8895, 'left'),
        corner,
        line_free((-1.9, -0.4585), right_foot),
        arc_through((-19.4, 10.2), (-15.9, 8.2), (-11.6, 7.6)),
        line_free((-11.6, 7.6), (-7.9, 5.9)),
        arc_through((-21.9, 5.4), (-19.5, 3.5), (-16.3, 2.9)),
        arc_through((-10.0, 3.5), (-8.2, 1.95), (-6.0, 1.6)),
        knob,
    ]


def rock_outcrop():
    """A low outcrop of three rocks and a stone, with creases and shading strokes."""
    foot_y = 0.013066
    pebble = A('-4.163484', '-0.637615', '1.431569', '64.986164', '109.292186')
    foot = L('-14.170651', '0.013066', '-10.178031', '0.013066')
    peak = arc_free(-6.95, 6.6398 - 1.6, 1.6, 32.0, 148.0)
    peak_left, peak_right = arc_end(peak, 1), arc_end(peak, 0)
    return [
        pebble,
        foot,
        line_free((-14.170651, foot_y), (-13.85, 3.1)),
        arc_through((-13.85, 3.1), (-12.3, 4.55), (-10.75, 3.7)),
        arc_through((-10.75, 3.7), (-10.05, 1.9), (-10.178031, foot_y)),
        arc_through((-13.1, 3.55), (-12.55, 2.6), (-12.7, 1.3)),
        line_free((-11.25, 3.0), (-11.5, 1.3)),
        line_free((-10.95, 2.1), (-11.05, 0.8)),
        line_free((-9.85, foot_y), (-5.15, foot_y)),
        arc_through((-9.85, foot_y), (-9.65, 2.4), (-9.0, 4.3)),
        arc_through((-9.0, 4.3), (-8.75, 5.2), peak_left),
        peak,
        arc_through(peak_right, (-5.1, 4.1), (-5.0, 2.2)),
        arc_through((-5.0, 2.2), (-4.92, 1.0), (-5.15, foot_y)),
        arc_through((-8.1, 4.7), (-7.05, 3.45), (-6.75, 1.6)),
        arc_through((-7.7, 6.05), (-7.35, 5.35), (-7.5, 4.6)),
        line_free((-5.75, 4.4), (-6.05, 2.7)),
        line_free((-5.6, 2.0), (-5.8, 0.7)),
        line_free((-8.45, 2.9), (-8.65, 1.2)),
        line_free((-3.3, foot_y), (-0.35, foot_y)),
        arc_through((-3.3, foot_y), (-3.2, 1.9), (-2.55, 3.3)),
        arc_through((-2.55, 3.3), (-1.6, 3.85), (-0.75, 3.2)),
        arc_reaching((-0.75, 3.2), (-0.35, foot_y), 'xmax', -0.0295, 'left'),
        arc_through((-2.2, 2.75), (-1.55, 1.95), (-1.5, 0.8)),
        line_free((-0.85, 2.55), (-1.0, 1.05)),
        line_free((-0.55, 1.85), (-0.68, 0.55)),
    ]


def cliff():
    """A cliff in profile: a flat top edge, a face stepping down to the foot, and the ground."""
    top = [(-13.604113, 19.74), (-11.3, 19.74), (-10.5, 19.9797), (-8.1, 19.9797), (-7.3, 19.7),
           (-4.9, 19.7), (-3.336995, 19.86)]
    face = [(-3.336995, 19.86), (-3.336995, 15.45), (-2.5, 14.75), (-2.5, 10.55), (-1.68, 9.9),
            (-1.68, 5.8), (-0.85, 5.2), (-0.85, 1.3), (-0.019527, 0.65), (-0.019527, -0.021193)]
    lines = [L('-13.398568', '-0.021193', '6.266259', '-0.021193')]
    for points in (top, face):
        lines += [line_free(points[i], points[i + 1]) for i in range(len(points) - 1)]
    return lines


def ellipse_point(cx, cy, rx, ry, degrees):
    a = math.radians(degrees)
    return (cx + rx * math.cos(a), cy + ry * math.sin(a))


def scrub_bush():
    """One bush: a leaning stem on its ground line, two branches and a crown of eight lobes."""
    ground = L('-8.411833', '0.013472', '-0.125694', '0.013472')
    cx, cy = -8.7, 15.65
    bounds = [250, 205, 155, 112, 68, 25, -15, -45, -70]

    def crown(rx, ry):
        arcs = []
        for a0, a1 in zip(bounds, bounds[1:]):
            mid = (a0 + a1) / 2
            p0, p1 = ellipse_point(cx, cy, rx, ry, a0), ellipse_point(cx, cy, rx, ry, a1)
            pm = ellipse_point(cx, cy, rx * 1.12, ry * 1.12, mid)
            arcs.append(arc_through(p0, pm, p1))
        return arcs

    rx = bisect(lambda rx: block_box(crown(rx, 6.5))[0], 5.0, 8.0, -16.1098)
    ry = bisect(lambda ry: block_box(crown(rx, ry))[3], 5.0, 8.0, 23.0893)
    lobes = crown(rx, ry)
    left_tip, right_tip = arc_end(lobes[0], 1), arc_end(lobes[-1], 0)
    return [
        ground,
        line_free((-4.6, -0.0362), (-7.6, 10.2)),
        arc_through((-5.35, 2.6), (-8.2, 5.6), left_tip),
        arc_through((-6.25, 5.7), (-5.4, 7.3), right_tip),
    ] + lobes[:4] + [arc_through((-12.3, 14.2), (-9.3, 16.9), (-5.6, 14.9))] + lobes[4:]


HEATH_AXIS = -19.049386


def heath_fan():
    """A fan of eleven strokes on a low mound, upright in the middle and leaning out."""
    strokes = []
    for k in range(-5, 6):
        if k == 0:
            strokes.append(L('-19.04939', '1.71295', '-19.04939', '11.482195'))
        elif k == -5:
            strokes.append(L('-38.200884', '0.068184', '-39.076035', '4.241938'))
        elif k == 5:
            strokes.append(L('0.102112', '0.068184', '0.977255', '4.241938'))
        else:
            t = abs(k) / 5
            foot_x = HEATH_AXIS + k * 19.151498 / 5
            foot_y = 1.71295 - (1.71295 - 0.068184) * t * t
            length = 9.769245 - (9.769245 - 4.264478) * t * t
            lean = math.radians(11.842 * t) * (1 if k > 0 else -1)
            strokes.append(line_free((foot_x, foot_y), (foot_x + length * math.sin(lean),
                                                        foot_y + length * math.cos(lean))))
    return strokes


WAVE_RISE = [('-3.995814', '0.059532', '0.216664'), ('-3.20045', '0.414325', '0.092913'),
             ('-2.19587', '2.093325', '0.016816'), ('-1.965878', '2.786741', '0.03716')]


def wave_strokes():
    """A wave of four sharp crests and broad troughs, one polyline per flank."""
    rise = [(float(x), float(y), float(b)) for x, y, b in WAVE_RISE]
    x0, y0 = rise[0][0], rise[0][1]
    shape = [(x - x0, y - y0, b) for x, y, b in rise]  # from the trough, 2.03 wide

    def stroke(trough, crest, kind, decimals=6):
        """A flank between a trough and a crest point; kind tells its drawing direction:
        'up-right' and 'down-right' run left to right, 'up-left' and 'down-left' mirror them."""
        width, height = shape[-1][0], shape[-1][1]
        sx = abs(crest[0] - trough[0]) / width
        sy = (crest[1] - trough[1]) / height
        rel = [(x * sx, y * sy, b) for x, y, b in shape]
        if kind in ('down-right', 'down-left'):
            # The rise mirrored and run backwards: it starts at the crest and falls to the
            # right; each bulge moves to the other end of its segment and keeps its sign.
            w, h = rel[-1][0], rel[-1][1]
            bulges = [rel[2][2], rel[1][2], rel[0][2], rel[3][2]]
            rel = [(w - x, y - h, b) for (x, y, _), b in zip(reversed(rel), bulges)]
            base = crest
        else:
            base = trough
        if kind in ('up-left', 'down-left'):
            rel = [(-x, y, -b) for x, y, b in rel]
        pts = [(base[0] + x, base[1] + y, b) for x, y, b in rel]
        if kind in ('down-right', 'down-left'):
            # the bulge of the segment after the crest sets the curve-fit tangent there
            tangent = {'down-right': 289.457486, 'down-left': 250.542514}[kind]
            crest_side = 1
        else:
            tangent = {'up-right': 69.723706, 'up-left': 110.276294}[kind]
            crest_side = 2
        vertices = []
        for i, (x, y, b) in enumerate(pts):
            flagged = i == crest_side
            vertices.append((Free(x, decimals), Free(y, decimals), Free(b, decimals), flagged,
                             Free(tangent, 6) if flagged else None))
        return ('POLYLINE', None, None, vertices)

    troughs = [(-7.9915, 0.0646), (-3.995814, 0.059532), (0.0356, 0.0697), (4.0944, 0.0712),
               (8.1393, 0.0622)]
    crests = [(-5.9801, 2.7892), (-1.965878, 2.786741), (2.0706, 2.7969), (6.1087, 2.7911)]
    first = ('POLYLINE', None, None,
             [V(x, y, b, i == 2, '69.723706' if i == 2 else None)
              for i, (x, y, b) in enumerate(WAVE_RISE)])
    fifth = stroke(troughs[2], crests[2], 'up-right')
    x, y, b, f, _ = fifth[3][3]
    fifth[3][3] = (x, y, b, f, '69.723706')
    return [
        first,
        stroke(troughs[2], crests[1], 'up-left'),
        stroke(troughs[0], crests[0], 'down-left'),
        stroke(troughs[1], crests[0], 'down-right'),
        fifth,
        stroke(troughs[3], crests[2], 'down-right'),
        stroke(troughs[3], crests[3], 'up-right'),
        stroke(troughs[4], crests[3], 'up-left'),
    ]


def scree():
    """Angular stones strewn down a slope: few and small at the top, more and larger below."""
    rng = random.Random(1210)
    first = P([('1.416746', '9.597953'), ('1.761921', '10.460563'), ('2.970034', '9.554822')],
              129)
    rows = [(15.0, [0.3]), (10.0, [-3.2, 2.2]), (5.3, [-6.6, -1.6, 2.2, 6.4]),
            (0.6, [-9.2, -4.6, 0.4, 5.2, 9.3]), (-4.1, [-11.0, -6.2, -1.4, 3.1, 7.6, 11.6]),
            (-9.4, [-12.2, -7.7, -3.1, 1.6, 6.2, 10.1, 12.2])]
    slots = [(x + rng.uniform(-0.6, 0.6), y + rng.uniform(-0.6, 0.6), 0.75 + 0.11 * row)
             for row, (y, xs) in enumerate(rows) for x in xs]
    slots = [s for s in slots if math.hypot(s[0] - 2.2, s[1] - 10.0) > 1.5]
    closed_counts = [4, 5, 6, 7, 3, 4, 5, 6, 4, 5, 4]
    open_counts = [6, 7, 8, 9, 7, 8, 7, 8, 7, 8, 7, 7, 8]
    kinds = []
    for i in range(24):
        if i % 2 == 0 and open_counts:
            kinds.append(('open', open_counts.pop(0)))
        elif closed_counts:
            kinds.append(('closed', closed_counts.pop(0)))
        else:
            kinds.append(('open', open_counts.pop(0)))
    shapes = []
    for (kind, count), (sx, sy, size) in zip(kinds, slots):
        corners = count if kind == 'closed' else count - 1
        turn = rng.uniform(0, 360)
        stretch = rng.uniform(0.7, 1.0)
        points = []
        for j in range(corners):
            a = math.radians(turn + 360 * (j + rng.uniform(-0.25, 0.25)) / corners)
            r = size * rng.uniform(0.75, 1.15)
            points.append((sx + r * math.cos(a), sy + r * math.sin(a) * stretch))
        shapes.append([kind, points])
    # The outermost stones touch the edges of the scatter exactly.
    targets = ((0, min, -13.8812), (0, max, 13.2188), (1, min, -11.4512), (1, max, 15.7188))
    for axis, pick, value in targets:
        shape = pick(shapes, key=lambda s: pick(p[axis] for p in s[1]))
        shift = value - pick(p[axis] for p in shape[1])
        shape[1] = [(p[0] + shift, p[1]) if axis == 0 else (p[0], p[1] + shift)
                    for p in shape[1]]
    stones = [first]
    exact_ends = 0
    for kind, points in shapes:
        vertices = [(Free(x), Free(y)) for x, y in points]
        if kind == 'closed':
            stones.append(P(vertices, 129))
            continue
        if exact_ends < 3:
            exact_ends += 1
            vertices.append(vertices[0])
        else:
            gap = rng.uniform(0.012, 0.03)
            a = rng.uniform(0, 2 * math.pi)
            x, y = points[0]
            vertices.append((Free(x + gap * math.cos(a)), Free(y + gap * math.sin(a))))
        stones.append(P(vertices))
    return stones


# ---------------------------------------------------------------------------------------------
# The built-up blocks

def hump(cx, cy, r):
    return A(cx, cy, r, '28.842917', '151.157083')


def copies(entities, scale, dx, dy):
    return [copy_of(e, scale, dx, dy) for e in entities]


def frozen(entities):
    return [freeze(e) for e in entities]


def build_blocks():
    """Every block by name, our drawings frozen into texts before the copies are taken."""
    b = {name: list(entities) for name, entities in GIVEN.items()}
    b['GLASSEED'] = b['BUILDSED'] = b['ULC']  # three names, one drawing
    b['TREENCSC'] = copies(b['TREENC'], 0.5, -4.762, -0.009) + [
        hump('-8.176929', '-0.725551', '1.546499'), hump('-1.342786', '-0.725551', '1.546499')]
    b['TREESC'] = (copies(b['TREEC'], 1, -9.517, 0.023) +
                   [hump('-2.709116', '-1.453729', '3.09299')] +
                   copies(b['TREECSC'], 1, 7.497, -11.492))
    b['TREENCSC'] = frozen(b['TREENCSC'])
    b['TREESNC'] = (copies(b['TREENC'], 1, -9.658, -0.030) +
                    [hump('-16.486914', '-1.461918', '3.09299'),
                     hump('-2.818629', '-1.461918', '3.09299')] +
                    copies(b['TREENCSC'], 1, 11.735, -11.482))
    b['BOULDER'] = frozen(boulder())
    b['BOULDSC'] = frozen(copies(b['BOULDER'], 0.5, -0.023, 0.026))
    b['BOULDERS'] = copies(b['BOULDER'], 1, -0.030, 0.037) + copies(b['BOULDSC'], 1, 14.950,
                                                                     -7.096)
    b['ROCKSCAT'] = frozen(rock_outcrop())
    b['ROCKS'] = copies(b['ROCKSCAT'], 2, 0.011, 0.005) + copies(b['ROCKSCAT'], 1, 14.790, -6.639)
    b['CLIFF'] = cliff()
    bush = frozen(scrub_bush())
    half = copies(bush, 0.5, 8.143, -11.442)
    b['SCRUB'] = half[:7] + bush[:9] + half[7:] + bush[9:]
    fan = frozen(heath_fan())
    b['HEATH'] = copies(fan, 1, 21.892, 25.652) + fan
    wave = frozen(wave_strokes())
    b['WATER'] = wave + copies([wave[i] for i in (0, 1, 2, 3, 6, 5, 4, 7)], 1, -1.557, 7.366)
    b['SCREE'] = scree()
    return b


# ---------------------------------------------------------------------------------------------
# The section as written

def integer_text(value):
    return '%6d' % value


def entity_lines(entity):
    kind = entity[0]
    lines = ['  0', kind, '  8', '0']
    if kind == 'LINE':
        x1, y1, x2, y2 = map(text_of, entity[1])
        return lines + [' 10', x1, ' 20', y1, ' 30', '0.0', ' 11', x2, ' 21', y2, ' 31', '0.0']
    if kind in ('ARC', 'CIRCLE'):
        v = list(map(text_of, entity[1]))
        lines += [' 10', v[0], ' 20', v[1], ' 30', '0.0', ' 40', v[2]]
        return lines + ([' 50', v[3], ' 51', v[4]] if kind == 'ARC' else [])
    _, flags, widths, vertices = entity
    lines += [' 66', integer_text(1), ' 10', '0.0', ' 20', '0.0', ' 30', '0.0']
    if flags is not None:
        lines += [' 70', integer_text(flags)]
    if widths:
        lines += [' 40', text_of(widths[0]), ' 41', text_of(widths[1])]
    for x, y, bulge, flag, tangent in vertices:
        lines += ['  0', 'VERTEX', '  8', '0', ' 10', text_of(x), ' 20', text_of(y), ' 30', '0.0']
        if bulge is not None:
            lines += [' 42', text_of(bulge)]
        if flag:
            lines += [' 70', integer_text(2)]
        if tangent is not None:
            lines += [' 50', text_of(tangent)]
    return lines + ['  0', 'SEQEND', '  8', '0']


def block_lines(name, entities):
    lines = ['  0', 'BLOCK', '  8', '0', '  2', name, ' 70', integer_text(64), ' 10', '0.0', ' 20',
             '0.0', ' 30', '0.0', '  3', name]
    for entity in entities:
        lines += entity_lines(entity)
    return lines + ['  0', 'ENDBLK', '  8', '0']


def section_lines(blocks):
    lines = ['  0', 'SECTION', '  2', 'BLOCKS']
    for row in CATALOGUE:
        lines += block_lines(row[0], blocks[row[0]])
    return lines + ['  0', 'ENDSEC']


def section_bytes(blocks):
    return sum(len(line) + 2 for line in section_lines(blocks))


# ---------------------------------------------------------------------------------------------
# Size of the section, checks and output

# Copies whose last decimal may be given up to bring the section to its size, in this order.
TRIMMED_COPIES = ['ROCKS', 'BOULDERS', 'TREESNC']


def trim_to_size(blocks):
    """Takes the sixth decimal off copy coordinates, in order, until the section has its size."""
    excess = section_bytes(blocks) - SECTION_BYTES
    for name in TRIMMED_COPIES:
        for entity in blocks[name]:
            for number in numbers_of(entity):
                if excess == 0:
                    return
                if not isinstance(number, Free) or number.decimals != 6:
                    continue
                before = len(number.text())
                number.decimals = 5
                saved = before - len(number.text())
                if saved > excess:
                    number.decimals = 6
                else:
                    excess -= saved
    if excess:
        raise SystemExit('section is %d bytes too %s' % (abs(excess),
                                                          'long' if excess > 0 else 'short'))


def check(blocks):
    """Every catalogue row holds. Our drawings meet the two-decimal extents exactly; a few
    extents of the fixed blocks were rounded from three decimals, so those may lie just over
    half a unit of the last decimal away."""
    problems = []
    for name, lines_, arcs, circles, polylines, vertices, *extents, written in CATALOGUE:
        entities = blocks[name]
        counts = [sum(1 for e in entities if e[0] == k)
                  for k in ('LINE', 'ARC', 'CIRCLE', 'POLYLINE')]
        found = counts + [sum(len(e[3]) for e in entities if e[0] == 'POLYLINE')]
        if found != [lines_, arcs, circles, polylines, vertices]:
            problems.append('%s: counts %s' % (name, found))
        box = block_box(entities)
        tolerance = 0.0056 if name in GIVEN else 0.005
        for got, want in zip(box, extents):
            if abs(got - float(want)) > tolerance:
                problems.append('%s: extent %.6f, catalogue %s' % (name, got, want))
        if len(block_lines(name, entities)) != written:
            problems.append('%s: %d lines' % (name, len(block_lines(name, entities))))
    lines = section_lines(blocks)
    if len(lines) != SECTION_LINES or section_bytes(blocks) != SECTION_BYTES:
        problems.append('section: %d lines, %d bytes' % (len(lines), section_bytes(blocks)))
    for name, entities in blocks.items():
        for e in entities:
            for n in numbers_of(e):
                text = text_of(n)
                if '.' not in text or len(text.split('.')[1]) > 6 or (
                        text.endswith('0') and not text.endswith('.0')):
                    problems.append('%s: number text %r' % (name, text))
            if e[0] == 'ARC' and not 0.861838 <= value_of(e[1][2]) <= 48.836172 and (
                    name in ('BOULDER',)):
                problems.append('%s: radius %s' % (name, text_of(e[1][2])))
    return problems


def cpp_text(text):
    return '"%s"' % text


def write_cpp(blocks, path):
    vertex_rows, entity_rows, block_rows = [], [], []
    placed = {}
    for row in CATALOGUE:
        name = row[0]
        entities = blocks[name]
        key = id(entities)
        if key not in placed:
            placed[key] = len(entity_rows)
            for e in entities:
                kind = e[0]
                if kind == 'POLYLINE':
                    _, flags, widths, vertices = e
                    first = len(vertex_rows)
                    for x, y, bulge, flag, tangent in vertices:
                        vertex_rows.append('    {%s, %s, %s, %s, %s},' % (
                            cpp_text(text_of(x)), cpp_text(text_of(y)),
                            cpp_text(text_of(bulge)) if bulge is not None else '{}',
                            cpp_text(text_of(tangent)) if tangent is not None else '{}',
                            'true' if flag else 'false'))
                    entity_rows.append('    {BlockEntityKind::kPolyline, {}, %d, %s, %s, %d, %d},' % (
                        flags or 0, cpp_text(text_of(widths[0])) if widths else '{}',
                        cpp_text(text_of(widths[1])) if widths else '{}', first, len(vertices)))
                else:
                    numbers = ', '.join(cpp_text(text_of(n)) for n in e[1])
                    entity_rows.append('    {BlockEntityKind::k%s, {%s}, 0, {}, {}, 0, 0},' % (
                        kind.capitalize(), numbers))
        block_rows.append('    {%s, %d, %d},' % (cpp_text(name), placed[key], len(entities)))
    out = [
        '// Generated by tools/make_block_geometry.py from the drawings and copies it defines;',
        '// change the generator and run it again rather than editing this file.',
        '',
        '#include "dxf/block_geometry.h"',
        '',
        'namespace zondar {',
        '',
        'namespace {',
        '',
        '// clang-format off',
        'constexpr BlockVertex kVertices[] = {',
    ] + vertex_rows + [
        '};',
        '',
        'constexpr BlockEntityRow kEntities[] = {',
    ] + entity_rows + [
        '};',
        '',
        'constexpr BlockRow kBlocks[] = {',
    ] + block_rows + [
        '};',
        '// clang-format on',
        '',
        '}  // namespace',
        '',
        'std::span<const BlockVertex> BlockVertices() { return kVertices; }',
        'std::span<const BlockEntityRow> BlockEntities() { return kEntities; }',
        'std::span<const BlockRow> BlockRows() { return kBlocks; }',
        '',
        '}  // namespace zondar',
        '',
    ]
    text = '\n'.join(out)
    with open(path, 'w', newline='\n') as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--output', default=DEFAULT_OUTPUT, help='data file to write')
    parser.add_argument('--check', action='store_true', help='check only, write nothing')
    parser.add_argument('--section', help='also write the section text (CR LF lines) here')
    args = parser.parse_args()
    blocks = build_blocks()
    trim_to_size(blocks)
    problems = check(blocks)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    print('%d lines, %d bytes' % (len(section_lines(blocks)), section_bytes(blocks)))
    if args.section:
        with open(args.section, 'w', newline='') as f:
            f.write(''.join(line + '\r\n' for line in section_lines(blocks)))
    if not args.check:
        write_cpp(blocks, args.output)
    return 0


if __name__ == '__main__':
    sys.exit(main())
