#!/usr/bin/python3
"""The flow map's chain written as a vectorised numpy script, for comparison with rqmtool map:
wall filter none or poly:K (projection off an orthonormal polynomial basis of the emissions),
R0, R1 and R0' per block and gate, then power, coherence, f_D and width, one block a column, the
same numbers as the map's to rounding. Reads FILE, an acquisition as rqmtool make-sample writes
it (profiles of one size to the end of the file), a stretch of blocks at a time. Prints the best
of three times of the reading and the chain together. Needs Debian's python3-numpy.
usage: bench/bench_flow_numpy.py FILE [none|poly:K ...]"""
import os
import sys
import time

import numpy as np

HEADER = 31268
CHUNK = 256  # blocks at a time


def parameter(header, k):
    """Header parameter k (from 1), a little-endian 32-bit integer."""
    return int(np.frombuffer(header, "<i4", 1, 548 + 4 * (k - 1))[0])


def layout(path):
    """Emissions, gates, PRF period in s, number of blocks and where the first profile begins."""
    with open(path, "rb") as f:
        header = f.read(HEADER)
    nprf, gates, periode_us = parameter(header, 91), parameter(header, 92), parameter(header, 6)
    profile = 13 + 4 * nprf * gates
    blocks = (os.path.getsize(path) - HEADER) // profile
    return nprf, gates, periode_us * 1e-6, blocks, os.path.getsize(path) - blocks * profile


def wall_basis(n, degree):
    """Orthonormal basis of the polynomials of degree <= degree over n emissions."""
    t = np.linspace(-1, 1, n)
    q, _ = np.linalg.qr(np.vander(t, degree + 1, increasing=True))
    return q


def chain(path, degree):
    nprf, gates, period, blocks, start = layout(path)
    profile = 13 + 4 * nprf * gates
    basis = wall_basis(nprf, degree) if degree >= 0 else None
    out = []
    with open(path, "rb") as f:
        for first in range(0, blocks, CHUNK):
            count = min(CHUNK, blocks - first)
            f.seek(start + first * profile)
            raw = np.frombuffer(f.read(count * profile), np.uint8).reshape(count, profile)
            samples = raw[:, 5 : 5 + 4 * nprf * gates].copy().view("<i2")
            x = samples.reshape(count, nprf, 2 * gates).astype(np.float64)
            if basis is not None:
                x -= basis @ (basis.T @ x)
            z = x.view(np.complex128)  # (blocks, emissions, gates)
            p = z.real**2 + z.imag**2
            r0 = p.mean(axis=1)
            r1 = (z[:, 1:] * np.conj(z[:, :-1])).sum(axis=1) / (nprf - 1)
            r0_pair = (2 * p.sum(axis=1) - p[:, 0] - p[:, -1]) / (2 * (nprf - 1))
            with np.errstate(divide="ignore", invalid="ignore"):
                power_db = 10 * np.log10(r0)
                coherence = np.minimum(1, np.abs(r1) / r0_pair)
                doppler_hz = np.angle(r1) / (2 * np.pi * period)
                width_hz = np.sqrt(2 * (1 - coherence)) / (2 * np.pi * period)
            out.append((power_db, coherence, doppler_hz, width_hz))
    return out


def main():
    path = sys.argv[1]
    walls = sys.argv[2:] or ["none", "poly:2"]
    nprf, gates, _, blocks, _ = layout(path)
    print(f"{path}: {blocks} blocks of {nprf} emissions x {gates} gates")
    for wall in walls:
        degree = -1 if wall == "none" else 0 if wall == "mean" else int(wall.split(":")[1])
        best = None
        for _ in range(3):
            start = time.perf_counter()
            chain(path, degree)
            spent = time.perf_counter() - start
            best = spent if best is None else min(best, spent)
        print(f"numpy {wall:7s} {1e3 * best:9.1f} ms")


main()
