"""What an HDF5 file holds, as h5py reads it, for the tests of rqmtool convert.

H5_Read.py dump FILE.h5 DIR
    writes each dataset's values to DIR/NAME.bin, little-endian, and prints a line per dataset:
    its name, type, shape, chunk shape, compression, compression level, shuffle and units.
H5_Read.py attrs FILE.h5 INFO.json
    prints a line per attribute of the root group (name, type, value) and a line
    "differs NAME: ..." for each variable of INFO.json (rqmtool info --json) that the file does
    not hold under that name with the same type and value.
"""
import json
import sys

import h5py
import numpy as np


def text(value):
    if isinstance(value, np.ndarray):
        return "[" + ",".join(repr(float(v)) for v in value) + "]"
    if isinstance(value, (np.floating, float)):
        return repr(float(value))
    return str(value)


def dump(path, folder):
    with h5py.File(path, "r") as f:
        for name, ds in f.items():
            values = ds[()]
            values.astype(values.dtype.newbyteorder("<")).tofile(f"{folder}/{name}.bin")
            units = ds.attrs.get("units", "-")
            print(name, ds.dtype, ds.shape, ds.chunks, ds.compression, ds.compression_opts,
                  ds.shuffle, units)


def differs(stored, wanted):
    """Why stored (an attribute as h5py gives it) is not the JSON value wanted, or None."""
    if isinstance(wanted, str):
        return None if isinstance(stored, str) and stored == wanted else "not the same text"
    if isinstance(wanted, list):
        ok = (isinstance(stored, np.ndarray) and stored.dtype == np.dtype("<f8")
              and stored.shape == (len(wanted),) and all(stored == np.array(wanted, float)))
        return None if ok else "not the same list of float64"
    if isinstance(wanted, int) and isinstance(stored, np.int32):
        return None if stored == wanted else "not the same int32"
    # A whole double is written without its point in JSON.
    if isinstance(stored, np.float64):
        return None if stored == wanted else "not the same float64"
    return "of another type"


def attrs(path, info_path):
    with open(info_path) as info_file:
        info = json.load(info_file)
    with h5py.File(path, "r") as f:
        for name in sorted(f.attrs):
            value = f.attrs[name]
            print(name, type(value).__name__, text(value))
        for name, wanted in info.items():
            why = "missing" if name not in f.attrs else differs(f.attrs[name], wanted)
            if why:
                print(f"differs {name}: {why}")


if __name__ == "__main__":
    {"dump": dump, "attrs": attrs}[sys.argv[1]](*sys.argv[2:])
