"""The models' shared colours."""
from shapes import hex_colour as C

SKIN, SKIN_DARK = C('#e0b090'), C('#b07850')
STEEL, STEEL_DARK, GOLD = C('#c8d2de'), C('#6a7280'), C('#d8b040')
LEATHER, LEATHER_DARK, INK = C('#7a4a24'), C('#4a2a14'), C('#1a1a1e')
IVORY, WOOD, WOOD_DARK = C('#efe6cc'), C('#8a5a30'), C('#5a3a1c')
# Greys under a material's colour.
HIDE, HIDE_MID, HIDE_DARK = (1.0, 1.0, 1.0), (0.72, 0.72, 0.72), (0.42, 0.42, 0.42)
