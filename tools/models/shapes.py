"""Low-poly shapes as flat-coloured triangle lists, and glTF 2.0 files made of them.

A shape is a list of triangles ((p0, p1, p2), colour); corners wind counter-clockwise seen from
outside, so the flat normals a glTF reader works out (the files carry none) point out.

Shapes are made at a level of detail (see at_detail): level 0 is the full model; the coarser
levels, which the renderer draws once a part is small on screen, give round shapes fewer sides
and rings, join a surface of revolution's bands of one colour that run nearly straight, and
leave out what the model marks as small (see small).
"""
import contextlib
import json
import math
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import content_json  # noqa: E402  (tools/: the content file reader the scripts share)


def hex_colour(text):
    text = text.lstrip('#')
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def rotate(p, degrees, axis):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    x, y, z = p
    if axis == 'x':
        return (x, y * c - z * s, y * s + z * c)
    if axis == 'y':
        return (x * c + z * s, y, -x * s + z * c)
    return (x * c - y * s, x * s + y * c, z)


def moved(tris, offset=(0, 0, 0), turns=()):
    """The triangles turned by each (degrees, axis) in order, then moved by offset."""
    out = []
    for corners, colour in tris:
        ps = []
        for p in corners:
            for degrees, axis in turns:
                p = rotate(p, degrees, axis)
            ps.append(add(p, offset))
        out.append((tuple(ps), colour))
    return out


def box(centre, size, colour, turns=()):
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    tris = []
    for n, u, v in faces:
        def corner(su, sv):
            return tuple((n[i] + su * u[i] + sv * v[i]) * (hx, hy, hz)[i] for i in range(3))
        q = [corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)]
        tris += [((q[0], q[1], q[2]), colour), ((q[0], q[2], q[3]), colour)]
    return moved(tris, centre, turns)


# The level the shapes are made at, 0 (the full model) to LEVELS - 1.
LEVELS = 3
_level = 0
# Per level: how many of a round shape's sides and how many of a sphere's rings it keeps.
_SIDES = (1.0, 0.75, 0.5)
_RINGS_LESS = (0, 1, 3)
# From level 2 on, a profile point between two bands of one colour is dropped when it lies within
# this distance (world units) of the line joining its neighbours.
_STRAIGHT = 0.06


@contextlib.contextmanager
def at_detail(level):
    """Shapes made inside are made at this level of detail."""
    global _level
    before, _level = _level, level
    try:
        yield
    finally:
        _level = before


def small(tris):
    """A detail too small to see once a figure is a few dozen pixels tall: left out from level 2."""
    return [] if _level >= 2 else tris


def _sides(segments, least):
    if segments <= least:
        return segments
    return max(least, math.floor(segments * _SIDES[_level] + 0.5))


def _straightened(profile, colours):
    """The profile without the points that barely bend a run of one colour (from level 2)."""
    if _level < 2:
        return profile, colours
    points, kept = [profile[0]], []
    for j in range(1, len(profile) - 1):
        (r0, y0), (r1, y1), (r2, y2) = points[-1], profile[j], profile[j + 1]
        length = math.hypot(r2 - r0, y2 - y0)
        off = abs((r2 - r0) * (y1 - y0) - (y2 - y0) * (r1 - r0)) / length if length > 0 else 0.0
        if colours[j] == colours[j - 1] and off < _STRAIGHT:
            continue
        points.append(profile[j])
        kept.append(colours[j - 1])
    return points + [profile[-1]], kept + [colours[-1]]


def lathe(profile, colour, segments=8, centre=(0, 0, 0), squash=(1, 1), turns=(), twist=0.0, least=4):
    """A surface of revolution about y: profile is (radius, y) from bottom to top; colour is one
    colour or one per profile band; squash scales x and z. Coarser levels keep at least `least`
    sides (four keep a block a block) and turn the twist with them, so a face that looked ahead
    still does."""
    colours = colour if isinstance(colour, list) else [colour] * (len(profile) - 1)
    profile, colours = _straightened(profile, colours)
    sides = _sides(segments, least)
    twist, segments = twist * segments / sides, sides
    def at(i, j):
        a = 2 * math.pi * i / segments + twist
        r, y = profile[j]
        return (r * math.sin(a) * squash[0], y, r * math.cos(a) * squash[1])
    tris = []
    for j in range(len(profile) - 1):
        for i in range(segments):
            a, b, c, d = at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)
            if profile[j][0] > 1e-6:
                tris.append(((a, b, c), colours[j]))
            if profile[j + 1][0] > 1e-6:
                tris.append(((a, c, d), colours[j]))
    return moved(tris, centre, turns)


def sphere(centre, radii, colour, segments=8, rings=5, turns=()):
    rings = max(min(rings, 2), rings - _RINGS_LESS[_level])
    profile = [(math.sin(math.pi * k / rings), -math.cos(math.pi * k / rings)) for k in range(rings + 1)]
    tris = lathe(profile, colour, segments)
    tris = [(tuple((p[0] * radii[0], p[1] * radii[1], p[2] * radii[2]) for p in corners), c) for corners, c in tris]
    return moved(tris, centre, turns)


def cone(centre, radius, height, colour, segments=6, turns=()):
    """Base at centre, apex height above it along y (before the turns)."""
    return moved(lathe([(0, 0), (radius, 0), (0, height)], colour, segments, least=3), centre, turns)


def prefab_node(prefab, path):
    """The node at 'A/B' below the prefab's root, the root itself for '' (comments allowed in the
    file)."""
    node = content_json.load(prefab)
    for name in path.split('/') if path else []:
        node = next(c for c in node.get('children', []) if c['name'] == name)
    return node


def to_part(tris, node, parent_axes):
    """Shapes drawn around the part's pivot in world units into the part's own units: the
    prefab's scale is undone, and with parent_axes its rotation too (Euler z, then x, then y)."""
    s = node.get('scale', [1, 1, 1])
    r = node.get('rotation', [0, 0, 0])
    undo = [(-r[1], 'y'), (-r[0], 'x'), (-r[2], 'z')] if parent_axes else []
    out = []
    for corners, colour in moved(tris, (0, 0, 0), undo):
        out.append((tuple((p[0] / s[0], p[1] / s[1], p[2] / s[2]) for p in corners), colour))
    return out


def write_gltf(path_without_ext, meshes):
    """meshes: {name: triangles}. Writes NAME.gltf and NAME.bin, one node per mesh."""
    blob = bytearray()
    views, accessors, gl_meshes = [], [], []
    for name, tris in meshes.items():
        positions = [p for corners, _ in tris for p in corners]
        colours = [c for _, c in tris for _ in range(3)]
        for kind, values in (('POSITION', positions), ('COLOR_0', colours)):
            start = len(blob)
            for v in values:
                blob += struct.pack('<3f', *v)
            views.append({'buffer': 0, 'byteOffset': start, 'byteLength': len(blob) - start, 'target': 34962})
            acc = {'bufferView': len(views) - 1, 'componentType': 5126, 'count': len(values), 'type': 'VEC3'}
            if kind == 'POSITION':
                acc['min'] = [round(min(v[i] for v in values), 6) for i in range(3)]
                acc['max'] = [round(max(v[i] for v in values), 6) for i in range(3)]
            accessors.append(acc)
        gl_meshes.append({'name': name, 'primitives': [{'attributes': {'POSITION': len(accessors) - 2,
                                                                        'COLOR_0': len(accessors) - 1}, 'mode': 4}]})
    bin_name = re.sub(r'.*/', '', path_without_ext) + '.bin'
    doc = {
        'asset': {'version': '2.0', 'generator': 'Halvex scripts/models'},
        'scene': 0,
        'scenes': [{'nodes': list(range(len(gl_meshes)))}],
        'nodes': [{'name': m['name'], 'mesh': i} for i, m in enumerate(gl_meshes)],
        'meshes': gl_meshes,
        'accessors': accessors,
        'bufferViews': views,
        'buffers': [{'uri': bin_name, 'byteLength': len(blob)}],
    }
    with open(path_without_ext + '.gltf', 'w') as f:
        json.dump(doc, f, indent=1)
        f.write('\n')
    with open(path_without_ext + '.bin', 'wb') as f:
        f.write(bytes(blob))


def mirror_x(tris):
    """The triangles mirrored left to right, still wound outwards."""
    return [(((-c[0][0], c[0][1], c[0][2]), (-c[2][0], c[2][1], c[2][2]), (-c[1][0], c[1][1], c[1][2])), colour)
            for c, colour in tris]


def block(centre, bottom, top_scale, height, colour, turns=()):
    """A closed four-sided frustum, height along y: bottom is (width, depth), the top is its
    width scaled by top_scale (the depth in proportion)."""
    h = height / 2
    r = bottom[0] / math.sqrt(2)
    t = lathe([(0, -h), (r, -h), (r * top_scale, h), (0, h)], colour, 4, squash=(1, bottom[1] / bottom[0]),
              twist=math.pi / 4)
    return moved(t, centre, turns)
