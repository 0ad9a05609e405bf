"""The Task methods on whole solutions, their statuses and objective values."""
TASK = """
getsolution_iOOOOOOOOOOO_13 getsolution_iOOOOOOOOOOO_2 getsolutionnew_iOOOOOOOOOOOO_14
getsolutionnew_iOOOOOOOOOOOO_2 putsolution_iOOOOOOOOOOO_13 putsolutionnew_iOOOOOOOOOOOO_14 getsolsta_i_2
getprosta_i_2 getprimalobj_i_2 getdualobj_i_2 solutiondef_i_2 deletesolution_i_2 putconsolutioni_iiiddd_7
putvarsolutionj_iiidddd_8 putsolutionyi_iid_4 strtosk_s_2
""".split()
