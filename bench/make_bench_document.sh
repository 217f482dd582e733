#!/bin/sh
# Regenerates bench/data/bench-2048.kra and its per-layer PNG files with
# Krita, headless. Needs krita (kritarunner) and python3-pyqt5.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
QT_QPA_PLATFORM=offscreen PYTHONPATH="$here${PYTHONPATH:+:$PYTHONPATH}" \
    kritarunner -s make_bench_document
