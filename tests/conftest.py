import pathlib
import sys

BUILD = pathlib.Path(__file__).resolve().parent.parent / "build"
sys.path[:0] = [str(BUILD / "python"), str(BUILD / "tests")]
