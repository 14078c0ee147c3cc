#!/usr/bin/python3
"""Makes the native window's icon and splash picture from the Qt window's pictures
(ui/resources), run by hand after they change: zondar.ico holds the sizes that the window and
Explorer ask for, as bitmaps, which every Windows reads; splash.bmp is the splash picture in
256 colours, which the resource compiler takes as it is. Needs Pillow (python3-pil)."""
from pathlib import Path

from PIL import Image

here = Path(__file__).resolve().parent
pictures = here.parent.parent / "ui" / "resources"
Image.open(pictures / "zondar-256.png").convert("RGBA").save(
    here / "zondar.ico", sizes=[(16, 16), (24, 24), (32, 32), (48, 48), (64, 64)],
    bitmap_format="bmp")
Image.open(pictures / "splash.png").convert("RGB").quantize(256).save(here / "splash.bmp")
