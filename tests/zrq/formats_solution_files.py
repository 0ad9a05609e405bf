TASK = """
readsolution_is_3 writesolution_is_3 readsolutionfile_s_2 writesolutionfile_s_2 readjsonsol_s_2 writejsonsol_s_2
readbsolution_si_3 writebsolution_si_3
""".split()
