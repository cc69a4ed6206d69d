#!/usr/bin/python3
# Draws convert-sketch.svg (a run of short lines within the band T, then the
# arcs that replace it) and smooth-sketch.svg (a kink and a corner before and
# after smoothing). Word-free, so both editions share them. Run from this folder.
import math

FONT = 'font-family="Arial"'


def pt(cx, cy, r, a):
    return (cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a)))


def convert_sketch():
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="440" height="150" viewBox="0 0 440 150">\n<g {FONT}>']
    cx, cy, r = 100, 125, 80
    angs = [180 - 22.5 * k for k in range(9)]
    ps = [pt(cx, cy, r + (3 if k % 2 else -2), a) for k, a in enumerate(angs)]
    for rr in (r - 6, r + 6):
        out.append('<path d="M%.1f %.1f A%d %d 0 0 1 %.1f %.1f" fill="none" stroke="#7fa7d9" stroke-width="1" '
                   'stroke-dasharray="4 3"/>' % (*pt(cx, cy, rr, 180), rr, rr, *pt(cx, cy, rr, 0)))
    out.append('<path d="M' + ' L'.join('%.1f %.1f' % p for p in ps) + '" fill="none" stroke="#000" stroke-width="1.6"/>')
    for p in ps:
        out.append('<circle cx="%.1f" cy="%.1f" r="2.2" fill="#000"/>' % p)
    a, b = pt(cx, cy, r - 6, 90), pt(cx, cy, r + 6, 90)
    out.append('<path d="M%.1f %.1f V%.1f" stroke="#1565c0" stroke-width="1"/>' % (a[0], a[1], b[1]))
    out.append('<text x="%.1f" y="%.1f" font-size="11" font-weight="bold" fill="#1565c0">T</text>' % (a[0] + 4, a[1] + 16))
    out.append('<path d="M198 90 h36 m-8 -6 l8 6 l-8 6" fill="none" stroke="#1565c0" stroke-width="2.5"/>')
    q = [pt(340, cy, r, a) for a in (180, 90, 0)]
    out.append('<path d="M%.1f %.1f A%d %d 0 0 1 %.1f %.1f A%d %d 0 0 1 %.1f %.1f" fill="none" stroke="#ff0000" '
               'stroke-width="1.8"/>' % (*q[0], r, r, *q[1], r, r, *q[2]))
    for p in q:
        out.append('<rect x="%.1f" y="%.1f" width="6" height="6" fill="none" stroke="#0000ff" stroke-width="1.2"/>'
                   % (p[0] - 3, p[1] - 3))
    out.append('</g>\n</svg>')
    return '\n'.join(out) + '\n'


def arc_from(j, theta_deg, r, sweep_deg):
    # The arc that leaves j in the direction theta (degrees on paper, y up)
    # and turns to the right; its end point in screen coordinates.
    t = math.radians(theta_deg)
    n = (math.sin(t), math.cos(t))
    c = (j[0] + r * n[0], j[1] + r * n[1])
    v = (j[0] - c[0], j[1] - c[1])
    a = math.radians(sweep_deg)
    return (c[0] + v[0] * math.cos(a) - v[1] * math.sin(a), c[1] + v[0] * math.sin(a) + v[1] * math.cos(a))


def smooth_sketch():
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="440" height="160" viewBox="0 0 440 160">\n<g {FONT}>']

    def line(a, b):
        out.append('<path d="M%.1f %.1f L%.1f %.1f" fill="none" stroke="#000" stroke-width="1.8"/>' % (*a, *b))

    def arc(a, r, b, sweep):
        out.append('<path d="M%.1f %.1f A%.1f %.1f 0 0 %d %.1f %.1f" fill="none" stroke="#ff0000" stroke-width="1.8"/>'
                   % (*a, r, r, sweep, *b))

    def mark(p):
        out.append('<rect x="%.1f" y="%.1f" width="6" height="6" fill="none" stroke="#0000ff" stroke-width="1.2"/>'
                   % (p[0] - 3, p[1] - 3))

    for ox, smooth in ((0, False), (240, True)):
        # A line running into an arc: with a kink before, tangent after.
        p0, j = (ox + 20, 90), (ox + 70, 45)
        th = math.degrees(math.atan2(p0[1] - j[1], j[0] - p0[0]))
        line(p0, j)
        arc(j, 48, arc_from(j, th + (0 if smooth else 38), 48, 100 if smooth else 90), 1)
        mark(j)
        # Two lines at a corner: a fillet arc after.
        a, k, b = (ox + 20, 148), (ox + 110, 148), (ox + 175, 100)
        if not smooth:
            line(a, k)
            line(k, b)
            mark(k)
        else:
            r = 70
            d = (b[0] - k[0], b[1] - k[1])
            ln = math.hypot(*d)
            d = (d[0] / ln, d[1] / ln)
            tl = r * math.tan(math.atan2(-d[1], d[0]) / 2)
            t1, t2 = (k[0] - tl, k[1]), (k[0] + d[0] * tl, k[1] + d[1] * tl)
            line(a, t1)
            arc(t1, r, t2, 0)
            line(t2, b)
            mark(t1)
            mark(t2)
    out.append('<path d="M196 95 h36 m-8 -6 l8 6 l-8 6" fill="none" stroke="#1565c0" stroke-width="2.5"/>')
    out.append('</g>\n</svg>')
    return '\n'.join(out) + '\n'


if __name__ == '__main__':
    with open('convert-sketch.svg', 'w') as f:
        f.write(convert_sketch())
    with open('smooth-sketch.svg', 'w') as f:
        f.write(smooth_sketch())
