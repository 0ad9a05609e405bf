TASK = """
getdouinf_i_2 getintinf_i_2 getlintinf_i_2 getmemusagetask__1 checkmemtask_si_3
""".split()
