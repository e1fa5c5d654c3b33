"""The bosses and the companion, part by part (shapes in world units around each part's pivot,
as the prefabs place the parts; see scripts/models)."""
import math

from palette import GOLD, HIDE, HIDE_DARK, HIDE_MID, INK, IVORY, LEATHER, LEATHER_DARK, SKIN, STEEL, STEEL_DARK
from shapes import block, box, cone, hex_colour as C, lathe, mirror_x, moved, sphere


def both_sides(tris):
    """The triangles (drawn on the right, +x) and their mirror image on the left."""
    return tris + mirror_x(tris)


def curved_horn(base, out, length, radius, colour, segments=4):
    """A horn curving out (side, +1 right or -1 left) and up from base, then forward at the tip."""
    tris, points = [], []
    for k in range(segments + 1):
        t = k / segments
        points.append((base[0] + out * length * 0.55 * math.sin(t * 1.4), base[1] + length * t,
                       base[2] + length * 0.25 * t * t))
    for k in range(segments):
        p, q = points[k], points[k + 1]
        d = (q[0] - p[0], q[1] - p[1], q[2] - p[2])
        tilt_z = -math.degrees(math.atan2(d[0], d[1]))
        tilt_x = math.degrees(math.atan2(d[2], math.hypot(d[0], d[1])))
        r0, r1 = radius * (1 - k / segments), radius * (1 - (k + 1) / segments)
        seg = lathe([(0, 0), (r0, 0), (max(r1, 0.005), math.dist(p, q) * 1.05), (0, math.dist(p, q) * 1.05)],
                    colour, 6)
        tris += moved(seg, p, [(tilt_x, 'x'), (tilt_z, 'z')])
    return tris


# ---- NatSayar: a large dark-red horned warlord with a cleaver --------------------------------------

NAT_DARK, NAT_RED, BONE = C('#2a080a'), C('#7a1218'), C('#d8c8a0')
IRON, IRON_DARK = C('#54545c'), C('#2e2e34')


def nat_torso():
    t = lathe([(0.0, -0.56), (0.46, -0.56), (0.44, -0.3), (0.5, 0.1), (0.62, 0.45), (0.5, 0.7), (0.2, 0.8), (0.0, 0.8)],
              [HIDE_DARK, HIDE_MID, HIDE, HIDE, HIDE_MID, HIDE_MID, HIDE_MID], 8, squash=(1, 0.62), twist=math.pi / 8)
    # Chest plates, a dark harness across them, belly ridges.
    t += both_sides(box((0.22, 0.42, 0.33), (0.34, 0.34, 0.08), HIDE_MID, turns=[(-12, 'x')]))
    t += box((0, 0.2, 0.36), (0.12, 0.9, 0.06), HIDE_DARK, turns=[(38, 'z')])
    for k in range(3):
        t += box((0, -0.05 - k * 0.14, 0.3), (0.36 - k * 0.04, 0.07, 0.06), HIDE_MID)
    return t


def nat_leg():
    g = block((0, 0.22, 0), (0.4, 0.42), 1.1, 0.62, NAT_DARK)                 # thigh
    g += block((0, -0.08, 0.1), (0.3, 0.14), 0.8, 0.3, IRON)                  # knee guard
    g += block((0, -0.28, 0), (0.34, 0.38), 1.15, 0.34, IRON_DARK)            # greave
    return g + box((0, -0.5, 0.06), (0.44, 0.12, 0.56), INK)                  # hoof-boot


def nat_belt():
    b = lathe([(0.55, -0.1), (0.56, 0.0), (0.55, 0.1)], LEATHER_DARK, 10, squash=(1, 0.68))
    b += sphere((0, 0.0, 0.38), (0.13, 0.13, 0.08), BONE, 6, 4)               # a skull buckle
    return b + box((-0.04, 0.02, 0.44), (0.03, 0.03, 0.02), INK) + box((0.04, 0.02, 0.44), (0.03, 0.03, 0.02), INK)


def nat_shoulder(side):
    s = sphere((0, 0, 0), (0.3, 0.25, 0.3), IRON, 8, 4)
    s += lathe([(0.31, -0.04), (0.33, 0.02)], IRON_DARK, 8)
    for k in range(3):
        s += cone((side * 0.06 * k, 0.18, (k - 1) * 0.12), 0.06, 0.24, BONE, 5, turns=[(side * -20, 'z')])
    return s


def nat_skull():
    h = sphere((0, 0, -0.02), (0.3, 0.3, 0.3), NAT_RED, 8, 5)
    h += box((0, 0.12, 0.22), (0.5, 0.08, 0.14), NAT_DARK, turns=[(10, 'x')])          # heavy brow
    h += block((0, -0.16, 0.14), (0.42, 0.28), 0.85, 0.2, NAT_DARK)                     # jutting jaw
    h += both_sides(cone((0.12, -0.1, 0.27), 0.035, 0.16, IVORY, 4))                   # tusks
    h += box((0, 0.0, 0.3), (0.09, 0.12, 0.08), NAT_DARK)                                # nose
    return h + both_sides(cone((0.28, 0.02, -0.02), 0.05, 0.14, NAT_RED, 4, turns=[(-80, 'z')]))  # ears


def nat_horn(side):
    return curved_horn((0, -0.22, 0), side, 0.62, 0.09, BONE)


def nat_arm():
    a = block((0, -0.2, 0), (0.34, 0.34), 0.85, 0.6, NAT_RED)
    a += block((0, -0.64, 0), (0.3, 0.3), 1.1, 0.3, IRON_DARK)                # bracer
    for k in range(3):
        a += cone((0, -0.56, 0), 0.04, 0.12, BONE, 4, turns=[(90, 'z'), (k * 120, 'y')])
    return a + sphere((0, -0.92, 0.02), (0.17, 0.15, 0.17), NAT_DARK, 6, 4)   # fist


def nat_hilt():
    h = box((0, 0, 0), (0.1, 0.1, 0.42), LEATHER_DARK)
    h += box((0, 0, 0.22), (0.2, 0.34, 0.06), IRON)                           # guard
    return h + sphere((0, 0, -0.24), (0.07, 0.07, 0.07), IRON, 5, 3)


def nat_blade():
    """A cleaver along +z: a dark straight back on top, a bright edge below, a pointed tip."""
    b = box((0, 0.02, -0.1), (0.05, 0.24, 1.7), STEEL)
    b += box((0, 0.12, -0.1), (0.07, 0.04, 1.7), STEEL_DARK)                  # back
    b += box((0, -0.1, -0.1), (0.03, 0.04, 1.7), C('#eef2f8'))                # edge
    b += block((0, 0.0, 0.85), (0.05, 0.24), 0.2, 0.3, STEEL, turns=[(90, 'x')])
    return b + box((0, 0.02, -0.9), (0.03, 0.1, 0.1), C('#8a1a1a'))


NATSAYAR = {
    'Torso': ('Body/Torso', nat_torso),
    'LegL': ('Body/LegL', nat_leg),
    'LegR': ('Body/LegR', nat_leg),
    'Belt': ('Body/Belt', nat_belt),
    'ShoulderL': ('Body/ShoulderL', lambda: nat_shoulder(-1)),
    'ShoulderR': ('Body/ShoulderR', lambda: nat_shoulder(1)),
    'Skull': ('Body/Head/Skull', nat_skull),
    'HornL': ('Body/Head/HornL', lambda: nat_horn(-1), True),
    'HornR': ('Body/Head/HornR', lambda: nat_horn(1), True),
    'ArmL': ('Body/ArmL/Arm', nat_arm),
    'ArmR': ('Body/SwordArm/Arm', nat_arm),
    'Hilt': ('Body/SwordArm/Hilt', nat_hilt),
    'Blade': ('Body/SwordArm/Blade', nat_blade),
}

# ---- Payit: a squat violet giant with a golden crown -----------------------------------------

PAY_DARK, PAY_MID, PAY_LIGHT = C('#3d1f63'), C('#7b3fb8'), C('#b48ae0')


def payit_torso():
    t = sphere((0, 0, 0), (1.3, 1.1, 1.0), HIDE, 10, 6)
    for k in range(5):
        a = math.radians(-60 + k * 30)
        t += cone((0.9 * math.sin(a), 0.55, -0.7 * math.cos(a) * 0.9), 0.16, 0.42, HIDE_DARK, 5,
                  turns=[(-40, 'x'), (math.degrees(a) * 0.5, 'z')])           # back spikes
    return t + lathe([(1.18, -0.45), (1.2, -0.3)], HIDE_DARK, 10, squash=(1, 0.92))  # a band of hide


def payit_belly():
    b = sphere((0, 0, 0), (0.85, 0.75, 0.55), PAY_LIGHT, 8, 5)
    for k in range(3):
        b += lathe([(0.62 - k * 0.1, -0.3 + k * 0.28), (0.62 - k * 0.1, -0.26 + k * 0.28)], PAY_MID, 8,
                   squash=(1, 0.7), centre=(0, 0, 0.08))
    return b


def payit_leg():
    g = block((0, 0.15, 0), (0.72, 0.8), 0.9, 1.1, PAY_DARK)
    g += lathe([(0.42, -0.05), (0.44, 0.05)], GOLD, 8, centre=(0, -0.35, 0))  # anklet
    g += box((0, -0.58, 0.12), (0.8, 0.24, 1.0), PAY_DARK)
    for x in (-0.25, 0.0, 0.25):
        g += cone((x, -0.62, 0.62), 0.08, 0.16, IVORY, 4, turns=[(90, 'x')])  # claws
    return g


def payit_skull():
    h = sphere((0, 0, 0), (0.65, 0.55, 0.6), PAY_MID, 9, 5)
    h += box((0, 0.22, 0.46), (0.9, 0.12, 0.2), PAY_DARK, turns=[(15, 'x')])  # brow
    h += sphere((0, -0.02, 0.6), (0.14, 0.12, 0.12), PAY_DARK, 6, 3)           # nose
    return h + both_sides(sphere((0.62, 0.02, 0), (0.1, 0.18, 0.14), PAY_MID, 6, 3))  # ears


def payit_jaw():
    j = box((0, 0, 0), (0.9, 0.25, 0.4), PAY_DARK)
    for x in (-0.32, 0.32):
        j += cone((x, 0.1, 0.12), 0.06, 0.22, IVORY, 4)                        # tusks
    for k in range(4):
        j += box((-0.18 + k * 0.12, 0.14, 0.16), (0.07, 0.06, 0.04), IVORY)
    return j


def crown_point():
    c = cone((0, -0.25, 0), 0.14, 0.5, GOLD, 5)
    return c + sphere((0, 0.0, 0.1), (0.06, 0.06, 0.04), C('#d03040'), 5, 3)   # a ruby


def payit_arm():
    a = block((0, 0.2, 0), (0.62, 0.62), 0.85, 1.2, PAY_MID)
    a += lathe([(0.3, -0.08), (0.32, 0.08)], GOLD, 8, centre=(0, -0.45, 0))   # bracelet
    return a + block((0, -0.6, 0), (0.5, 0.5), 1.1, 0.4, PAY_DARK)


def payit_fist():
    f = sphere((0, 0, 0), (0.4, 0.38, 0.4), PAY_DARK, 8, 5)
    for k in range(4):
        f += sphere((-0.21 + k * 0.14, -0.05, 0.3), (0.08, 0.09, 0.09), PAY_MID, 5, 3)  # knuckles
    return f


PAYIT = {
    'Torso': ('Body/Torso', payit_torso),
    'Belly': ('Body/Belly', payit_belly),
    'LegL': ('Body/LegL', payit_leg),
    'LegR': ('Body/LegR', payit_leg),
    'Skull': ('Body/Head/Skull', payit_skull),
    'Jaw': ('Body/Head/Jaw', payit_jaw),
    'Crown': ('Body/Head/Crown2', crown_point),
    'ArmL': ('Body/ArmL/Arm', payit_arm),
    'ArmR': ('Body/ArmR/Arm', payit_arm),
    'FistL': ('Body/ArmL/Fist', payit_fist),
    'FistR': ('Body/ArmR/Fist', payit_fist),
}

# ---- the companion: a girl in a green dress with a braid -------------------------------------

GREEN, GREEN_DARK, HAIR = C('#3fae4f'), C('#2c8a3a'), C('#5a3a1a')


def girl_torso():
    t = lathe([(0.0, -0.3), (0.2, -0.3), (0.18, 0.0), (0.23, 0.3), (0.08, 0.5), (0.0, 0.5)], GREEN, 8,
              squash=(1, 0.75))
    t += lathe([(0.05, 0.45), (0.05, 0.62)], SKIN, 6)                          # neck
    t += lathe([(0.205, -0.05), (0.2, 0.05)], C('#f0d060'), 8, squash=(1, 0.78))  # sash
    for side in (-1, 1):
        arm = box((0.27, 0.12, 0), (0.1, 0.4, 0.11), GREEN, turns=[(8, 'z')])
        arm += box((0.3, -0.16, 0), (0.08, 0.2, 0.09), SKIN, turns=[(8, 'z')])
        t += arm if side > 0 else mirror_x(arm)
    return t


def girl_skirt():
    s = lathe([(0.0, -0.22), (0.34, -0.22), (0.2, 0.32), (0.0, 0.32)], GREEN_DARK, 10, squash=(1, 0.85))
    s += lathe([(0.345, -0.24), (0.35, -0.18)], C('#f0d060'), 10, squash=(1, 0.85))  # hem
    for x in (-0.09, 0.09):
        s += box((x, -0.36, 0), (0.08, 0.3, 0.09), SKIN)
        s += box((x, -0.48, 0.03), (0.1, 0.06, 0.15), LEATHER)
    return s


def girl_head():
    h = sphere((0, 0, 0), (0.18, 0.19, 0.18), SKIN, 8, 5)
    h += box((-0.06, 0.01, 0.165), (0.035, 0.045, 0.02), INK) + box((0.06, 0.01, 0.165), (0.035, 0.045, 0.02), INK)
    return h + box((0, -0.08, 0.165), (0.06, 0.015, 0.02), C('#c05050'))


def girl_hair():
    h = sphere((0, 0.02, 0.0), (0.21, 0.16, 0.22), HAIR, 8, 4)
    for k in range(4):
        h += sphere((0, -0.1 - k * 0.11, -0.2 - k * 0.02), (0.06, 0.07, 0.06), HAIR, 6, 3)  # braid
    return h + sphere((0.14, 0.08, 0.08), (0.05, 0.05, 0.05), C('#f06080'), 6, 3)            # a flower


GIRL = {
    'Torso': ('Body/Torso', girl_torso),
    'Skirt': ('Body/Skirt', girl_skirt),
    'Head': ('Body/Head', girl_head),
    'Hair': ('Body/Hair', girl_hair),
}
