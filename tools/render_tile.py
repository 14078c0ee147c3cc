#!/usr/bin/python3
"""Draws a translated tile (a DXF of ours) to a PNG, as a CAD program would show it on white.

Usage: render_tile.py DRAWING.dxf OUTPUT.png [--window X0 Y0 X1 Y1] [--outline X0 Y0 X1 Y1]
"""
import argparse

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import ezdxf  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402
from ezdxf.addons.drawing.properties import LayoutProperties  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("drawing")
    parser.add_argument("output")
    parser.add_argument("--window", nargs=4, type=float, help="part of the tile to show")
    parser.add_argument("--outline", nargs=4, type=float,
                        help="a box to draw in red over the drawing, such as a site's")
    parser.add_argument("--size", type=float, default=10, help="picture size in inches")
    args = parser.parse_args()

    doc = ezdxf.readfile(args.drawing)
    msp = doc.modelspace()
    fig = plt.figure(figsize=(args.size, args.size))
    ax = fig.add_axes([0, 0, 1, 1])
    ctx = RenderContext(doc)
    # Colour 7 is black on a white sheet, as on a plot.
    props = LayoutProperties.from_layout(msp)
    props.set_colors("#ffffff")
    Frontend(ctx, MatplotlibBackend(ax)).draw_layout(msp, layout_properties=props, finalize=True)
    if args.outline:
        x0, y0, x1, y1 = args.outline
        ax.plot([x0, x1, x1, x0, x0], [y0, y0, y1, y1, y0], color="#d00000", linewidth=1.5)
    if args.window:
        x0, y0, x1, y1 = args.window
        ax.set_xlim(x0, x1)
        ax.set_ylim(y0, y1)
    fig.savefig(args.output, dpi=110, facecolor="white")


if __name__ == "__main__":
    main()
