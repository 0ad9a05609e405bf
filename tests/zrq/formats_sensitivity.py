"""The Task methods on sensitivity analysis and remote optimization."""
TASK = """
primalsensitivity_OOOOOOOOOOOO_13 primalsensitivity_OOOOOOOOOOOO_5 dualsensitivity_OOOOO_6 dualsensitivity_OOOOO_2
sensitivityreport_i_2 optimizermt_ss_3 asyncoptimize_ssO_3 asyncstop_sss_4 asyncpoll_sss_4 asyncgetresult_sss_4
putfarsolverhost_s_2
""".split()
