import pathlib
import sys

TESTS = pathlib.Path(__file__).resolve().parent
BUILD = TESTS.parent / "build"
# The built modules, the test-only modules, and the shared Python helpers.
sys.path[:0] = [str(BUILD / "python"), str(BUILD / "tests"), str(TESTS / "support")]
