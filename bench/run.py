"""The benchmark runner behind scripts/bench: checks every reference against
its kernel, then times them and prints the ratio tables and the scaling
table. Nothing here is a test; CI never runs it.

    scripts/bench [--quick] [--section NAME ...]
"""
import argparse
import os
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
BUILD = pathlib.Path(os.environ.get("ZARQO_BUILD_DIR", HERE.parent / "build")).resolve()
sys.path[:0] = [str(BUILD / "python"), str(BUILD / "tests"), str(BUILD / "bench"), str(HERE)]

import fragments_calls  # noqa: E402
import fragments_work  # noqa: E402
import standin_work  # noqa: E402
from harness import measure, print_table  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="fewer repeats, smaller scaling sizes")
    parser.add_argument("--section", action="append", choices=["work", "calls", "scaling", "standin"],
                        help="run only these sections (default: all)")
    options = parser.parse_args()
    sections = options.section or ["work", "standin", "calls", "scaling"]
    repeats = 5 if options.quick else 15

    if "work" in sections:
        rows = fragments_work.rows()
        print_table("fragments: hot paths against plain C on the same memory", measure(rows, repeats))
    if "standin" in sections:
        print_table("binding: per-call cost against the library called from C", measure(standin_work.rows(), repeats,
                                                                                       budget=0.04))
        standin_work.print_per_entry(quick=options.quick)
    if "calls" in sections:
        rows = fragments_calls.rows()
        print_table("fragments: per-call cost at n = 0 against a no-op of the same shape",
                    measure(rows, repeats, budget=0.04))
    if "scaling" in sections:
        fragments_work.print_scaling(quick=options.quick)


if __name__ == "__main__":
    main()
