"""Running a piece of test code in a fresh interpreter: a stray write or a
crash fails one test instead of the run, and the child may lower its own
address-space limit to make a scratch allocation fail."""
import os
import subprocess
import sys
import textwrap

PRELUDE = f"""
import resource, sys
sys.path[:0] = {sys.path!r}

def cap_address_space(extra=1 << 29):
    # Leaves room for `extra` more bytes of mappings, so a large scratch
    # table cannot be had.
    with open("/proc/self/status") as status:
        size = next(int(line.split()[1]) * 1024 for line in status if line.startswith("VmSize:"))
    resource.setrlimit(resource.RLIMIT_AS, (size + extra, resource.getrlimit(resource.RLIMIT_AS)[1]))
"""


def run_child(code, timeout=60):
    """Runs `code` (dedented) after the prelude; returns its stdout. The
    child must exit cleanly."""
    env = dict(os.environ)
    # Under the sanitizers a refused allocation returns null, as it does
    # from the normal allocator.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "allocator_may_return_null=1"]))
    done = subprocess.run([sys.executable, "-c", PRELUDE + textwrap.dedent(code)], env=env,
                          capture_output=True, text=True, timeout=timeout)
    assert done.returncode == 0, done.stderr
    return done.stdout
