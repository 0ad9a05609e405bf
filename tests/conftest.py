import os
import pathlib
import sys

TESTS = pathlib.Path(__file__).resolve().parent
# The build folder under test: the normal build unless a run names another
# (the sanitizer run names build-sanitize). Nothing else knows this path.
BUILD = pathlib.Path(os.environ.get("ZARQO_BUILD_DIR", TESTS.parent / "build")).resolve()
# The built modules, the test-only modules, and the shared Python helpers.
sys.path[:0] = [str(BUILD / "python"), str(BUILD / "tests"), str(TESTS / "support")]
