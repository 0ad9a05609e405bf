"""The Task methods on PSD variables and the symmetric matrix store."""
TASK = """
appendbarvars_O_2 removebarvars_O_2 getnumbarvar__1 getmaxnumbarvar__1 putmaxnumbarvar_i_2 getdimbarvarj_i_2
getlenbarvarj_i_2
appendsparsesymmat_iOOO_5 appendsparsesymmatlist_OOOOOO_7 appendsparsesymmatlist_OOOOOO_6 getnumsymmat__1
getsymmatinfo_L_2 getsparsesymmat_LOOO_5 getsparsesymmat_LOOO_2
""".split()
