#!/usr/bin/python3
"""rqmtool map through its real command path (the file read by position, on all cores, the
picture written) on samples of 256 MiB and 1 GiB (rqmtool make-sample, 100 emissions x 64 gates a
block), with no wall filter and with poly:2, against the time to read the same file and against
bench/bench_flow_numpy.py, the same chain in numpy on the same file.

The file is read warm (from the page cache, as cat reads it) and from the disk (dd with O_DIRECT,
which leaves the page cache as it is). Each time is the best of a few runs, with the CPU time
(user and system) of that run beside it. The samples stay in WORK_DIR for later runs.
usage: bench/bench_flow_map.py [BUILD_DIR] [WORK_DIR]   (run with /usr/bin/python3 for numpy)"""
import os
import resource
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build")
WORK = sys.argv[2] if len(sys.argv) > 2 else "/tmp/tarnel_bench_flow_map"
RQMTOOL = os.path.join(BUILD, "src", "tools", "rqmtool")
PROFILE = 13 + 4 * 100 * 64
RUNS = 5


def timed(command):
    """The best wall time of RUNS runs of command, and the CPU time of that run, in s."""
    best = None
    for _ in range(RUNS):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        wall = time.perf_counter() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
        if best is None or wall < best[0]:
            best = (wall, cpu)
    return best


def numpy_times(path):
    """bench_flow_numpy.py's best time of each wall filter, in s."""
    out = subprocess.run([sys.executable, os.path.join(HERE, "bench_flow_numpy.py"), path,
                          "none", "poly:2"], check=True, capture_output=True, text=True).stdout
    times = {}
    for line in out.splitlines():
        if line.startswith("numpy"):
            _, wall, ms, _ = line.split()
            times[wall] = float(ms) / 1e3
    return times


def main():
    os.makedirs(WORK, exist_ok=True)
    print(f"{os.cpu_count()} cores; load average {os.getloadavg()[0]:.1f} at the start")
    for mib in (256, 1024):
        path = os.path.join(WORK, f"flow_{mib}.rqm")
        if not os.path.exists(path):
            subprocess.run([RQMTOOL, "make-sample", path, "--blocks", str((mib << 20) // PROFILE)],
                           check=True, stdout=subprocess.DEVNULL)
        size = os.path.getsize(path)
        print(f"\n{path}: {size / 2**20:.0f} MiB")
        subprocess.run(["cat", path], check=True, stdout=subprocess.DEVNULL)
        rows = [("read, warm (cat)", timed(["cat", path])),
                ("read, from the disk (dd O_DIRECT)",
                 timed(["dd", f"if={path}", "of=/dev/null", "bs=4M", "iflag=direct",
                        "status=none"]))]
        for wall in ("none", "poly:2"):
            rows.append((f"rqmtool map --wall {wall}",
                         timed([RQMTOOL, "map", path, "--wall", wall, "--quiet", "--png",
                                os.path.join(WORK, "map.png")])))
        numpy = numpy_times(path)
        warm = rows[0][1][0]
        for name, (wall, cpu) in rows:
            print(f"  {name:36s} {1e3 * wall:8.1f} ms  (CPU {1e3 * cpu:8.1f} ms)"
                  f"  {wall / warm:5.2f} x the warm read")
        for wall in ("none", "poly:2"):
            mapped = [t for name, t in rows if name.endswith(wall)][0][0]
            print(f"  numpy --wall {wall:29s} {1e3 * numpy[wall]:8.1f} ms"
                  f"  {numpy[wall] / mapped:5.2f} x rqmtool map")


main()
