TASK = """
updatesolutioninfo_i_2
""".split()
