"""Remote optimization with no network: the in-process server solves
directly and as asynchronous jobs known by their tokens; every other
server is unavailable."""
import re
import time

import numpy as np
import pytest

import _zrq
from binding_checks import refused
from tasks import ENUM, SMALL_LP, SOL_BAS, random_lp, solution
from zarqo_hooks import RES

SERVER = "inprocess"


def start(t):
    """The token of a new job solving a copy of t."""
    token = bytearray(b"0123456789")
    assert t.asyncoptimize_ssO_3(SERVER, "", token) == (0, None)
    assert len(token) == 65
    text, nul, rest = bytes(token).partition(b"\0")
    assert nul and set(rest) <= {0}
    assert re.fullmatch(r"[A-Za-z0-9]{1,64}", text.decode())
    return text.decode()


def wait(t, token):
    """Polls until the job is done; its (response, termination) codes."""
    deadline = time.monotonic() + 60
    while True:
        code, (ready, response, trmcode) = t.asyncpoll_sss_4(SERVER, "", token)
        assert code == 0
        if ready:
            return response, trmcode
        assert (response, trmcode) == (0, 0)
        assert time.monotonic() < deadline, "the job did not finish"
        time.sleep(0.001)


def same_solution(t, reference):
    _, expected = solution(reference, SOL_BAS)
    _, got = solution(t, SOL_BAS)
    for name in expected:
        np.testing.assert_array_equal(got[name], expected[name])


def test_optimizermt_in_process_is_optimizetrm():
    p = random_lp(51)
    t, reference = p.task(), p.task()
    log = []
    t.set_Stream(0, log.append)
    assert t.optimizermt_ss_3(SERVER, "30080") == (0, 0)
    assert reference.optimizetrm__1() == (0, 0)
    same_solution(t, reference)
    assert any("Optimizer terminated" in line for line in log)
    refused_task = SMALL_LP.task()
    refused_task.appendconeseq_idii_5(ENUM["CT_QUAD"], 0.0, 2, 0)
    assert refused_task.optimizermt_ss_3(SERVER, "") == (RES["ERR_UNSUPPORTED"], None)


def test_a_job_solves_a_copy_without_callbacks_and_gives_its_result_once():
    p = random_lp(52)
    t = p.task()
    heard = []
    for k in range(4):
        t.set_Stream(k, heard.append)
    t.set_Progress(lambda caller: heard.append(caller))
    token = start(t)
    # The job has its own copy: changing the task now changes nothing of it.
    t.putcj_id_3(0, 100.0)
    assert wait(t, token) == (0, 0)
    assert t.solutiondef_i_2(SOL_BAS) == (0, 0)
    # Any task may collect it; the result stays until collected.
    target = p.task()
    assert target.asyncpoll_sss_4(SERVER, "", token) == (0, (1, 0, 0))
    assert target.asyncgetresult_sss_4(SERVER, "", token) == (0, (1, 0, 0))
    reference = p.task()
    reference.optimizetrm__1()
    same_solution(target, reference)
    assert heard == []
    # Collected, the token is forgotten.
    for call in (target.asyncgetresult_sss_4, target.asyncpoll_sss_4, target.asyncstop_sss_4):
        assert call(SERVER, "", token) == (RES["ERR_TOKEN_UNKNOWN"], None)


def test_a_refused_solve_is_the_jobs_response():
    t = SMALL_LP.task()
    t.appendconeseq_idii_5(ENUM["CT_QUAD"], 0.0, 2, 0)
    token = start(t)
    assert wait(t, token) == (RES["ERR_UNSUPPORTED"], RES["ERR_UNSUPPORTED"])
    assert t.asyncgetresult_sss_4(SERVER, "", token) == (0, (1, RES["ERR_UNSUPPORTED"], RES["ERR_UNSUPPORTED"]))
    assert t.solutiondef_i_2(SOL_BAS) == (0, 0)


def test_results_go_only_into_a_task_of_the_same_shape():
    t = SMALL_LP.task()
    token = start(t)
    wait(t, token)
    other = random_lp(53).task()
    assert other.asyncgetresult_sss_4(SERVER, "", token) == (RES["ERR_INCONSISTENT"], None)
    assert other.solutiondef_i_2(SOL_BAS) == (0, 0)
    # The token stays for a task that fits.
    assert t.asyncgetresult_sss_4(SERVER, "", token) == (0, (1, 0, 0))
    assert solution(t, SOL_BAS)[1]["xx"].tolist() == [0.75, 0.25]


def test_asyncstop_waits_for_the_job_and_forgets_it():
    t = random_lp(54, m=40, n=60).task()
    tokens = [start(t) for _ in range(3)]
    assert len(set(tokens)) == 3
    for token in tokens:
        assert t.asyncstop_sss_4(SERVER, "", token) == (0, None)
        assert t.asyncpoll_sss_4(SERVER, "", token) == (RES["ERR_TOKEN_UNKNOWN"], None)
        assert t.asyncstop_sss_4(SERVER, "", token) == (RES["ERR_TOKEN_UNKNOWN"], None)
    assert t.solutiondef_i_2(SOL_BAS) == (0, 0)


def test_a_job_outlives_its_task():
    t = SMALL_LP.task()
    token = start(t)
    t.dispose()
    other = SMALL_LP.task()
    wait(other, token)
    assert other.asyncgetresult_sss_4(SERVER, "", token) == (0, (1, 0, 0))


@pytest.mark.parametrize("server", ["localhost", "example.com", "http://inprocess", "INPROCESS", ""])
def test_every_other_server_is_unavailable(journal, server):
    t = SMALL_LP.task()
    token = bytearray()
    unavailable = (RES["ERR_REMOTE_UNAVAILABLE"], None)
    assert t.optimizermt_ss_3(server, "30080") == unavailable
    assert t.asyncoptimize_ssO_3(server, "30080", token) == unavailable
    assert len(token) == 65
    real = start(t)
    for call in (t.asyncpoll_sss_4, t.asyncgetresult_sss_4, t.asyncstop_sss_4):
        assert call(server, "30080", real) == unavailable
    assert t.asyncstop_sss_4(SERVER, "", real) == (0, None)
    assert t.solutiondef_i_2(SOL_BAS) == (0, 0)


def test_the_unavailable_code_says_so():
    symname, description = bytearray(), bytearray()
    assert _zrq.Env.getcodedesc_iOO_1(RES["ERR_REMOTE_UNAVAILABLE"], symname, description) == (0, None)
    assert symname.startswith(b"ZRQ_RES_ERR_REMOTE_UNAVAILABLE\0")
    assert b"unavailable" in description[:description.index(0)]


def test_the_token_argument(journal):
    t = _zrq.Task(None)
    for token in (b"0" * 65, None, memoryview(bytearray(65))):
        refused(journal, TypeError, "Bytearray object for argument token", t.asyncoptimize_ssO_3, SERVER, "", token)
    token = bytearray(b"x" * 100)
    assert t.asyncoptimize_ssO_3("elsewhere", "", token) == (RES["ERR_REMOTE_UNAVAILABLE"], None)
    assert len(token) == 65
    token.extend(b"more")  # no export left behind
    subclass = type("Token", (bytearray,), {})()
    assert t.asyncoptimize_ssO_3(SERVER, "", subclass) == (0, None)
    assert t.asyncstop_sss_4(SERVER, "", bytes(subclass).split(b"\0")[0].decode()) == (0, None)


def test_putfarsolverhost_stores_the_host(journal):
    t = _zrq.Task(None)
    assert t.putfarsolverhost_s_2("solver.example.com:30080") == (0, None)
    assert journal.calls()[-1] == ("ZRQ_putfarsolverhost", {"host": "ptr"})
    # Nothing connects to it: the task still optimizes here.
    assert t.optimizetrm__1() == (0, 0)
