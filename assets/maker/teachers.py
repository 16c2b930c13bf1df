# SPDX-License-Identifier: GPL-3.0-or-later
"""The ten teachers who throw the grades (profesor/)."""

from .draw import WHITE, check_key, harden, out_path, write_keyed
from .people import HAIR_TOP, HAT_TOP, render_person


# the teachers who throw the grades

OFF_WHITE = (236, 236, 236)

# (width, height, bits per pixel)
TEACHER_SIZES = [(31, 36, 24), (25, 35, 8), (35, 39, 24), (38, 48, 24), (28, 35, 24),
                 (46, 51, 24), (35, 42, 24), (60, 61, 24), (35, 40, 24), (42, 43, 24)]

TEACHERS = [
    # 0 the maths teacher: bald with grey sides, glasses, moustache, tie
    dict(skin=(240, 200, 170), hair=(150, 150, 158), hair_style='sides', bald=True, glasses='square',
         glasses_color=(60, 60, 70), mustache=True, mouth='smile', shirt=(160, 195, 235), top='collar',
         collar_color=OFF_WHITE, tie=(200, 40, 50)),
    # 1 the Czech teacher: grey bun, glasses, purple cardigan
    dict(skin=(245, 210, 185), hair=(170, 170, 182), hair_style='bun', glasses='round', glasses_color=(90, 50, 110),
         mouth='lips', lip_color=(200, 60, 90), shirt=(140, 70, 150), top='cardigan', shirt2=OFF_WHITE),
    # 2 the geography teacher: brown beard, green sweater
    dict(skin=(235, 190, 150), hair=(120, 75, 40), hair_style='short', beard=True, mouth='smile',
         shirt=(60, 135, 80), top='vneck', shirt2=OFF_WHITE, collar=True),
    # 3 the art teacher: big curly red hair, hoop earrings
    dict(skin=(250, 215, 190), hair=(205, 80, 40), hair_style='afro', mouth='lips', lip_color=(215, 50, 70),
         earrings=(235, 190, 60), hoops=True, show_ears=True, shirt=(245, 195, 50), top='blouse', fringe='side',
         necklace=(60, 160, 200)),
    # 4 the history teacher: grey side parting, bow tie, brown waistcoat
    dict(skin=(238, 200, 172), hair=(160, 160, 165), hair_style='sidepart', mouth='flat', wrinkles=True,
         shirt=(130, 85, 50), top='vneck', shirt2=OFF_WHITE, collar=True, tie=(200, 35, 45), bowtie=True),
    # 5 the chemistry teacher: wild grey hair, round glasses, lab coat
    dict(skin=(240, 205, 175), hair=(185, 185, 192), hair_style='wild', bald=True, glasses='round',
         glasses_color=(70, 70, 80), mustache=True, beard_color=(175, 175, 182), mouth='smile',
         shirt=(232, 234, 238), top='labcoat', shirt2=(140, 180, 230), tie=(60, 90, 160)),
    # 6 the English teacher: black bob, red lips, blue blouse, gold necklace
    dict(skin=(244, 208, 180), hair=(55, 48, 62), hair_style='bob', mouth='lips', lip_color=(210, 30, 50),
         lashes=True, shirt=(60, 110, 200), top='blouse', necklace=(235, 195, 60)),
    # 7 the headmaster: receding white hair, big grey beard, glasses, suit
    dict(skin=(240, 198, 168), hair=(205, 205, 212), hair_style='receding', beard=True,
         beard_color=(190, 190, 198), glasses='square', glasses_color=(70, 60, 60), mouth='flat', wrinkles=True,
         shirt=(50, 62, 105), top='suit', shirt2=OFF_WHITE, tie=(190, 35, 45)),
    # 8 the PE teacher: red cap, blue tracksuit, whistle
    dict(skin=(225, 175, 135), hair=(90, 60, 40), hair_style='short', hat='sportcap', hat_color=(215, 45, 45),
         mouth='grin', shirt=(45, 95, 200), top='tracksuit', shirt2=(45, 95, 200), whistle=True),
    # 9 the music teacher: long blonde hair, pink sweater, earrings
    dict(skin=(250, 218, 196), hair=(235, 195, 100), hair_style='long', mouth='lips', lip_color=(220, 80, 110),
         lashes=True, earrings=(90, 180, 220), shirt=(235, 120, 170), top='sweater'),
]


def teacher_geometry(P, w, h):
    R = min(0.3 * w, 0.26 * h)
    te = max(HAIR_TOP.get(P.get('hair_style'), 1.3), HAT_TOP.get(P.get('hat'), 0), 1.28)
    if P.get('hair_style') in ('afro',):
        te = 1.7
    cy = 0.8 + te * R
    sy = cy + 1.1 * R
    bw = w / 2.0 - 0.6
    return dict(cx=w / 2.0, cy=cy, R=R, sy=sy, bw=bw)


def make_teacher(i, w=None, h=None, ss=8):
    tw, th, _ = TEACHER_SIZES[i]
    P = dict(TEACHERS[i])
    P.setdefault('adult', True)
    P.setdefault('white', OFF_WHITE)
    P.setdefault('blush', False)
    P.setdefault('eye_style', 'adult')
    g = teacher_geometry(P, tw, th)
    if w is None:
        P.setdefault('ow', max(0.55, g['R'] * 0.06))
        return render_person(P, tw, th, ss, **g)
    # a big copy for the menu pictures
    k = w / float(tw)
    g = {key: v * k for key, v in g.items()}
    P.setdefault('ow', g['R'] * 0.05)
    return render_person(P, w, h, 2, **g)


def build_teachers(sheet):
    for i in range(10):
        w, h, bits = TEACHER_SIZES[i]
        im = harden(make_teacher(i), WHITE)
        assert im.size == (w, h)
        assert check_key(im, WHITE) == 0, i
        path = out_path('profesor', '%02d.bmp' % i)
        write_keyed(path, im, WHITE, bits)
        sheet.append(('Učitelé (profesor/)', '%02d' % i, path))
