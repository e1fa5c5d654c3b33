"""Props. Those of prefabs go part by part like the figures (world units around each part's
pivot); the scenery that levels place and stretch freely fills the unit shape of the primitive
it replaces (Box: 1 x 1 x 1 centred; Cylinder: diameter 1, height 2; Sphere: diameter 1; Cone:
base diameter 1 at y = -0.5, apex at +0.5), so any object's scale stretches it as it did the
primitive."""
import math

from palette import HIDE, HIDE_DARK, HIDE_MID, STEEL_DARK, WOOD, WOOD_DARK
from shapes import block, box, cone, hex_colour as C, lathe, moved, sphere

# ---- prefab props ---------------------------------------------------------------------------

PLANK, PLANK_DARK, BRASS = C('#8b5a2b'), C('#5e3a1a'), C('#d4a838')


def chest_body():
    b = box((0, 0, 0), (1.16, 0.66, 0.76), PLANK)
    for y in (-0.16, 0.08):
        b += box((0, y, 0.385), (1.12, 0.025, 0.02), PLANK_DARK)              # plank seams
        b += box((0, y, -0.385), (1.12, 0.025, 0.02), PLANK_DARK)
    for x in (-0.45, 0.45):
        b += box((x, 0, 0), (0.08, 0.7, 0.8), BRASS)                           # straps
    return b + box((0, -0.33, 0), (1.22, 0.06, 0.82), PLANK_DARK)              # foot


def chest_lid():
    """Rounded along x, over the lid's box (1.2 x 0.24 x 0.8)."""
    lid = moved(lathe([(0.0, -0.6), (0.4, -0.6), (0.4, 0.6), (0.0, 0.6)], PLANK, 8, squash=(0.6, 1),
                      twist=math.pi / 8), (0, -0.1, 0), [(90, 'z')])
    lid = [(tuple((p[0], max(p[1], -0.12), p[2]) for p in c), col) for c, col in lid]
    for x in (-0.45, 0.45):
        lid += moved(lathe([(0.41, -0.04), (0.41, 0.04)], BRASS, 8, squash=(0.62, 1), twist=math.pi / 8),
                     (x, -0.1, 0), [(90, 'z')])
    return lid


def pot_body():
    return lathe([(0.0, -0.42), (0.22, -0.42), (0.38, -0.2), (0.41, 0.02), (0.34, 0.26), (0.2, 0.42), (0.0, 0.42)],
                 [C('#9c5230'), C('#b8643c'), C('#c87a4a'), C('#e0c080'), C('#b8643c'), C('#9c5230')], 10)


def pot_neck():
    return lathe([(0.0, -0.2), (0.17, -0.2), (0.15, 0.1), (0.21, 0.16), (0.21, 0.22), (0.0, 0.22)],
                 [C('#9c5230'), C('#9c5230'), C('#b8643c'), C('#b8643c'), C('#7a3e22')], 10)


BARK, BARK_DARK = C('#6b4a2e'), C('#4e3420')
LEAF, LEAF_LIGHT, LEAF_DARK = C('#3f7f3a'), C('#4c9445'), C('#2f6a2c')


def tree_trunk(height, radius, bark=(BARK_DARK, BARK)):
    """Upright, centred on its middle: a tapered trunk flaring into roots, two stub branches."""
    h = height / 2
    t = lathe([(0.0, -h), (radius * 1.5, -h), (radius * 1.05, -h + height * 0.12), (radius * 0.8, h), (0.0, h)],
              [bark[0], bark[0], bark[1], bark[1]], 7)
    for y, a in ((0.25, 40), (0.45, -130)):
        t += moved(lathe([(radius * 0.35, 0), (radius * 0.2, height * 0.25), (0.0, height * 0.25)], bark[1], 5),
                   (0, -h + height * (0.6 + y * 0.5), 0), [(50, 'z'), (a, 'y')])
    return t


def leaf_clump(radii, seed, shades=(LEAF, LEAF_LIGHT, LEAF_DARK)):
    """Faceted lumps of leaves filling an ellipsoid of the given radii."""
    c = sphere((0, 0, 0), (radii[0] * 0.86, radii[1] * 0.86, radii[2] * 0.86), shades[0], 7, 4)
    for k in range(5):
        a = 2 * math.pi * (k / 5 + seed * 0.13)
        x, z = math.sin(a) * radii[0] * 0.5, math.cos(a) * radii[2] * 0.5
        y = radii[1] * (0.15 if k % 2 else -0.1)
        shade = (shades[1], shades[2], shades[0])[k % 3]
        c += sphere((x, y, z), (radii[0] * 0.5, radii[1] * 0.5, radii[2] * 0.5), shade, 6, 4)
    return c


def mango_leaves():
    return leaf_clump((1.4, 1.1, 1.4), 1)


def mango_top():
    return leaf_clump((0.8, 0.65, 0.8), 2)


def totem_pole():
    """Fills the totem's cylinder (diameter 1, height 2): stacked carved drums with wings."""
    t = []
    shades = [HIDE_DARK, HIDE, HIDE_MID, HIDE, HIDE_MID]
    for k in range(5):
        y0, y1 = -1 + k * 0.4, -1 + (k + 1) * 0.4
        t += lathe([(0.0, y0), (0.5, y0), (0.46, y0 + 0.06), (0.46, y1 - 0.06), (0.5, y1), (0.0, y1)],
                   shades[k], 8, twist=math.pi / 8)
        t += box((0, (y0 + y1) / 2, 0.46), (0.3, 0.08, 0.06), HIDE_DARK)      # carved mouths
    for side in (-1, 1):
        t += box((side * 0.62, 0.7, 0), (0.5, 0.14, 0.1), HIDE_MID, turns=[(side * 18, 'z')])  # wings
    return t


def crossbow_stand():
    """A post (the stand's 1 unit tall, around its middle) on three splayed feet."""
    s = lathe([(0.0, -0.45), (0.11, -0.45), (0.09, 0.5), (0.0, 0.5)], WOOD_DARK, 6)
    for k in range(3):
        s += moved(box((0, 0, 0.22), (0.09, 0.08, 0.5), WOOD, turns=[(-25, 'x')]), (0, -0.38, 0), [(k * 120, 'y')])
    return s


def crossbow_stock():
    s = box((0, 0, 0), (0.22, 0.2, 1.6), WOOD)
    s += box((0, 0.11, 0.1), (0.06, 0.04, 1.2), WOOD_DARK)                     # the bolt's groove
    s += box((0, -0.18, -0.35), (0.06, 0.18, 0.06), STEEL_DARK)                # trigger
    return s + box((0, -0.05, -0.72), (0.26, 0.3, 0.22), WOOD_DARK)            # butt


def crossbow_limbs():
    """Across x, bent back towards the string at their tips."""
    limbs = []
    for k in range(6):
        mid = -1.0 + (k + 0.5) / 3
        limbs += box((mid, 0, -0.1 * mid * mid), (1 / 3 + 0.02, 0.1, 0.1), C('#3a3a40') if abs(mid) < 0.4 else
                     C('#5a5a64'), turns=[(math.degrees(math.atan(0.2 * mid)), 'y')])
    return limbs + box((0, 0, 0), (0.3, 0.16, 0.2), STEEL_DARK)


# ---- scenery in unit shapes, painted in greys: the level's colour for the object gives the hue ----

LIGHT, MID, DARK, DEEP = (1.0, 1.0, 1.0), (0.82, 0.82, 0.82), (0.64, 0.64, 0.64), (0.3, 0.3, 0.3)


def stone_block():
    """Dressed stone filling the unit box: bevelled edges, courses of blocks."""
    b = box((0, 0, 0), (0.94, 0.94, 0.94), MID)
    for axis in range(3):
        for s1 in (-1, 1):
            for s2 in (-1, 1):
                centre, size = [0, 0, 0], [0.94, 0.94, 0.94]
                others = [a for a in range(3) if a != axis]
                centre[others[0]], centre[others[1]] = s1 * 0.47, s2 * 0.47
                size[others[0]] = size[others[1]] = 0.06
                b += box(tuple(centre), tuple(size), DARK)
    for y in (-0.25, 0.0, 0.25):
        b += box((0, y, 0), (0.97, 0.02, 0.97), DARK)                            # course joints
    return b + box((0, 0.49, 0), (0.9, 0.02, 0.9), LIGHT)


def column():
    """A column filling the unit cylinder: a square base, a fluted shaft, a capital."""
    c = block((0, -0.93, 0), (1.0, 1.0), 1.0, 0.14, DARK)
    c += lathe([(0.0, -0.86), (0.42, -0.86), (0.36, -0.75), (0.33, 0.78), (0.4, 0.86), (0.0, 0.86)],
               [MID, MID, LIGHT, MID, MID], 12)
    for k in range(12):                                                         # flutes
        c += moved(box((0, 0, 0.335), (0.05, 1.45, 0.03), DARK), turns=[(360 * (k + 0.5) / 12, 'y')])
    return c + block((0, 0.93, 0), (1.0, 1.0), 1.0, 0.14, DARK)


def rock():
    """A rough boulder filling the unit box."""
    r = sphere((0, -0.05, 0), (0.5, 0.45, 0.5), MID, 7, 4)
    r += sphere((0.18, 0.12, 0.1), (0.3, 0.32, 0.32), LIGHT, 6, 3)
    r += sphere((-0.2, -0.15, -0.12), (0.3, 0.3, 0.36), DARK, 6, 3)
    return [(tuple((max(-0.5, min(0.5, p[0])), max(-0.5, min(0.5, p[1])), max(-0.5, min(0.5, p[2]))) for p in c), col)
            for c, col in r]


def tree_crown():
    """Leaves filling the unit sphere."""
    return leaf_clump((0.5, 0.5, 0.5), 0, (MID, LIGHT, DARK))


def pine_crown():
    """Tiers of needles filling the unit cone."""
    t = []
    for k in range(3):
        t += cone((0, -0.5 + k * 0.3, 0), 0.5 - k * 0.12, 0.5 - k * 0.05, (DARK, MID, LIGHT)[k], 7)
    return t


def grass_tuft():
    """Blades leaning out of a clump, filling the unit box from its bottom."""
    g = []
    for k in range(7):
        a = 2 * math.pi * k / 7
        lean = 14 + 10 * (k % 3)
        g += moved(cone((0, 0, 0), 0.09, 0.85 - 0.1 * (k % 3), (MID, LIGHT, DARK)[k % 3], 3),
                   (0.12 * math.sin(a), -0.5, 0.12 * math.cos(a)), [(lean, 'x'), (math.degrees(a), 'y')])
    return g


def tent():
    """A cloth tent filling the unit cone: panels in two shades, a dark doorway, a pole on top."""
    t = lathe([(0.0, -0.5), (0.5, -0.5), (0.0, 0.4)], LIGHT, 6)
    t = [(c, MID if k % 4 < 2 else col) for k, (c, col) in enumerate(t)]
    t += moved(block((0, 0, 0), (0.26, 0.02), 0.1, 0.6, DEEP), (0, -0.2, 0.3), [(-27, 'x')])
    return t + lathe([(0.02, 0.35), (0.02, 0.5)], DEEP, 4)


def trunk():
    """A tree's trunk filling the unit cylinder."""
    return tree_trunk(2.0, 0.33, (DARK, MID))


PREFAB_PROPS = {
    'Chest': ('Chest', {'Body': ('Body', chest_body), 'Lid': ('Hinge/Lid', chest_lid)}),
    'Pot': ('Pot', {'Body': ('Body', pot_body), 'Neck': ('Neck', pot_neck)}),
    'MangoTree': ('MangoTree', {'Trunk': ('Trunk', lambda: tree_trunk(2.4, 0.22)),
                                'Leaves': ('Crown/Leaves', mango_leaves), 'Top': ('Crown/Top', mango_top)}),
    'RitualTotem': ('RitualTotem', {'Pole': ('', totem_pole)}),
    'CrossBow': ('CrossBow', {'Stand': ('Stand', crossbow_stand), 'Stock': ('Bow/Stock', crossbow_stock),
                              'Limbs': ('Bow/Limbs', crossbow_limbs)}),
}

SCENERY = {
    'StoneBlock': stone_block,
    'Column': column,
    'Rock': rock,
    'Trunk': trunk,
    'TreeCrown': tree_crown,
    'PineCrown': pine_crown,
    'GrassTuft': grass_tuft,
    'Tent': tent,
}
