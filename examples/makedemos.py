#!/usr/bin/env python3
"""Writes the seven demo drawings (R12 DXF, millimetres) into a folder.

    python3 makedemos.py [FOLDER]        (default: the folder of this script)

Each picture is drawn from hand-placed key points: smooth outlines become runs
of short lines (about 0.8 mm), eyes and ornaments are true arcs and circles,
and each drawing holds what the correction and the conversion work on:
duplicate elements, gaps below 0.1 mm and T-joints. Only the standard library
is used; the output is the same on every run.
"""

import math
import os
import sys

STEP = 0.8  # length of the short lines along smooth outlines


class Drawing:
    def __init__(self):
        self.ents = []  # ("L", x1, y1, x2, y2) or ("A", cx, cy, r, a1, a2)

    def line(self, p, q):
        if p != q:
            self.ents.append(("L", p[0], p[1], q[0], q[1]))

    def run(self, pts):
        for p, q in zip(pts, pts[1:]):
            self.line(p, q)

    def arc(self, c, r, a1, a2):
        self.ents.append(("A", c[0], c[1], r, a1 % 360, a2 % 360))

    def circle(self, c, r):
        self.ents.append(("C", c[0], c[1], r))

    def doubled(self, start, reverse_every=2):
        """Writes every element from index `start` on a second time; every
        second copy of a line runs the other way."""
        for i, e in enumerate(list(self.ents[start:])):
            if e[0] == "L" and i % reverse_every == 1:
                self.ents.append(("L", e[3], e[4], e[1], e[2]))
            else:
                self.ents.append(e)

    def write(self, path):
        out = ["0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "0", "ENDSEC",
               "0", "SECTION", "2", "ENTITIES"]

        def num(v):
            return ("%.6f" % v).rstrip("0").rstrip(".") if abs(v) > 5e-7 else "0"

        for e in self.ents:
            if e[0] == "L":
                out += ["0", "LINE", "8", "0", "10", num(e[1]), "20", num(e[2]), "30", "0",
                        "11", num(e[3]), "21", num(e[4]), "31", "0"]
            elif e[0] == "A":
                out += ["0", "ARC", "8", "0", "10", num(e[1]), "20", num(e[2]), "30", "0",
                        "40", num(e[3]), "50", num(e[4]), "51", num(e[5])]
            else:
                out += ["0", "CIRCLE", "8", "0", "10", num(e[1]), "20", num(e[2]), "30", "0",
                        "40", num(e[3])]
        out += ["0", "ENDSEC", "0", "EOF"]
        with open(path, "w", newline="\r\n") as f:
            f.write("\n".join(out) + "\n")


def catmull(pts, closed=False, step=STEP):
    """A smooth curve through the key points (uniform Catmull-Rom), sampled
    into pieces of about `step`; the key points themselves lie on it."""
    if closed:
        ext = [pts[-1]] + pts + [pts[0], pts[1]]
    else:
        ext = [pts[0]] + pts + [pts[-1]]
    out = [pts[0]]
    for i in range(1, len(ext) - 2):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        n = max(1, int(math.ceil(math.dist(p1, p2) / step)))
        for k in range(1, n + 1):
            t = k / n
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t
                                    + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    return [(round(x, 6), round(y, 6)) for x, y in out]


def outline(pieces, step=STEP):
    """Smooth pieces joined at corners: each piece is a list of key points;
    the last point of a piece is the first of the next."""
    out = []
    for piece in pieces:
        pts = catmull(piece, step=step)
        out += pts if not out else pts[1:]
    return out


def gap(pts, at, width=0.05):
    """Splits a run at index `at` with a gap of `width` (below 0.1 mm)."""
    p, q = pts[at], pts[at + 1]
    d = math.dist(p, q)
    cut = (round(p[0] + (q[0] - p[0]) * width / d, 6), round(p[1] + (q[1] - p[1]) * width / d, 6))
    return pts[:at + 1], [cut] + pts[at + 1:]


def scaled(pts, s, dx=0.0, dy=0.0):
    return [(x * s + dx, y * s + dy) for x, y in pts]


# --- the pictures -------------------------------------------------------------

def dragon():
    d = Drawing()
    # Spine from the tail tip to the neck, and the body width along it.
    spine = catmull([(0, 60), (20, 40), (45, 30), (70, 45), (95, 62), (120, 55), (140, 60), (155, 78),
                     (165, 98)], step=0.5)
    n = len(spine)
    top, bottom = [], []
    for i in range(n):
        p = spine[max(i - 1, 0)]
        q = spine[min(i + 1, n - 1)]
        tx, ty = q[0] - p[0], q[1] - p[1]
        l = math.hypot(tx, ty)
        nx, ny = -ty / l, tx / l
        s = i / (n - 1)
        w = 0.5 + 14 * math.sin(math.pi * min(1, s * 1.25)) ** 0.8 if s < 0.8 else 6 + 10 * (1 - s)
        top.append((spine[i][0] + nx * w, spine[i][1] + ny * w))
        bottom.append((spine[i][0] - nx * w, spine[i][1] - ny * w))
    top = [(round(x, 6), round(y, 6)) for x, y in top]
    bottom = [(round(x, 6), round(y, 6)) for x, y in bottom]
    # Back spikes: a zigzag on the upper edge from the hips to the neck.
    spiky = top[:30]
    i = 30
    while i + 24 < len(top) - 20:
        a, b = top[i], top[i + 24]
        m = top[i + 12]
        p = spine[i + 12]
        h = 7.0
        dx, dy = m[0] - p[0], m[1] - p[1]
        l = math.hypot(dx, dy)
        tip = (round(m[0] + dx / l * h - 3, 6), round(m[1] + dy / l * h, 6))
        spiky += [a, tip, b]
        i += 24
    spiky += top[i:]
    # Head: jaw open, snout to the right, a horn backwards.
    ht = spiky[-1]
    hb = bottom[-1]
    head = outline([[ht, (ht[0] - 4, ht[1] + 8), (ht[0] - 12, ht[1] + 22)],  # horn
                    [(ht[0] - 12, ht[1] + 22), (ht[0] + 4, ht[1] + 12), (ht[0] + 14, ht[1] + 12),
                     (ht[0] + 30, ht[1] + 6), (ht[0] + 36, ht[1] + 2)],  # snout top
                    [(ht[0] + 36, ht[1] + 2), (ht[0] + 35, ht[1] - 2), (ht[0] + 22, ht[1] - 3)],  # upper jaw
                    [(ht[0] + 22, ht[1] - 3), (ht[0] + 32, ht[1] - 12)],  # open mouth
                    [(ht[0] + 32, ht[1] - 12), (ht[0] + 20, ht[1] - 14), (hb[0] + 4, hb[1] - 2), hb]])
    d.run(spiky)
    d.run(head)
    d.run(bottom)
    d.line(top[0], bottom[0])
    # Teeth on the upper jaw, ending on it (T-joints).
    for k in range(3):
        x = ht[0] + 24 + 3.5 * k
        d.line((x, ht[1] - 2.8 + 0.1 * k), (x + 1, ht[1] - 6))
    # Eye and nostril: true arcs.
    d.circle((ht[0] + 14, ht[1] + 6), 2.2)
    d.circle((ht[0] + 14, ht[1] + 6), 0.8)
    d.arc((ht[0] + 32, ht[1] + 4), 1.2, 200, 340)
    # Wing: three fingers from the shoulder, scalloped trailing edge of arcs.
    sh = spine[int(n * 0.62)]
    sh = (round(sh[0], 6), round(sh[1] + 12, 6))
    tips = [(sh[0] - 5, sh[1] + 70), (sh[0] - 45, sh[1] + 62), (sh[0] - 75, sh[1] + 35), (sh[0] - 62, sh[1] + 4)]
    d.run(catmull([sh, (sh[0] + 6, sh[1] + 40), tips[0]]))
    for t in tips[1:]:
        d.run(catmull([sh, ((sh[0] + t[0]) / 2 + 3, (sh[1] + t[1]) / 2 + 4), t]))
    for a, b in zip(tips, tips[1:]):
        # An arc through a and b that bows towards the shoulder.
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        dx, dy = b[0] - a[0], b[1] - a[1]
        l = math.hypot(dx, dy)
        nx, ny = -dy / l, dx / l
        if (sh[0] - mx) * nx + (sh[1] - my) * ny < 0:
            nx, ny = -nx, -ny
        off = -0.6 * l  # centre beyond the chord, away from the shoulder
        c = (mx + nx * off, my + ny * off)
        r = math.dist(c, a)
        a1 = math.degrees(math.atan2(a[1] - c[1], a[0] - c[0]))
        a2 = math.degrees(math.atan2(b[1] - c[1], b[0] - c[0]))
        # Counter-clockwise from the end that makes the short way.
        if (a2 - a1) % 360 > 180:
            a1, a2 = a2, a1
        d.arc(c, r, a1, a2)
    # Legs: two clawed legs below the belly, their tops ending on it.
    for k, frac in enumerate((0.35, 0.72)):
        b = bottom[int(n * frac)]
        leg = outline([[(b[0] - 6, b[1] + 1), (b[0] - 8, b[1] - 10), (b[0] - 4, b[1] - 20)],
                       [(b[0] - 4, b[1] - 20), (b[0] - 10, b[1] - 24), (b[0] - 2, b[1] - 24),
                        (b[0] + 2, b[1] - 27), (b[0] + 4, b[1] - 23), (b[0] + 8, b[1] - 25), (b[0] + 5, b[1] - 19)],
                       [(b[0] + 5, b[1] - 19), (b[0] + 2, b[1] - 10), (b[0] + 6, b[1] + 1)]])
        d.run(leg)
    # A tail fin, with a gap of 0.05 mm.
    t0 = spine[0]
    fin = catmull([t0, (t0[0] - 10, t0[1] + 8), (t0[0] - 4, t0[1] - 4), (t0[0] - 12, t0[1] - 10), t0])
    a, b = gap(fin, len(fin) // 2)
    d.run(a)
    d.run(b)
    d.run(a[:4])  # the fin's first lines once more: duplicates
    return d


def rhino():
    d = Drawing()
    body = outline([
        [(172, 78), (150, 90), (120, 94), (95, 96), (80, 101), (64, 92), (50, 84), (38, 80)],  # back
        [(38, 80), (38, 90), (33, 97), (31, 86)],  # ear
        [(31, 86), (25, 78), (19, 75)],  # forehead
        [(19, 75), (18, 86), (13, 73)],  # small horn
        [(13, 73), (6, 66), (0, 62)],  # nose
        [(0, 62), (-9, 82), (-13, 92), (-6, 78), (-3, 64), (-4, 56)],  # big horn
        [(-4, 56), (-3, 46), (2, 40), (10, 38), (22, 41), (36, 46), (48, 42)],  # mouth, jaw, throat
        [(48, 42), (50, 24), (49, 4), (47, 0)],  # front leg, front
        [(47, 0), (56, 0), (65, 0)],  # foot
        [(65, 0), (66, 12), (68, 30)],  # front leg, back
        [(68, 30), (90, 27), (115, 27), (136, 31)],  # belly
        [(136, 31), (138, 16), (137, 0)],  # hind leg, front
        [(137, 0), (146, 0), (155, 0)],  # foot
        [(155, 0), (157, 16), (163, 34), (171, 52), (176, 68)],  # hind leg, back and thigh
        [(176, 68), (182, 62), (184, 54)],  # tail
        [(184, 54), (180, 58), (175, 72), (172, 78)],
    ])
    d.run(body)
    d.circle((14, 62), 1.6)  # eye
    d.arc((14, 62), 3.0, 20, 160)  # eyelid
    d.arc((60, 60), 20, 200, 290)  # shoulder fold
    d.arc((150, 55), 18, 230, 320)  # thigh fold
    d.run(catmull([(100, 94), (104, 80), (101, 66)]))  # skin fold from the back (T-joint at its top)
    d.line((47.5, 6), (64.5, 6))  # toes line across the leg
    d.line((137.5, 6), (154.5, 6))
    d.line((56, 0), (56, 6))  # a toe ending on the toes line: T-joint
    # Drawn with doubled lines: everything once more.
    d.doubled(0)
    return d


def woman():
    d = Drawing()
    face = outline([
        [(80, 152), (84, 138), (86, 127)],  # forehead to brow
        [(86, 127), (84, 122), (87, 115), (92, 108)],  # nose bridge to tip
        [(92, 108), (89, 104), (85, 103)],  # under the nose
        [(85, 103), (87, 99), (84, 96.5)],  # upper lip
        [(84, 96.5), (86, 93), (82, 88)],  # lower lip
        [(82, 88), (84, 82), (80, 76), (70, 72)],  # chin and jaw
        [(70, 72), (68, 56), (72, 30)],  # neck front
    ])
    d.run(face)
    back = outline([
        [(38, 30), (42, 55), (40, 70)],  # nape
        [(40, 70), (26, 84), (18, 110), (24, 140), (44, 166), (68, 170), (82, 160), (80, 152)],  # hair
    ])
    d.run(back)
    # Shoulders: a line joining neck to neck with a gap of 0.06 mm at one end.
    d.run(catmull([(72.06, 30), (90, 22), (110, 18)]))
    d.run(catmull([(38, 30), (20, 22), (0, 18)]))
    # Hair strands sweeping back: their ends sit on the hair line (T-joints).
    for k, (a, b, c) in enumerate([((76, 156), (58, 150), (40, 128)), ((66, 166), (46, 150), (30, 120)),
                                   ((50, 164), (34, 140), (26, 104))]):
        d.run(catmull([a, b, c]))
    # A bun at the back of the head.
    d.circle((22, 128), 9)
    d.arc((22, 128), 5, 40, 220)
    # Eye, brow and ear: arcs.
    d.arc((80, 117), 4, 200, 340)
    d.line((76.24, 115.63), (83.76, 115.63))
    d.line((80, 115.63), (80, 114.2))  # pupil ending on the lid line: T-joint
    d.arc((79, 118), 6.5, 40, 140)
    d.arc((52, 110), 6, 100, 260)
    d.arc((52, 110), 3, 120, 240)
    # Necklace: a run of short lines along an arc of the neck.
    c, r = (56, 60), 22
    d.run([(round(c[0] + r * math.cos(math.radians(a)), 6), round(c[1] + r * math.sin(math.radians(a)), 6))
           for a in range(235, 306, 2)])
    # One duplicated lip line.
    d.run(catmull([(85, 103), (87, 99), (84, 96.5)]))
    return d


def arcs():
    d = Drawing()
    c = (100, 100)
    d.circle(c, 80)
    d.circle(c, 12)
    # Eight petals, each two arcs meeting at its tips.
    for k in range(8):
        a = math.radians(45 * k)
        tip = (c[0] + 70 * math.cos(a), c[1] + 70 * math.sin(a))
        base = (c[0] + 12 * math.cos(a), c[1] + 12 * math.sin(a))
        mid = ((tip[0] + base[0]) / 2, (tip[1] + base[1]) / 2)
        half = math.dist(tip, base) / 2
        off = half * 1.6
        for sgn in (1, -1):
            nx, ny = -math.sin(a) * sgn, math.cos(a) * sgn
            cc = (mid[0] - nx * off, mid[1] - ny * off)
            r = math.hypot(half, off)
            a1 = math.degrees(math.atan2(base[1] - cc[1], base[0] - cc[0]))
            a2 = math.degrees(math.atan2(tip[1] - cc[1], tip[0] - cc[0]))
            if (a2 - a1) % 360 > 180:
                a1, a2 = a2, a1
            d.arc(cc, r, a1, a2)
    # The same ring of scallops twice: once as arcs, once as runs of short
    # lines on the arcs (what the conversion turns back into arcs).
    for k in range(24):
        a0 = 15 * k
        ac = (c[0] + 80 * math.cos(math.radians(a0 + 7.5)), c[1] + 80 * math.sin(math.radians(a0 + 7.5)))
        r = 2 * 80 * math.sin(math.radians(7.5)) / 2
        if k % 2 == 0:
            d.arc(ac, r, a0 + 7.5 - 90, a0 + 7.5 + 90)
        else:
            pts = [(round(ac[0] + r * math.cos(math.radians(t)), 6), round(ac[1] + r * math.sin(math.radians(t)), 6))
                   for t in [a0 + 7.5 - 90 + 6 * i for i in range(31)]]
            d.run(pts)
    # Tangent lines on the inner circle and a T-joint on one of them.
    d.line((100 - 12, 88 - 20), (100 - 12, 88 + 24))
    d.line((100 + 12, 88 - 20), (100 + 12, 88 + 24))
    d.line((88, 78), (112, 78))
    d.line((112, 78), (88, 78))  # the same line the other way round
    d.line((112.06, 78), (118, 78))  # 0.06 mm beyond its end
    # A duplicate arc and a gap of 0.08 mm on the outer circle's ring.
    d.arc(c, 40, 10, 80)
    d.arc(c, 40, 10, 80)
    d.arc(c, 40, 80.1146, 170)
    return d


def deer():
    d = Drawing()
    body = outline([
        [(58, 84), (62, 76), (90, 74), (125, 75), (140, 70)],  # back
        [(140, 70), (146, 74), (148, 66), (142, 62)],  # tail
        [(142, 62), (144, 50), (138, 38), (140, 0)],  # hind leg, back
        [(140, 0), (135, 0)],  # hoof
        [(135, 0), (133, 30), (128, 44)],  # hind leg, front
        [(128, 44), (110, 46), (80, 47)],  # belly
        [(80, 47), (76, 30), (74, 0)],  # front leg, back
        [(74, 0), (69, 0)],  # hoof
        [(69, 0), (68, 34), (62, 50), (55, 58)],  # front leg, front and chest
        [(55, 58), (46, 72), (40, 84), (33, 88)],  # neck front and throat
        [(33, 88), (25, 90), (17, 93), (15, 97)],  # jaw and muzzle
        [(15, 97), (18, 100), (28, 104), (34, 107)],  # nose to forehead
        [(34, 107), (38, 116), (46, 121), (42, 110)],  # ear
        [(42, 110), (50, 100), (58, 84)],  # nape
    ])
    d.run(body)
    d.circle((27, 99), 1.3)  # eye
    d.circle((16.5, 96), 0.7)  # nose
    # Antlers: a beam each with tines that start in the middle of a beam line
    # (T-joints).
    for dx, lean in ((0, 0), (5, 4)):
        beam = catmull([(33 + dx, 106), (30 + dx - lean, 122), (36 + dx - lean, 138), (50 + dx, 150),
                        (60 + dx + lean, 152)], step=1.5)
        d.run(beam)
        for frac, (tx, ty) in ((0.25, (-10, 8)), (0.5, (-8, 12)), (0.75, (-2, 14))):
            i = int(len(beam) * frac)
            p, q = beam[i], beam[i + 1]
            m = ((p[0] + q[0]) / 2, (p[1] + q[1]) / 2)
            d.run(catmull([m, (m[0] + tx * 0.6, m[1] + ty * 0.7), (m[0] + tx, m[1] + ty)], step=1.5))
    # Spots on the flank: small circles, one of them twice.
    for (x, y) in ((95, 65), (105, 62), (115, 66), (100, 56), (112, 55)):
        d.circle((x, y), 1.5)
    d.circle((95, 65), 1.5)
    # Ground line with a gap of 0.05 mm.
    d.line((50, 0), (69, 0))
    d.line((74.05, 0), (135, 0))
    d.line((140, 0), (160, 0))
    d.line((69, 0), (50, 0))  # once more
    return d


def curve():
    d = Drawing()
    # An Archimedean spiral of short lines, then a wave leaving it, with a
    # gap of 0.07 mm between them.
    pts = []
    t = 0.0
    while t < 6 * math.pi:
        r = 2 + 3 * t
        pts.append((round(60 + r * math.cos(t), 6), round(60 + r * math.sin(t), 6)))
        t += STEP / max(r, 1)
    d.run(pts)
    end = pts[-1]
    wave = [(round(end[0] + 0.07 + x, 6), round(end[1] + 12 * math.sin(x / 12), 6))
            for x in [STEP * i for i in range(int(120 / STEP) + 1)]]
    d.run(wave)
    # A lemniscate beside it, closed.
    lem = []
    for i in range(400):
        t = 2 * math.pi * i / 400
        s = 1 + math.sin(t) ** 2
        lem.append((round(250 + 40 * math.cos(t) / s, 6), round(60 + 40 * math.sin(t) * math.cos(t) / s, 6)))
    d.run(lem + [lem[0]])
    # Two arcs joining the curves' ends tangentially, and a T-joint.
    d.arc((250, 60), 50, 150, 210)
    d.line((200, 60), (215, 60))
    d.line((215, 60), (200, 60))
    return d


def double():
    d = Drawing()
    # A fish: body, tail, fins, eye, gill, scales - all drawn twice.
    body = outline([
        [(0, 50), (20, 72), (60, 80), (100, 66), (120, 52)],
        [(120, 52), (140, 72), (136, 50), (142, 26), (120, 46)],
        [(120, 46), (96, 32), (58, 22), (20, 30), (0, 50)],
    ])
    d.run(body)
    d.run(catmull([(52, 79), (64, 94), (84, 90), (96, 69)]))  # dorsal fin
    d.run(catmull([(52, 25), (60, 14), (74, 26)]))  # belly fin
    d.circle((22, 54), 4)
    d.circle((22, 54), 1.5)
    d.arc((10, 50), 28, 320, 40)  # gill
    for k in range(4):
        d.arc((56 + 14 * k, 50), 8, 300, 60)  # scales
    d.line((0, 50), (8, 50))  # mouth line
    d.line((4, 50), (4, 47))  # ending on the mouth line: T-joint
    d.doubled(0, reverse_every=3)
    # A bubble string with a gap of 0.04 mm between two of its lines.
    d.line((-6, 60), (-10, 72))
    d.line((-10.04, 72), (-8, 84))
    return d


PICTURES = {
    "dragon.DXF": dragon,
    "rhin-double.DXF": rhino,
    "woman.DXF": woman,
    "arcs.DXF": arcs,
    "deer.DXF": deer,
    "curve.DXF": curve,
    "double.DXF": double,
}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, make in PICTURES.items():
        make().write(os.path.join(folder, name))


if __name__ == "__main__":
    main()
