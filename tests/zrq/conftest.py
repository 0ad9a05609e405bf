import pytest

import zarqo_hooks


@pytest.fixture
def journal():
    """A clean journal and no injections, before and after the test."""
    zarqo_hooks.reset()
    yield zarqo_hooks
    zarqo_hooks.reset()
