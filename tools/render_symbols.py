#!/usr/bin/python3
"""Draws the 34 symbol blocks of our BLOCKS section as a labelled sheet (docs/symbols.png).

The section text (as written by dump_blocks, CR LF lines) is wrapped into a minimal release 12
drawing with one INSERT per block, read back with ezdxf, audited, and drawn block by block with
ezdxf's drawing add-on, each in its own cell with its name underneath.

Usage: render_symbols.py SECTION_FILE [--output docs/symbols.png] [--dxf sheet.dxf]
"""

import argparse
import os
import sys
import tempfile

import matplotlib

matplotlib.use('Agg')
import matplotlib.pyplot as plt  # noqa: E402

import ezdxf  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402
from ezdxf.addons.drawing.properties import LayoutProperties  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
COLUMNS = 6
SPACING = 100.0


def block_names(section):
    lines = section.split('\r\n')
    return [lines[i + 1] for i in range(len(lines) - 1)
            if lines[i] == '  2' and i >= 2 and lines[i - 2] == '  8' and lines[i - 4] == '  0'
            and lines[i - 3] == 'BLOCK']


def wrap(section, names):
    """A minimal release 12 drawing: a header naming the version, our section, and one INSERT
    of each block on a grid."""
    out = ['  0', 'SECTION', '  2', 'HEADER', '  9', '$ACADVER', '  1', 'AC1009', '  0', 'ENDSEC']
    text = '\r\n'.join(out) + '\r\n' + section
    inserts = ['  0', 'SECTION', '  2', 'ENTITIES']
    for i, name in enumerate(names):
        x, y = (i % COLUMNS) * SPACING, -(i // COLUMNS) * SPACING
        inserts += ['  0', 'INSERT', '  8', '0', '  2', name, ' 10', '%.1f' % x, ' 20', '%.1f' % y,
                    ' 30', '0.0']
    inserts += ['  0', 'ENDSEC', '  0', 'EOF']
    return text + '\r\n'.join(inserts) + '\r\n'


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('section', help='file holding the BLOCKS section text')
    parser.add_argument('--output', default=os.path.join(HERE, '..', 'docs', 'symbols.png'))
    parser.add_argument('--dxf', help='also keep the wrapped drawing here')
    args = parser.parse_args()

    with open(args.section, 'rb') as f:
        section = f.read().decode('ascii')
    names = block_names(section)
    drawing = wrap(section, names)
    with tempfile.TemporaryDirectory() as folder:
        path = args.dxf or os.path.join(folder, 'symbols.dxf')
        with open(path, 'w', newline='') as f:
            f.write(drawing)
        doc = ezdxf.readfile(path)
    auditor = doc.audit()
    if auditor.has_errors:
        for error in auditor.errors:
            print('audit:', error.message, file=sys.stderr)
        return 1

    inserts = list(doc.modelspace().query('INSERT'))
    rows = (len(inserts) + COLUMNS - 1) // COLUMNS
    fig, axes = plt.subplots(rows, COLUMNS, figsize=(COLUMNS * 2.2, rows * 2.4))
    for ax in axes.flat:
        ax.set_axis_off()
    for ax, insert in zip(axes.flat, inserts):
        ctx = RenderContext(doc)
        ctx.set_current_layout(doc.modelspace())
        backend = MatplotlibBackend(ax, adjust_figure=False)
        # dark lines on a white sheet: colour 7 follows the background
        properties = LayoutProperties.from_layout(doc.modelspace())
        properties.set_colors('#ffffff')
        Frontend(ctx, backend).draw_layout(doc.modelspace(), finalize=True,
                                           filter_func=lambda e, keep=insert: e is keep,
                                           layout_properties=properties)
        ax.set_facecolor('white')
        ax.set_axis_on()
        ax.set_xticks([])
        ax.set_yticks([])
        for spine in ax.spines.values():
            spine.set_color('#cccccc')
        ax.text(0.5, -0.03, insert.dxf.name, transform=ax.transAxes, ha='center', va='top',
                fontsize=10)
        # a margin keeps thin symbols off the cell edges
        x0, x1 = ax.get_xlim()
        y0, y1 = ax.get_ylim()
        half = max(x1 - x0, y1 - y0) * 0.6
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        ax.set_xlim(cx - half, cx + half)
        ax.set_ylim(cy - half, cy + half)
        ax.set_aspect('equal')
    fig.patch.set_facecolor('white')
    fig.tight_layout()
    os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
    fig.savefig(args.output, dpi=110, facecolor='white')
    print('%d blocks drawn to %s' % (len(inserts), args.output))
    return 0


if __name__ == '__main__':
    sys.exit(main())
