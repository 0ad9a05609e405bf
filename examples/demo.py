"""Pushes sentinels onto a small work stack and prints it."""
import pathlib
import sys
from array import array

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "build" / "python"))

import fragments  # noqa: E402

ri32 = array("i", [0] * 8)
rf64 = array("d", [0.0] * 4)
fragments._c_closure_608(ri32, 4, 0)   # int32 sentinels in slots 0..3
fragments._c_closure_376(ri32, 2, 4)   # an unset row pointer of 2 elements
fragments._c_closure_606(rf64, 4, 0)   # double sentinels
print("ri32:", list(ri32))
print("rf64:", list(rf64))
